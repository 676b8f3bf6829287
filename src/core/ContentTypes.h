#pragma once
// Plain records of the authored content. Field names follow the names the game's
// behaviours use for them; the loader fills them from the JSON files in assets/.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Rgba.h"

namespace game {

// ---------------------------------------------------------------- levels.json

// A slime body material that levels may name in `SkinMat`.
struct BodyMaterial {
    std::string name;
    Rgba color;
    float gloss = 0.f;  // 0 = matte, 1 = mirror-like
    friend bool operator==(const BodyMaterial&, const BodyMaterial&) = default;
};

// Optional replacement templates for the element brawler.
struct NewUnlockedItem {
    std::string name;
    std::string Player;       // template name, may be empty
    std::string Enviornment;  // template name, may be empty
    friend bool operator==(const NewUnlockedItem&, const NewUnlockedItem&) = default;
};

struct LevelRecord {
    std::string EnemyAndCollectables;  // brawler content template, may be empty
    std::string NewItem;               // name of a NewUnlockedItem, may be empty
    std::string SkinMat;               // name of a BodyMaterial, may be empty
    Rgba SkinColor;
    bool AlwaysWin = false;
    std::string Environment;  // carried with the record, read by nothing
    float AutoGrowValue = 0.f;
    friend bool operator==(const LevelRecord&, const LevelRecord&) = default;
};

struct LevelList {
    std::string Player;       // default brawler player template
    std::string Environment;  // default brawler environment template
    std::vector<BodyMaterial> materials;
    std::vector<NewUnlockedItem> newItems;
    std::vector<LevelRecord> Levels;

    const BodyMaterial* FindMaterial(const std::string& name) const {
        for (const auto& m : materials)
            if (m.name == name) return &m;
        return nullptr;
    }
    const NewUnlockedItem* FindNewItem(const std::string& name) const {
        for (const auto& n : newItems)
            if (n.name == name) return &n;
        return nullptr;
    }
};

// ----------------------------------------------------------------- skins.json

enum class EyeStyle { Round, Sleepy, Angry, Happy, Cyclops, Star, Heart, Visor };
enum class HatStyle { None, Cap, TopHat, Bow, Horns, Halo, Antenna, Chef, Viking, Flower };
enum class BodyPattern { Plain, Spots, Stripes, Stars, Gradient, Glitter, Checker, Swirl };

struct SkinRecord {
    int id = 0;
    std::string name;
    int price = 0;  // shop price in cash
    Rgba bodyColor;
    Rgba trailColor;
    EyeStyle eyes = EyeStyle::Round;
    HatStyle hat = HatStyle::None;
    Rgba hatColor;  // the hat's own colour; its details keep theirs
    BodyPattern pattern = BodyPattern::Plain;
    Rgba patternColor;  // the spots, stripes, sparkles... drawn on the body
    Rgba crownColor;
    friend bool operator==(const SkinRecord&, const SkinRecord&) = default;
};

struct SkinCatalogue {
    std::vector<SkinRecord> skins;  // authored order = shop order
    std::vector<int> unlockOrder;   // skins the level-complete bar fills towards, in order
    Rgba botDefaultBodyColor;       // the bots' plain default look
    Rgba botDefaultTrailColor;

