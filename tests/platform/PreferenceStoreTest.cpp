/*
 * Checks PreferenceStore through its public calls against real files in a temporary folder, with
 * an in-memory store as the exception. A test usually prepares the file at path_, either through
 * the store, as raw bytes or with its own SQLite connection, then opens it and checks the values,
 * inMemory(), the captured log lines and the files moved aside. A Capture only sees what is logged
 * while it lives, so where it is created decides which reports are counted. Tests of durability
 * reset the store before opening the path again, so that the answer comes from the file. The last
 * test forks writers and kills them.
 */
#include "platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace fs = std::filesystem;
using platform::PreferenceStore;

namespace {

// A fresh folder per test under the system temp folder, removed afterwards.
class PreferenceStoreTest : public ::testing::Test {
protected:
    // The folder name joins the process id and the test name, so tests running in parallel do not
    // share files, and anything left under the same name is removed first. Only the paths are
    // worked out here: neither dir_ nor its "sub" folder is made, which leaves that to Open or to
    // the test.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("slime-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        path_ = (dir_ / "sub" / "progress.db").string();
    }
    // Removing a folder that was never made is not an error, so tests that touch no file need no
    // special case.
    void TearDown() override { fs::remove_all(dir_); }

    // Lists the files the store has moved aside, known by their name prefix. A write-ahead log
    // moved along with its store is skipped, so one damaged store counts as one. The folder must
    // exist by now, because directory_iterator throws on a missing one.
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path()))
            if (entry.path().filename().string().find("progress.db.damaged-") == 0 &&
                entry.path().filename().string().find("-wal") == std::string::npos)
                found.push_back(entry.path());
        return found;
    }

    // Puts exactly these bytes at path_ before the store sees it. The parent folder has to be made
    // first, since an ofstream does not create folders and would fail silently here.
    void WriteBytes(const std::string& bytes) {
        fs::create_directories(fs::path(path_).parent_path());
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // Counts lines, not occurrences: a line that holds the fragment twice still adds one.
    static int CountLines(const platform::log::Capture& capture, const std::string& fragment) {
        int n = 0;
        for (const auto& line : capture.lines())
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    fs::path dir_;
    // Lies one folder below dir_, so that a plain Open also has to create a parent folder.
    std::string path_;
};

TEST_F(PreferenceStoreTest, MissingKeysGiveTheDefault) {
    auto store = PreferenceStore::Open(path_);
    EXPECT_EQ(store->GetInt("nothing", 7), 7);
    EXPECT_EQ(store->GetInt("nothing", -1), -1);
    EXPECT_EQ(store->GetFloat("nothing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("nothing", "Your Name..."), "Your Name...");
    // A fallback to memory would pass the checks above as well, so this one shows that a file is
    // really behind the store.
    EXPECT_FALSE(store->inMemory());
    EXPECT_TRUE(fs::exists(path_)) << "Open creates the parent folder and the file";
}

TEST_F(PreferenceStoreTest, IntsRoundTrip) {
    auto store = PreferenceStore::Open(path_);
    // The default of 99 used below is not among these values, so a write that got lost cannot pass
    // for a correct read. INT_MAX and INT_MIN are the ends of the accepted range.
    for (int value : {0, 1, -1, 42, -12345, INT_MAX, INT_MIN}) {
        store->SetInt("i", value);
        EXPECT_EQ(store->GetInt("i", 99), value);
    }
}

TEST_F(PreferenceStoreTest, FloatsRoundTripExactly) {
    auto store = PreferenceStore::Open(path_);
    // Includes 0.1f, which has no exact binary form, the smallest denormal and infinity, where a
    // detour through decimal text or a range check could change the value.
    for (float value : {0.0f, 0.5f, 12.5f, -3.25f, 0.1f, 100.0f, 1e-30f, 3.4e38f,
                        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity()}) {
        store->SetFloat("f", value);
        const float back = store->GetFloat("f", -1.0f);
        // Compares the bytes, because == would accept -0.0f in place of 0.0f.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << value << " came back as " << back;
    }
}

TEST_F(PreferenceStoreTest, StringsRoundTrip) {
    auto store = PreferenceStore::Open(path_);
    // The value with a NUL inside is built with its length of 3. From the bare literal the string
    // would end at the NUL and only "a" would be tested.
    const std::vector<std::string> values = {"",
                                             "Your Name...",
                                             "Slime \"King\" O'Neil",
                                             "Ünïcødé 🟢 スライム",
                                             std::string("a\0b", 3),
                                             "'; DROP TABLE prefs; --",
                                             std::string(10000, 'x')};
    for (const auto& value : values) {
        store->SetString("s", value);
        EXPECT_EQ(store->GetString("s", "default"), value);
    }
    // An empty stored string is a value, not a missing key.
    store->SetString("empty", "");
    EXPECT_EQ(store->GetString("empty", "default"), "");
}

TEST_F(PreferenceStoreTest, KeysWithQuotesAndUnicode) {
    auto store = PreferenceStore::Open(path_);
    const std::vector<std::string> keys = {"it's", "say \"hi\"", "a;b", "ключ", "", "%_*", "x'--"};
    // All keys are written before any is read, so two keys that were taken for the same one would
    // show as a wrong number: the first must still give 100 after the last has stored 106.
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 100);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i], -1), int(i) + 100);
    // Keys are exact: no case folding, no pattern matching.
    store->SetInt("Sound", 0);
    // The stored value is 0 and the default is 1, so a match that ignored case would return 0.
    EXPECT_EQ(store->GetInt("sound", 1), 1);
}

