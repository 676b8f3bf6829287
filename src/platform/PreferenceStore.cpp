/*
 * Keeps the game's values in a SQLite table and carries on through file trouble by changing what
 * lies behind the connection: the file, a fresh file, memory, or nothing. Open settles the
 * starting state. After that, reads, writes and deletes make one attempt, hand a failing result
 * code to Recover, and try again on whatever it set up. IsDamage steers this: damage moves the
 * file aside and salvages its rows, while other failures leave the file alone and continue in
 * memory. The connection and its prepared statements are replaced together, and successful writes
 * are journalled so that an open transaction scope can be carried to a new connection.
 */
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/Log.h"
#include "platform/PreferenceStoreFormat.h"

namespace platform {

namespace {

using namespace store_format;

// Decides between replacing the file and leaving it alone. The mask strips SQLite's extended
// detail from the code: 267 (a form of SQLITE_CORRUPT) becomes 11 and counts as damage, while 266
// (a read error) becomes 10, SQLITE_IOERR, and does not.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // our statements failing on a table that is not what we made
            return true;
        default: return false;
    }
}

// Combines the generic text for `rc` with the connection's own message, when there is one that
// adds something. It accepts a null connection, but must run before the connection is closed,
// because the detailed message goes with it.
std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* message = sqlite3_errmsg(db);
        // After a rollback the connection's message is "not an error": nothing to add then.
        if (message && text != message && sqlite3_errcode(db) != SQLITE_OK) text += std::string(": ") + message;
    }
    return text;
}

// Runs a statement that yields at most one interesting row; the first column of the first row
// goes to `text` (if asked). Returns SQLITE_OK, or the failing result code.
int QueryFirst(sqlite3* db, const char* sql, std::string* text = nullptr) {
    // Steps through to the end even though only the first row is kept, so an error on a later row
    // still reaches the caller. With no rows `text` keeps its old content; a NULL in the first row
    // makes it empty.
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return rc;
    }
    bool first = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first && text) {
            const unsigned char* value = sqlite3_column_text(statement, 0);
            *text = value ? reinterpret_cast<const char*>(value) : "";
        }
        first = false;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads the number by way of text. A NULL or missing first row leaves the text empty, which
// strtoll turns into 0; on a failing query `value` is not touched.
int QueryInt(sqlite3* db, const char* sql, long long& value) {
    std::string text;
    int rc = QueryFirst(db, sql, &text);
    if (rc == SQLITE_OK) value = std::strtoll(text.c_str(), nullptr, 10);
    return rc;
}

// Local time to the second, 15 characters long, as in 20250131-235959. Two calls within one second
// give the same text, so MoveAside has to look for a free name itself.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

}  // namespace

// The header writes the number 5 so that it need not include sqlite3.h; this stops the build if
// the two ever disagree.
static_assert(SQLITE_NULL == 5, "PreferenceStore::Value starts as NULL");

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(path));
    if (path == kMemoryPath) {
        store->inMemory_ = true;
        if (!store->OpenMemory()) {
            store->unusable_ = true;
            log::Line(
                "preference store: cannot create an in-memory store; reads give defaults "
                "and writes are dropped");
        }
    } else {
        // Reports no result because it does its own fallback: by the time it returns, the store is
        // on a file, in memory, or marked unusable.
        store->OpenOrReplace();
    }
    return store;
}

std::string PreferenceStore::DefaultPath() { return UserDataFile("progress.db"); }

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {}

// Transaction objects can outlive the store. Clearing each owner's pointer makes them inactive, so
// their own destructors do not reach back into a store that is gone; this has to happen before the
// scope list is cleared.
PreferenceStore::~PreferenceStore() {
    if (!scopes_.empty()) {
        ReportScopeMisuse("the store was closed with a transaction open; it is rolled back");
        for (Scope& scope : scopes_) scope.owner->store_ = nullptr;
        scopes_.clear();
        journal_.clear();
        DropConnectionTransaction();
    }
    CloseConnection();
}

// --- connection ------------------------------------------------------------------------------

