/*
 * Plays a burst of coins: each one starts at this object, springs to a random spot in a square
 * around it, moves on to the destination and is destroyed there. Two helpers read and write a
 * position either as a canvas point or as world x and y, so the same tweens serve UI and world
 * objects. Once started, each flight runs in the engine's tween system and follows its own coin.
 */
#include "economy/CoinsReward.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiRect.h"
#include "round/GameMode.h"

namespace game {

using platform::Ref;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

const platform::ClassInfo& CoinsReward::StaticClass() {
    using C = CoinsReward;
    static const platform::ClassInfo info =
        platform::ClassBuilder<C>("CoinsReward", &platform::Behaviour::StaticClass())
            .Computed("rewardPrefab", [](const C& c) { return c.rewardPrefab.name; })
            .Field("destinaion", &C::destinaion)
            .Field("parent", &C::parent)
            .Field("amount", &C::amount)
            .Field("coinZPos", &C::coinZPos)
            .Field("xYOffset", &C::xYOffset)
            .Field("callOnStart", &C::callOnStart)
            .Field("rt", &C::rt)
            .Method("Animate", &C::Animate)
            .Build();
    return info;
}

Vec2 FlightPoint(const SceneObject& object) {
    if (const auto* rect = object.GetComponent<platform::UiRect>()) return rect->canvasPosition();
    return Vec2(object.transform().position());
}

void SetFlightPoint(SceneObject& object, Vec2 point, float z) {
    auto& t = object.transform();
    if (auto* rect = object.GetComponent<platform::UiRect>()) {
        rect->setCanvasPosition(point);
        // Read after the canvas position is set, so the new x and y are kept and only z is
        // replaced.
        const Vec3 local = t.localPosition();
        t.setLocalPosition({local.x, local.y, z});
    } else {
        t.setPosition({point.x, point.y, z});
    }
}

namespace {
void Vibrate(long amount) {
    if (GameMode::i) GameMode::i->Vibrate(amount);
}
}  // namespace

void CoinsReward::OnStart() {
    if (callOnStart) Animate();
}

void CoinsReward::Animate() {
    Vibrate(25);
    rt = object().GetComponent<platform::UiRect>();
    // The buzz has already played by now, so a burst of no coins is still felt.
    if (amount <= 0 || !rewardPrefab) return;
    auto& e = engine();
    auto& random = e.random();
    // Both ends are read once, before the loop, so the coins of a burst share them.
    const Vec2 from = FlightPoint(object());
    // The counter may move while the coins fly; they head for where it is now.
    const Vec2 to = destinaion ? FlightPoint(*destinaion) : from;
    for (int n = 0; n < amount; ++n) {
        SceneObject& coin =
            e.Instantiate(rewardPrefab, object().transform().position(), platform::Quat(1, 0, 0, 0), parent.get());
        SetFlightPoint(coin, from, coinZPos);
        // One draw at a time (a call's arguments have no set order), the height first as it
        // has always been drawn.
        const float spotY = random.Range(from.y - xYOffset, from.y + xYOffset);
        const Vec2 spot(random.Range(from.x - xYOffset, from.x + xYOffset), spotY);
        // The callbacks hold a Ref and test it: if the coin is gone before its tweens end, reads
        // give zero and writes are dropped.
        Ref<SceneObject> c = &coin;
        const float z = coinZPos;
        auto get = [c] { return c ? Vec3(FlightPoint(*c), c->transform().localPosition().z) : Vec3(0); };
        auto set = [c, z](const Vec3& p) {
            if (auto* o = c.get()) SetFlightPoint(*o, Vec2(p), z);
        };
        auto out = engine()
                       .tweens()
                       .Vector(get, set, Vec3(spot, z), random.Range(0.3f, 0.6f))
                       .SetEase(platform::Ease::OutBack);
        auto in =
            engine().tweens().Vector(get, set, Vec3(to, z), random.Range(0.25f, 0.5f)).SetEase(platform::Ease::Linear);
        // The spring out takes 0.3 to 0.6 s and the flight in 0.25 to 0.5 s, so coins land one by
        // one between 0.55 and 1.1 s after the start.
        engine().tweens().Sequence().Append(out).Append(in).SetTarget(&coin).OnComplete([c, engine = &e] {
            Vibrate(15);
            if (auto* o = c.get()) engine->Destroy(o);
        });
    }
}

}  // namespace game
