// The preference store's dealings with files beyond one open connection: which paths may be
// used, the folder a store lives in, rows saved from a damaged store, and a store that can be
// read but not written.
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"
#include "platform/PreferenceStoreFormat.h"

namespace platform {

namespace fs = std::filesystem;
using namespace store_format;

namespace {

// What a file named as a store holds. A store is judged through SQLite, which also reads the
// write-ahead log beside the file: a store killed before its first checkpoint has its identity
// (and every value) only in the log, and its main file alone looks like nobody's.
enum class Header { Empty, Ours, Foreign, Unreadable, NotAFile };

// The first 100 bytes of an SQLite file: the magic text, and the application id at 68. Only
// for a file SQLite cannot read any more (damage), to tell whether it was ours.
Header ReadHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Header::Unreadable;
    unsigned char header[100] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto got = in.gcount();
    if (got == 0) return Header::Empty;
    if (got < static_cast<std::streamsize>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
        return Header::Foreign;
    const std::uint32_t id = (std::uint32_t(header[68]) << 24) | (std::uint32_t(header[69]) << 16) |
                             (std::uint32_t(header[70]) << 8) | std::uint32_t(header[71]);
    return id == static_cast<std::uint32_t>(kApplicationId) ? Header::Ours : Header::Foreign;
}

int ReadInt(sqlite3* db, const char* sql, long long& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int64(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// `sqliteName` is `path` as handed to SQLite. Anything but a plain file (a pipe, a device, a
// socket, a folder) is never opened: reading a pipe would wait for a writer forever.
Header Judge(const std::string& path, const std::string& sqliteName) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(path, ec))) return Header::NotAFile;
    // Without a log beside it the file says all there is; opening it through SQLite would only
    // leave log files beside somebody else's database.
    if (!fs::exists(path + "-wal", ec)) return ReadHeader(path);
    sqlite3* db = nullptr;
    long long id = 0, version = 0, objects = 0;
    int rc = sqlite3_open_v2(sqliteName.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) rc = ReadInt(db, "PRAGMA application_id", id);
    if (rc == SQLITE_OK) rc = ReadInt(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = ReadInt(db, "SELECT count(*) FROM sqlite_schema", objects);
    sqlite3_close_v2(db);
    if (rc == SQLITE_OK) {
        if (id == kApplicationId) return Header::Ours;
        // Nothing in it yet: an empty file, or a store whose making was cut off before it
        // committed (the game makes it whole in one transaction).
        if (id == 0 && version == 0 && objects == 0) return Header::Empty;
        return Header::Foreign;
    }
    if (rc == SQLITE_NOTADB) return Header::Foreign;
    // Damaged beyond SQLite's reading, or not readable at all: the bytes still say whose it was.
    return ReadHeader(path);
}

// Whether `inner` is `outer` or lies below it (both made absolute, without "..").
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

fs::path Absolute(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::path(path).lexically_normal() : p;
}

// A row whose value the store can hand out: a 32-bit integer, a float-range real or text.
bool ReadRow(sqlite3_stmt* statement, std::string& key, int& type, long long& integer, double& real,
             std::string& text) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (!k || sqlite3_column_type(statement, 0) != SQLITE_TEXT) return false;
    key.assign(k, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    type = sqlite3_column_type(statement, 1);
    switch (type) {
        case SQLITE_INTEGER:
            integer = sqlite3_column_int64(statement, 1);
            return integer >= INT_MIN && integer <= INT_MAX;
        case SQLITE_FLOAT: real = sqlite3_column_double(statement, 1); return true;
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            text.assign(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
            return true;
        }
        default: return false;
    }
}

}  // namespace

std::string PreferenceStore::PlainFileName(const std::string& path) {
    // SQLite may read "file:..." as a URI (with its own options and special names); a name
    // that does not start with it is always a plain file.
    if (path.rfind("file:", 0) == 0) return "./" + path;
    return path;
}

bool PreferenceStore::InDataFolder(const std::string& path) {
    return IsWithin(Absolute(path).parent_path(), Absolute(UserDataFile("progress.db")).parent_path());
}

std::string PreferenceStore::RefusalFor(const std::string& path) {
    if (path == kMemoryPath) return {};
    if (path.empty()) return "expected a file name";
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status)) {
        if (fs::is_directory(status)) return path + " is a folder, not a progress store";
        if (!fs::is_regular_file(status))
            return path +
                   " is not a plain file (a pipe, a device or a socket), not a progress store; a store is "
                   "a file of its own";
        if (InDataFolder(path)) return {};
        switch (Judge(path, PlainFileName(path))) {
            case Header::Empty:
            case Header::Ours: return {};
            case Header::Unreadable:
            case Header::NotAFile: return path + " cannot be read";
            case Header::Foreign:
                return path +
                       " is not a progress store of this game; it is left untouched (name a "
                       "new file, or one the game made)";
        }
    }
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::exists(parent, ec) && !InDataFolder(path)) {
        const fs::path grand = parent.parent_path();
        if (!grand.empty() && !fs::is_directory(grand, ec))
            return "the folder " + grand.string() + " does not exist (only the store's own folder is made)";
    }
    return {};
}

