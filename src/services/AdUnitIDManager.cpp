/*
 * Ties ad units to rewarded placements by position: index i stands for the same placement in
 * fields(), in kRewardedPlacements and in the default units. The constructor copies the defaults
 * in, OnCreate takes the shared slot and gives the advert service its names, and OnStart may begin
 * loading. Lookups in either direction walk that same order, so all three lists must change
 * together.
 */
#include "services/AdUnitIDManager.h"

#include "core/ContentTypes.h"
#include "platform/ClassInfo.h"
#include "platform/ads/AdvertService.h"
#include "services/Monetization.h"

namespace game {

platform::EngineSlot<AdUnitIDManager> AdUnitIDManager::Instance;

namespace {
// What a new manager starts with, set from content as the game starts.
const platform::EngineValue<std::array<std::string, 12>> defaultUnits;
}  // namespace

const platform::ClassInfo& AdUnitIDManager::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<AdUnitIDManager>("AdUnitIDManager", &platform::Behaviour::StaticClass())
            .Field("SpinWheelRV", &AdUnitIDManager::SpinWheelRV)
            .Field("CashWheelRV", &AdUnitIDManager::CashWheelRV)
            .Field("PointsWheelRV", &AdUnitIDManager::PointsWheelRV)
            .Field("UnlockNowSkinLC", &AdUnitIDManager::UnlockNowSkinLC)
            .Field("GetBiggerRV", &AdUnitIDManager::GetBiggerRV)
            .Field("ShopCashRV", &AdUnitIDManager::ShopCashRV)
            .Field("SpeedUpgradeRV", &AdUnitIDManager::SpeedUpgradeRV)
            .Field("ScoreUpgradeRV", &AdUnitIDManager::ScoreUpgradeRV)
            .Field("CashUpgradeRV", &AdUnitIDManager::CashUpgradeRV)
            .Field("CashRV", &AdUnitIDManager::CashRV)
            .Field("StartBiggerRV", &AdUnitIDManager::StartBiggerRV)
            .Field("TimeIncreaseRV", &AdUnitIDManager::TimeIncreaseRV)
            .Field("LoadOnStart", &AdUnitIDManager::LoadOnStart)
            .Method("LoadAll", &AdUnitIDManager::LoadAll)
            .Build();
    return info;
}

// Reaches only holders constructed afterwards: the constructor copies the strings, so one that
// already exists keeps what it has.
void AdUnitIDManager::SetDefaultUnits(platform::Engine& engine, const AdUnits& units) {
    defaultUnits.in(engine) = units.rewarded;
}

AdUnitIDManager::AdUnitIDManager() {
    auto f = fields();
    for (std::size_t i = 0; i < f.size(); ++i) *f[i] = (*defaultUnits)[i];
}

// This order is the contract the rest relies on. Swapping two entries still compiles, but Field
// would then hand out another placement's unit.
std::array<std::string*, 12> AdUnitIDManager::fields() {
    return {&SpinWheelRV,    &CashWheelRV,    &PointsWheelRV, &UnlockNowSkinLC, &GetBiggerRV,   &ShopCashRV,
            &SpeedUpgradeRV, &ScoreUpgradeRV, &CashUpgradeRV, &CashRV,          &StartBiggerRV, &TimeIncreaseRV};
}

std::array<const std::string*, 12> AdUnitIDManager::fields() const {
    // The cast only reuses the list above; the pointers leave here as pointers to const, so
    // callers cannot write through them.
    auto f = const_cast<AdUnitIDManager*>(this)->fields();
    std::array<const std::string*, 12> out{};
    for (std::size_t i = 0; i < f.size(); ++i) out[i] = f[i];
    return out;
}

void AdUnitIDManager::OnCreate() {
    // No check for an earlier holder: the last one created wins.
    Instance.Claim(this);
    nameUnitsForTheService();
}

void AdUnitIDManager::OnStart() {
    if (LoadOnStart && engine().services().Get<platform::AdvertService>()) LoadAll();
}

void AdUnitIDManager::OnDestroy() { Instance.Release(this); }

void AdUnitIDManager::LoadAll() {
    auto* ads = OrvaneSDK::Monetization::Service(engine());
    if (!ads) return;
    nameUnitsForTheService();  // a scene may have overridden fields since creation
    // An empty field means the placement has no unit and is passed over: with two of the twelve
    // empty, ten loads are requested.
    for (const std::string* unit : fields())
        if (!unit->empty()) ads->LoadRewarded(*unit);
}

std::string* AdUnitIDManager::Field(std::string_view placementName) {
    auto f = fields();
    // Names are compared exactly, including case. The bound is the name table's size, so that
    // table must not outgrow fields().
    for (std::size_t i = 0; i < kRewardedPlacements.size(); ++i)
        if (placementName == kRewardedPlacements[i]) return f[i];
    return nullptr;
}

const std::string* AdUnitIDManager::Field(std::string_view placementName) const {
    return const_cast<AdUnitIDManager*>(this)->Field(placementName);
}

// Returns empty both for an unknown name and for a placement whose field is empty; call Field to
// tell the two apart.
std::string AdUnitIDManager::AdUnitOf(std::string_view placementName) const {
    const std::string* field = Field(placementName);
    return field ? *field : std::string();
}

std::string AdUnitIDManager::PlacementOf(std::string_view adUnit) const {
    // Without this check an empty unit would match the first unassigned field and come back as
    // that placement.
    if (adUnit.empty()) return {};
    auto f = fields();
    // When two placements share a unit the earlier field wins: a unit held at indices 2 and 5 is
    // reported under name 2.
    for (std::size_t i = 0; i < f.size(); ++i)
        if (*f[i] == adUnit) return kRewardedPlacements[i];
    return {};
}

void AdUnitIDManager::nameUnitsForTheService() const {
    auto* ads = engine().services().Get<platform::AdvertService>();
    if (!ads) return;
    auto f = fields();
    for (std::size_t i = 0; i < f.size(); ++i)
        if (!f[i]->empty()) ads->SetPlacementName(*f[i], kRewardedPlacements[i]);
}

}  // namespace game
