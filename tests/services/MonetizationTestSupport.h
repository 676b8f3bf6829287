/*
 * Gives the advert tests a running engine whose loads take a set real time, and the means to step
 * that time. The constructor installs the service, adds the holder and the screen, and runs one
 * frame, so a test starts with both objects already in play. The fixture's pointers refer to
 * things the engine owns and are valid only as long as it is.
 */
#pragma once
// An engine with the advert service installed from a small set of ad units, a holder of the
// placement identifiers, and a screen whose grant method counts its calls.
#include <array>
#include <string>

#include "core/ContentTypes.h"
#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "services/AdUnitIDManager.h"
#include "services/MonetizationSetup.h"

namespace game::testing {

inline AdUnits TestUnits() {
    AdUnits units;
    // Counting from 10 keeps the suffix at two digits, so the identifiers are distinct and all 16
    // characters long: the first ends in 10, the next in 11.
    for (std::size_t i = 0; i < units.rewarded.size(); ++i)
        units.rewarded[i] = "a0a0a0a0a0a0a0" + std::to_string(10 + i);
    units.interstitial = "ffffffffffffff00";
    return units;
}

class GrantScreen : public platform::Behaviour {
    PLATFORM_CLASS(GrantScreen)
public:
    void Grant_Internal() {
        ++grants;
        grantedAt = engine().time().time;
    }
    int grants = 0;
    // Stays at -1 until the first grant, since 0 is a possible game time.
    double grantedAt = -1;
};

inline const platform::ClassInfo& GrantScreen::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<GrantScreen>("GrantScreen", &platform::Behaviour::StaticClass())
            .Method("Grant_Internal", &GrantScreen::Grant_Internal)
            .Build();
    return info;
}

struct AdvertFixture {
    explicit AdvertFixture(float loadSeconds = 0.5f, float fillRate = 1.f) {
        platform::AdvertSettings settings;
        settings.loadSeconds = loadSeconds;
        settings.fillRate = fillRate;
        ads = InstallAdverts(engine, units, settings).get();
        auto& holderObject = engine.CreateObject("AdUnits");
        holder = holderObject.AddComponent<AdUnitIDManager>();
        // This must be set before the first frame below, or the holder could start loads of its
        // own and upset the tests that count them.
        holder->LoadOnStart = false;
        screen = engine.CreateObject("Screen").AddComponent<GrantScreen>();
        engine.Frame(1.f / 60);
    }

    // Real seconds in frames of 0.1 s.
    void StepReal(double seconds) {
        // The small margin in the loop absorbs rounding: a sum a hair short of the target would
        // otherwise cost one more frame of 0.1 s.
        const double until = engine.time().unscaledTime + seconds;
        while (engine.time().unscaledTime + 1e-9 < until) engine.Frame(0.1f);
    }

    std::string unit(const char* placement) const { return units.ForPlacement(placement); }

    platform::Engine engine;
    AdUnits units = TestUnits();
    platform::AdvertService* ads = nullptr;
    AdUnitIDManager* holder = nullptr;
    GrantScreen* screen = nullptr;
};

}  // namespace game::testing
