/*
 * Moves the referenced object each frame: forward along z by speed, and sideways by the last
 * pointer step, clamped to the lane. The pointer state lives in fields because each frame's step
 * is measured from where the previous one ended. The shared instance slot is claimed on creation
 * and released on destruction.
 */
#include "brawler/PlayerController.h"

#include <algorithm>

#include "platform/ClassInfo.h"

namespace game {

platform::EngineSlot<PlayerController> PlayerController::instance;

const platform::ClassInfo& PlayerController::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<PlayerController>("PlayerController", &platform::Behaviour::StaticClass())
            .Field("player", &PlayerController::player)
            .Field("speed", &PlayerController::speed)
            .Field("slideSpeed", &PlayerController::slideSpeed)
            .Field("startTouch", &PlayerController::startTouch)
            .Field("EnddTouch", &PlayerController::EnddTouch)
            .Field("DeltaTouch", &PlayerController::DeltaTouch)
            .Build();
    return info;
}

void PlayerController::OnCreate() { instance.Claim(this); }

void PlayerController::OnDestroy() { instance.Release(this); }

void PlayerController::OnUpdate() {
    auto* runner = player.get();
    if (!runner) return;
    auto& in = engine().input();
    if (in.pointerPressed()) {
        startTouch = in.pointerPosition();
        EnddTouch = {0, 0};
    }
    if (in.pointerHeld()) {
        EnddTouch = in.pointerPosition();
        // startTouch catches up with EnddTouch at the end of every update, so this is the step
        // since the last frame, negative when the pointer moved toward larger x.
        DeltaTouch = startTouch - EnddTouch;
    }
    // The last swipe step keeps acting after the finger lifts, until the next press.
    auto& t = runner->transform();
    platform::Vec3 p = t.position();
    // The inner p.x terms cancel, leaving p.x - DeltaTouch.x * 0.01 * slideSpeed: a DeltaTouch.x
    // of -40 with slideSpeed 0.5 moves x by +0.2.
    const float slid = p.x + (p.x - DeltaTouch.x * 0.01f - p.x) * slideSpeed;
    p.x = std::clamp(slid, -kLaneHalfWidth, kLaneHalfWidth);
    p.z += engine().time().deltaTime * speed;
    t.setPosition(p);
    startTouch = EnddTouch;
}

}  // namespace game