    const SkinRecord* Find(int id) const {
        for (const auto& s : skins)
            if (s.id == id) return &s;
        return nullptr;
    }
};

// --------------------------------------------------------------- economy.json

enum class DailyRewardType { cash = 0, skin = 1, stars = 2 };

struct DailyRewardDay {
    DailyRewardType rewardType = DailyRewardType::cash;
    int rewardAmount = 100;  // cash, skin id, or star points
    friend bool operator==(const DailyRewardDay&, const DailyRewardDay&) = default;
};

struct DailyRewardColors {
    Rgba bgImgClr, bgShadowClr, dayImgClr, dayShadowClr, brightBgClr, brightShadowClr;
};

struct DailyRewards {
    float msToWait = 0.f;
    int coinsPerBurst = 10;  // coins that fly for a cash prize
    std::vector<DailyRewardDay> days;
    DailyRewardColors colors;
};

enum class WheelReward { cash = 0, skin = 1, points = 2 };

// Segment order: yellow, red, green, blue, pink, light blue.
inline constexpr std::array<const char*, 6> kWheelSegmentNames = {"yellow", "red",  "green",
                                                                  "blue",   "pink", "lightBlue"};

struct WheelSegment {
    std::string color;  // one of kWheelSegmentNames, in that order
    WheelReward reward = WheelReward::cash;
    int amount = 0;
    friend bool operator==(const WheelSegment&, const WheelSegment&) = default;
};

struct FortuneWheel {
    float rotateSpeed = 500.f;
    float deacceleration = 5.f;
    float minRotateSpeed = 200.f, maxRotateSpeed = 1200.f;  // the bounds of the speed walk
    int loadAtLevel = 2;
    int coinsPerBurst = 10;
    std::array<WheelSegment, 6> segments;
};

struct StarColors {
    Rgba EnabledColor, DisableColor, Bronze, Silver, Gold;
};

struct Economy {
    std::vector<int> costs;  // the upgrade price table all three upgrades share, by level
    DailyRewards daily;
    FortuneWheel wheel;
    int starMaxPoints = 100;
    StarColors starColors;
};

// ---------------------------------------------------------------- sounds.json

struct SoundEntry {
    std::string name;
    std::string clip;  // file name inside assets/sounds/
    float Volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    friend bool operator==(const SoundEntry&, const SoundEntry&) = default;
};

// Every name the game plays or stops; the table must hold each of them.
inline constexpr std::array<const char*, 13> kRequiredSoundNames = {"Theme",    "Birds",   "Ambient", "Carhorns",
                                                                    "Tap",      "Win",     "Cash",    "CoinDrop",
                                                                    "Death",    "Swallow", "Time",    "WinSfx",
                                                                    "Completed"};

struct SoundTable {
    bool Music = true;
    std::vector<SoundEntry> sounds;

    const SoundEntry* Find(const std::string& name) const {
        for (const auto& s : sounds)
            if (s.name == name) return &s;
        return nullptr;
    }
};

// ------------------------------------------------------------------- ads.json

// Rewarded placements in their declared order (the order adverts are loaded in).
inline constexpr std::array<const char*, 12> kRewardedPlacements = {
    "SpinWheelRV",    "CashWheelRV",    "PointsWheelRV", "UnlockNowSkinLC", "GetBiggerRV",   "ShopCashRV",
    "SpeedUpgradeRV", "ScoreUpgradeRV", "CashUpgradeRV", "CashRV",          "StartBiggerRV", "TimeIncreaseRV"};

struct AdUnits {
    std::array<std::string, 12> rewarded;  // ad unit per placement, same order as kRewardedPlacements
    std::string interstitial;

    // Ad unit of a placement name, or empty when the name is not a placement.
    std::string ForPlacement(const std::string& placement) const {
        for (std::size_t i = 0; i < kRewardedPlacements.size(); ++i)
            if (placement == kRewardedPlacements[i]) return rewarded[i];
        return {};
    }
};

// ----------------------------------------------------------------- texts.json

// Captions the scene builders put on buttons, titles and hints.
struct UiLabels {
    std::string tutorial, play, speedUpgrade, scoreUpgrade, cashUpgrade, startBigger, freeCashVideo, loading,
        secondsLeft, next, retry, claim, nextSkin, unlockNow, noThanks, proceed, windowTitle, paused, resume, home,
        quit, levelComplete;
    std::string watchReplay, replayUnavailable;  // the result panel's replay button and its no-replay caption
    std::string soundToggle, vibrationToggle;    // under the home screen's settings icons
    // What one more level of an upgrade adds, "{}" standing for the amount.
    std::string speedUpgradeEffect, scoreUpgradeEffect, cashUpgradeEffect;