TEST_F(PreferenceStoreTest, DeleteKeyMakesTheDefaultComeBack) {
    auto store = PreferenceStore::Open(path_);
    store->SetInt("SkinShownLC3", 1);
    // The first key is a prefix of this one, so a delete that matched by prefix would remove both.
    store->SetInt("SkinShownLC30", 1);
    store->DeleteKey("SkinShownLC3");
    EXPECT_EQ(store->GetInt("SkinShownLC3", 0), 0);
    EXPECT_EQ(store->GetInt("SkinShownLC30", 0), 1);
    store->DeleteKey("never-written");  // deleting a missing key is fine
    // Closes the first connection, so the check after reopening depends on what reached the file.
    store.reset();
    store = PreferenceStore::Open(path_);
    EXPECT_EQ(store->GetInt("SkinShownLC3", 0), 0) << "a delete is durable too";
}

TEST_F(PreferenceStoreTest, ValuesPersistAcrossReopen) {
    {
        auto store = PreferenceStore::Open(path_);
        store->SetInt("Reward", 1234);
        store->SetFloat("cFill", 0.5f);
        store->SetFloat("BestPercent", 12.5f);
        store->SetString("PlayerName", "Blob");
        store->SetInt("Reward", 1500);  // overwrite
    }
    auto store = PreferenceStore::Open(path_);
    EXPECT_EQ(store->GetInt("Reward", 0), 1500);
    EXPECT_EQ(store->GetFloat("cFill", 0.0f), 0.5f);
    EXPECT_EQ(store->GetFloat("BestPercent", 0.0f), 12.5f);
    EXPECT_EQ(store->GetString("PlayerName", ""), "Blob");
}

TEST_F(PreferenceStoreTest, WritesAreVisibleToAnotherConnectionAtOnce) {
    // Nothing is batched: a second store on the same file sees each write as soon as it returns.
    auto writer = PreferenceStore::Open(path_);
    // Both stores stay open for the whole test, so the reader cannot owe the new values to a close
    // or a reopen.
    auto reader = PreferenceStore::Open(path_);
    writer->SetInt("Progression", 20);
    EXPECT_EQ(reader->GetInt("Progression", 0), 20);
    writer->SetInt("Progression", 40);
    EXPECT_EQ(reader->GetInt("Progression", 0), 40);
}

