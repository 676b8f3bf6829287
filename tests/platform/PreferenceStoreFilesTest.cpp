// The store's files: what is saved from a damaged store, a store that cannot be written, the
// paths a person may name, and paths that SQLite must not read as URIs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sqlite3.h>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace fs = std::filesystem;
using platform::PreferenceStore;

namespace {

// Gives each test a folder of its own under the temporary directory. The process id and test name
// in its path keep test processes running side by side apart. The helpers are public because the
// path cases below call them from lambdas that receive the fixture.
class StoreFilesTest : public ::testing::Test {
public:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("slime-store-files-" + std::to_string(::getpid()) + "-" + info->name());
        // A run that was killed may have left a folder behind under the same process id.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // Entries cannot be removed from a folder without write permission, so it is given back
        // first, in case a test stopped before doing so. The error code keeps either call from
        // throwing during cleanup.
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    std::string At(const std::string& name) const { return (dir_ / name).string(); }
    // Binary mode writes the bytes as they are, which matters when a whole database file passes
    // through a string.
    static void WriteText(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::path dir_;
};

TEST_F(StoreFilesTest, DamagedStoreKeepsTheRowsThatStillRead) {
    const std::string path = At("progress.db");
    {
        // The block closes the store before its file is read and altered as plain bytes. The
        // transaction is declared after the store, so it is also destroyed before it.
        auto store = PreferenceStore::Open(path);
        auto unit = store->BeginTransaction();  // one sync for the lot
        for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(1000 + i), std::string(200, 'x'));
        store->SetInt("Reward", 4200);
        store->SetFloat("BestPercent", 12.5f);
        ASSERT_TRUE(unit.Commit());
    }
    // Overwrite part of one page in the middle of the table.
    std::string bytes = ReadText(path);
    // The 300 values alone take 60000 bytes, so the file should pass this 49152 byte mark and the
    // damage below lands well inside it.
    ASSERT_GT(bytes.size(), 4096u * 12);
    // Covers bytes 41160 to 44159, which stay within a single 4096 byte block and leave its first
    // 200 bytes alone.
    for (std::size_t i = 4096 * 10 + 200; i < 4096 * 10 + 3200; ++i) bytes[i] = '\xAB';
    WriteText(path, bytes);

    // Must exist before the store is opened, since the report is logged during Open.
    platform::log::Capture log;
    auto store = PreferenceStore::Open(path);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find("moved it aside"), std::string::npos) << line;
    const auto at = line.find("with the ");
    ASSERT_NE(at, std::string::npos) << line;
    // Skips the nine characters of "with the "; atoi then reads the digits and stops at the first
    // character that is not one.
    const int kept = std::atoi(line.c_str() + at + 9);
    EXPECT_GE(kept, 200) << line;
    // 302 rows were written, 300 strings and two numbers, so a lower count shows that the damage
    // really cost some.
    EXPECT_LT(kept, 302) << line;
    EXPECT_FALSE(store->inMemory());
    EXPECT_EQ(store->GetInt("Reward", 0), 4200);  // the value types come back as they were
    EXPECT_EQ(store->GetFloat("BestPercent", 0.f), 12.5f);
    int found = 0;
    for (int i = 0; i < 300; ++i) found += store->GetString("key" + std::to_string(1000 + i), "") != "";
    // The reported count must match what can be read back: the strings found plus the two numbers
    // checked above.
    EXPECT_EQ(found + 2, kept);
    // And they are in the fresh file, not only in memory.
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(path)->GetInt("Reward", 0), 4200);
}

TEST_F(StoreFilesTest, ValuesOfNoStoreTypeAreNotSalvaged) {
    const std::string path = At("progress.db");
    { PreferenceStore::Open(path)->SetInt("Reward", 9); }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // A blob, a NULL and the integer 2^53 + 1, which a double cannot hold exactly. Only the
        // Reward row is left to be counted, hence "the 1 values" below.
        sqlite3_exec(db, "INSERT INTO prefs VALUES('blob', x'00ff'), ('huge', 9007199254740993), ('nothing', NULL)",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);  // unreadable to the game
        sqlite3_close(db);
    }
    platform::log::Capture log;
    auto store = PreferenceStore::Open(path);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("with the 1 values"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(store->GetInt("Reward", 0), 9);
}

