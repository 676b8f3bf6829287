#pragma once
// The game's saved-progress key table, in one place: every key with its value
// type and the default that its readers pass. Behaviours read and write through the typed
// helpers below (Read, Write, Add), so a key is always used with the type of the table.
//
//   int cash = game::Read(store, game::SaveKeys::Reward);
//   game::Add(store, game::SaveKeys::Reward, 100);
//   game::Write(store, game::ShopItemPurchasedKey(5), 1);
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/PreferenceStore.h"

namespace game {

struct IntKey {
    std::string_view name;
    int defaultValue;
};
struct FloatKey {
    std::string_view name;
    float defaultValue;
};
struct StringKey {
    std::string_view name;
    std::string_view defaultValue;
};

// A key built at run time ("ShopItemPurchased" + id) owns its text. It converts to IntKey for
// the helpers; use it within the expression that built it, or keep the BuiltIntKey itself.
struct BuiltIntKey {
    std::string name;
    int defaultValue;
    operator IntKey() const { return {name, defaultValue}; }
};

namespace SaveKeys {

// Identifiers are the key texts themselves, so that a search for a key finds both.
inline constexpr IntKey Reward{"Reward", 0};  // cash balance, never below 0
inline constexpr IntKey SpeedLevel{"SpeedLevel", 0};
inline constexpr IntKey ScoreLevel{"ScoreLevel", 0};
inline constexpr IntKey CashLevel{"CashLevel", 0};
inline constexpr IntKey StartBigger{"StartBigger", 0};  // flag
inline constexpr StringKey PlayerName{"PlayerName", "Your Name..."};
inline constexpr IntKey Sound{"Sound", 1};                    // flag, 1 = sound on
inline constexpr IntKey vibrations{"vibrations", 0};          // inverted flag, 1 = vibration off
inline constexpr IntKey ShownTimePopup{"ShownTimePopup", 0};  // flag
inline constexpr IntKey ShownVsPopup{"ShownVsPopup", 0};      // flag
inline constexpr IntKey CurrentLevel{"CurrentLevel", 0};      // zero-based level index
inline constexpr IntKey LoopNumber{"LoopNumber", 0};
inline constexpr IntKey FirstGamePlayed{"FirstGamePlayed", 0};  // flag
inline constexpr IntKey LastPlayedLevel{"LastPlayedLevel", 1};  // build index; never written
inline constexpr IntKey BestScore{"BestScore", 0};
inline constexpr FloatKey BestPercent{"BestPercent", 0.0f};  // percent, 0 to 100
inline constexpr IntKey LastSelectID{"LastSelectID", 0};     // equipped skin id
inline constexpr FloatKey cFill{"cFill", 0.0f};              // 0.0 or 0.5
inline constexpr IntKey LatestDailyUnlock{"LatestDailyUnlock", -1};
inline constexpr StringKey LastChestOpen{"LastChestOpen", "0"};  // wall-clock ticks, "0" = never
inline constexpr IntKey Progression{"Progression", 0};
inline constexpr IntKey OldVal{"OldVal", 0};
inline constexpr IntKey Star{"Star", 1};            // 1 to 3
inline constexpr IntKey StarCount{"StarCount", 0};  // 0 to 3
inline constexpr IntKey FullStars{"FullStars", 1};  // 1 bronze, 2 silver, 3 gold
// Read by NewUnlockSystem and never written; nothing depends on their values.
inline constexpr IntKey LastSkinUnlockedLC{"LastSkinUnlockedLC", -1};
inline constexpr FloatKey LastFillProgLC{"LastFillProgLC", 0.0f};

// Prefixes of the keys built at run time (prefix + plain decimal id); all are int flags, 0.
inline constexpr IntKey ShopItemPurchased{"ShopItemPurchased", 0};  // + skin id: owned
inline constexpr IntKey SkinShownLC{"SkinShownLC", 0};              // + skin id: bar filled once
inline constexpr IntKey DailyRewardItem{"DailyRewardItem", 0};      // + day index: claimed

// The whole table, for tests and tools. `prefix` marks the three built keys.
enum class ValueType { Int, Float, String };
struct Entry {
    std::string_view name;
    ValueType type;
    bool prefix;
};
inline constexpr std::array<Entry, 30> Table{{
    {Reward.name, ValueType::Int, false},
    {SpeedLevel.name, ValueType::Int, false},
    {ScoreLevel.name, ValueType::Int, false},
    {CashLevel.name, ValueType::Int, false},
    {StartBigger.name, ValueType::Int, false},
    {PlayerName.name, ValueType::String, false},
    {Sound.name, ValueType::Int, false},
    {vibrations.name, ValueType::Int, false},
    {ShownTimePopup.name, ValueType::Int, false},
    {ShownVsPopup.name, ValueType::Int, false},
    {CurrentLevel.name, ValueType::Int, false},
    {LoopNumber.name, ValueType::Int, false},
    {FirstGamePlayed.name, ValueType::Int, false},
    {LastPlayedLevel.name, ValueType::Int, false},
    {BestScore.name, ValueType::Int, false},
    {BestPercent.name, ValueType::Float, false},
    {LastSelectID.name, ValueType::Int, false},
    {ShopItemPurchased.name, ValueType::Int, true},
    {SkinShownLC.name, ValueType::Int, true},
    {cFill.name, ValueType::Float, false},
    {LatestDailyUnlock.name, ValueType::Int, false},
    {DailyRewardItem.name, ValueType::Int, true},
    {LastChestOpen.name, ValueType::String, false},
    {Progression.name, ValueType::Int, false},
    {OldVal.name, ValueType::Int, false},
    {Star.name, ValueType::Int, false},
    {StarCount.name, ValueType::Int, false},
    {FullStars.name, ValueType::Int, false},
    {LastSkinUnlockedLC.name, ValueType::Int, false},
    {LastFillProgLC.name, ValueType::Float, false},
}};

}  // namespace SaveKeys

// Keys built at run time: the prefix followed directly by the id in plain decimal digits
// (no separator or padding), so ids 5 and 50 give "ShopItemPurchased5" and "ShopItemPurchased50".
BuiltIntKey ShopItemPurchasedKey(int skinId);
BuiltIntKey SkinShownLCKey(int skinId);
BuiltIntKey DailyRewardItemKey(int dayIndex);

// --- typed access -----------------------------------------------------------------------------

int Read(platform::PreferenceStore& store, IntKey key);
float Read(platform::PreferenceStore& store, FloatKey key);
std::string Read(platform::PreferenceStore& store, StringKey key);

void Write(platform::PreferenceStore& store, IntKey key, int value);
void Write(platform::PreferenceStore& store, FloatKey key, float value);
void Write(platform::PreferenceStore& store, StringKey key, std::string_view value);
// Any other value type (a float into an int key, an int into a float key) does not compile.
template <class T>
void Write(platform::PreferenceStore&, IntKey, T) = delete;
template <class T>
void Write(platform::PreferenceStore&, FloatKey, T) = delete;

// The most characters of a player's name, typed or stored.
inline constexpr int kPlayerNameCharacters = 16;
// "PlayerName" as it may be shown: a stored name may come from an older build or another
// tool, so it is cleaned and cut as typing would have done.
std::string ReadPlayerName(platform::PreferenceStore& store);

// a + b, held at the ends of the int range instead of overflowing.
int SaturatingAdd(int a, int b);

// The read-modify-write increment: reads with the key's default, adds, writes back at once.
// The sum is clamped to the int range rather than overflowing. Returns the new value.
int Add(platform::PreferenceStore& store, IntKey key, int delta);

void Delete(platform::PreferenceStore& store, IntKey key);

// "LastChestOpen": 100-ns wall-clock ticks since 1 January of year 1, as unsigned decimal text.
// Text that is not an unsigned decimal integer (empty, signed, spaces, letters, more than 64
// bits) reads as 0, "never opened", so a bad value makes the chest ready instead of crashing.
std::uint64_t ParseWallClockTicks(std::string_view text);
std::uint64_t ReadLastChestOpen(platform::PreferenceStore& store);
void WriteLastChestOpen(platform::PreferenceStore& store, std::uint64_t ticks);

}  // namespace game