TEST_F(PreferenceStoreTest, WrongTypeGivesDefaultAndIsReportedOncePerKey) {
    auto store = PreferenceStore::Open(path_);
    store->SetString("Reward", "lots");
    store->SetInt("cFill", 1);
    store->SetFloat("PlayerName", 1.5f);
    store->SetInt("Keep", 5);
    // Starts after the four writes, so the count below covers the reads alone.
    platform::log::Capture capture;
    EXPECT_EQ(store->GetInt("Reward", 0), 0);
    // The second read of the same key passes another default and must get that one back, while the
    // report is not repeated.
    EXPECT_EQ(store->GetInt("Reward", 3), 3);
    EXPECT_EQ(store->GetFloat("cFill", 0.25f), 0.25f);
    EXPECT_EQ(store->GetString("PlayerName", "Your Name..."), "Your Name...");
    EXPECT_EQ(CountLines(capture, "\"Reward\""), 1);
    EXPECT_EQ(CountLines(capture, "\"cFill\""), 1);
    EXPECT_EQ(CountLines(capture, "\"PlayerName\""), 1);
    // Four mismatched reads over three keys give three lines.
    EXPECT_EQ(capture.lines().size(), 3u);
    // The store was not moved aside: other values are intact, and the odd value is kept.
    EXPECT_EQ(store->GetInt("Keep", 0), 5);
    EXPECT_EQ(store->GetString("Reward", ""), "lots");
    EXPECT_TRUE(DamagedFiles().empty());
    // Writing the right type repairs the key.
    store->SetInt("Reward", 10);
    // The write replaces the stored text together with its type, so the integer read works again.
    EXPECT_EQ(store->GetInt("Reward", 0), 10);
}

TEST_F(PreferenceStoreTest, OutOfRangeValuesWrittenByOthersGiveDefault) {
    { auto store = PreferenceStore::Open(path_); }
    // The store has made its table by now and is closed. A direct connection can then insert
    // values that the Set methods have no way to write.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('big', 5000000000), ('huge', 1e300), "
                           "('null', NULL), ('blob', x'00ff')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto store = PreferenceStore::Open(path_);
    platform::log::Capture capture;
    // 5000000000 is above INT_MAX, which is 2147483647, so narrowing it would give a wrong number
    // instead of the default.
    EXPECT_EQ(store->GetInt("big", 1), 1);
    // 1e300 is a valid double but far beyond the largest float, about 3.4e38.
    EXPECT_EQ(store->GetFloat("huge", 2.0f), 2.0f);
    EXPECT_EQ(store->GetInt("null", 3), 3);
    EXPECT_EQ(store->GetString("blob", "d"), "d");
    EXPECT_EQ(capture.lines().size(), 4u);
}

TEST_F(PreferenceStoreTest, GarbageFileIsMovedAsideReportedOnceAndReplaced) {
    std::string garbage(8192, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (auto& c : garbage) c = static_cast<char>(random());
    WriteBytes(garbage);
    // Must exist before Open, which is where the damage is found and reported.
    platform::log::Capture capture;
    auto store = PreferenceStore::Open(path_);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("moved it aside")) << capture.lines()[0];
    auto aside = DamagedFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(aside[0]), garbage.size()) << "the damaged file is kept unchanged";
    // The report has to name the full path of the moved file, so that the player can find it.
    EXPECT_TRUE(capture.Contains(aside[0].string()));
    EXPECT_FALSE(store->inMemory());
    EXPECT_EQ(store->GetInt("Reward", 0), 0);
    store->SetInt("Reward", 77);
    store.reset();
    store = PreferenceStore::Open(path_);
    EXPECT_EQ(store->GetInt("Reward", 0), 77);
    // The capture has been alive through the second Open too, so a total of one means that Open
    // added nothing.
    EXPECT_EQ(capture.lines().size(), 1u) << "the fresh store opens without a report";
}

