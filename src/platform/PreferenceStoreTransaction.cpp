// Transaction scopes of the preference store.
//
// The scopes and the journal of their writes are the truth; the open SQLite transaction (with
// one savepoint per inner scope) mirrors them. Whenever the connection is replaced in the
// middle of a scope (the file turned out damaged, or could no longer be written and the store
// moved to memory), the mirror is rebuilt on the new connection by replaying the journal, so a
// unit of writes never lands in part.
#include "platform/PreferenceStore.h"

#include <sqlite3.h>

#include "platform/Log.h"

namespace platform {

namespace {
constexpr int kAttempts = 3;

std::string SavepointName(std::size_t depth) { return "scope" + std::to_string(depth); }
}  // namespace

// --- the scope object ------------------------------------------------------------------------

PreferenceStore::Transaction::Transaction(Transaction&& other) noexcept : store_(other.store_), depth_(other.depth_) {
    other.store_ = nullptr;
    if (store_) store_->scopes_[depth_ - 1].owner = this;
}

PreferenceStore::Transaction::~Transaction() {
    if (store_) Rollback();
}

bool PreferenceStore::Transaction::Commit() {
    if (!store_) {
        log::Line(
            "preference store: a transaction was committed after it had ended; "
            "nothing more is written");
        return false;
    }
    bool landed = false;
    store_->EndScope(depth_, true, landed);
    return landed;
}

void PreferenceStore::Transaction::Rollback() {
    if (!store_) {
        log::Line(
            "preference store: a transaction was rolled back after it had ended; "
            "nothing changes");
        return;
    }
    bool landed = false;
    store_->EndScope(depth_, false, landed);
}

// --- the store's side ------------------------------------------------------------------------

PreferenceStore::Transaction PreferenceStore::BeginTransaction() {
    const std::size_t depth = scopes_.size() + 1;
    Transaction scope(this, depth);
    scopes_.push_back({&scope, journal_.size()});
    OpenScopeOnConnection(depth);
    return scope;  // the move constructor re-points the scope's owner
}

int PreferenceStore::ExecTransactionStatement(const std::string& sql) {
    if (!db_) return SQLITE_MISUSE;
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

bool PreferenceStore::OpenScopeOnConnection(std::size_t depth) {
    if (unusable_) return false;
    const int rc =
        ExecTransactionStatement(depth == 1 ? std::string("BEGIN IMMEDIATE") : "SAVEPOINT " + SavepointName(depth));
    if (rc == SQLITE_OK) return true;
    // Locked by another program, damaged, unwritable: recover as any write would, then open
    // every scope afresh on the new connection.
    DropConnectionTransaction();
    return Recover(rc, "transaction") && ResumeTransaction();
}

void PreferenceStore::EndScope(std::size_t depth, bool commit, bool& landed) {
    landed = false;
    if (depth < scopes_.size()) {
        ReportScopeMisuse("a transaction was ended while " + std::to_string(scopes_.size() - depth) +
                          " scope(s) begun inside it were still open; their writes are rolled back");
        while (scopes_.size() > depth) {
            const std::size_t inner = scopes_.size();
            journal_.resize(scopes_.back().journalStart);
            scopes_.back().owner->store_ = nullptr;
            scopes_.pop_back();
            const std::string name = SavepointName(inner);
            int rc = ExecTransactionStatement("ROLLBACK TO " + name + "; RELEASE " + name);
            if (rc != SQLITE_OK && !unusable_) {
                DropConnectionTransaction();
                if (Recover(rc, "transaction")) ResumeTransaction();
            }
        }
    }

    Scope& scope = scopes_.back();
    if (depth == 1 && commit) {
        landed = CommitOutermost();
        scope.owner->store_ = nullptr;
        scopes_.clear();
        journal_.clear();
        return;
    }

    std::string sql;
    if (depth == 1) {
        sql = "ROLLBACK";
        journal_.clear();
    } else if (commit) {
        sql = "RELEASE " + SavepointName(depth);  // the writes stay, for the outer scope
        landed = !unusable_;
    } else {
        const std::string name = SavepointName(depth);
        sql = "ROLLBACK TO " + name + "; RELEASE " + name;
        journal_.resize(scope.journalStart);
    }
    scope.owner->store_ = nullptr;
    scopes_.pop_back();
    if (unusable_) return;
    const int rc = ExecTransactionStatement(sql);
    if (rc != SQLITE_OK) {
        DropConnectionTransaction();
        if (!Recover(rc, "transaction") || !ResumeTransaction()) landed = false;
    }
}

bool PreferenceStore::CommitOutermost() {
    for (int attempt = 0; attempt < kAttempts && !unusable_; ++attempt) {
        const int rc = ExecTransactionStatement("COMMIT");
        if (rc == SQLITE_OK) return true;
        // A failed COMMIT may leave the transaction open or roll it back; either way the
        // journal still holds the unit, to be written again wherever the store goes on.
        DropConnectionTransaction();
        if (!Recover(rc, "commit") || !ResumeTransaction()) return false;
    }
    return false;
}

void PreferenceStore::DropConnectionTransaction() {
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool PreferenceStore::ResumeTransaction() {
    if (scopes_.empty()) return true;
    for (int attempt = 0; attempt < kAttempts && !unusable_; ++attempt) {
        int rc = SQLITE_OK;
        std::size_t next = 0;  // next journal entry to replay
        for (std::size_t i = 0; i < scopes_.size() && rc == SQLITE_OK; ++i) {
            rc =
                ExecTransactionStatement(i == 0 ? std::string("BEGIN IMMEDIATE") : "SAVEPOINT " + SavepointName(i + 1));
            const std::size_t end = i + 1 < scopes_.size() ? scopes_[i + 1].journalStart : journal_.size();
            for (; next < end && rc == SQLITE_OK; ++next) {
                const JournalEntry& entry = journal_[next];
                rc = entry.erase ? TryDelete(entry.key) : TryStore(entry.key, entry.value);
                if (rc == SQLITE_DONE) rc = SQLITE_OK;
            }
        }
        if (rc == SQLITE_OK) return true;
        DropConnectionTransaction();
        if (!Recover(rc, "transaction")) return false;
    }
    return false;
}

void PreferenceStore::Journal(const std::string& key, const Value* value) {
    if (scopes_.empty()) return;
    JournalEntry entry;
    entry.key = key;
    entry.erase = value == nullptr;
    if (value) entry.value = *value;
    journal_.push_back(std::move(entry));
}

bool PreferenceStore::ReportScopeMisuse(const std::string& what) {
    log::Line("preference store: " + what);
    return false;
}

}  // namespace platform
