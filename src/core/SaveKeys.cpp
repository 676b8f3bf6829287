/*
 * Turns typed keys into calls on the preference store: the key's type selects the getter or
 * setter, and its default goes along on reads. Add, ReadPlayerName and the chest functions build
 * on Read and Write, so they follow the same defaults. Key names are views, copied into strings
 * for each store call.
 */
#include "core/SaveKeys.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "platform/ui/InputField.h"

namespace game {

namespace {
// The result owns the joined text, since a view of the temporary string would dangle once this
// returns.
BuiltIntKey Build(IntKey prefix, int id) {
    return {std::string(prefix.name) + std::to_string(id), prefix.defaultValue};
}
}  // namespace

BuiltIntKey ShopItemPurchasedKey(int skinId) { return Build(SaveKeys::ShopItemPurchased, skinId); }
BuiltIntKey SkinShownLCKey(int skinId) { return Build(SaveKeys::SkinShownLC, skinId); }
BuiltIntKey DailyRewardItemKey(int dayIndex) { return Build(SaveKeys::DailyRewardItem, dayIndex); }

int Read(platform::PreferenceStore& store, IntKey key) { return store.GetInt(std::string(key.name), key.defaultValue); }

float Read(platform::PreferenceStore& store, FloatKey key) {
    return store.GetFloat(std::string(key.name), key.defaultValue);
}

std::string Read(platform::PreferenceStore& store, StringKey key) {
    return store.GetString(std::string(key.name), std::string(key.defaultValue));
}

void Write(platform::PreferenceStore& store, IntKey key, int value) { store.SetInt(std::string(key.name), value); }

void Write(platform::PreferenceStore& store, FloatKey key, float value) {
    store.SetFloat(std::string(key.name), value);
}

void Write(platform::PreferenceStore& store, StringKey key, std::string_view value) {
    store.SetString(std::string(key.name), std::string(value));
}

int SaturatingAdd(int a, int b) {
    // Widened before adding, so the sum itself cannot overflow: INT_MAX + 1 is held as 2147483648
    // and then clamped back to 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

int Add(platform::PreferenceStore& store, IntKey key, int delta) {
    const int value = SaturatingAdd(Read(store, key), delta);
    Write(store, key, value);
    return value;
}

std::string ReadPlayerName(platform::PreferenceStore& store) {
    return platform::InputField::OneLine(Read(store, SaveKeys::PlayerName), kPlayerNameCharacters);
}

void Delete(platform::PreferenceStore& store, IntKey key) { store.DeleteKey(std::string(key.name)); }

std::uint64_t ParseWallClockTicks(std::string_view text) {
    std::uint64_t ticks = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9') return 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // Parsing stops at the first non-digit, so "12a" yields 12 with end on the 'a'; the end check
    // turns that into 0. Too many digits for 64 bits sets error instead.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return ticks;
}

std::uint64_t ReadLastChestOpen(platform::PreferenceStore& store) {
    // A missing key reads as its default "0", so it gives the same 0 as malformed text.
    return ParseWallClockTicks(Read(store, SaveKeys::LastChestOpen));
}

void WriteLastChestOpen(platform::PreferenceStore& store, std::uint64_t ticks) {
    Write(store, SaveKeys::LastChestOpen, std::to_string(ticks));
}

}  // namespace game
