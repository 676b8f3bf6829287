// The store a person names on the command line: the built game must leave a file that is not
// its own as it was, make no folder tree, and read every name as a plain file name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so contents are compared byte for byte. A missing file gives an empty
// string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct GameRun {
    int exitCode = -1;  // -1: did not exit normally
    std::string out, err;
};

class StoreOption : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("slime-store-option-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs `slime --headless --store <store> --script <lines>` in the test's folder.
    GameRun Game(const std::string& store, const std::string& lines) const {
        std::ofstream(dir_ / "script.jsonl") << lines;
        const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(dir_.c_str()) != 0) ::_exit(126);
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            ::execl(SLIME_GAME_BINARY, SLIME_GAME_BINARY, "--headless", "--store", store.c_str(), "--script",
                    "script.jsonl", nullptr);
            ::_exit(127);
        }
        // A run that hangs fails the test instead of holding up the whole suite.
        int status = 0;
        bool exited = false;
        for (int waited = 0; waited < 60 * 1000 && !exited; waited += 20) {
            exited = ::waitpid(child, &status, WNOHANG) == child;
            if (!exited) ::usleep(20 * 1000);
        }
        if (!exited) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "slime --store " << store << " still ran after a minute";
        }
        GameRun run;
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    // A store the game must refuse: exit 2 with `message` on stderr, before any command runs.
    void ExpectRefused(const std::string& store, const std::string& message) const {
        const GameRun run = Game(store, "{\"op\":\"pref\",\"set\":\"Reward\",\"int\":5}\n");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "no command ran";
    }

    fs::path dir_;
};

TEST_F(StoreOption, NamesThatAreNotTheGamesToTakeAreRefusedAtStart) {
    std::ofstream(dir_ / "notes.txt") << "shopping list\n";
    {
        // Another program's database, kept with a write-ahead log: judging it leaves no log beside it.
        sqlite3* db = nullptr;
        sqlite3_open((dir_ / "other.db").c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key, value)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const std::string other = ReadFile(dir_ / "other.db");
    struct Case {
        const char* store;
        const char* message;
    };
    const Case cases[] = {
        {"notes.txt", "notes.txt is not a progress store of this game"},
        {"other.db", "other.db is not a progress store of this game"},
        {"saves/old/progress.db", "the folder saves does not exist"},
        {".", "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        ExpectRefused(c.store, c.message);
    }
    EXPECT_EQ(ReadFile(dir_ / "notes.txt"), "shopping list\n");
    EXPECT_EQ(ReadFile(dir_ / "other.db"), other);
    EXPECT_FALSE(fs::exists(dir_ / "saves"));
    for (const auto& entry : fs::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "notes.txt" || name == "other.db" || name == "script.jsonl" || name == "out.txt" ||
                    name == "err.txt")
            << "left behind: " << name;
    }
}

// Anything but a plain file is refused without being opened: opening a pipe to read it would
// wait for a writer for ever.
TEST_F(StoreOption, PipesAndDevicesAreRefusedWithoutWaitingOnThem) {
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string store;
        const char* message;
    };
    const Case cases[] = {
        {"pipe", "pipe is not a plain file"},
        {"/dev/null", "/dev/null is not a plain file"},
        {(dir_ / "pipe").string(), "is not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        ExpectRefused(c.store, c.message);
    }
}

TEST_F(StoreOption, UriLikeNamesAreFilesThatKeepProgress) {
    // SQLite can read such names as URIs: the first as a database in memory, the second as
    // saved.db with an option. Here both must be literal file names.
    for (const char* store : {"file::memory:", "file:saved.db?mode=memory"}) {
        SCOPED_TRACE(store);
        const GameRun first = Game(store, "{\"op\":\"pref\",\"set\":\"Reward\",\"int\":31}\n");
        ASSERT_EQ(first.exitCode, 0) << first.err;
        EXPECT_TRUE(fs::is_regular_file(dir_ / store));
        // A second process reads the value back, so 31 can only have come from disk; the fallback
        // of 0 below would show that it was lost.
        const GameRun second = Game(store, "{\"op\":\"pref\",\"get\":\"Reward\",\"type\":\"int\"}\n");
        ASSERT_EQ(second.exitCode, 0) << second.err;
        const nlohmann::json answer = nlohmann::json::parse(second.out, nullptr, false);
        ASSERT_TRUE(answer.is_object()) << second.out;
        EXPECT_EQ(answer.value("value", 0), 31) << second.out;
    }
    EXPECT_FALSE(fs::exists(dir_ / "file:saved.db")) << "no name cut at the query";
}

}  // namespace
