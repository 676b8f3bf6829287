#pragma once
// Plain records shared by the advert service, its presenters and the game's wrapper.
#include <cstdint>
#include <string>

namespace platform {

enum class AdvertFormat { Rewarded, Interstitial };

const char* ToString(AdvertFormat format);

// How the advert service behaves; the values come from the game's content.
// The words on the window's advert card. The game supplies them; the countdowns hold one {}
// for the seconds left.
struct AdvertCardTexts {
    std::string rewardedKind, interstitialKind;  // the card's heading
    std::string rewardIn, adEndsIn;              // while the close button waits
    std::string rewardEarned, mayClose;          // once it works
    std::string product, pitch;                  // the stand-in network's only creative
};

struct AdvertSettings {
    // Real seconds from a load request until its outcome is known. The game's time scale
    // does not slow it: a halftime offer at 0.0001 still sees adverts arrive.
    float loadSeconds = 1.5f;
    // Share of loads that come back with an advert, 0 to 1.
    float fillRate = 1.f;
    // How long the window's advert card counts down before it can be closed.
    float cardSeconds = 5.f;
    // Seed of the service's own generator, so fills repeat from run to run and do not
    // disturb the engine's generator.
    std::uint64_t seed = 1;
    // What a watched rewarded advert reports to reward subscribers.
    std::string rewardLabel = "Reward";
    AdvertCardTexts card;
    int rewardAmount = 1;
};

// The reward a rewarded advert reports when it has been watched.
struct AdReward {
    std::string label;
    int amount = 0;
};

// What the service knows about the advert that was shown.
struct AdInfo {
    std::string adUnit;
    AdvertFormat format = AdvertFormat::Rewarded;
    std::string placement;    // empty when the game named none
    std::string networkName;  // who served it
    std::string creativeId;   // unique per show in this run
};

// What a presenter is asked to put on screen.
struct AdvertCard {
    AdvertFormat format = AdvertFormat::Rewarded;
    std::string adUnit;
    std::string placement;
    std::string creativeId;
    float seconds = 5.f;  // countdown before the close button works
    AdvertCardTexts texts;
};

}  // namespace platform
