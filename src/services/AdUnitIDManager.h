#pragma once
// Holds the ad unit of every rewarded placement for the scene it is in; every screen takes
// its placement's identifier from AdUnitIDManager::Instance.
//
// The twelve fields start from the configured units (SetDefaultUnits, done at start-up from
// the content's ads file) and a scene may override them. Each placement has two names: the
// ad unit passed to the advert service and stored in the marker, and the placement name,
// which is the field's name ("SpinWheelRV").
//
// Loading early: the screens test readiness before they show, so they never reach the load
// that a show request makes while nothing is loaded. LoadAll is therefore the scene's entry
// point for loading, and a holder with LoadOnStart set (the default) calls it when it starts,
// as soon as the advert service runs. Units already loading or ready are left alone, so each
// scene that carries a holder also retries loads that came back empty.
#include <array>
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/EngineSlot.h"

namespace game {

struct AdUnits;

class AdUnitIDManager : public platform::Behaviour {
    PLATFORM_CLASS(AdUnitIDManager)
public:
    static platform::EngineSlot<AdUnitIDManager> Instance;

    // Declared order, which is also the order LoadAll loads them in.
    std::string SpinWheelRV;
    std::string CashWheelRV;
    std::string PointsWheelRV;
    std::string UnlockNowSkinLC;
    std::string GetBiggerRV;
    std::string ShopCashRV;
    std::string SpeedUpgradeRV;
    std::string ScoreUpgradeRV;
    std::string CashUpgradeRV;
    std::string CashRV;
    std::string StartBiggerRV;
    std::string TimeIncreaseRV;

    bool LoadOnStart = true;

    AdUnitIDManager();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void LoadAll();

    // The field of a placement name, or null when the name is not a placement.
    std::string* Field(std::string_view placementName);
    const std::string* Field(std::string_view placementName) const;
    // The ad unit of a placement name, or empty.
    std::string AdUnitOf(std::string_view placementName) const;
    // The placement name that holds this ad unit, or empty.
    std::string PlacementOf(std::string_view adUnit) const;

    // Field values a new holder starts from.
    static void SetDefaultUnits(platform::Engine& engine, const AdUnits& units);

private:
    std::array<std::string*, 12> fields();
    std::array<const std::string*, 12> fields() const;
    void nameUnitsForTheService() const;
};

}  // namespace game
