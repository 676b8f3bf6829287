// A file written on request replaces only a new name or an earlier file of its own kind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/OutputFile.h"
#include "platform/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// Each case yields a path in a scratch folder, and OutputFileRefusal must answer with an empty
// string or with a message containing the expected words.
TEST(OutputFile, OnlyNewNamesAndEarlierOutputsMayBeWritten) {
    // The process id keeps concurrent runs apart; remove_all then clears anything left under a
    // reused id.
    const fs::path dir = fs::temp_directory_path() / ("slime-output-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is returned.
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    // A prefix test: "report v1\nrows\n" passes and "shopping list\n" fails. Empty text fails too,
    // so the empty file's acceptance can't come from this recogniser.
    const platform::OutputRecogniser ours = [](std::string_view head) { return head.rfind("report v1\n", 0) == 0; };
    { platform::PreferenceStore::Open((dir / "progress.db").string())->SetInt("Reward", 9); }
    // make runs only when the loop reaches its case, so "new.txt" is just a name and is never
    // created here.
    struct Case {
        const char* name;
        std::function<std::string()> make;
        const char* refusal;  // empty: may be written
    };
    const Case cases[] = {
        {"a new name", [&] { return (dir / "new.txt").string(); }, ""},
        {"an earlier output", [&] { return write("old.txt", "report v1\nrows\n"); }, ""},
        {"an empty file", [&] { return write("empty.txt", ""); }, ""},
        {"a progress store", [&] { return (dir / "progress.db").string(); }, "is not a report this program wrote"},
        {"somebody's notes", [&] { return write("notes.txt", "shopping list\n"); },
         "is not a report this program wrote"},
        {"a folder",
         [&] {
             fs::create_directory(dir / "folder");
             return (dir / "folder").string();
         },
         "is a folder"},
        {"a pipe",
         [&] {
             ::mkfifo((dir / "pipe").c_str(), 0600);
             return (dir / "pipe").string();
         },
         "is not a plain file"},
        {"a link to a store",
         [&] {
             fs::create_symlink(dir / "progress.db", dir / "link.db");
             return (dir / "link.db").string();
         },
         "is not a report this program wrote"},
        {"a link to nothing",
         [&] {
             // Nothing creates "gone", so a check that follows links would take this path for a
             // free name.
             fs::create_symlink(dir / "gone", dir / "dangling");
             return (dir / "dangling").string();
         },
         "is a link to nothing"},
        {"a device", [] { return std::string("/dev/null"); }, "is not a plain file"},
        {"no name", [] { return std::string(); }, "expected a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = platform::OutputFileRefusal(c.make(), "report", ours);
        // Empty needs its own branch, since find("") matches at 0 in any message.
        if (*c.refusal)
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        else
            EXPECT_EQ(refusal, "");
    }
    // The default of 0 differs from the stored 9, so a lost or replaced store shows up here.
    EXPECT_EQ(platform::PreferenceStore::Open((dir / "progress.db").string())->GetInt("Reward", 0), 9);
    fs::remove_all(dir);
}

}  // namespace
