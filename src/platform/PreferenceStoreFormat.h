#pragma once
// The on-disk shape of a progress store, shared by the store's source files.
namespace platform::store_format {

// "SLMC": marks a file as this game's progress store (PRAGMA application_id).
inline constexpr int kApplicationId = 0x534C4D43;
inline constexpr int kSchemaVersion = 1;
inline constexpr const char* kMemoryPath = ":memory:";

// No declared type on `value`: the column has no affinity, so an integer stays INTEGER, a
// float stays REAL and a string stays TEXT (a typed column would convert "12" to 12).
inline constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

}  // namespace platform::store_format
