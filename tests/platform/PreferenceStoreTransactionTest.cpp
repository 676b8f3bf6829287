// Transaction scopes: several writes land as one unit or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace fs = std::filesystem;
using platform::PreferenceStore;

namespace {

class PreferenceTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("slime-prefs-tx-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        path_ = (dir_ / "progress.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string path_;
};

TEST_F(PreferenceTransactionTest, CommittedUnitLandsWholeAndAnAbandonedOneNotAtAll) {
    auto store = PreferenceStore::Open(path_);
    store->SetInt("Reward", 500);
    {
        auto scope = store->BeginTransaction();
        EXPECT_TRUE(store->inTransaction());
        store->SetInt("Reward", 300);
        store->SetInt("SpeedLevel", 1);
        EXPECT_EQ(store->GetInt("Reward", 0), 300) << "a scope reads its own writes";
        auto other = PreferenceStore::Open(path_);
        EXPECT_EQ(other->GetInt("Reward", 0), 500) << "nothing is visible before the commit";
        EXPECT_TRUE(scope.Commit());
        EXPECT_FALSE(scope.active());
    }
    {
        auto scope = store->BeginTransaction();
        store->SetInt("Reward", 0);
        store->SetInt("ShopItemPurchased3", 1);
        store->DeleteKey("SpeedLevel");
    }  // ends without Commit: undone
    EXPECT_FALSE(store->inTransaction());
    store.reset();
    store = PreferenceStore::Open(path_);
    EXPECT_EQ(store->GetInt("Reward", 0), 300);
    EXPECT_EQ(store->GetInt("SpeedLevel", 0), 1);
    EXPECT_EQ(store->GetInt("ShopItemPurchased3", 0), 0);
}

TEST_F(PreferenceTransactionTest, NestedScopes) {
    auto store = PreferenceStore::Open(path_);
    platform::log::Capture capture;
    {  // an inner rollback undoes only the inner writes
        auto outer = store->BeginTransaction();
        store->SetInt("a", 1);
        {
            auto inner = store->BeginTransaction();
            store->SetInt("b", 2);
            inner.Rollback();
        }
        store->SetInt("c", 3);
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(store->GetInt("a", 0), 1);
    EXPECT_EQ(store->GetInt("b", 0), 0);
    EXPECT_EQ(store->GetInt("c", 0), 3);
    {  // an inner commit is undone by the outer rollback
        auto outer = store->BeginTransaction();
        auto inner = store->BeginTransaction();
        store->SetInt("a", 10);
        EXPECT_TRUE(inner.Commit());
        EXPECT_EQ(store->GetInt("a", 0), 10);
        outer.Rollback();
    }
    EXPECT_EQ(store->GetInt("a", 0), 1);
    EXPECT_TRUE(capture.lines().empty()) << "proper nesting is not misuse";
}

TEST_F(PreferenceTransactionTest, MisuseIsReportedAndNeverLandsHalfAUnit) {
    auto store = PreferenceStore::Open(path_);
    platform::log::Capture capture;
    auto outer = store->BeginTransaction();
    store->SetInt("outer", 1);
    auto inner = store->BeginTransaction();
    store->SetInt("inner", 1);
    EXPECT_TRUE(outer.Commit()) << "the outer scope's own writes land";
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_FALSE(inner.active()) << "the inner scope was ended with it";
    EXPECT_FALSE(inner.Commit()) << "too late: it was rolled back";
    EXPECT_FALSE(outer.Commit()) << "committing twice does nothing";
    EXPECT_EQ(capture.lines().size(), 3u);
    EXPECT_FALSE(store->inTransaction());
    EXPECT_EQ(store->GetInt("outer", 0), 1);
    EXPECT_EQ(store->GetInt("inner", 0), 0);

    // A store closed with a scope open rolls it back; the scope object outlives it safely.
    auto scope = store->BeginTransaction();
    store->SetInt("outer", 2);
    store.reset();
    EXPECT_FALSE(scope.active());
    store = PreferenceStore::Open(path_);
    EXPECT_EQ(store->GetInt("outer", 0), 1);
}

TEST_F(PreferenceTransactionTest, ScopeThatCannotReachTheFileLandsInMemory) {
    auto store = PreferenceStore::Open(path_);
    store->SetInt("Reward", 300);
    // Another program holds the write lock past the busy timeout: the scope cannot begin on
    // the file, so the store goes on in memory (with what it had) and the unit lands there.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    platform::log::Capture capture;
    auto scope = store->BeginTransaction();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->inMemory());
    EXPECT_EQ(capture.lines().size(), 1u);
    store->SetInt("Reward", store->GetInt("Reward", 0) - 100);
    store->SetInt("SpeedLevel", 1);
    EXPECT_TRUE(scope.Commit());
    EXPECT_EQ(store->GetInt("Reward", 0), 200);
    EXPECT_EQ(store->GetInt("SpeedLevel", 0), 1);
}

// A child buys upgrades in a loop, each purchase one scope (cash down, level up), and reports
// each level after its Commit returned; the parent kills it at a random moment. Every store it
// leaves opens cleanly with the cash and the level of one and the same purchase.
TEST_F(PreferenceTransactionTest, SurvivesSigkillWithCashAndLevelTogether) {
    constexpr int kRounds = 25;
    constexpr int kStartCash = 1000000;
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMicros(0, 40000);
    int levelAtLeast = 0;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            platform::log::SetSink([](std::string_view) {});
            auto store = PreferenceStore::Open(path_);
            for (int i = 0; i < 1000000; ++i) {
                auto scope = store->BeginTransaction();
                const int level = store->GetInt("SpeedLevel", 0);
                store->SetInt("Reward", store->GetInt("Reward", kStartCash) - (level + 1));
                store->SetInt("SpeedLevel", level + 1);
                if (!scope.Commit()) break;
                const int bought = level + 1;
                if (::write(fds[1], &bought, sizeof bought) != sizeof bought) break;
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int lastReported = -1, value = 0;
        while (::read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
        ::close(fds[0]);

        platform::log::Capture capture;
        auto store = PreferenceStore::Open(path_);
        const int level = store->GetInt("SpeedLevel", 0);
        const int cash = store->GetInt("Reward", kStartCash);
        store.reset();
        EXPECT_TRUE(capture.lines().empty()) << "round " << round;
        // Price of level n is n + 1, so after n purchases the cash is start - n(n+1)/2.
        EXPECT_EQ(cash, kStartCash - level * (level + 1) / 2)
            << "round " << round << ": cash and level of different purchases";
        if (lastReported >= 0) {
            EXPECT_TRUE(level == lastReported || level == lastReported + 1) << "round " << round;
        }
        EXPECT_GE(level, levelAtLeast) << "round " << round << ": a committed purchase was lost";
        levelAtLeast = level;
    }
    EXPECT_GT(levelAtLeast, 0);
}

}  // namespace