TEST_F(PreferenceStoreTest, TextFileIsMovedAside) {
    WriteBytes("Reward=100\nSound=1\n");
    platform::log::Capture capture;
    auto store = PreferenceStore::Open(path_);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(DamagedFiles().size(), 1u);
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a", 0), 1);
}

TEST_F(PreferenceStoreTest, EmptyFileIsMadeIntoAStoreSilently) {
    // SQLite takes a file of zero length for a new, empty database, so there is nothing here to
    // keep or to report.
    WriteBytes("");
    platform::log::Capture capture;
    auto store = PreferenceStore::Open(path_);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(DamagedFiles().empty());
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a", 0), 1);
}

TEST_F(PreferenceStoreTest, ForeignSqliteDatabaseIsMovedAside) {
    fs::create_directories(fs::path(path_).parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // This is a sound database that SQLite opens without complaint. What is wrong is its content:
    // it has a table of its own and no prefs.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE songs(title TEXT); INSERT INTO songs VALUES('x')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    platform::log::Capture capture;
    auto store = PreferenceStore::Open(path_);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("schema") || capture.Contains("another program")) << capture.lines()[0];
    EXPECT_EQ(DamagedFiles().size(), 1u);
    store->SetString("PlayerName", "Blob");
    EXPECT_EQ(store->GetString("PlayerName", ""), "Blob");
}

