// The rival bots: their look, their wandering between way points and which of them grow with
// the player.
#include "arena/slimeCharacter.h"

#include <algorithm>

#include "arena/slimeCharacterHelpers.h"
#include "economy/SlimeSkinParentScript.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "round/FaceToCam.h"
#include "round/GameMode.h"

namespace game {

using platform::Color;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;
using namespace slime_detail;

// Gives a bot a random heading and look. Half of the bots wear skin 0 with the plain material and
// keep the initial trail colour; the rest draw a skin and take that skin's trail colour. With no
// skin parent the bot is not dressed and the initial colour stands.
void slimeCharacter::SetupBotSlime() {
    auto& random = engine().random();
    Vec3 euler = transform().localEulerAngles();
    euler.y += random.Range(0.f, 360.f);
    transform().setLocalEulerAngles(euler);

    const float r = random.Value();
    Color c = initTrailClr;
    if (slimeSkinParent) {
        if (r < 0.5f) {
            dressInSkin(0);
            if (auto* plain = initMat.get()) {
                for (auto* part : {eyes.get(), Body.get(), Tongue.get()})
                    if (part) part->setSharedMaterial(plain->sharedMaterial());
            }
        } else {
            const int k = random.Range(0, 6);
            dressInSkin(k);
            c = slimeSkinParent->GetTrailColor(k);
        }
    }
    // One colour goes to the trail, the death burst, the score label and the name tag, so a bot
    // can be recognised by it everywhere.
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

// Picks the next way point for a bot. OnTriggerBegin calls it again when the bot touches the point
// stored in destinationWayPoint, which keeps the wandering going.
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
        // The redraws are capped at count, because with a single way point an uncapped loop would
        // never find a different one. The old point may therefore be kept.
        for (int n = 0; n < count && chosen == destinationWayPoint.get(); ++n)
            chosen = allWayPoints[static_cast<std::size_t>(random.Range(0, count - 1))].get();
    }
    if (!chosen) return;
    destinationWayPoint = chosen;
    Target = chosen;
    const Vec3 point = chosen->transform().position();
    if (auto* a = agent.get()) a->SetDestination(point);
    const Vec3 me = transform().position();
    // The look target takes the slime's own height, so it turns towards the point without tilting
    // up or down.
    platform::tween::LookAt(transform(), Vec3(point.x, me.y, point.z), 0.7f);
}

// Marks up to four random bots to grow, using the lists held by the player's slime whichever slime
// makes the call. Time mode has no growing bots.
void slimeCharacter::makeEnemiesAutoGrow() {
    if (GameMode::i && GameMode::i->_playingMode == PlayingModes::Time) return;
    slimeCharacter* player = Player.get();
    if (!player) return;
    player->randomInt.clear();
    for (const auto& ref : player->slimeCharacters)
        if (ref && ref->isEnemy) player->listofEnemies.push_back(ref);
    if (player->listofEnemies.empty()) return;
    // Four distinct indices come from count - 1 candidates; with fewer candidates, enlist
    // as many as there are rather than drawing for ever.
    const int candidates = static_cast<int>(player->listofEnemies.size()) - 1;
    // Six enemies give five candidates and four draws; three enemies give two draws; a lone enemy
    // gives none.
    const int draws = std::min(4, std::max(0, candidates));
    for (int n = 0; n < draws; ++n) {
        const int index = GetRandomInt();
        if (index < 0) break;
        slimeCharacter* bot = player->listofEnemies[static_cast<std::size_t>(index)].get();
        if (!bot) continue;
        // The first two bots drawn get AutoGrow and the later ones AutoGrowMin, so with two draws
        // or fewer nobody gets AutoGrowMin.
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
