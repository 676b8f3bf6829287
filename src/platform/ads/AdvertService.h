#pragma once
// Our advertising SDK: loads, readiness and shows of rewarded and interstitial adverts by
// ad-unit identifier, and an event for rewards earned.
//
// How it behaves:
//  - A load returns at once. Its outcome is known loadSeconds of REAL time later (the
//    engine's unscaled clock, which stands still while an advert card pauses the game, so a
//    load asked for as a card goes up completes once it has closed) and is decided, at the
//    request, by the fill rate with the service's own seeded generator, so a run repeats
//    exactly. A load asked for while one is under way, or while an advert is ready, changes
//    nothing. A load that came back empty leaves the unit not ready; asking again starts a
//    new load.
//  - Showing hands the advert to the presenter and uses it up: the unit needs a new load.
//    A show with nothing ready, or while another advert is on screen, shows nothing.
//  - A rewarded advert that was watched to the end raises the reward event when it closes.
//  - ForceReady pins a unit's readiness for the automation driver until ClearForced: a unit
//    forced ready stays ready after a show, a unit forced not ready never fills.
//  - Every request and outcome goes into engine.activity(): "ad.load", "ad.ready" (a load's
//    outcome, with "filled"), "ad.show" (with "shown"), "ad.reward", and the same as
//    "interstitial.*". Each entry carries "adUnit" and, when known, "placement".
//
// Lives in engine.services() (see Provide); it holds the engine by reference, and the
// engine clears its services before it goes away. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Random.h"
#include "platform/Signal.h"
#include "platform/ads/AdvertPresenter.h"
#include "platform/ads/AdvertTypes.h"

namespace platform {

class Engine;

class AdvertService {
public:
    // A null presenter means the headless one.
    AdvertService(Engine& engine, AdvertSettings settings, std::shared_ptr<AdvertPresenter> presenter = nullptr);
    ~AdvertService();
    AdvertService(const AdvertService&) = delete;
    AdvertService& operator=(const AdvertService&) = delete;

    // Creates a service and provides it to engine.services().
    static std::shared_ptr<AdvertService> Provide(Engine& engine, AdvertSettings settings,
                                                  std::shared_ptr<AdvertPresenter> presenter = nullptr);

    // The window front-end swaps in its card presenter; null restores the headless one.
    void SetPresenter(std::shared_ptr<AdvertPresenter> presenter);
    // The presenter in use (never null), so that whoever swaps one in can put it back.
    const std::shared_ptr<AdvertPresenter>& presenter() const { return presenter_; }

    // --- rewarded ---
    void LoadRewarded(std::string_view adUnit);
    bool IsRewardedReady(std::string_view adUnit);
    // True when an advert went on screen.
    bool ShowRewarded(std::string_view adUnit);

    // --- interstitial ---
    void LoadInterstitial(std::string_view adUnit);
    bool IsInterstitialReady(std::string_view adUnit);
    // placement only labels the activity entry.
    bool ShowInterstitial(std::string_view adUnit, std::string_view placement = {});

    // --- reward event: the unit, the reward and the shown advert ---
    Signal<const std::string&, const AdReward&, const AdInfo&> rewardReceived;

    // --- automation ---
    void ForceReady(std::string_view adUnit, bool ready);
    void ClearForced(std::string_view adUnit);
    void ClearAllForced();

    // Names a unit for the activity log ("SpinWheelRV"); the SDK itself never needs it.
    void SetPlacementName(std::string_view adUnit, std::string_view placement);

    // Settles every load whose time has come, so their "ad.ready" entries are in the
    // activity log. Every other call settles the loads it looks at by itself.
    void Update();

    bool showing() const { return showing_; }
    const AdvertSettings& settings() const { return settings_; }
    void setSettings(const AdvertSettings& settings);
    // Loads requested so far (new loads only, not the ignored repeats); for tests and QA.
    int loadsStarted() const { return loadsStarted_; }

private:
    enum class State { Idle, Loading, Ready, Failed };
    struct Slot {
        State state = State::Idle;
        double requestedAt = 0;
        double doneAt = 0;
        bool fills = false;
    };
    using Key = std::pair<AdvertFormat, std::string>;

    void load(AdvertFormat format, std::string_view adUnit);
    bool isReady(AdvertFormat format, std::string_view adUnit);
    bool show(AdvertFormat format, std::string_view adUnit, std::string_view placement);
    Slot& slot(AdvertFormat format, std::string_view adUnit);
    void settle(AdvertFormat format, const std::string& adUnit, Slot& slot);
    void closed(const AdInfo& info, bool watched);
    void record(AdvertFormat format, const char* what, std::string_view adUnit, std::string_view placement,
                nlohmann::json extra = nlohmann::json::object());
    double now() const;
    std::string placementOf(std::string_view adUnit) const;

    Engine& engine_;
    AdvertSettings settings_;
    std::shared_ptr<AdvertPresenter> presenter_;
    Random random_;
    std::map<Key, Slot> slots_;
    std::unordered_map<std::string, bool> forced_;
    std::unordered_map<std::string, std::string> placements_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool showing_ = false;
    int loadsStarted_ = 0;
    std::uint64_t showsStarted_ = 0;
};

}  // namespace platform