TEST_F(PreferenceStoreTest, OurStoreWithAlteredTableIsMovedAside) {
    {
        auto store = PreferenceStore::Open(path_);
        store->SetInt("a", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // Dropping and creating a table leaves the application id and user version in the database
    // header alone, so only the columns show that this is no longer the store's table.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE prefs; CREATE TABLE prefs(k, v, extra)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    platform::log::Capture capture;
    auto store = PreferenceStore::Open(path_);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(DamagedFiles().size(), 1u);
    EXPECT_EQ(store->GetInt("a", 0), 0);
}

TEST_F(PreferenceStoreTest, DamagedPagesAreMovedAside) {
    {
        auto store = PreferenceStore::Open(path_);
        // 2000 values of 200 bytes make at least 400000 bytes, which puts the range overwritten
        // below well inside the file.
        for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
    }  // closing checkpoints the WAL into the file
    // A log left behind could still hold good copies of the pages, and SQLite would read those in
    // place of the overwritten ones.
    ASSERT_FALSE(fs::exists(path_ + "-wal"));
    {
        // Overwrite the middle of the file (the b-tree pages) with garbage, keep the header.
        std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
        // Opening for both input and output keeps the rest of the file. With pages of 4096 bytes
        // this skips three and overwrites the next twenty, bytes 12288 to 94207.
        file.seekp(4096 * 3);
        std::string junk(4096 * 20, '\xA5');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    platform::log::Capture capture;
    auto store = PreferenceStore::Open(path_);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(DamagedFiles().size(), 1u);
    store->SetInt("Reward", 5);
    EXPECT_EQ(store->GetInt("Reward", 0), 5);
}

TEST_F(PreferenceStoreTest, DamageFoundByALaterReadIsRecovered) {
    auto store = PreferenceStore::Open(path_);
    store->SetInt("Reward", 5);
    // Another program replaces the table behind the store's back: the next read fails.
    sqlite3* db = nullptr;
    // The store stays open while this second connection works, so the damage appears after the
    // checks made by Open.
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    platform::log::Capture capture;
    // The failing read itself has to recover: it returns the default, since the 5 went with the
    // table, and leaves a store that can be written.
    EXPECT_EQ(store->GetInt("Reward", 0), 0);
    store->SetInt("Reward", 9);
    EXPECT_EQ(store->GetInt("Reward", 0), 9);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(DamagedFiles().size(), 1u);
    store.reset();
    store = PreferenceStore::Open(path_);
    EXPECT_EQ(store->GetInt("Reward", 0), 9) << "the fresh file store keeps later writes";
}

TEST_F(PreferenceStoreTest, WriteThatCannotReachTheFileContinuesInMemoryWithTheValues) {
    auto store = PreferenceStore::Open(path_);
    store->SetInt("Reward", 300);
    store->SetString("PlayerName", "Blob");
    // Another program holds the write lock past the store's busy timeout: the file is fine,
    // but this write cannot reach it. The store keeps the file and goes on in memory.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // In WAL mode this lock stops other writers but not readers, so the values already in the file
    // can still be read while it is held.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    platform::log::Capture capture;
    // Waits for the lock until the busy timeout runs out, so this call takes noticeably longer
    // than a normal write.
    store->SetInt("Reward", 400);
    // The lock is released only after the write has given up. Any earlier and the write could
    // reach the file.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("in memory")) << capture.lines()[0];
    EXPECT_TRUE(store->inMemory());
    EXPECT_EQ(store->GetInt("Reward", 0), 400);
    EXPECT_EQ(store->GetString("PlayerName", ""), "Blob") << "earlier values were copied";
    store->SetInt("Sound", 0);
    EXPECT_EQ(capture.lines().size(), 1u) << "reported once";
    EXPECT_TRUE(DamagedFiles().empty());
    store.reset();
    store = PreferenceStore::Open(path_);
    // The 400 was written in memory only, so a new store on the same path reads the older 300.
    EXPECT_EQ(store->GetInt("Reward", 0), 300) << "the file still holds what it had";
}

// The store's folder cannot be made: a read-only parent for a normal user, and a regular file
// in the folder's place, which stops root as well (CI runs as root).
TEST_F(PreferenceStoreTest, UnwritableFolderFallsBackToMemory) {
    const bool root = ::geteuid() == 0;
    for (const bool readOnlyParent : {false, true}) {
        if (readOnlyParent && root) continue;  // root writes into read-only folders
        SCOPED_TRACE(readOnlyParent ? "read-only parent" : "a file where the folder goes");
        // The first pass leaves a regular file where the folder goes, so each pass starts from an
        // empty dir_.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (readOnlyParent) {
            // Read and execute let the owner list and enter the folder but create nothing in it.
            fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        } else {
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before Open runs.
            std::ofstream(fs::path(path_).parent_path()) << "not a folder";
        }
        platform::log::Capture capture;
        auto store = PreferenceStore::Open(path_);
        // Write permission comes back before the ASSERT below, which can leave the test early.
        fs::permissions(dir_, fs::perms::owner_all);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.Contains("cannot create the folder")) << capture.lines()[0];
        EXPECT_TRUE(store->inMemory());
        store->SetInt("a", 3);
        EXPECT_EQ(store->GetInt("a", 0), 3);
        if (!readOnlyParent) {
            EXPECT_TRUE(fs::is_regular_file(fs::path(path_).parent_path())) << "left as it was";
        }
    }
}

TEST_F(PreferenceStoreTest, PathThatIsAFolderFallsBackToMemoryWithoutMovingIt) {
    // Makes a folder named progress.db at the store's own path. Unlike a damaged file, it must
    // stay where it is.
    fs::create_directories(path_);
    platform::log::Capture capture;
    auto store = PreferenceStore::Open(path_);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(store->inMemory());
    EXPECT_TRUE(fs::is_directory(path_));
    store->SetInt("a", 3);
    EXPECT_EQ(store->GetInt("a", 0), 3);
}

TEST_F(PreferenceStoreTest, InMemoryStore) {
    auto store = PreferenceStore::Open(":memory:");
    EXPECT_TRUE(store->inMemory());
    store->SetFloat("f", 0.5f);
    EXPECT_EQ(store->GetFloat("f", 0.0f), 0.5f);
    // Passed on as a file name, this would have left a file in the current folder.
    EXPECT_FALSE(fs::exists(":memory:"));
}

TEST(PreferenceStoreDefaultPath, FollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copies the values, because setenv may invalidate what getenv returned. Afterwards the old
    // pointers serve only to tell whether a variable was set at all.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", "/data/x", 1);
    ::setenv("HOME", "/home/p", 1);
    EXPECT_EQ(PreferenceStore::DefaultPath(), "/data/x/slimecity/progress.db");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferenceStore::DefaultPath(), "/home/p/.local/share/slimecity/progress.db");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME counts as unset, so the path comes from HOME again.
    EXPECT_EQ(PreferenceStore::DefaultPath(), "/home/p/.local/share/slimecity/progress.db");
    // The environment belongs to the whole process, so later tests would see these changes. A
    // variable that was not set is removed again instead of being set to an empty string. The
    // checks above are EXPECTs, so a failure still gets here.
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

// A child writes increasing values under one key and reports each one through a pipe after its
// SetInt returned. The parent waits for a growing number of reports each round (so every round
// has writes in flight, whatever the machine's speed) and then kills the child with SIGKILL, in
// the middle of a write or between two. After every kill the store opens without a report and
// holds the last reported value or the one after it.
TEST_F(PreferenceStoreTest, SurvivesSigkillAtAnyMoment) {
    constexpr int kRounds = 30;
    // What the previous round left in the store, and therefore where the next child starts
    // counting.
    int expectedAtLeast = 0;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        // Has to stop the test on failure: fork gives -1 then, and kill(-1, SIGKILL) would signal
        // every process this user may signal.
        ASSERT_GE(child, 0);
        // The child must leave through _exit. If it returned from the test body it would run
        // TearDown and delete the folder the parent is still using.
        if (child == 0) {
            ::close(fds[0]);
            platform::log::SetSink([](std::string_view) {});
            auto store = PreferenceStore::Open(path_);
            // Goes on from the stored value, so the counter grows across all rounds and a write
            // lost in an earlier round cannot be hidden by a restart from 0.
            int value = store->GetInt("Counter", 0);
            for (int i = 0; i < 1000000; ++i) {
                ++value;
                store->SetInt("Counter", value);
                // The report is sent only after SetInt has returned, so every number in the pipe
                // stands for a finished write.
                if (::write(fds[1], &value, sizeof value) != sizeof value) break;
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        // Gives 1, 4, 7 and so on up to 88 in the last round.
        const int reportsBeforeKill = 1 + round * 3;
        int lastReported = -1, value = 0, reports = 0;
        // The parent has closed its own writing end, so if the child dies early read meets the end
        // of the pipe and returns 0 instead of blocking, and the loop ends with too few reports.
        while (reports < reportsBeforeKill && ::read(fds[0], &value, sizeof value) == sizeof value) {
            lastReported = value;
            ++reports;
        }
        ::kill(child, SIGKILL);
        // The child is reaped before the pipe is drained. By then it can add nothing more, so the
        // last value read is the newest one it reported.
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
        ::close(fds[0]);
        ASSERT_EQ(reports, reportsBeforeKill) << "round " << round << ": the child stopped early";

        platform::log::Capture capture;
        auto store = PreferenceStore::Open(path_);
        const int stored = store->GetInt("Counter", 0);
        EXPECT_FALSE(store->inMemory());
        // Closes the store while the capture is still alive, so a report made on closing is caught
        // as well.
        store.reset();
        // The message is evaluated only when the check fails, so lines()[0] is not touched on an
        // empty list.
        EXPECT_TRUE(capture.lines().empty()) << "round " << round << ": " << capture.lines()[0];
        // The kill can land after a write is stored but before it is reported: with 88 as the last
        // report, the file may hold 88 or 89.
        EXPECT_TRUE(stored == lastReported || stored == lastReported + 1)
            << "round " << round << ": reported " << lastReported << ", stored " << stored;
        // Each report stands for one step of the counter. If round 0 ends with 5 stored, round 1
        // waits for 4 reports and must find at least 9.
        EXPECT_GE(stored, expectedAtLeast + reportsBeforeKill) << "round " << round << ": a returned write was lost";
        expectedAtLeast = stored;
    }
    // Covers all rounds at once, since files moved aside would still be in the folder.
    EXPECT_TRUE(DamagedFiles().empty());
}

}  // namespace