bool PreferenceStore::MakeParentFolder(std::string& why) const {
    const fs::path parent = fs::path(path_).parent_path();
    if (parent.empty()) return true;
    std::error_code error;
    if (fs::is_directory(parent, error)) return true;
    // Paths a person names are checked first (RefusalFor), so a tree is only ever made for
    // the game's own data folder or by a caller of this API that asked for it.
    fs::create_directories(parent, error);
    if (error) {
        why = "cannot create the folder " + parent.string() + ": " + error.message();
        return false;
    }
    return true;
}

bool PreferenceStore::MakeWholeIfNew(std::string& why) const {
    // Made in place, a store killed while it is made is a file whose identity is nowhere yet
    // (its first page written, the rest in a journal): nothing that can be told from somebody
    // else's database. Made under a name of its own and renamed, the store's name holds either
    // nothing or a whole store; a kill leaves at worst an unused "<name>.new-*" beside it.
    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    if (fs::exists(status) && !(fs::is_regular_file(status) && fs::file_size(path_, ec) == 0 && !ec)) return true;
    for (const char* suffix : {"-wal", "-journal"})
        if (fs::exists(path_ + suffix, ec)) return true;  // a log of what the file held: SQLite's to read
    std::string temp = path_ + ".new-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why = "cannot make the store beside " + path_ + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    sqlite3* db = nullptr;
    const std::string create = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; BEGIN IMMEDIATE; ") +
                               kCreateTable + "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                               "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
    bool ok = sqlite3_open_v2(PlainFileName(temp).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) why = std::string("cannot create the store: ") + (db ? sqlite3_errmsg(db) : "out of memory");
    // Closing writes everything from the log into the file, so the file alone is the store.
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    if (ok) {
        fs::rename(temp, path_, ec);
        if (ec) why = "cannot create the store: " + ec.message();
        ok = !ec;
    }
    if (!ok)
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(temp + suffix, ec);
    return ok;
}

std::vector<PreferenceStore::Row> PreferenceStore::Salvage() const {
    std::vector<Row> rows;
    if (Judge(path_, PlainFileName(path_)) != Header::Ours) return rows;  // another program's data is not ours to copy
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(PlainFileName(path_).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return rows;
    }
    // A damaged page ends a scan, so the table is read from both ends: everything before the
    // damage going up, everything after it going down.
    std::vector<std::string> seen;
    for (const char* sql :
         {"SELECT key, value FROM prefs ORDER BY key ASC", "SELECT key, value FROM prefs ORDER BY key DESC"}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                Row row;
                if (!ReadRow(statement, row.key, row.value.type, row.value.integer, row.value.real, row.value.text))
                    continue;
                rows.push_back(std::move(row));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    // Both scans see the undamaged rows; keep each key once.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    rows.erase(std::unique(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key == b.key; }),
               rows.end());
    return rows;
}

std::size_t PreferenceStore::Restore(const std::vector<Row>& rows) {
    if (rows.empty() || !db_) return 0;
    std::size_t kept = 0;
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const Row& row : rows)
        if (TryStore(row.key, row.value) == SQLITE_DONE) ++kept;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return 0;
    }
    return kept;
}

bool PreferenceStore::OpenReadOnlyCopy() {
    if (Judge(path_, PlainFileName(path_)) != Header::Ours) return false;
    sqlite3* file = nullptr;
    sqlite3* memory = nullptr;
    bool ok = sqlite3_open_v2(PlainFileName(path_).c_str(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(kMemoryPath, &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", file, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = backup && sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
    sqlite3_close_v2(file);
    if (!ok) {
        // Without write access to its folder SQLite may not open a WAL store at all; the file
        // itself is then read whole into memory (marked as a plain journal, which memory needs).
        sqlite3_close_v2(memory);
        memory = nullptr;
        std::ifstream in(path_, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.bad() && bytes.size() >= 100 && bytes.size() <= (64u << 20) &&
            sqlite3_open_v2(kMemoryPath, &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
            bytes[18] = bytes[19] = 1;
            auto* image = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
            if (image) {
                std::memcpy(image, bytes.data(), bytes.size());
                ok = sqlite3_deserialize(memory, "main", image, static_cast<sqlite3_int64>(bytes.size()),
                                         static_cast<sqlite3_int64>(bytes.size()),
                                         SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) == SQLITE_OK;
            }
        }
    }
    // The copy must be a sound store of ours before it replaces the defaults.
    sqlite3* previous = db_;
    db_ = memory;
    ok = ok && sqlite3_exec(memory, "PRAGMA quick_check", nullptr, nullptr, nullptr) == SQLITE_OK &&
         PrepareStatements();
    if (!ok) {
        CloseConnection();
        db_ = previous;
        return false;
    }
    inMemory_ = true;
    return true;
}

}  // namespace platform
