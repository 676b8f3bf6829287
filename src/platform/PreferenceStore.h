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
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PreferenceStore {
public:
    // Opens (creating it, and its parent folder, if needed) the store at `path`, or a store
    // that lives in memory only for ":memory:". Never fails: a damaged file is moved aside
    // and replaced; if no file can be used at all, the store works in memory (reported).
    static std::unique_ptr<PreferenceStore> Open(const std::string& path);

    // progress.db in the player's data folder (see DataFolder.h).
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

    // Every value held now, by key, as the readers above would see it (a replay starts its
    // round from the progress the recording began with). Values of a type the store does not
    // hold are left out.
    struct Entry {
        enum class Type { Int, Float, String };
        std::string key;
        Type type = Type::Int;
        int integer = 0;
        float real = 0;
        std::string text;
    };
    std::vector<Entry> Entries();

    // A transaction scope: the writes made while it is open land as one unit or not at all.
    //
    //     auto scope = store.BeginTransaction();
    //     store.SetInt("Reward", cash - price);
    //     store.SetInt("SpeedLevel", level + 1);
    //     scope.Commit();   // both writes are durable together; without this, neither is
    //
    // - Until the outermost scope commits, reads through this store see the scope's writes,
    //   and a process killed at any moment leaves either all of them or none of them.
    // - A scope that ends without Commit() (destroyed, or Rollback()) undoes its writes.
    // - Scopes nest: a scope begun while another is open is part of it. Its Commit() keeps its
    //   writes for the outer scope to commit; its Rollback() undoes only its own writes.
    // - Misuse is reported in one log line and never leaves a half-written unit: ending a scope
    //   twice does nothing; ending an outer scope while an inner one is still open first rolls
    //   the inner one back (its writes were never confirmed); a store destroyed with scopes
    //   open rolls them back.
    // - If the file fails inside a scope and the store moves on (to a fresh file or to
    //   memory), the scope's writes so far are carried over, so the unit stays whole.
    class Transaction {
    public:
        Transaction(Transaction&& other) noexcept;
        Transaction& operator=(Transaction&&) = delete;
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();

        // Confirms the scope's writes; for the outermost scope, makes them durable. Returns
        // false when they did not land (misuse, or the store could not write them at all).
        bool Commit();
        // Undoes the scope's writes.
        void Rollback();
        // True until the scope is committed or rolled back.
        bool active() const { return store_ != nullptr; }

    private:
        friend class PreferenceStore;
        Transaction(PreferenceStore* store, std::size_t depth) : store_(store), depth_(depth) {}
        PreferenceStore* store_;
        std::size_t depth_;  // 1 for the outermost scope
    };

    [[nodiscard]] Transaction BeginTransaction();
    // True while any scope is open.
    bool inTransaction() const { return !scopes_.empty(); }

    // Why a path that a person named (--store, the driver's "store") must not be used as a
    // store, or empty when it may be: an existing file that is neither empty nor a progress
    // store of this game is somebody else's and is refused, unless it lies in the game's own
    // data folder (where a damaged store is the game's to move aside); so is a folder, and a
    // file whose folder's own parent is missing (only the file's own folder is ever made).
    static std::string RefusalFor(const std::string& path);

    // The path passed to Open.
    const std::string& path() const { return path_; }
    // True when values live in memory only (":memory:", or after a file became unusable).
    bool inMemory() const { return inMemory_; }

private:
    explicit PreferenceStore(std::string path);

    struct Value {
        int type = 5;  // SQLITE_NULL
        long long integer = 0;
        double real = 0.0;
        std::string text;
    };
    enum class Failure { Damaged, Unavailable };

    // Connection handling.
    bool OpenFile(std::string& why, Failure& failure);
    bool OpenMemory();
    bool PrepareStatements();
    void CloseConnection();
    void OpenOrReplace();
    bool MoveAside(std::string& target, std::string& why);
    bool SwitchToMemory(const std::string& why);

    // Store files (PreferenceStoreFiles.cpp).
    struct Row {
        std::string key;
        Value value;
    };
    // The name handed to SQLite: always a plain file name, never a "file:" URI.
    static std::string PlainFileName(const std::string& path);
    static bool InDataFolder(const std::string& path);
    // Makes the file's folder if it is missing.
    bool MakeParentFolder(std::string& why) const;
    // Makes a store that does not exist yet (or an empty file) whole, under a name of its own,
    // and renames it into place.
    bool MakeWholeIfNew(std::string& why) const;
    // Every row of the file at path_ that still reads with a type the store holds; for a
    // damaged store of this game, before it is moved aside.
    std::vector<Row> Salvage() const;
    // Writes salvaged rows into the (fresh) open store; returns how many landed.
    std::size_t Restore(const std::vector<Row>& rows);
    // For a file that reads but cannot be written: its content becomes this run's in-memory
    // store. False (nothing changed) when it cannot be read either.
    bool OpenReadOnlyCopy();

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

    // Transaction scopes (PreferenceStoreTransaction.cpp).
    struct JournalEntry {
        std::string key;
        bool erase = false;
        Value value;
    };
    struct Scope {
        Transaction* owner;
        std::size_t journalStart;  // first journal entry written inside this scope
    };
    int ExecTransactionStatement(const std::string& sql);
    bool OpenScopeOnConnection(std::size_t depth);
    void EndScope(std::size_t depth, bool commit, bool& landed);
    bool CommitOutermost();
    void DropConnectionTransaction();
    bool ResumeTransaction();
    void Journal(const std::string& key, const Value* value);
    bool ReportScopeMisuse(const std::string& what);
    std::vector<Scope> scopes_;
    std::vector<JournalEntry> journal_;
};

}  // namespace platform
