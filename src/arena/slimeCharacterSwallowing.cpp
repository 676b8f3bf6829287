// Swallowing: what a slime may eat on contact, the absorb animation, mouth, jiggle and sound.
#include "arena/slimeCharacter.h"

#include <algorithm>

#include "arena/MyNpc.h"
#include "arena/slimeCharacterHelpers.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Animator.h"
#include "platform/tween/TweenSystem.h"
#include "services/AudioManager.h"

namespace game {

using platform::Color;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;
using namespace slime_detail;

// One horizontal side is enough, so a long thin object can go in end first; height is ignored. At
// scale 4 with margin 3 the limit is 7: a 10 by 6 box fits, a 10 by 8 box does not.
bool slimeCharacter::Fits(const Vec3& box, float margin) const {
    const Vec3 s = transform().localScale();
    return box.x <= s.x + margin || box.z <= s.z + margin;
}

// The tag of the touched object picks the action. Obstacles need a running round, cars and rivals
// also need the player to have started playing, and waypoints work regardless because they only
// steer enemies.
void slimeCharacter::OnTriggerBegin(platform::Collider& other) {
    SceneObject& thing = other.object();
    slimeCharacter* player = Player.get();
    const bool roundOn = player && player->IsGameStarted && !player->IsGameOver;
    if (thing.CompareTag("Obs")) {
        if (!roundOn) return;
        // With the mesh colliders off, the box alone decides whether the obstacle can be eaten.
        for (auto* mesh : thing.GetComponents<platform::MeshCollider>()) mesh->setEnabled(false);
        auto* box = thing.GetComponent<platform::BoxCollider>();
        if (!box) {
            thing.AddComponent<platform::BoxCollider>();  // sized by the engine; a later contact tests it
            return;
        }
        // A disabled box marks an obstacle as already taken. It is switched off before swallow, so
        // no other contact can claim the object during the absorb animation.
        if (!box->enabled() || !Fits(box->size(), 3.f)) return;
        box->setEnabled(false);
        swallow(thing, box->size());
    } else if (thing.CompareTag("Car")) {
        if (!roundOn || !player->playerStartedPlaying) return;
        auto* box = thing.GetComponent<platform::BoxCollider>();
        if (!box || !box->enabled() || !Fits(box->size(), 1.f)) return;
        // A walker stops walking and stops touching anything once it is caught.
        if (auto* walker = thing.GetComponent<MyNpc>()) {
            box->setEnabled(false);
            walker->GotSwallowed();
        }
        swallow(thing, box->size());
    } else if (thing.CompareTag("WayPoint")) {
        if (isEnemy && destinationWayPoint.get() == &thing) moveRandomly();
    } else if (thing.CompareTag("Player")) {
        if (!roundOn || !player->playerStartedPlaying) return;
        auto* rival = thing.GetComponent<slimeCharacter>();
        if (!rival || rival == this) return;
        duel(*rival);
    }
}

// The sound goes by the longer side and the points by the shorter: an 8 by 3 object sounds like 8
// but scores by 3. Enemies swallow without buzz or sound.
void slimeCharacter::swallow(SceneObject& thing, const Vec3& box) {
    Absorbe(thing);
    if (!isEnemy) {
        OnBuzz->Invoke(20);
        PlaySwallowSfx(std::max(box.x, box.z));
    }
    showPoint(std::min(box.x, box.z));
}

// The object keeps its world pose when it is parented to the mouth, so it glides in instead of
// jumping. The move ends after 1 second and starts the jiggle; the shrink ends after 1.5 and
// completes the meal. Either side may be destroyed meanwhile, hence the weak references.
void slimeCharacter::Absorbe(SceneObject& target) {
    SceneObject* mouth = InsideMouth.get();
    if (mouth) target.SetParent(mouth, /*keepWorldPose=*/true);
    playMouthOpen();
    platform::Ref<slimeCharacter> self = this;
    platform::Ref<SceneObject> thing = &target;
    engine().tweens().LocalMove(target.transform(), Vec3(0), 1.f).OnComplete([self] {
        if (auto* s = self.get()) s->playJiggleEffect();
    });
    engine()
        .tweens()
        .Scale(target.transform(), Vec3(0), 1.5f)
        .SetEase(platform::Ease::Linear)
        .OnComplete([self, thing] {
            if (auto* s = self.get())
                if (auto* t = thing.get()) s->completeAbsorbing(*t);
        });
}

// The slime grows here, when the object has vanished, and not on contact; a slime that dies during
// the animation gains nothing.
void slimeCharacter::completeAbsorbing(SceneObject& dest) {
    if (auto* player = Player.get()) player->UpdateRank();
    engine().Destroy(&dest);
    setTargetScale(heightScale() + SlimeScaleValue);
    pulseBody();
}

void slimeCharacter::pulseBody() {
    // The swallow and the bigger slime read as cause and effect: the body swells for a moment.
    auto* a = anim.get();
    SceneObject* body = a ? a->object().parent() : nullptr;
    // A body that is already being tweened is left alone, so quick swallows do not stack their
    // swells.
    if (!body || growthPulse <= 0 || growthPulseSeconds <= 0 || engine().tweens().IsTweening(*body)) return;
    engine().tweens().PunchScale(body->transform(), Vec3(growthPulse), growthPulseSeconds, 1, 0.f);
}

// The flag keeps jiggles from overlapping for the 1.1 seconds playJiggle holds it. Slimes wider
// than 12 do not jiggle.
void slimeCharacter::playJiggleEffect() {
    if (widthScale() > 12.f || playingJiggle) return;
    StartSequence(playJiggle());
}

platform::Sequence slimeCharacter::playJiggle() {
    playingJiggle = true;
    if (auto* a = anim.get()) a->Play("Jiggle", 2);
    co_await platform::WaitSeconds(1.1f);
    playingJiggle = false;
}

// Each swallow resets the shared countdown and only the first starts the sequence, so the mouth
// stays open across a run of meals: swallows at 0 and 0.2 seconds close it at about 0.5.
void slimeCharacter::playMouthOpen() {
    _time = 0.3f;
    if (!Swallowing) StartSequence(mouthAnimation());
}

platform::Sequence slimeCharacter::mouthAnimation() {
    Swallowing = true;
    if (auto* a = anim.get())
        if (!a->GetBool(openMouth)) a->SetBool(openMouth, true);
    while (_time > 0) {
        _time -= engine().time().deltaTime;
        co_await platform::NextFrame();
    }
    if (auto* a = anim.get())
        if (a->GetBool(openMouth)) a->SetBool(openMouth, false);
    Swallowing = false;
}

void slimeCharacter::PlaySwallowSfx(float size) {
    if (size <= 5.f && widthScale() > 15.f) return;  // a large slime is silent on small things
    StartSequence(playSwallowSound("Swallow", 0.5f));
}

// The name is taken by value because the sequence outlives the call that started it. The flag is
// checked after the wait, so swallows less than 0.1 seconds apart share one sound.
platform::Sequence slimeCharacter::playSwallowSound(std::string SoundName, float Wait) {
    co_await platform::WaitSeconds(Wait);
    if (playingSFX) co_return;
    playingSFX = true;
    StartSequence(resetSfx());
    if (AudioManager::instance) AudioManager::instance->PlaySound(SoundName);
}

platform::Sequence slimeCharacter::resetSfx() {
    co_await platform::WaitSeconds(0.1f);
    playingSFX = false;
}

}  // namespace game