TEST_F(StoreFilesTest, NamedPathsThatAreNotOursAreRefused) {
    struct Case {
        const char* name;
        std::function<std::string(StoreFilesTest&)> make;  // returns the path to name
        const char* refusal;                              // empty: accepted
    };
    const Case cases[] = {
        {"someone's notes", [](StoreFilesTest& t) { WriteText(t.At("notes.txt"), "shopping list"); return t.At("notes.txt"); },
         "is not a progress store of this game"},
        {"another program's database",
         [](StoreFilesTest& t) {
             // The table has the same name as the store's own, so a matching table name must not
             // be enough for acceptance.
             sqlite3* db = nullptr;
             sqlite3_open(t.At("other.db").c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(key, value)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return t.At("other.db");
         },
         "is not a progress store of this game"},
        {"a folder", [](StoreFilesTest& t) { fs::create_directory(t.At("dir")); return t.At("dir"); }, "is a folder"},
        {"a tree that does not exist", [](StoreFilesTest& t) { return t.At("a/b/progress.db"); }, "does not exist"},
        {"a store the game made", [](StoreFilesTest& t) { PreferenceStore::Open(t.At("mine.db")); return t.At("mine.db"); }, ""},
        {"an empty file", [](StoreFilesTest& t) { WriteText(t.At("empty.db"), ""); return t.At("empty.db"); }, ""},
        {"a new file", [](StoreFilesTest& t) { return t.At("new.db"); }, ""},
        {"a new file in its own new folder", [](StoreFilesTest& t) { return t.At("saves/new.db"); }, ""},
        {"the throwaway store", [](StoreFilesTest&) { return std::string(":memory:"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make(*this);
        // Taken before RefusalFor runs, so the comparison below shows that refusing a file leaves
        // its contents untouched. Folders and paths with no file count as empty text.
        const std::string before = fs::is_regular_file(path) ? ReadText(path) : "";
        const std::string refusal = PreferenceStore::RefusalFor(path);
        if (*c.refusal) {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
            if (fs::is_regular_file(path)) {
                EXPECT_EQ(ReadText(path), before);
            }
        } else {
            EXPECT_EQ(refusal, "");
        }
    }
}

TEST_F(StoreFilesTest, AForeignFileInTheGamesOwnFolderIsTheGamesToReplace) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    fs::create_directories(dir_ / "slimecity");
    const std::string path = (dir_ / "slimecity" / "progress.db").string();
    WriteText(path, "not a database");
    // The same kind of non-database text is refused elsewhere; here the location alone makes it
    // acceptable. EXPECT rather than ASSERT lets the test go on to restore the environment after a
    // failure.
    EXPECT_EQ(PreferenceStore::RefusalFor(path), "");
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST_F(StoreFilesTest, FileUriNamesArePlainFiles) {
    const fs::path cwd = fs::current_path();
    // The names must begin with "file:" to look like URIs, so they are used relative to the test's
    // folder. The old working directory is restored before TearDown deletes this one.
    fs::current_path(dir_);
    for (const char* name : {"file::memory:", "file:saved.db?mode=memory", "file:progress.db"}) {
        SCOPED_TRACE(name);
        {
            auto store = PreferenceStore::Open(name);
            EXPECT_FALSE(store->inMemory());
            store->SetInt("Reward", 31);
        }
        EXPECT_TRUE(fs::is_regular_file(dir_ / name));
        EXPECT_EQ(PreferenceStore::Open(name)->GetInt("Reward", 0), 31) << "progress survives";
    }
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(dir_ / "file:saved.db")) << "no name cut at the query";
}

// Runs `body` as an unprivileged user when the tests run as root (who may write anywhere),
// so that folder permissions mean what they say. Returns the child's verdict.
bool AsUnprivilegedUser(const std::function<bool()>& body) {
    if (::geteuid() != 0) return body();
    // Dropping root cannot be undone within a process, so a child does it. Failures recorded by
    // test macros in the child would not reach the parent, so body has to return its verdict.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once the user id is dropped, the process may no longer change its
        // group.
        const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && body();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal counts as a failure too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(StoreFilesTest, StoreInAReadOnlyFolderKeepsItsValuesInMemory) {
    const std::string path = At("progress.db");
    {
        auto store = PreferenceStore::Open(path);
        store->SetInt("Reward", 777);
        store->SetString("PlayerName", "Blob");
    }
    // Readable and enterable by everyone, writable by no one, so the other user can reach the
    // store but cannot create files beside it.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(path, fs::perms::all);  // the file itself could be written
    const bool ok = AsUnprivilegedUser([&] {
        platform::log::Capture log;
        auto store = PreferenceStore::Open(path);
        bool good = store->inMemory() && store->GetInt("Reward", 0) == 777 &&
                    store->GetString("PlayerName", "") == "Blob";
        // Writes must still work for the session; the final check outside shows that this 5 never
        // reached the file.
        store->SetInt("Reward", 5);
        good = good && store->GetInt("Reward", 0) == 5;
        return good && log.lines().size() == 1 && log.Contains("progress will not be saved");
    });
    EXPECT_TRUE(ok);
    // Write access has to return before the store is opened normally again.
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(PreferenceStore::Open(path)->GetInt("Reward", 0), 777) << "the file is left as it was";
}

}  // namespace
