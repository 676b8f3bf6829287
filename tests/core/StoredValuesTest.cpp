// Stored values that the game did not write itself (an older build, a hand-edited or damaged
// store): counts are brought into range once when the store opens, and names are cleaned.
#include <climits>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "../game/GameFixture.h"
#include "arena/slimeCharacter.h"
#include "core/SaveKeys.h"
#include "core/SavedProgressRanges.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"
#include "round/GameManagerScript.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Each case sets a single key in its own in-memory store, so the expected count of corrections is
// 0 or 1. CurrentLevel is an index and stops one below the 15 levels, at 14, while an upgrade
// level may equal the number of prices, so 12 is kept and 40 becomes 12.
TEST(SavedProgressRanges, CountsAreCorrectedOnceWithOneLine) {
    struct Case {
        const char* key;
        int stored, kept;
    };
    // 15 levels, 12 upgrade prices.
    const Case cases[] = {
        {"CurrentLevel", INT_MAX, 14},
        {"CurrentLevel", -7, 0},
        {"CurrentLevel", 14, 14},
        {"LoopNumber", INT_MAX, SavedProgressRanges::kMaxLoops},
        {"LoopNumber", -1, 0},
        {"SpeedLevel", 40, 12},
        {"ScoreLevel", -3, 0},
        {"CashLevel", 12, 12},
        {"Reward", INT_MIN, 0},
        {"Reward", INT_MAX, INT_MAX},
        {"BestScore", -5, 0},
        {"Star", 0, 1},
        {"StarCount", 9, 3},
        // 4 is the game's own "every tier done"; anything above means the same.
        {"FullStars", 4, 4},
        {"FullStars", 9, 4},
        {"FullStars", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        auto store = platform::PreferenceStore::Open(":memory:");
        store->SetInt(c.key, c.stored);
        platform::log::Capture log;
        const int corrected = SavedProgressRanges::Apply(*store, 15, 12);
        // The fallback -99 is not a kept value in any case, so a key that was removed instead of
        // corrected would fail.
        EXPECT_EQ(store->GetInt(c.key, -99), c.kept);
        EXPECT_EQ(corrected, c.stored == c.kept ? 0 : 1);
        EXPECT_EQ(log.lines().size(), c.stored == c.kept ? 0u : 1u);
        if (c.stored != c.kept) {
            EXPECT_TRUE(log.Contains(c.key));
        }
        // Once: a second pass finds nothing to say.
        platform::log::Capture again;
        EXPECT_EQ(SavedProgressRanges::Apply(*store, 15, 12), 0);
        EXPECT_TRUE(again.lines().empty());
    }
}

TEST(SavedProgressRanges, SeveralBadKeysShareOneLineAndFloatsAreHeldToo) {
    auto store = platform::PreferenceStore::Open(":memory:");
    store->SetInt("CurrentLevel", -7);
    store->SetInt("Reward", -100);
    store->SetFloat("BestPercent", 250.f);
    platform::log::Capture log;
    // The result counts corrected keys, not log lines: two ints and one float make 3, reported
    // together in one line.
    EXPECT_EQ(SavedProgressRanges::Apply(*store, 15, 12), 3);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("CurrentLevel -7 to 0"));
    EXPECT_TRUE(log.Contains("Reward -100 to 0"));
    EXPECT_FLOAT_EQ(store->GetFloat("BestPercent", -1.f), 100.f);
}

