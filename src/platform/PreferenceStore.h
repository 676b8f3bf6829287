#pragma once
// The durable key-value preference store: signed 32-bit integers, 32-bit floats and strings
// under string keys, backed by SQLite.
//
// Semantics the game relies on:
// - A read names its value type and a default; the default comes back for a missing key.
// - Every write is durable when it returns (WAL journal, synchronous=FULL, one autocommit
//   transaction per write). Nothing batches and there is no flush. A process killed at any
//   moment leaves a store that opens and holds every write that had returned.
// - A store file that cannot be opened or read (not a database, damaged, another program's
//   schema) is moved aside as "<file>.damaged-YYYYMMDD-HHMMSS", reported in one log line, and
//   replaced by a fresh store. Damage found later, by a read or write, is handled the same
//   way and the operation is retried on the fresh store.
// - A file that cannot be written at all (disk full, read-only, folder cannot be created) is
//   NOT moved aside: its content is copied into memory if it can still be read, reported once,
//   and the rest of the run works in memory. The file is left for the next launch.
// - A value of the wrong type under a key (a string where an int is read, an integer outside
//   32 bits, a real outside float range, NULL or a blob) makes the read return the reader's
//   default and is reported once per key. The store itself is kept: one odd value must not
//   cost the player all of their progress.
// - Floats are stored as REAL (a float converts to double exactly), so every finite float,
//   such as 0.5 or 12.5, reads back bit for bit. NaN cannot be stored by SQLite (it becomes
//   NULL) and therefore reads back as the default.
// - Used from the main thread only; not thread-safe.
#include <memory>
#include <string>
#include <unordered_set>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PreferenceStore {
public:
    // Opens (creating it, and its parent folder, if needed) the store at `path`, or a store
    // that lives in memory only for ":memory:". Never fails: a damaged file is moved aside
    // and replaced; if no file can be used at all, the store works in memory (reported).
    static std::unique_ptr<PreferenceStore> Open(const std::string& path);

    // $XDG_DATA_HOME/slimecity/progress.db, or $HOME/.local/share/slimecity/progress.db.
    static std::string DefaultPath();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue);
    float GetFloat(const std::string& key, float defaultValue);
    std::string GetString(const std::string& key, const std::string& defaultValue);

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    void DeleteKey(const std::string& key);

    // The path passed to Open.
    const std::string& path() const { return path_; }
    // True when values live in memory only (":memory:", or after a file became unusable).
    bool inMemory() const { return inMemory_; }

private:
    explicit PreferenceStore(std::string path);

    struct Value;
    enum class Failure { Damaged, Unavailable };

    // Connection handling.
    bool OpenFile(std::string& why, Failure& failure);
    bool OpenMemory();
    bool PrepareStatements();
    void CloseConnection();
    void OpenOrReplace();
    bool MoveAside(std::string& target, std::string& why);
    bool SwitchToMemory(const std::string& why);

    // One attempt of each operation; returns an SQLite result code.
    int TryLookup(const std::string& key, Value& out);
    int TryStore(const std::string& key, const Value& value);
    int TryDelete(const std::string& key);

    bool Lookup(const std::string& key, Value& out);
    void Store(const std::string& key, const Value& value);
    // Decides what to do after a failed operation; true when the operation should be retried.
    bool Recover(int rc, const char* operation);
    void ReportWrongType(const std::string& key, const char* wanted, const char* found);

    std::string path_;
    bool inMemory_ = false;
    bool unusable_ = false;  // even memory failed; reads give defaults, writes are dropped
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::unordered_set<std::string> reportedKeys_;
};

}  // namespace platform