    template <class F>
    void Fields(F&& f) {
        f("tutorial", tutorial);
        f("play", play);
        f("speedUpgrade", speedUpgrade);
        f("scoreUpgrade", scoreUpgrade);
        f("cashUpgrade", cashUpgrade);
        f("startBigger", startBigger);
        f("freeCashVideo", freeCashVideo);
        f("loading", loading);
        f("secondsLeft", secondsLeft);
        f("next", next);
        f("retry", retry);
        f("claim", claim);
        f("nextSkin", nextSkin);
        f("unlockNow", unlockNow);
        f("noThanks", noThanks);
        f("proceed", proceed);
        f("windowTitle", windowTitle);
        f("soundToggle", soundToggle);
        f("speedUpgradeEffect", speedUpgradeEffect);
        f("scoreUpgradeEffect", scoreUpgradeEffect);
        f("cashUpgradeEffect", cashUpgradeEffect);
        f("vibrationToggle", vibrationToggle);
        f("paused", paused);
        f("resume", resume);
        f("home", home);
        f("quit", quit);
        f("levelComplete", levelComplete);
        f("watchReplay", watchReplay);
        f("replayUnavailable", replayUnavailable);
    }
};

// The in-round HUD: the VS kills-left label and the halftime and extra-time panels.
struct HudTexts {
    std::string playersLeftSuffix;  // follows the number of rivals left
    std::string halftimeCountdownCaption;
    std::string halftimeTitle;
    std::string halftimeQuestion;
    std::string halftimeVideoButton;
    std::string halftimeDeclineButton;
    std::string extraTimeTitle;
    std::string extraTimeQuestion;
    std::string extraTimeVideoButton;
    std::string extraTimeDeclineButton;
};

// The home screen's own words: the mode panel, its popup and the shop.
struct HomeTexts {
    std::string modesButton;
    std::string modePanelTitle;
    std::string modePopupTitle;
    std::string tryNow;
    std::string shopButton;
    std::string shopTitle;
    std::string select;
    std::string selected;
    std::string shopCashVideo;
};

// The daily chest's and the wheel's own words.
struct RewardTexts {
    std::string ChestReady;      // "Claim Now!"
    std::string ChestCountdown;  // hours, minutes and seconds left: three {} places
    std::string DailyTitle;
    std::string DayLabel;  // the day number: one {} place
    std::string OpenChest;
    std::string WheelTitle;
    std::string Spin;
    std::string SpinAgain;   // the video spin
    std::string ClaimVideo;  // the video claim of a cash or points prize
    std::string NoThanks;
    std::string Equip;
    std::string Close;
};

// Captions around a score, a percentage or a level number: each has one {} where the value
// goes (the loader checks that it formats).
struct Captions {
    std::string kills, bestScore, score, newBestScore, hudBestPercent, bestPercent, newBestPercent, eatenPercent, level;

    template <class F>
    void Fields(F&& f) {
        f("kills", kills);
        f("bestScore", bestScore);
        f("score", score);
        f("newBestScore", newBestScore);
        f("hudBestPercent", hudBestPercent);
        f("bestPercent", bestPercent);
        f("newBestPercent", newBestPercent);
        f("eatenPercent", eatenPercent);
        f("level", level);
    }
};

// A caption with its value in place; one that does not format shows the value alone.
std::string FillCaption(const std::string& caption, const std::string& value);

// The window's advert card: its headings, countdowns (one {} for the seconds) and the
// stand-in network's creative.
struct AdvertTexts {
    std::string rewardedKind, interstitialKind, rewardIn, adEndsIn, rewardEarned, mayClose, product, pitch;

    template <class F>
    void Fields(F&& f) {
        f("rewardedKind", rewardedKind);
        f("interstitialKind", interstitialKind);
        f("rewardIn", rewardIn);
        f("adEndsIn", adEndsIn);
        f("rewardEarned", rewardEarned);
        f("mayClose", mayClose);
        f("product", product);
        f("pitch", pitch);
    }
};

struct Texts {
    std::vector<std::string> LevelCompleteText;  // result headline by rank: entry 0 for rank 1
    std::vector<std::string> killComments;       // entry 0 is reserved for the first kill
    std::vector<std::string> botNames;
    std::string GoText;
    std::string LevelSucessMsg;
    std::string LevelFaildMsg;
    std::string noAdNotice;
    std::vector<std::string> modeNames;  // shown for the playing modes Classical, Time, VS
    std::string timeUnlockHint;
    std::string versusUnlockHint;
    std::vector<std::string> brawlerWinMessages;
    std::vector<std::string> brawlerFailMessages;
    UiLabels labels;
    HudTexts hud;
    HomeTexts home;
    RewardTexts rewards;
    AdvertTexts adverts;
    Captions captions;
};

}  // namespace game
