/*
 * Assembles a complete slime, player or bot, from content and a SlimeSetup. One root carries the
 * collider and the slimeCharacter; under it hang a body with a model for each skin, the mouth
 * anchor, the particles and the name tag. The skin models are built first, all hidden, and
 * recorded in the catalogue, from which the slime then takes its starting parts. The last step
 * splits by setup.isEnemy: a bot gets a navigation agent and a plain look, the player a joystick
 * controller, the ad notice and the skin flash.
 */
#include "scenes/SlimeBuilder.h"

#include <algorithm>

#include <fmt/format.h>

#include "arena/JoystickPlayerController.h"
#include "arena/SlimeLook.h"
#include "arena/slimeCharacter.h"
#include "core/Layers.h"
#include "scenes/AdNotice.h"
#include "content/Models.h"
#include "scenes/SceneKit.h"
#include "arena/SlimeSkinParentScript.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/WorldText.h"
#include "arena/FaceToCam.h"
#include "services/SimpleFlash.h"

namespace game {

using platform::Color;
using platform::PrimitiveMesh;
using platform::Vec3;

namespace {

// Sets the colour only. Whatever the caller does not set afterwards stays at the ParticleSystem's
// defaults.
platform::ParticleSystem& MakeParticles(platform::Engine& engine, platform::SceneObject& parent,
                                        const std::string& name, Color color) {
    auto& object = engine.CreateObject(name, &parent);
    auto* particles = object.AddComponent<platform::ParticleSystem>();
    particles->startColor = color;
    return *particles;
}

}  // namespace

// Adds one hidden model per skin under body and appends a matching record to the catalogue. It
// does not clear the catalogue, so a second call on the same one would list every skin twice.
// Showing a model is left to the caller.
void BuildSkins(platform::Engine& engine, const Content& content, platform::SceneObject& body,
                SlimeSkinParentScript& catalogue) {
    auto& library = platform::MaterialLibrary::Of(engine);
    for (const auto& skin : content.skins.skins) {
        auto& model = engine.CreateObject(fmt::format("Skin{}", skin.id), &body);
        model.SetActive(false);
        auto* animator = model.AddComponent<platform::Animator>();
        // Layer 0 moves between Idle and Run on the bool "Run". Rest and Jiggle have layer 2 to
        // themselves, so a jiggle does not depend on whether the slime is running. No transition
        // added here leads into Jiggle; it has to be started from code.
        animator->AddState(0, platform::AnimatorState("Idle"));
        animator->AddState(0, platform::AnimatorState("Run", 0.5f));
        animator->AddBoolTransition(0, "Idle", "Run", "Run", true);
        animator->AddBoolTransition(0, "Run", "Idle", "Run", false);
        animator->AddState(2, platform::AnimatorState("Rest"));
        animator->AddState(2, platform::AnimatorState("Jiggle", 1.1f, false, "Rest"));

        const std::string materialName = fmt::format("Skin{}", skin.id);
        // Looked up before it is created, so slimes wearing the same skin share one body material.
        // Changing that material changes them all, and two skins with the same id would both get
        // the first one's colour.
        auto material = library.Find(materialName);
        if (!material) {
            material = library.Create(materialName, ToColor(skin.bodyColor));
            material->glossiness = 0.8f;
        }
        auto* bodyRenderer = model.AddComponent<platform::SkinnedMeshRenderer>(models::SlimeBody(), material);
        auto* look = model.AddComponent<SlimeLook>();
        auto& eyesObject = engine.CreateObject("Eyes", &model);
        auto* eyesRenderer =
            eyesObject.AddComponent<platform::SkinnedMeshRenderer>(models::FacePlace(), library.Get("Default"));
        auto& tongueObject = engine.CreateObject("Tongue", &model);
        auto* tongueRenderer =
            tongueObject.AddComponent<platform::SkinnedMeshRenderer>(models::MouthPlace(),
                                                                     ColorMaterial(engine, {0.9f, 0.3f, 0.4f, 1.f}));
        // The skin's hat, and the leader's crown above it.
        float headTop = 0.8f;
        // Hat gives a null mesh for a skin without one. The hat stays at the model's origin, so
        // the top of its bounds is already a height on the model.
        if (auto hatMesh = models::Hat(skin.hat)) {
            auto& hat = engine.CreateObject("Hat", &model);
            hat.AddComponent<platform::MeshRenderer>(hatMesh, ColorMaterial(engine, skin.hatColor, 0.6f));
            headTop = std::max(headTop, hatMesh->bounds().max().y);
        }
        look->eyeStyle = skin.eyes;
        look->accent = ToColor(skin.trailColor);
        look->pattern = SlimeLook::PatternParts(skin.pattern, ToColor(skin.patternColor));
        auto& crown = engine.CreateObject("Crown", &model);
        // The crown clears whichever is higher, the bare head at 0.8 or the hat. A hat reaching
        // 1.1 puts it at 1.25; no hat, or one that ends lower than the head, leaves it at 0.95.
        crown.transform().setLocalPosition({0, headTop + 0.15f, 0});
        crown.transform().setLocalScale(Vec3(0.55f));
        crown.AddComponent<platform::MeshRenderer>(models::Crown(), ColorMaterial(engine, skin.crownColor, 0.9f));
        crown.SetActive(false);
        const auto& lookTunables = content.tunables.SlimeLook;
        // The look gets the crown's renderer, while the record below gets the crown's object,
        // which is the one that is switched off here.
        look->crown = crown.GetComponent<platform::MeshRenderer>();
        look->swallowLook = lookTunables;

        SlimeSkinParentScript::SlimeSkins record;
        record.id = skin.id;
        record.slimeGO = &model;
        record.crown = &crown;
        record.body = bodyRenderer;
        record.eyes = eyesRenderer;
        record.tongue = tongueRenderer;
        record.trailColor = ToColor(skin.trailColor);
        catalogue.slimeSkins.push_back(record);
    }
}

slimeCharacter& BuildSlime(platform::Engine& engine, const Content& content, const SlimeSetup& setup) {
    const auto& t = content.tunables;
    auto& root = engine.CreateObject(setup.name, setup.parent);
    // Every slime carries the "Player" tag: a slime that touches another duels it, bots included.
    root.setTag(kTagPlayer);
    root.setLayer(kLayerSlimes);
    // The position is in world space, but the scale is relative to setup.parent.
    root.transform().setPosition(setup.position);
    root.transform().setLocalScale(Vec3(setup.scale));

    auto& body = engine.CreateObject("Body", &root);
    auto* catalogue = body.AddComponent<SlimeSkinParentScript>();
    BuildSkins(engine, content, body, *catalogue);

    // The anchor hangs from the root and not from a skin, so one object serves whichever skin is
    // worn.
    auto& mouth = engine.CreateObject("InsideMouth", &root);
    mouth.transform().setLocalPosition({0, 0.3f, 0.25f});
    // Has to come after BuildSkins, which fills this list. Every skin's look gets the anchor now,
    // hidden ones too, so changing skins needs no new wiring.
    for (auto& skin : catalogue->slimeSkins)
        if (auto* model = skin.SlimeGO())
            if (auto* look = model->GetComponent<SlimeLook>()) look->swallowAnchor = &mouth;

    // The trail is laid by distance travelled, not by time, so a slime at rest adds nothing to it.
    // With no speed, gravity or spread the marks stay where they fall. At 5 units a second it lays
    // 35 marks a second, and with a life of 1.6 seconds about 56 are present at once.
    auto& tail = MakeParticles(engine, root, "Tail", Color::White());
    tail.looping = true;
    tail.playOnAwake = true;
    tail.burstCount = 0;
    tail.rateOverDistance = 7.f;
    tail.startSpeed = 0.f;
    tail.startLifetime = 1.6f;
    tail.startSize = 0.75f;
    tail.gravityModifier = 0.f;
    tail.spread = 0.f;
    tail.renderMode = platform::ParticleRenderMode::GroundDecal;

    // These two are single bursts, of 40 and 25 particles. They are handed to the slime below,
    // while the tail is set to play on awake.
    auto& death = MakeParticles(engine, root, "DeathParticle", Color::White());
    death.burstCount = 40;
    death.startSpeed = 6.f;
    death.startSize = 0.5f;
    auto& scaleUp = MakeParticles(engine, root, "ScaleUpParticle", Color(1, 1, 0.6f, 1));
    scaleUp.burstCount = 25;
    scaleUp.startSpeed = 3.f;

    // The name tag: a world-space label above the slime, with a badge behind it at child 1.
    auto& tag = engine.CreateObject("NameTag", &root);
    tag.transform().setLocalPosition({0, 1.6f, 0});
    tag.AddComponent<FaceToCam>();
    // Name has to be created before Badge, since the badge is expected at child 1. For the same
    // reason the hidden badge cannot simply be dropped.
    auto& label = engine.CreateObject("Name", &tag);
    auto* text = label.AddComponent<platform::WorldText>();
    text->fontSize = 30;
    text->plateColor = platform::Color(0.05f, 0.06f, 0.12f, 0.62f);
    text->platePadding = 8;
    // The world badge grew with the slime into a bar over the HUD; the label's own plate,
    // sized to the name, takes its place. It stays as the tint target, hidden.
    auto& badge = engine.CreateObject("Badge", &tag);
    badge.transform().setLocalScale({0.6f, 0.12f, 0.02f});
    badge.AddComponent<platform::MeshRenderer>(PrimitiveMesh::Quad, ColorMaterial(engine, {1, 1, 1, 0.6f}));
    badge.SetActive(false);

    // A trigger reports contact without pushing, so slimes can overlap. In the root's own space
    // the sphere runs from -0.1 to 0.9 in height, and it grows with the root's scale.
    root.AddComponent<platform::SphereCollider>(Vec3(0, 0.4f, 0), 0.5f)->setIsTrigger(true);

    auto* slime = root.AddComponent<slimeCharacter>();
    // Bots share the player's tag and layer, so this flag is what tells them apart.
    slime->isEnemy = setup.isEnemy;
    slime->SlimeScaleValue = t.slimeCharacter.SlimeScaleValue;
    slime->growthPulse = t.slimeCharacter.growthPulse;
    slime->growthPulseSeconds = t.slimeCharacter.growthPulseSeconds;
    slime->cameraDistMultiplyer = t.slimeCharacter.cameraDistMultiplyer;
    slime->SpeedMultiplyer = t.slimeCharacter.SpeedMultiplyer;
    slime->IncrTime = t.slimeCharacter.IncrTime;
    slime->speedPerUpgradeLevel = t.slimeCharacter.speedPerUpgradeLevel;
    slime->botLookMinColourDistance = t.slimeCharacter.botLookMinColourDistance;
    // Comes from the UpgradeManager's tunables, unlike the values around it.
    slime->cashPerUpgradeLevel = t.UpgradeManager.cashPerUpgradeLevel;
    slime->slimeSkinParent = catalogue;
    // The slime starts in skin 0. The body parts and the animator are both asked for with 0 and
    // must stay in step, or the slime would animate a model other than the one it shows.
    const auto& first = catalogue->GetSlime(0);
    slime->Body = first.body;
    slime->eyes = first.eyes;
    slime->Tongue = first.tongue;
    slime->CrownObj = first.crown;
    slime->anim = catalogue->GetSlimeAnimator(0);
    // BuildSkins left every model hidden; this shows the starting one and no other.
    if (auto* model = first.SlimeGO()) model->SetActive(true);
    slime->InsideMouth = &mouth;
    slime->tail = &tail;
    slime->DeathParticle = &death;
    slime->scaleUpParticle = &scaleUp;
    slime->LevelCompleteText = content.texts.LevelCompleteText;
    slime->initTrailClr = ToColor(content.skins.botDefaultTrailColor);

    if (setup.isEnemy) {
        auto* agent = root.AddComponent<platform::NavMeshAgent>();
        agent->speed = t.slimeCharacter.botAgentSpeed;
        agent->acceleration = t.slimeCharacter.botAgentAcceleration;
        agent->radius = t.slimeCharacter.botAgentRadius;
        // The bots' plain look: a shared material in the catalogue's default colour.
        auto& plain = engine.CreateObject("PlainLook", &root);
        plain.SetActive(false);
        // initMat holds a renderer, not a material. Its object stays inactive, so it is never
        // drawn and serves only to carry the look. It is set for bots only.
        slime->initMat = plain.AddComponent<platform::SkinnedMeshRenderer>(
            models::SlimeBody(), ColorMaterial(engine, content.skins.botDefaultBodyColor, 0.8f));
    } else {
        auto* controller = root.AddComponent<JoystickPlayerController>();
        controller->JoystickTragThreshold = t.JoystickPlayerController.JoystickTragThreshold;
        controller->MoveSpeed = t.JoystickPlayerController.MoveSpeed;
        controller->RotationSpeed = t.JoystickPlayerController.RotationSpeed;
        controller->setEnabled(false);  // the countdown switches it on at GO
        // Every scene the player's slime is in offers videos, and tells when none is ready.
        slime->adNAPrefab = AdNoticePrefab(content);
        auto* flash = root.AddComponent<SimpleFlash>();  // a newly worn skin flashes once
        flash->flashMaterial = ColorMaterial(engine, Rgba{}, 0.9f);
        flash->duration = t.SimpleFlash.duration;
    }
    return *slime;
}

}  // namespace game
