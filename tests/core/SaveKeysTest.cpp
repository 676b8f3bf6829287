/*
 * Checks the typed saved-progress keys against a second, hand-typed copy of the table, so a change
 * to a key's name, type or default fails here until both copies agree. The format table and the
 * list of constants are walked by one shared index, which ties each row to its key. Tests that
 * touch storage run on a new store file made by the fixture and go through the typed read, write,
 * add and delete calls. Parsing of the chest time is checked on plain text without a store, and
 * the rule that a key takes only its own value type is checked at compile time.
 */
#include "core/SaveKeys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/Log.h"

namespace fs = std::filesystem;
namespace K = game::SaveKeys;
using platform::PreferenceStore;

namespace {

// The saved-progress table typed out independently of SaveKeys.h: key, type and the default when read.
struct SavedFormatRow {
    const char* name;
    // The order int, float, string matters: the tests compare this variant's index with that of
    // AnyKey and with the numeric value of the table's type field, so reordering one of them
    // breaks the match.
    std::variant<int, float, std::string> defaultValue;
};
const std::vector<SavedFormatRow>& SavedFormatTable() {
    // The literal picks the row's type as well as its default: 0 is an int row and 0.0f a float
    // row, so writing plain 0 for "BestPercent" would declare the wrong type.
    static const std::vector<SavedFormatRow> rows = {
        {"Reward", 0},
        {"SpeedLevel", 0},
        {"ScoreLevel", 0},
        {"CashLevel", 0},
        {"StartBigger", 0},
        {"PlayerName", std::string("Your Name...")},
        {"Sound", 1},
        {"vibrations", 0},
        {"ShownTimePopup", 0},
        {"ShownVsPopup", 0},
        {"CurrentLevel", 0},
        {"LoopNumber", 0},
        {"FirstGamePlayed", 0},
        {"LastPlayedLevel", 1},
        {"BestScore", 0},
        {"BestPercent", 0.0f},
        {"LastSelectID", 0},
        {"ShopItemPurchased", 0},
        {"SkinShownLC", 0},
        {"cFill", 0.0f},
        {"LatestDailyUnlock", -1},
        {"DailyRewardItem", 0},
        {"LastChestOpen", std::string("0")},
        {"Progression", 0},
        {"OldVal", 0},
        {"Star", 1},
        {"StarCount", 0},
        {"FullStars", 1},
        {"LastSkinUnlockedLC", -1},
        {"LastFillProgLC", 0.0f},
    };
    return rows;
}

// The constants of SaveKeys, one per table row (the three prefixes stand for their built keys).
using AnyKey = std::variant<game::IntKey, game::FloatKey, game::StringKey>;
const std::vector<AnyKey>& Constants() {
    // Must stay in the same order as SavedFormatTable, because the tests pair entry i here with
    // row i there.
    static const std::vector<AnyKey> keys = {
        K::Reward,
        K::SpeedLevel,
        K::ScoreLevel,
        K::CashLevel,
        K::StartBigger,
        K::PlayerName,
        K::Sound,
        K::vibrations,
        K::ShownTimePopup,
        K::ShownVsPopup,
        K::CurrentLevel,
        K::LoopNumber,
        K::FirstGamePlayed,
        K::LastPlayedLevel,
        K::BestScore,
        K::BestPercent,
        K::LastSelectID,
        K::ShopItemPurchased,
        K::SkinShownLC,
        K::cFill,
        K::LatestDailyUnlock,
        K::DailyRewardItem,
        K::LastChestOpen,
        K::Progression,
        K::OldVal,
        K::Star,
        K::StarCount,
        K::FullStars,
        K::LastSkinUnlockedLC,
        K::LastFillProgLC,
    };
    return keys;
}

std::string_view NameOf(const AnyKey& key) {
    // std::visit needs one return type for all alternatives, so the three key types must expose
    // name with the same type.
    return std::visit([](const auto& k) { return k.name; }, key);
}

class SaveKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id plus test name keeps tests that run at the same time in separate folders. The
        // removal below clears anything left by an earlier process that had the same id, so each
        // test starts with no stored keys.
        dir_ = fs::temp_directory_path() / ("slime-savekeys-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        store_ = PreferenceStore::Open((dir_ / "progress.db").string());
    }
    void TearDown() override {
        // The store is released before its folder is deleted, so the file is no longer held open
        // when it goes.
        store_.reset();
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::unique_ptr<PreferenceStore> store_;
};

TEST_F(SaveKeysTest, TableHasThirtyDistinctKeysMatchingTheSavedFormat) {
    // These sizes are asserted rather than expected because the loop indexes all three tables with
    // one i; a shorter table would be read past its end.
    ASSERT_EQ(SavedFormatTable().size(), 30u);
    ASSERT_EQ(Constants().size(), 30u);
    ASSERT_EQ(K::Table.size(), 30u);
    std::set<std::string_view> names;
    for (size_t i = 0; i < SavedFormatTable().size(); ++i) {
        const auto& row = SavedFormatTable()[i];
        const auto& key = Constants()[i];
        EXPECT_EQ(NameOf(key), row.name);
        EXPECT_EQ(K::Table[i].name, row.name);
        // Equal indices mean equal types: an IntKey has index 0 and so does an int default, while
        // a StringKey and a string default both have index 2.
        EXPECT_EQ(key.index(), row.defaultValue.index()) << row.name << ": wrong value type";
        EXPECT_EQ(static_cast<size_t>(K::Table[i].type), row.defaultValue.index()) << row.name;
        names.insert(row.name);
    }
    // A set drops duplicates, so a name used twice would leave fewer than 30 entries.
    EXPECT_EQ(names.size(), 30u);
    // Counting from 0, these are the rows ShopItemPurchased, SkinShownLC and DailyRewardItem,
    // whose real keys have an id appended. Inserting a row above them shifts these numbers.
    EXPECT_TRUE(K::Table[17].prefix && K::Table[18].prefix && K::Table[21].prefix);
}

TEST_F(SaveKeysTest, FreshStoreReadsTheSavedFormatDefaultForEveryKey) {
    platform::log::Capture capture;
    for (size_t i = 0; i < SavedFormatTable().size(); ++i) {
        const auto& row = SavedFormatTable()[i];
        std::visit(
            [&](const auto& key) {
                using Key = std::decay_t<decltype(key)>;
                // The lambda is compiled once per key type, and if constexpr drops the branches
                // that would compare unlike types, such as a string with an int.
                if constexpr (std::is_same_v<Key, game::IntKey>) {
                    EXPECT_EQ(game::Read(*store_, key), std::get<int>(row.defaultValue)) << row.name;
                    // A prefix row is also read as a built key with id 0, for example
                    // "ShopItemPurchased0", which must give the same default.
                    if (K::Table[i].prefix) {
                        EXPECT_EQ(game::Read(*store_, game::BuiltIntKey{std::string(key.name) + "0", 0}),
                                  std::get<int>(row.defaultValue));
                    }
                } else if constexpr (std::is_same_v<Key, game::FloatKey>) {
                    EXPECT_EQ(game::Read(*store_, key), std::get<float>(row.defaultValue)) << row.name;
                } else {
                    EXPECT_EQ(game::Read(*store_, key), std::get<std::string>(row.defaultValue)) << row.name;
                }
            },
            Constants()[i]);
    }
    // Fresh install: 0 cash, skin 0, sound and vibration on, placeholder name, chest ready.
    EXPECT_EQ(game::Read(*store_, K::Reward), 0);
    EXPECT_EQ(game::Read(*store_, K::LastSelectID), 0);
    EXPECT_EQ(game::Read(*store_, K::Sound), 1);
    EXPECT_NE(game::Read(*store_, K::vibrations), 1);
    EXPECT_EQ(game::Read(*store_, K::PlayerName), "Your Name...");
    EXPECT_EQ(game::ReadLastChestOpen(*store_), 0u);
    EXPECT_EQ(game::Read(*store_, game::ShopItemPurchasedKey(7)), 0);
    EXPECT_EQ(game::Read(*store_, game::SkinShownLCKey(7)), 0);
    EXPECT_EQ(game::Read(*store_, game::DailyRewardItemKey(3)), 0);
    // Reading keys that were never written is normal on a first start and must not log anything.
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SaveKeysTest, BuiltKeysArePrefixAndPlainDecimalId) {
    EXPECT_EQ(game::ShopItemPurchasedKey(0).name, "ShopItemPurchased0");
    EXPECT_EQ(game::ShopItemPurchasedKey(5).name, "ShopItemPurchased5");
    EXPECT_EQ(game::ShopItemPurchasedKey(50).name, "ShopItemPurchased50");
    EXPECT_EQ(game::SkinShownLCKey(12).name, "SkinShownLC12");
    EXPECT_EQ(game::DailyRewardItemKey(6).name, "DailyRewardItem6");
    EXPECT_EQ(game::ShopItemPurchasedKey(5).defaultValue, 0);
}

// "ShopItemPurchased5" is itself the start of "ShopItemPurchased50", so a lookup by prefix would
// mix them up. One key family is written at 5 and read at 50, the other the reverse.
TEST_F(SaveKeysTest, Ids5And50AreDistinctKeys) {
    game::Write(*store_, game::ShopItemPurchasedKey(5), 1);
    EXPECT_EQ(game::Read(*store_, game::ShopItemPurchasedKey(5)), 1);
    EXPECT_EQ(game::Read(*store_, game::ShopItemPurchasedKey(50)), 0);
    game::Write(*store_, game::SkinShownLCKey(50), 1);
    EXPECT_EQ(game::Read(*store_, game::SkinShownLCKey(5)), 0);
    EXPECT_EQ(game::Read(*store_, game::SkinShownLCKey(50)), 1);
}

TEST_F(SaveKeysTest, DeleteRestoresTheDefault) {
    const game::BuiltIntKey key = game::SkinShownLCKey(4);
    game::Write(*store_, key, 1);
    game::Delete(*store_, key);
    EXPECT_EQ(game::Read(*store_, key), 0);
    // This key defaults to -1, so it can tell a real delete from a write of 0, which the key above
    // cannot.
    game::Write(*store_, K::LatestDailyUnlock, 3);
    game::Delete(*store_, K::LatestDailyUnlock);
    EXPECT_EQ(game::Read(*store_, K::LatestDailyUnlock), -1);
}

TEST_F(SaveKeysTest, TypedReadAndWriteRoundTrip) {
    game::Write(*store_, K::cFill, 0.5f);
    game::Write(*store_, K::BestPercent, 12.5f);
    game::Write(*store_, K::PlayerName, "Blob");
    game::Write(*store_, K::CurrentLevel, 3);
    // Exact comparison works because 0.5 and 12.5 have exact binary forms.
    EXPECT_EQ(game::Read(*store_, K::cFill), 0.5f);
    EXPECT_EQ(game::Read(*store_, K::BestPercent), 12.5f);
    EXPECT_EQ(game::Read(*store_, K::PlayerName), "Blob");
    EXPECT_EQ(game::Read(*store_, K::CurrentLevel), 3);
}

TEST_F(SaveKeysTest, AddIsAReadModifyWriteFromTheDefault) {
    EXPECT_EQ(game::Add(*store_, K::Reward, 100), 100);
    EXPECT_EQ(game::Add(*store_, K::Reward, 250), 350);
    EXPECT_EQ(game::Add(*store_, K::Reward, -50), 300);
    // Add returns the new total; this read confirms that the total was also stored.
    EXPECT_EQ(game::Read(*store_, K::Reward), 300);
    // "LatestDailyUnlock" starts at its default -1, so the first claim makes it 0.
    EXPECT_EQ(game::Add(*store_, K::LatestDailyUnlock, 1), 0);
    // "Star" starts at 1.
    EXPECT_EQ(game::Add(*store_, K::Star, 1), 2);
    // The sum is clamped instead of overflowing.
    game::Write(*store_, K::Progression, INT_MAX - 1);
    EXPECT_EQ(game::Add(*store_, K::Progression, 20), INT_MAX);
}

TEST_F(SaveKeysTest, LastChestOpenRoundTripsAllSixtyFourBits) {
    // Too large for an int and not exactly representable as a double, so the value survives only
    // if it is kept as decimal text. UINT64_MAX below also rules out a signed 64-bit step.
    game::WriteLastChestOpen(*store_, 639012345678901234ull);
    EXPECT_EQ(game::Read(*store_, K::LastChestOpen), "639012345678901234");
    EXPECT_EQ(game::ReadLastChestOpen(*store_), 639012345678901234ull);
    game::WriteLastChestOpen(*store_, UINT64_MAX);
    EXPECT_EQ(game::ReadLastChestOpen(*store_), UINT64_MAX);
}

struct ParseCase {
    const char* text;
    std::uint64_t ticks;
};
// The whole text must be digits: "12abc" gives 0, not 12, and signs or spaces are refused. Leading
// zeros are accepted and do not mean octal, so "007" is 7.
TEST(ParseWallClockTicks, TextThatIsNotAnUnsignedDecimalMeansNever) {
    const ParseCase cases[] = {
        {"0", 0},
        {"1", 1},
        {"639012345678901234", 639012345678901234ull},
        {"18446744073709551615", UINT64_MAX},
        {"007", 7},
        {"", 0},
        {"18446744073709551616", 0},  // one past 64 bits
        {"-5", 0},
        {"+5", 0},
        {" 5", 0},
        {"5 ", 0},
        {"12abc", 0},
        {"abc", 0},
        {"1.5", 0},
        {"0x10", 0},
        {"١٢", 0},  // non-ASCII digits
    };
    for (const auto& c : cases) EXPECT_EQ(game::ParseWallClockTicks(c.text), c.ticks) << '"' << c.text << '"';
}

TEST_F(SaveKeysTest, BadLastChestOpenReadsAsNever) {
    // Written through the raw store call, since WriteLastChestOpen takes a number and could not
    // produce such text.
    store_->SetString("LastChestOpen", "yesterday");
    EXPECT_EQ(game::ReadLastChestOpen(*store_), 0u);
}

// Compile-time: a key only takes values of its own type.
template <class Key, class Value>
concept Writable = requires(PreferenceStore& s, Key k, Value v) {
    game::Write(s, k, v);
};
// C++ would silently convert a double to int or an int to float in an ordinary call. The negative
// cases make sure Write refuses that, so a value cannot be truncated on its way into the store.
static_assert(Writable<game::IntKey, int>);
static_assert(!Writable<game::IntKey, double>);
static_assert(!Writable<game::IntKey, float>);
static_assert(Writable<game::FloatKey, float>);
static_assert(!Writable<game::FloatKey, int>);
static_assert(!Writable<game::FloatKey, double>);
static_assert(Writable<game::StringKey, std::string>);
static_assert(!Writable<game::StringKey, int>);
static_assert(Writable<game::BuiltIntKey, int>);
static_assert(!Writable<game::BuiltIntKey, float>);

}  // namespace
