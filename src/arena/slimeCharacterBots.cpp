// The rival bots: their look, their wandering between way points and which of them grow with
// the player.
#include "arena/slimeCharacter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "arena/slimeCharacterHelpers.h"
#include "arena/SlimeSkinParentScript.h"
#include "platform/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Text.h"
#include "arena/FaceToCam.h"

namespace game {

using platform::Color;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;
using namespace slime_detail;

namespace {

// CIE L*a*b* of an sRGB colour, so that the distance between two looks is the distance a player
// sees: a light green and a dark green are close, a green and a blue of the same brightness far.
Vec3 Lab(const Color& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; };
    return {116.f * f(y) - 16.f, 500.f * (f(x) - f(y)), 200.f * (f(y) - f(z))};
}

float LookDistance(const Color& a, const Color& b) { return glm::length(Lab(a) - Lab(b)); }

Color BodyColour(const platform::SkinnedMeshRenderer* body) {
    const auto material = body ? body->sharedMaterial() : nullptr;
    return material ? material->color : Color(0, 0, 0, 0);
}

}  // namespace

float slimeCharacter::lookDistanceTo(const slimeCharacter& other) const {
    return LookDistance(BodyColour(Body.get()), BodyColour(other.Body.get()));
}

void slimeCharacter::SetupBotSlime() {
    auto& random = engine().random();
    Vec3 euler = transform().localEulerAngles();
    euler.y += random.Range(0.f, 360.f);
    transform().setLocalEulerAngles(euler);

    const float r = random.Value();
    Color c = initTrailClr;
    if (slimeSkinParent) {
        // The looks a bot may wear: the plain look (-1) and the skins 0 to 5.
        constexpr int kPlain = -1, kSkins = 6;
        int look = r < 0.5f ? kPlain : random.Range(0, kSkins);
        auto lookColour = [&](int k) {
            if (k == kPlain) return BodyColour(initMat.get());
            return BodyColour(slimeSkinParent->GetBody(k));
        };
        // A rival never wears the player's colour (a green rival beside a green player reads as
        // the player's own slime): a look too close to it gives way to one of the others.
        const slimeCharacter* player = Player.get();
        if (player && player != this && player->Body) {
            const Color own = BodyColour(player->Body.get());
            auto tooClose = [&](int k) { return LookDistance(lookColour(k), own) < botLookMinColourDistance; };
            if (tooClose(look)) {
                std::vector<int> others;
                for (int k = kPlain; k < kSkins; ++k)
                    if (!tooClose(k)) others.push_back(k);
                if (!others.empty())
                    look = others[static_cast<std::size_t>(random.Range(0, static_cast<int>(others.size())))];
            }
        }
        if (look == kPlain) {
            dressInSkin(0);
            if (auto* plain = initMat.get()) {
                for (auto* part : {eyes.get(), Body.get(), Tongue.get()})
                    if (part) part->setSharedMaterial(plain->sharedMaterial());
            }
        } else {
            dressInSkin(look);
            c = slimeSkinParent->GetTrailColor(look);
        }
    }
    if (auto* t = tail.get()) t->startColor = c;
    if (auto* d = DeathParticle.get()) d->startColor = c;
    if (auto* label = TotalPointText.get()) label->color = c;
    currentSlimeColor = c;
    SetActive(CrownObj, false);
    if (auto* tag = object().GetComponentInChildren<FaceToCam>()) {
        tag->setName(PlayerName, c);
        tag->tintSprite(c);
    }
}

void slimeCharacter::moveRandomly() {
    slimeCharacter* player = Player.get();
    if (!player || !player->IsGameStarted) return;
    if (player->IsGameOver) {
        if (auto* a = agent.get()) a->setIsStopped(true);
        return;
    }
    if (!player->playerStartedPlaying) return;
    const int count = static_cast<int>(allWayPoints.size());
    if (count == 0) return;
    auto& random = engine().random();
    SceneObject* chosen = allWayPoints[static_cast<std::size_t>(random.Range(0, count - 1))].get();
    if (destinationWayPoint) {
        for (int n = 0; n < count && chosen == destinationWayPoint.get(); ++n)
            chosen = allWayPoints[static_cast<std::size_t>(random.Range(0, count - 1))].get();
    }
    if (!chosen) return;
    destinationWayPoint = chosen;
    Target = chosen;
    const Vec3 point = chosen->transform().position();
    if (auto* a = agent.get()) a->SetDestination(point);
    const Vec3 me = transform().position();
    engine().tweens().LookAt(transform(), Vec3(point.x, me.y, point.z), 0.7f);
}

void slimeCharacter::makeEnemiesAutoGrow() {
    if (PlayingMode() == PlayingModes::Time) return;
    slimeCharacter* player = Player.get();
    if (!player) return;
    player->randomInt.clear();
    for (const auto& ref : player->slimeCharacters)
        if (ref && ref->isEnemy) player->listofEnemies.push_back(ref);
    if (player->listofEnemies.empty()) return;
    // Four distinct indices come from count - 1 candidates; with fewer candidates, enlist
    // as many as there are rather than drawing for ever.
    const int candidates = static_cast<int>(player->listofEnemies.size()) - 1;
    const int draws = std::min(4, std::max(0, candidates));
    for (int n = 0; n < draws; ++n) {
        const int index = GetRandomInt();
        if (index < 0) break;
        slimeCharacter* bot = player->listofEnemies[static_cast<std::size_t>(index)].get();
        if (!bot) continue;
        if (n < 2)
            bot->AutoGrow = true;
        else
            bot->AutoGrowMin = true;
    }
}

// Returns an index not drawn since randomInt was last cleared, or -1 when there is no player or no
// index is left.
int slimeCharacter::GetRandomInt() {
    slimeCharacter* player = Player.get();
    if (!player) return -1;
    const int candidates = static_cast<int>(player->listofEnemies.size()) - 1;
    // This check lets the loop below end: it is entered only while fewer indices are used than
    // there are candidates.
    if (candidates <= 0 || static_cast<int>(player->randomInt.size()) >= candidates) return -1;
    auto& random = engine().random();
    for (;;) {
        const int index = random.Range(0, candidates);
        if (std::find(player->randomInt.begin(), player->randomInt.end(), index) == player->randomInt.end()) {
            player->randomInt.push_back(index);
            return index;
        }
    }
}

}  // namespace game