bool PreferenceStore::OpenFile(std::string& why, Failure& failure) {
    // The starting verdict covers the early returns below: a folder, a pipe or a parent folder
    // that cannot be made must not lead to anything being moved aside.
    failure = Failure::Unavailable;
    {
        // SQLite would open a pipe or a device as readily as a file, and then wait on it for
        // ever; only a plain file (or a new name) is a store.
        std::error_code error;
        const auto status = std::filesystem::status(path_, error);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            why = std::filesystem::is_directory(status) ? "it is a folder" : "it is not a plain file";
            return false;
        }
    }
    // The folder comes first, since a new store is built and renamed into place inside it.
    if (!MakeParentFolder(why) || !MakeWholeIfNew(why)) return false;
    int rc = sqlite3_open_v2(PlainFileName(path_).c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a connection even when opening fails. It supplies the error text
    // and must still be closed.
    if (rc != SQLITE_OK) {
        why = ErrorText(db_, rc);
        if (IsDamage(rc)) failure = Failure::Damaged;
        CloseConnection();
        return false;
    }
    // From here on result codes carry extra detail in their upper bits, which is why IsDamage
    // masks them.
    sqlite3_extended_result_codes(db_, 1);
    // Another program holding a lock gets two seconds to let go before SQLite reports busy. That
    // code is not damage, so a locked file is not moved aside.
    sqlite3_busy_timeout(db_, 2000);

    // Takes the message before closing, since closing discards it, and sorts the code into damaged
    // or unavailable for the caller.
    auto fail = [&](int code, const std::string& prefix) {
        why = prefix + ErrorText(db_, code);
        failure = IsDamage(code) ? Failure::Damaged : Failure::Unavailable;
        CloseConnection();
        return false;
    };
    // For verdicts reached by looking at the content, where SQLite itself reported no error.
    auto damaged = [&](const std::string& reason) {
        why = reason;
        failure = Failure::Damaged;
        CloseConnection();
        return false;
    };

    // Integrity first: this is also the first read of the file, so a file that is not a
    // database fails here (and a WAL left by a killed process is recovered here).
    std::string check;
    if ((rc = QueryFirst(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, "");
    if (check != "ok") {
        // SQLite lists every problem on its own line; the report stays one line.
        std::replace(check.begin(), check.end(), '\n', ' ');
        // Keeps a badly broken file from filling the log: 160 characters at most, then dots.
        if (check.size() > 160) check = check.substr(0, 160) + "...";
        return damaged("integrity check failed: " + check);
    }

    long long applicationId = 0, version = 0, objects = 0;
    if ((rc = QueryInt(db_, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = QueryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK)
        return fail(rc, "");

    // All three must be zero. Another program's database may well have no application id, but its
    // tables make the object count non-zero, so it goes on to the id check below and is not built
    // upon.
    const bool fresh = applicationId == 0 && version == 0 && objects == 0;
    if (!fresh) {
        if (applicationId != kApplicationId)
            return damaged("not a progress store of this game (another program's database)");
        // Older and newer versions alike are turned down and handled as damage, since there is no
        // upgrade step here. Raising kSchemaVersion therefore sends existing stores down the
        // move-aside path.
        if (version != kSchemaVersion) return damaged("unknown store version " + std::to_string(version));
        std::string columns;
        // The inner ordering fixes the column order, so a table declared as value, key does not
        // match. If the table is missing, group_concat gives NULL, which QueryFirst turns into an
        // empty string, and the comparison below fails as well.
        rc = QueryFirst(db_,
                        "SELECT group_concat(name, ',') FROM "
                        "(SELECT name FROM pragma_table_info('prefs') ORDER BY cid)",
                        &columns);
        if (rc != SQLITE_OK) return fail(rc, "");
        if (columns != "key,value") return damaged("wrong schema (table prefs is missing or altered)");
    }

    // Durability: WAL journal, and every commit synced before the write returns.
    std::string mode;
    if ((rc = QueryFirst(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc, "");
    if ((rc = QueryFirst(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "");

    if (fresh) {
        // One transaction: a crash leaves either an empty file (made fresh again next time) or
        // a complete store, never a half-made one.
        const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                                   "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
        rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // sqlite3_exec stops at the first failing statement, which can leave the transaction
            // open. The rollback's own result is ignored, because there is nothing to undo if
            // BEGIN was what failed; `rc` still holds the first error.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(rc, "cannot create the store: ");
        }
    }

    // Compiling the statements also tests the table against the SQL that will be used on it. If
    // the connection shows no error of its own, SQLITE_ERROR stands in, which IsDamage counts as
    // damage.
    if (!PrepareStatements()) {
        rc = sqlite3_errcode(db_);
        return fail(rc == SQLITE_OK ? SQLITE_ERROR : rc, "wrong schema: ");
    }
    return true;
}

// Makes an empty store with no identity or version marks, since nothing will reopen it and check
// them. On failure the connection and statements are null again, so later attempts get
// SQLITE_MISUSE.
bool PreferenceStore::OpenMemory() {
    if (sqlite3_open_v2(kMemoryPath, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK || !PrepareStatements()) {
        CloseConnection();
        return false;
    }
    return true;
}

// Stops at the first statement that does not compile and leaves the later ones null. The callers
// then close the connection, which finalizes the ones already made.
bool PreferenceStore::PrepareStatements() {
    // Prepared once and reused; parameters are always bound, never spliced into the text.
    return sqlite3_prepare_v3(db_, "SELECT value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &get_,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_,
                              "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, SQLITE_PREPARE_PERSISTENT, &set_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &delete_,
                              nullptr) == SQLITE_OK;
}

// Statements go before the connection: sqlite3_close_v2 puts off the real close while any remain,
// which would keep the file open. Finalizing null does nothing, so a second call has no effect.
void PreferenceStore::CloseConnection() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_finalize(delete_);
    get_ = set_ = delete_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Start-up has three ways to go when the file does not open: a read-only copy in memory, an empty
// store in memory, or a fresh file filled with salvaged rows. Each ends in a log line that says
// what became of the player's progress.
void PreferenceStore::OpenOrReplace() {
    std::string why;
    Failure failure;
    if (OpenFile(why, failure)) return;
    const std::string head = "preference store: " + path_;
    if (failure == Failure::Unavailable) {
        // Often a store that reads but cannot be written (a read-only folder): play on with
        // what it holds rather than with defaults.
        if (OpenReadOnlyCopy()) {
            log::Line(head + " cannot be written (" + why +
                      "); its progress was read, but progress will not be saved this run");
            return;
        }
        // OpenFile closed its connection when it failed, so SwitchToMemory has nothing to copy and
        // starts empty.
        SwitchToMemory(head + " cannot be opened (" + why +
                       "); the file is left as it is and progress is kept in memory for this run");
        return;
    }
    // Must come before MoveAside, because Salvage reads the file under its original name. The rows
    // wait in memory until the fresh store is open.
    const std::vector<Row> rows = Salvage();
    std::string aside, moveError;
    if (!MoveAside(aside, moveError)) {
        SwitchToMemory(head + " cannot be read (" + why + ") and cannot be moved aside (" + moveError +
                       "); progress is kept in memory for this run");
        return;
    }
    std::string why2;
    // Runs the whole opening again, now that the name is free, so the fresh store passes the same
    // checks as an old one.
    if (!OpenFile(why2, failure)) {
        SwitchToMemory(head + " cannot be read (" + why + "); moved it aside to " + aside +
                       ", but a fresh store cannot be made (" + why2 + "); progress is kept in memory for this run");
        return;
    }
    const std::size_t kept = Restore(rows);
    log::Line(head + " cannot be read (" + why + "); moved it aside to " + aside +
              " and started a fresh store with the " + std::to_string(kept) + " values that could still be read");
}

// Renames the store file (and its journal files) to "<file>.damaged-<timestamp>", and gives the
// new name in `target`; on failure gives the reason in `why` and returns false.
bool PreferenceStore::MoveAside(std::string& target, std::string& why) {
    namespace fs = std::filesystem;
    // SQLite must let go of the file before it is renamed and another takes its name.
    CloseConnection();
    std::error_code error;
    const std::string stamp = path_ + ".damaged-" + Timestamp();
    target = stamp;
    // Looks for a name that is free both for the store and for its WAL file, so an earlier rescue
    // is not overwritten. If the plain stamp is taken, the next tries end in -2, then -3.
    for (int n = 2; fs::exists(target, error) || fs::exists(target + "-wal", error); ++n)
        target = stamp + "-" + std::to_string(n);
    fs::rename(path_, target, error);
    // Returning here leaves the journal files where they are, still next to the store they belong
    // to.
    if (error) {
        why = error.message();
        return false;
    }
    // SQLite finds these files by adding the suffix to the store's name. Moving them keeps recent
    // writes with the damaged store and keeps them from lying beside the fresh one. A failure here
    // is ignored, as the store itself has already moved.
    for (const char* suffix : {"-wal", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, target + suffix, ignored);
    }
    std::error_code ignored;
    fs::remove(path_ + "-shm", ignored);  // shared-memory index only; holds no data
    return true;
}

// Continues in memory, with a copy of what the current connection can still read.
bool PreferenceStore::SwitchToMemory(const std::string& line) {
    // The old connection stays open as the source of the copy, while its statements are finalized
    // so that closing it later takes full effect.
    sqlite3* old = db_;
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_finalize(delete_);
    get_ = set_ = delete_ = nullptr;
    db_ = nullptr;
    // Set before anything can fail, so a later failure makes Recover give up instead of coming
    // back here.
    inMemory_ = true;
    bool ok = sqlite3_open_v2(kMemoryPath, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    bool copied = false;
    if (ok && old) {
        if (sqlite3_backup* backup = sqlite3_backup_init(db_, "main", old, "main")) {
            // A step of -1 copies all pages in one go. The copy counts only if the step reached
            // the end and finishing reported no error.
            copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
        }
    }
    if (old) sqlite3_close_v2(old);
    // Without an old connection an empty store is what is wanted; with one, a failed copy makes
    // this false and leads to the clean start below.
    ok = ok && (copied || !old) && sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK &&
         PrepareStatements();
    if (!ok) {  // the copy was unusable: start empty
        CloseConnection();
        ok = OpenMemory();
    }
    if (ok) {
        log::Line(line);
    } else {
        // The last state a store can reach. The retry loops test this flag, so reads give their
        // defaults and writes do nothing.
        unusable_ = true;
        log::Line(line +
                  "; but no in-memory store can be made either, so reads give defaults "
                  "and writes are dropped");
    }
    return ok;
}

// --- one attempt of each operation ---------------------------------------------------------

int PreferenceStore::TryLookup(const std::string& key, Value& out) {
    // No statement means no connection. SQLITE_MISUSE is not damage, so it does not cause a file
    // to be moved.
    if (!get_) return SQLITE_MISUSE;
    // SQLITE_STATIC tells SQLite not to copy the key. That holds because the bindings are cleared
    // before this method returns, while the caller's string still exists.
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        out.type = sqlite3_column_type(get_, 0);
        switch (out.type) {
            case SQLITE_INTEGER: out.integer = sqlite3_column_int64(get_, 0); break;
            case SQLITE_FLOAT: out.real = sqlite3_column_double(get_, 0); break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
                // The text is fetched first and its size second, so the size is that of the UTF-8
                // form. Passing the length keeps any zero bytes inside the string.
                out.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
                break;
            }
            // For NULL and binary data only the type is recorded; the getters report it as a
            // mismatch.
            default: break;
        }
    }
    // Ends the read that the statement would otherwise hold open, and makes it ready for the next
    // key. `rc` keeps the step's own result.
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return rc;
}

// One upsert. SQLITE_DONE means the row is in place and, outside a transaction scope, already
// committed. Types other than integer and float are bound as text, so callers should pass only the
// three kinds the store holds.
int PreferenceStore::TryStore(const std::string& key, const Value& value) {
    if (!set_) return SQLITE_MISUSE;
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    switch (value.type) {
        case SQLITE_INTEGER: sqlite3_bind_int64(set_, 2, value.integer); break;
        case SQLITE_FLOAT: sqlite3_bind_double(set_, 2, value.real); break;
        default:
            sqlite3_bind_text(set_, 2, value.text.data(), static_cast<int>(value.text.size()), SQLITE_STATIC);
            break;
    }
    int rc = sqlite3_step(set_);
    sqlite3_reset(set_);
    sqlite3_clear_bindings(set_);
    return rc;
}

// Deleting a key that does not exist also ends in SQLITE_DONE, so it counts as success.
int PreferenceStore::TryDelete(const std::string& key) {
    if (!delete_) return SQLITE_MISUSE;
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
    return rc;
}

// --- failures --------------------------------------------------------------------------------

bool PreferenceStore::Recover(int rc, const char* operation) {
    // Moves the store to its next fallback and logs it. True means there is a working connection
    // again, whether to a fresh file or to memory, and the caller should repeat its operation
    // there.
    if (unusable_) return false;
    // Taken now, because the paths below close this connection.
    const std::string error = ErrorText(db_, rc);
    // There is nothing further to fall back on after memory, so this failure is final.
    if (inMemory_) {
        unusable_ = true;
        CloseConnection();
        log::Line(std::string("preference store: the in-memory store failed during a ") + operation + " (" + error +
                  "); reads give defaults and writes are dropped");
        return false;
    }
    const std::string head = "preference store: " + path_;
    if (!IsDamage(rc)) {
        // Disk full, read-only, I/O error, locked by another program: the file may well be
        // fine, so it is kept; this run continues in memory from what can still be read.
        return SwitchToMemory(head + " failed during a " + operation + " (" + error +
                              "); the file is left as it is and progress is kept in memory "
                              "for this run");
    }
    // As at start-up, the rows are read before the file moves away from its name.
    const std::vector<Row> rows = Salvage();
    std::string aside, moveError;
    if (!MoveAside(aside, moveError))
        return SwitchToMemory(head + " was found damaged during a " + operation + " (" + error +
                              ") and cannot be moved aside (" + moveError +
                              "); progress is kept in memory for this run");
    std::string why;
    Failure failure;
    if (!OpenFile(why, failure))
        return SwitchToMemory(head + " was found damaged during a " + operation + " (" + error +
                              "); moved it aside to " + aside +
                              ", but a fresh store cannot be "
                              "made (" +
                              why + "); progress is kept in memory for this run");
    const std::size_t kept = Restore(rows);
    log::Line(head + " was found damaged during a " + operation + " (" + error + "); moved it aside to " + aside +
              " and started a fresh store with the " + std::to_string(kept) + " values that could still be read");
    return true;
}

// Three attempts cover the whole chain of fallbacks. For example, the first finds damage and moves
// to a fresh file, the second meets a full disk and moves to memory, and the third reads from
// memory. A missing key is an ordinary false and is not retried.
bool PreferenceStore::Lookup(const std::string& key, Value& out) {
    for (int attempt = 0; attempt < 3 && !unusable_; ++attempt) {
        int rc = TryLookup(key, out);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // The open transaction belongs to the connection that Recover may replace, so it is
        // dropped first. ResumeTransaction then carries the scope's earlier writes over before the
        // operation is repeated.
        DropConnectionTransaction();
        if (!Recover(rc, "read") || !ResumeTransaction()) return false;
    }
    return false;
}

void PreferenceStore::Store(const std::string& key, const Value& value) {
    for (int attempt = 0; attempt < 3 && !unusable_; ++attempt) {
        int rc = TryStore(key, value);
        // Journalled only once the write has succeeded, so the journal holds what a new connection
        // would need replayed and no failed attempts.
        if (rc == SQLITE_DONE) return Journal(key, &value);
        DropConnectionTransaction();
        if (!Recover(rc, "write") || !ResumeTransaction()) return;
    }
}

// The set remembers keys for the life of the store, so a value read every frame gives one line. A
// later mismatch of another kind under the same key stays quiet too.
void PreferenceStore::ReportWrongType(const std::string& key, const char* wanted, const char* found) {
    if (!reportedKeys_.insert(key).second) return;
    log::Line("preference store: key \"" + key + "\" holds " + found + " where " + wanted +
              " is read; the reader's default is used and the stored value is left in place");
}

namespace {
const char* Describe(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a float";
        case SQLITE_TEXT: return "a string";
        case SQLITE_BLOB: return "binary data";
        default: return "no value (NULL)";
    }
}
}  // namespace

// --- the seven operations --------------------------------------------------------------------

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    Value value;
    if (!Lookup(key, value)) return defaultValue;
    // Types must match exactly, with no conversion: a stored 3.0 is a float and is refused here.
    // An integer of 2147483648, one above INT_MAX, also gives the default instead of wrapping
    // round.
    if (value.type == SQLITE_INTEGER && value.integer >= INT_MIN && value.integer <= INT_MAX)
        return static_cast<int>(value.integer);
    ReportWrongType(key, "a 32-bit integer",
                    value.type == SQLITE_INTEGER ? "an integer outside 32 bits" : Describe(value.type));
    return defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    Value value;
    if (!Lookup(key, value)) return defaultValue;
    // Infinity is let through by its own test, as it is larger than FLT_MAX. A stored 1e39 is
    // finite but beyond float range, so it gives the default. An integer is refused even if it
    // would fit.
    if (value.type == SQLITE_FLOAT && (std::isinf(value.real) || std::fabs(value.real) <= FLT_MAX))
        return static_cast<float>(value.real);
    ReportWrongType(key, "a float", value.type == SQLITE_FLOAT ? "a real outside float range" : Describe(value.type));
    return defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    Value value;
    if (!Lookup(key, value)) return defaultValue;
    // The move is written out because a member of a local is not moved from automatically on
    // return.
    if (value.type == SQLITE_TEXT) return std::move(value.text);
    ReportWrongType(key, "a string", Describe(value.type));
    return defaultValue;
}

// The setter used decides the stored type, and the getters insist on it: after SetInt, GetFloat on
// that key gives its default. Setting a key again with another setter replaces the type along with
// the value.
void PreferenceStore::SetInt(const std::string& key, int value) {
    Value stored;
    stored.type = SQLITE_INTEGER;
    stored.integer = value;
    Store(key, stored);
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    Value stored;
    stored.type = SQLITE_FLOAT;
    stored.real = static_cast<double>(value);  // exact
    Store(key, stored);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Value stored;
    stored.type = SQLITE_TEXT;
    stored.text = value;
    Store(key, stored);
}

// Follows the same retry pattern as Store. The repeat matters after damage, because Restore may
// have brought the key back into the fresh store. The null value marks the journal entry as a
// deletion.
void PreferenceStore::DeleteKey(const std::string& key) {
    for (int attempt = 0; attempt < 3 && !unusable_; ++attempt) {
        int rc = TryDelete(key);
        if (rc == SQLITE_DONE) return Journal(key, nullptr);
        DropConnectionTransaction();
        if (!Recover(rc, "delete") || !ResumeTransaction()) return;
    }
}

}  // namespace platform

namespace platform {

// Reads directly from the connection, without Recover or a report, and gives an empty list if
// there is no connection or the query does not compile. Writes of an open scope are included,
// since they are on the same connection. Sorting by key makes the order independent of the order
// of writing.
std::vector<PreferenceStore::Entry> PreferenceStore::Entries() {
    std::vector<Entry> out;
    if (!db_) return out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs ORDER BY key ASC", -1, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return out;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(statement, 0);
        // The getters look keys up as text, so a row with a NULL key could not be asked for by
        // name.
        if (!key) continue;
        // A new entry per row, so the fields its type does not use hold their defaults and not the
        // last row's values.
        Entry e;
        e.key = reinterpret_cast<const char*>(key);
        switch (sqlite3_column_type(statement, 1)) {
            case SQLITE_INTEGER: {
                const long long v = sqlite3_column_int64(statement, 1);
                // Applies GetInt's range. The continue acts on the row loop, not the switch, so
                // the row is left out altogether.
                if (v < INT_MIN || v > INT_MAX) continue;
                e.type = Entry::Type::Int;
                e.integer = static_cast<int>(v);
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(statement, 1);
                // Checked before the cast, since converting a double outside float's range is
                // undefined in C++.
                if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) continue;
                e.type = Entry::Type::Float;
                e.real = static_cast<float>(v);
                break;
            }
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_column_text(statement, 1);
                e.type = Entry::Type::String;
                e.text.assign(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
                break;
            }
            default: continue;
        }
        out.push_back(std::move(e));
    }
    sqlite3_finalize(statement);
    return out;
}

}  // namespace platform