TEST(SaturatingAdd, HoldsAtTheEndsOfTheRange) {
    EXPECT_EQ(SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
    // Operands of opposite sign cannot overflow, so this sum is exact; clamping applies only when
    // the true sum does not fit.
    EXPECT_EQ(SaturatingAdd(INT_MAX, INT_MIN), -1);
    EXPECT_EQ(SaturatingAdd(20, 22), 42);
}

TEST(StoredPlayerName, IsCleanedAndCutAsTypingWould) {
    struct Case {
        const char* name;
        std::string stored, shown;
    };
    // Some literals are split because a hex escape takes in every hex digit that follows: without
    // the break, "\x07" and the B of "Bob" would be read as one escape. Only the control bytes go,
    // so the printable remainder of a terminal sequence, such as "[2J", stays in the name. The
    // limit counts characters, not bytes: the accented letter takes two bytes but counts once.
    const Case cases[] = {
        {"plain", "Blobby", "Blobby"},
        {"terminal escape",
         "\x1b[2J\x1b]0;owned\x07"
         "Bob",
         "[2J]0;ownedBob"},
        {"newline and tab", "Bo\nb\tby", "Bobby"},
        {"C1 control as UTF-8",
         "A\xC2\x9B"
         "31mB",
         "A31mB"},
        {"stray bytes", "Z\xFF\xC3", "Z"},
        {"overlong encoding of a slash",
         "a\xC0\xAF"
         "b",
         "ab"},
        {"accents kept whole", "Zo\xC3\xAB", "Zo\xC3\xAB"},
        {"cut to sixteen characters", std::string(100000, 'w'), std::string(kPlayerNameCharacters, 'w')},
        {"cut between whole characters", std::string(20, 'a') + "\xC3\xA9", std::string(16, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = platform::PreferenceStore::Open(":memory:");
        // The raw text goes in uncleaned, so the result below shows that ReadPlayerName does the
        // cleaning and cutting.
        store->SetString("PlayerName", c.stored);
        EXPECT_EQ(ReadPlayerName(*store), c.shown);
    }
}

// A store file with values that would overflow or index past the lists, opened by the game.
class StoredValuesInGame : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("stored_values_" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        GameFixture::TearDown();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing, so
        // cleanup does not fail the test.
        fs::remove_all(dir_, ec);
    }
    // Writes the values into a store file and switches the game to it.
    void OpenStoreWith(int currentLevel, int loops, const std::string& name) {
        const std::string path = (dir_ / "progress.db").string();
        {
            // The inner block closes this store before the game opens the same path. The file is
            // not deleted between calls in one test, so other keys the game saved there carry over
            // and only these three are reset.
            auto file = platform::PreferenceStore::Open(path);
            file->SetInt("CurrentLevel", currentLevel);
            file->SetInt("LoopNumber", loops);
            file->SetString("PlayerName", name);
        }
        game().UseStore(path);
    }
    fs::path dir_;
};

TEST_F(StoredValuesInGame, BadLevelIndexPlaysShowsAndWritesALevelOnTheList) {
    struct Case {
        const char* name;
        int stored, loops;
        const char* badge;
    };
    const int levels = static_cast<int>(game().content().levels.Levels.size());
    // Kept in a named string because the cases hold its c_str() pointer, which must stay valid
    // through the loop. The badge counts from 1, so the last index, levels - 1, shows as "LEVEL "
    // plus levels.
    const std::string last = "LEVEL " + std::to_string(levels);
    const Case cases[] = {
        {"index at the int limit", INT_MAX, 0, last.c_str()},
        {"negative index", -7, 0, "LEVEL 1"},
        {"loops at the int limit", 3, INT_MAX, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenStoreWith(c.stored, c.loops, "\x1b[31mRed\x1b[0m");
        Load(kPlaySceneSmall);
        StepFrames(2);
        const std::string badge = GameManagerScript::i->CurrentLevelTxt->text;
        // A null badge means the exact text is not pinned for that case; the check for a minus
        // sign still applies and would catch a level number that overflowed to a negative one.
        if (c.badge) {
            EXPECT_EQ(badge, c.badge);
        }
        EXPECT_EQ(badge.find('-'), std::string::npos) << badge;
        EXPECT_EQ(slimeCharacter::Player->PlayerName, "[31mRed[0m");
        // The fallback -1 fails the lower bound, so a missing key does not pass as a valid index.
        const int index = prefs().GetInt("CurrentLevel", -1);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, levels);
    }
}

TEST_F(StoredValuesInGame, AFinishedStarBarStaysFinishedAfterARelaunch) {
    const std::string path = (dir_ / "progress.db").string();
    {
        auto file = platform::PreferenceStore::Open(path);
        // With 3 full tiers, Star 2 and Progression 100, the home scene completes the last tier
        // and FullStars becomes 4, the highest value the range check keeps.
        file->SetInt("FullStars", 3);  // gold, one bar short of the last star
        file->SetInt("Star", 2);
        file->SetInt("Progression", 100);
    }
    game().UseStore(path);
    Load(kHomeScene);
    StepSeconds(1);
    ASSERT_EQ(prefs().GetInt("FullStars", -1), 4) << "the home screen finishes the last tier";

    // A relaunch on the same file: the bar stays finished and takes no more points.
    game_.reset();
    GameOptions options;
    options.storePath = path;
    std::string error;
    // Capturing starts before Create so that a correction logged while the store is opened would
    // be seen.
    platform::log::Capture log;
    game_ = Game::Create(options, &error);
    ASSERT_TRUE(game_) << error;
    EXPECT_EQ(prefs().GetInt("FullStars", -1), 4);
    EXPECT_FALSE(log.Contains("FullStars")) << "nothing to correct";
    // More than the 100 points that completed the bar before the relaunch. If the bar still took
    // points, this would be used up or change Star or FullStars; all three must hold.
    prefs().SetInt("Progression", 150);
    Load(kHomeScene);
    StepSeconds(1);
    EXPECT_EQ(prefs().GetInt("FullStars", -1), 4);
    EXPECT_EQ(prefs().GetInt("Star", -1), 3);
    EXPECT_EQ(prefs().GetInt("Progression", -1), 150) << "a finished bar does not move";
}

}  // namespace
}  // namespace game
