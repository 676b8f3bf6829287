/*
 * Turns the brawler's content into named templates for monsters, levels and environments, all put
 * together from simple meshes and components. MakeBrawlerTemplates fills the map, and the builders
 * run later, when a template is instantiated. They share small helpers for mesh parts, particle
 * effects, animators and bars. Levels and environments place their objects with a seeded
 * generator, so a layout depends on the number and order of the draws: an extra draw moves
 * everything placed after it.
 */
#include "scenes/BrawlerTemplates.h"

#include <cmath>

#include <fmt/format.h>

#include "brawler/BrawlerLayers.h"
#include "brawler/Debri.h"
#include "brawler/EnemyAttack.h"
#include "brawler/EnemyScript.h"
#include "brawler/EnvironmntScript.h"
#include "brawler/Gameplay.h"
#include "brawler/ModelAnimation.h"
#include "brawler/Player.h"
#include "brawler/PlayerAttack.h"
#include "brawler/WorldBar.h"
#include "brawler/elementScript.h"
#include "content/PlanRandom.h"
#include "content/Models.h"
#include "scenes/SceneKit.h"
#include "dressing/AA_RotateObject.h"
#include "dressing/EnableRandom.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/Slider.h"

namespace game {

using platform::Color;
using platform::Engine;
using platform::PrimitiveMesh;
using platform::SceneObject;
using platform::Vec3;

namespace {

constexpr float kPi = 3.14159265f;

// A mesh on its own child, so its look can be posed without touching its holder.
SceneObject& Part(Engine& e, SceneObject& parent, const std::string& name, platform::MeshPtr mesh,
                  platform::MaterialPtr material, Vec3 at, Vec3 scale, Vec3 euler = Vec3(0)) {
    auto& o = e.CreateObject(name, &parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalScale(scale);
    o.transform().setLocalEulerAngles(euler);
    o.AddComponent<platform::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

SceneObject& Part(Engine& e, SceneObject& parent, const std::string& name, PrimitiveMesh mesh,
                  platform::MaterialPtr material, Vec3 at, Vec3 scale, Vec3 euler = Vec3(0)) {
    return Part(e, parent, name, platform::Mesh::Get(mesh), std::move(material), at, scale, euler);
}

// Falls back to a sphere when no model has that name, so an unknown name in the content still
// gives a visible part.
platform::MeshPtr MeshByName(const std::string& name) {
    auto mesh = models::Find(name);
    return mesh ? mesh : platform::Mesh::Get(PrimitiveMesh::Sphere);
}

platform::ParticleSystem& Effect(Engine& e, SceneObject& parent, const std::string& name, Color color, int count,
                                 float speed, float size, Vec3 at = Vec3(0, 0.8f, 0)) {
    auto& o = e.CreateObject(name, &parent);
    o.transform().setLocalPosition(at);
    auto* p = o.AddComponent<platform::ParticleSystem>();
    p->startColor = color;
    p->burstCount = count;
    p->startSpeed = speed;
    p->startSize = size;
    // Lifetime and gravity are common defaults. The system is returned by reference so that a
    // caller can change them afterwards, as the enemy's smoke does.
    p->startLifetime = 0.7f;
    p->gravityModifier = 0.6f;
    return *p;
}

// The animator of a brawler model: run and attack on the base layer, a transform flourish and
// a hurt shake on the layers above it.
platform::Animator& ModelAnimator(SceneObject& model, float attackSeconds, int hurtLayer) {
    // Shared by monsters and enemies, which differ in the layer that carries the hurt shake. The
    // caller must give the same layer number to the model's ModelAnimation.
    auto* a = model.AddComponent<platform::Animator>();
    a->AddState(0, {"Idle", 1.f, true});
    a->AddState(0, {"Run", 0.5f, true});
    a->AddState(0, {"Attack", attackSeconds, true});
    // No transition leads into or out of Die, so it has to be started directly.
    a->AddState(0, {"Die", 0.8f, false});
    a->AddBoolTransition(0, "Idle", "Run", "Run", true);
    a->AddBoolTransition(0, "Run", "Idle", "Run", false);
    a->AddBoolTransition(0, "Idle", "Attack", "Attack", true);
    a->AddBoolTransition(0, "Run", "Attack", "Attack", true);
    // An attack ends in Idle even if Run is still set; the transition from Idle to Run then takes
    // over.
    a->AddBoolTransition(0, "Attack", "Idle", "Attack", false);
    for (int layer = 1; layer <= 2; ++layer) a->AddState(layer, {"None", 1.f, true});
    // With the shake on layer 2, layer 1 is free for Transform. With the shake on layer 1, as for
    // enemies, there is no Transform state at all and layer 2 holds only None.
    if (hurtLayer != 1) a->AddState(1, {"Transform", 0.6f, false, "None"});
    a->AddState(hurtLayer, {"GotHit", 0.3f, false, "None"});
    return *a;
}

// A bar of two quads on a world canvas; returns its slider.
platform::Slider& WorldSlider(Engine& e, SceneObject& parent, const std::string& name, Vec3 at, float width, Color back,
                              Color fill) {
    auto& bar = e.CreateObject(name, &parent);
    bar.transform().setLocalPosition(at);
    auto* slider = bar.AddComponent<platform::Slider>();
    // The back quad lies 0.01 behind the fill so that the two don't flicker in one plane. It is
    // 0.08 wider and 0.06 taller, which leaves a thin rim around a full bar.
    Part(e, bar, "Back", PrimitiveMesh::Quad, ColorMaterial(e, {back.r, back.g, back.b, back.a}), Vec3(0, 0, 0.01f),
         Vec3(width + 0.08f, 0.2f, 1));
    auto& f = Part(e, bar, "Fill", PrimitiveMesh::Quad, ColorMaterial(e, {fill.r, fill.g, fill.b, fill.a}), Vec3(0),
                   Vec3(width, 0.14f, 1));
    auto* view = bar.AddComponent<WorldBar>();
    view->slider = slider;
    view->fill = &f;
    // Must match the width the fill quad is scaled to above, as the view works from both.
    view->width = width;
    return *slider;
}

// --- monsters ----------------------------------------------------------------------------------

void BuildStageBody(Engine& e, SceneObject& body, const BrawlerStageLook& look, const BrawlerMonster& m, int stage) {
    auto skin = ColorMaterial(e, m.body, 0.5f);
    auto accent = ColorMaterial(e, m.accent, 0.6f);
    auto dark = ColorMaterial(e, {0.08f, 0.08f, 0.1f, 1}, 0.3f);
    const float s = look.bodyScale;
    // Each stage stands taller and reads differently: a round hatchling, a crested youngster
    // with arms, a horned adult.
    const float height = s * (0.9f + 0.15f * stage);
    // The height comes to 0.9, 1.05 and 1.2 times the body scale for stages 0, 1 and 2. Parts take
    // their sizes and places from that height or from the scale itself, so a change of bodyScale
    // resizes the whole figure in proportion.
    Part(e, body, "Torso", stage == 0 ? PrimitiveMesh::Sphere : PrimitiveMesh::Capsule, skin, Vec3(0, height * 0.5f, 0),
         Vec3(s, stage == 0 ? s * 0.9f : height * 0.5f, s * 0.9f));
    Part(e, body, "Belly", PrimitiveMesh::Sphere, accent, Vec3(0, height * 0.42f, s * 0.32f),
         Vec3(s * 0.55f, s * 0.5f, s * 0.3f));
    // Each pass makes one half of the mirrored parts: side is -1 for the left and 1 for the right,
    // and it flips both the x offset and the lean of arms and horns.
    for (int side : {-1, 1}) {
        Part(e, body, side < 0 ? "EyeL" : "EyeR", PrimitiveMesh::Sphere, ColorMaterial(e, {1, 1, 1, 1}),
             Vec3(side * s * 0.2f, height * 0.72f, s * 0.4f), Vec3(s * 0.2f));
        // Set 0.09 of the body scale further forward than the eye, or the larger white sphere
        // would swallow it.
        Part(e, body, side < 0 ? "PupilL" : "PupilR", PrimitiveMesh::Sphere, dark,
             Vec3(side * s * 0.2f, height * 0.72f, s * 0.49f), Vec3(s * 0.1f));
        Part(e, body, side < 0 ? "FootL" : "FootR", PrimitiveMesh::Sphere, accent,
             Vec3(side * s * 0.28f, s * 0.08f, s * 0.1f), Vec3(s * 0.3f, s * 0.16f, s * 0.4f));
        if (look.arms)
            Part(e, body, side < 0 ? "ArmL" : "ArmR", PrimitiveMesh::Capsule, skin,
                 Vec3(side * s * 0.6f, height * 0.5f, s * 0.1f), Vec3(s * 0.2f, s * 0.25f, s * 0.2f),
                 Vec3(0, 0, side * 35.f));
        if (look.horns)
            Part(e, body, side < 0 ? "HornL" : "HornR", PrimitiveMesh::Cone, dark,
                 Vec3(side * s * 0.3f, height * 0.98f, 0), Vec3(s * 0.16f, s * 0.4f, s * 0.16f),
                 Vec3(0, 0, -side * 20.f));
    }
    const platform::MeshPtr crest = MeshByName(m.crestMesh);
    for (int k = 0; k < look.crestCount; ++k) {
        // Runs from -0.5 at the back to 0.5 at the front; a lone crest gets 0, which also avoids
        // dividing by zero. With three crests the values are -0.5, 0 and 0.5, so the outer two are
        // 0.8 times the middle one's size, sit a little lower and tilt 20 degrees in opposite
        // directions.
        const float along = look.crestCount == 1 ? 0.f : static_cast<float>(k) / (look.crestCount - 1) - 0.5f;
        Part(e, body, fmt::format("Crest{}", k), crest, accent,
             Vec3(0, height * (0.95f - 0.25f * std::abs(along)), -s * 0.15f + along * s * 0.7f),
             Vec3(look.crestScale * s * (1.f - 0.4f * std::abs(along))), Vec3(-along * 40.f, 0, 0));
    }
}

SceneObject& BuildMonster(Engine& e, SceneObject* parent, const Content& content, const BrawlerMonster& m) {
    const auto& t = content.brawler.player;
    auto& root = e.CreateObject("Player", parent);
    root.setTag("Player");
    auto* body = root.AddComponent<platform::Rigidbody>();
    // Collisions may push the monster but can't tip it over or spin it.
    body->setConstraints(platform::FreezeRotation);
    root.AddComponent<platform::CapsuleCollider>(Vec3(0, 0.7f, 0), 0.55f, 1.4f);
    auto* player = root.AddComponent<Player>();
    // The cast relies on both enums numbering the elements alike; a new element has to go into the
    // same place in each.
    player->MonsterType = static_cast<Player::ElementType>(m.element);
    player->evolutionPoint = t.evolutionPoint;
    player->IncreaseEvolutionPoint = t.IncreaseEvolutionPoint;
    player->L1_scaleLimit = t.L1_scaleLimit;
    player->WholePlayerGrowValue = t.WholePlayerGrowValue;
    player->MaximumScaleLimit = t.MaximumScaleLimit;
    // Growth overshoots: the curve reaches 1.12 at 70 percent of the time, then settles back to 1.
    player->GrowEaseCurve = platform::AnimationCurve::Through({{0, 0}, {0.7f, 1.12f}, {1, 1}},
                                                              platform::AnimationCurve::Interpolation::Smooth);
    player->PlayerPower = t.PlayerPower;
    player->health = t.health;
    player->MoveDragValue = t.MoveDragValue;
    player->MovementSpeed = t.MovementSpeed;
    player->RotationSpeed = t.RotationSpeed;
    player->camDistValue = t.camDistValue;
    player->RayLength = t.RayLength;

    // A separate model is built for each stage, and its animator is appended in the same order, so
    // the index in MonsterStage is the stage number.
    for (std::size_t k = 0; k < content.brawler.stages.size(); ++k) {
        auto& model = e.CreateObject(fmt::format("Stage{}", k), &root);
        auto& animator = ModelAnimator(model, t.attackSeconds, 2);
        model.AddComponent<PlayerAttack>()->player = player;
        // The pose is applied to this inner body, so it doesn't disturb the model object that
        // holds the animator and the attack script.
        auto& poseBody = e.CreateObject("Body", &model);
        BuildStageBody(e, poseBody, content.brawler.stages[k], m, static_cast<int>(k));
        auto* anim = model.AddComponent<ModelAnimation>();
        anim->animator = &animator;
        anim->body = &poseBody;
        anim->hitMoment = t.hitMoment;
        // The same layer as passed to ModelAnimator above.
        anim->hurtLayer = 2;
        player->MonsterStage.emplace_back(&animator);
    }
    // Aim points fanned out in front and to the sides, at chest height.
    for (int k = -2; k <= 2; ++k) {
        auto& zone = e.CreateObject(fmt::format("RayZone{}", k + 2), &root);
        // The five steps give -60, -30, 0, 30 and 60 degrees, with 0 straight ahead along z. Only
        // x and z are multiplied by the distance, so the height stays 0.5: at a distance of 2, the
        // last zone stands at about (1.73, 0.5, 1).
        const float angle = k * 30.f * kPi / 180.f;
        zone.transform().setLocalPosition(Vec3(std::sin(angle), 0.5f, std::cos(angle)) *
                                          Vec3(t.rayZoneDistance, 1, t.rayZoneDistance));
        player->rayZones.emplace_back(&zone);
    }

    // The element's number is the index here, so the colour list needs an entry for each element,
    // in enum order.
    const Color elementColor = ToColor(content.brawler.arena.elementColors[static_cast<std::size_t>(m.element)]);
    player->TransformationEffect = &Effect(e, root, "TransformationEffect", elementColor, 60, 6.f, 0.35f);
    player->gotHitParticle = &Effect(e, root, "GotHitParticle", Color::Hex(0xff3030), 14, 3.f, 0.2f);
    player->PunchEffect = &Effect(e, root, "PunchEffect", Color::Hex(0xfff1a8), 12, 4.f, 0.25f, Vec3(0, 0.7f, 1.4f));

    // The bars float above the monster on one canvas that faces the camera.
    auto& canvas = e.CreateObject("WorldCanvas", &root);
    canvas.transform().setLocalPosition(Vec3(0, 2.6f, 0));
    player->WorldCanvas = &canvas;
    player->PlayerHealthBar =
        &WorldSlider(e, canvas, "HealthBar", Vec3(0), 1.6f, Color(0, 0, 0, 0.55f), Color::Hex(0x4cd964));
    auto& holder = e.CreateObject("PowerBarHolder", &canvas);
    holder.transform().setLocalPosition(Vec3(0, 0.35f, 0));
    auto& frame = e.CreateObject("Frame", &holder);
    // The monster lays the holder with its up axis backwards; the frame turns the bar from
    // there to face the play camera.
    const platform::Quat holderTurn = glm::angleAxis(glm::radians(-90.f), Vec3(1, 0, 0));
    const Vec3 offset = ToVec3(content.brawler.arena.playCamOffset);
    // The same expression as SecondCam's rotation in BuildBrawlerScene, so the bar lies parallel
    // to the view. If one changes, the other must follow.
    const platform::Quat facing = glm::quatLookAtLH(glm::normalize(Vec3(0, -offset.y, offset.z)), Vec3(0, 1, 0));
    // Once the holder has its turn, the frame's rotation in the monster's space is holderTurn *
    // inverse(holderTurn) * facing, which leaves just facing.
    frame.transform().setLocalRotation(glm::inverse(holderTurn) * facing);
    player->PowerBar = &WorldSlider(e, frame, "PowerBar", Vec3(0), 1.6f, Color(0, 0, 0, 0.55f), elementColor);
    return root;
}

// --- enemies -------------------------------------------------------------------------------------

SceneObject& BuildEnemy(Engine& e, SceneObject* parent, const Content& content, const BrawlerEnemyKind& kind,
                        const std::string& name) {
    const auto& t = content.brawler.enemy;
    auto& root = e.CreateObject(name, parent);
    root.setTag("Enemy");
    auto* body = root.AddComponent<platform::Rigidbody>();
    // The navigation agent moves the enemy, so physics must neither push it nor pull it down.
    body->setIsKinematic(true);
    body->setUseGravity(false);
    // One trigger body: the player's contact, the gate's count and waypoint arrivals all see it.
    root.AddComponent<platform::CapsuleCollider>(Vec3(0, 0.7f, 0), 0.6f, 1.4f)->setIsTrigger(true);
    auto* agent = root.AddComponent<platform::NavMeshAgent>();
    agent->speed = t.agentSpeed;
    agent->acceleration = 12.f;
    agent->angularSpeed = 360.f;
    auto* enemy = root.AddComponent<EnemyScript>();
    enemy->EnemyPowerForPlayer = t.EnemyPowerForPlayer;
    enemy->EnemyPowerForOtherEnemies = t.EnemyPowerForOtherEnemies;
    enemy->MinDistance = t.MinDistance;
    enemy->RayLength = t.RayLength;
    enemy->yOffset = t.yOffset;
    enemy->FightingTime = t.FightingTime;
    enemy->EnemyHelath = t.EnemyHelath;
    // Each enemy reports its death to the mode: a kill by the player's blow is rewarded, and
    // the level is won when the last enemy is gone.
    enemy->onDead.AddListener([](EnemyScript& dead) {
        Gameplay* g = Gameplay::i;
        if (!g) return;
        // Comes before the check for remaining enemies, so the blow that ends the level is
        // rewarded too.
        if (dead.lastHitByplayer) g->EnemyKilledByPlaYer();
        // Counts on the dead enemy having left the list before onDead fires; if it were still
        // listed, the last death would not win the level.
        if (!g->Enemies.empty()) return;
        Player* p = g->_player.get();
        if (p && p->isDead) return;  // a monster already dying has lost
        // The monster is told of the win before the mode is. Without a monster the mode still
        // wins.
        if (p) p->win();
        g->win();
    });

    auto& model = e.CreateObject("Model", &root);
    auto& animator = ModelAnimator(model, t.attackSeconds, 1);
    model.AddComponent<EnemyAttack>()->enemy = enemy;
    auto& poseBody = e.CreateObject("Body", &model);
    auto skin = ColorMaterial(e, kind.color, 0.45f);
    const platform::MeshPtr mesh = MeshByName(kind.mesh);
    // Comparing pointers works because Mesh::Get is expected to hand out one shared mesh for each
    // primitive. A capsule has its origin at its middle and is raised by 0.8; other meshes are set
    // just above the ground and scaled differently.
    Part(e, poseBody, "Torso", mesh, skin,
         Vec3(0, mesh == platform::Mesh::Get(PrimitiveMesh::Capsule) ? 0.8f : 0.1f, 0),
         mesh == platform::Mesh::Get(PrimitiveMesh::Capsule) ? Vec3(1.0f, 0.8f, 1.0f) : Vec3(1.3f, 1.4f, 1.3f));
    auto dark = ColorMaterial(e, {0.05f, 0.05f, 0.06f, 1});
    for (int side : {-1, 1}) {
        Part(e, poseBody, side < 0 ? "EyeL" : "EyeR", PrimitiveMesh::Sphere, ColorMaterial(e, {1, 0.95f, 0.3f, 1}),
             Vec3(side * 0.22f, 1.05f, 0.5f), Vec3(0.2f));
        Part(e, poseBody, side < 0 ? "FistL" : "FistR", PrimitiveMesh::Sphere, dark, Vec3(side * 0.62f, 0.6f, 0.3f),
             Vec3(0.32f));
    }
    auto* anim = model.AddComponent<ModelAnimation>();
    anim->animator = &animator;
    anim->body = &poseBody;
    anim->hitMoment = t.hitMoment;
    // The shake sits on layer 1, as passed to ModelAnimator. The transform layer is pointed at
    // layer 2, which holds only None for an enemy, so the two don't share a layer.
    anim->hurtLayer = 1;
    anim->transformLayer = 2;

    auto& canvas = e.CreateObject("WorldCanvas", &root);
    canvas.transform().setLocalPosition(Vec3(0, 2.1f, 0));
    enemy->WorldCanvas = &canvas;
    enemy->EnemyHealthBar =
        &WorldSlider(e, canvas, "HealthBar", Vec3(0), 1.3f, Color(0, 0, 0, 0.55f), Color::Hex(0xff453a));
    enemy->BodyParticle = &Effect(e, root, "BodyParticle", ToColor(kind.color), 16, 3.5f, 0.22f);
    auto& smoke = Effect(e, root, "SmokePoof", Color(0.85f, 0.85f, 0.9f, 0.9f), 40, 2.5f, 0.6f);
    // Negative gravity makes the smoke drift upwards, and the longer life lets it hang in the air
    // after the quick bursts are over.
    smoke.gravityModifier = -0.1f;
    smoke.startLifetime = 1.2f;
    enemy->SmokePoof = &smoke;
    // Hung on the root and not on the model, so the model's poses don't move it. It stays hidden
    // until it is wanted.
    auto& puddle = Part(e, root, "Puddle", PrimitiveMesh::Cylinder, ColorMaterial(e, kind.color, 0.9f),
                        Vec3(0, 0.02f, 0), Vec3(1.6f, 0.03f, 1.6f));
    puddle.SetActive(false);
    enemy->puddle = &puddle;
    return root;
}

// --- level content -------------------------------------------------------------------------------

SceneObject& BuildOrb(Engine& e, SceneObject& parent, const Content& content, int element, Vec3 at) {
    const auto& arena = content.brawler.arena;
    // Any negative element stands for a neutral orb. Otherwise the number is an index into the
    // element names and colours, so it has to be a valid element.
    const bool neutral = element < 0;
    auto& orb = e.CreateObject(neutral ? "NeutralOrb" : fmt::format("{}Orb", kBrawlerElementNames[element]), &parent);
    orb.setTag("Elements");
    orb.transform().setLocalPosition(at + Vec3(0, 0.7f, 0));
    orb.transform().setLocalScale(Vec3(neutral ? 0.55f : 0.75f));
    const Rgba rgba = neutral ? arena.neutralColor : arena.elementColors[static_cast<std::size_t>(element)];
    auto material = ColorMaterial(e, rgba, 0.9f);
    material->emission = Color(ToColor(rgba).r * 0.5f, ToColor(rgba).g * 0.5f, ToColor(rgba).b * 0.5f, 1);
    orb.AddComponent<platform::MeshRenderer>(neutral ? models::Coin() : platform::Mesh::Get(PrimitiveMesh::Sphere),
                                             material);
    orb.AddComponent<platform::SphereCollider>(Vec3(0), 0.6f)->setIsTrigger(true);
    auto* script = orb.AddComponent<elementScript>();
    script->notElement = neutral;
    // A neutral orb gets type 0 just to fill the field, so notElement has to be read before this
    // value means anything.
    script->elementType = static_cast<Player::ElementType>(neutral ? 0 : element);
    auto& burst = Effect(e, orb, "Burst", ToColor(rgba), 24, 4.f, 0.3f, Vec3(0));
    // The orb itself is scaled to 0.75 or 0.55; with this off, the particles don't take on that
    // scale.
    burst.scaleWithTransform = false;
    script->burstEffect = &burst;
    if (!neutral) {
        auto* spin = orb.AddComponent<AA_RotateObject>();
        spin->rotationSpeedY = 90.f;
    } else {
        orb.AddComponent<AA_RotateObject>()->rotationSpeedY = 140.f;
    }
    return orb;
}

SceneObject& BuildCrate(Engine& e, SceneObject& parent, const Content& content, const std::string& name, Vec3 at) {
    auto& crate = e.CreateObject(name, &parent);
    crate.setTag("Breakable");
    // Raised by half of its 1.6 size, so the crate stands on the ground. The mesh and the collider
    // are both one unit wide and get their real size from the scale.
    crate.transform().setLocalPosition(at + Vec3(0, 0.8f, 0));
    crate.transform().setLocalScale(Vec3(1.6f));
    crate.AddComponent<platform::MeshRenderer>(PrimitiveMesh::Box,
                                               ColorMaterial(e, content.brawler.arena.crateColor, 0.15f));
    crate.AddComponent<platform::BoxCollider>(Vec3(0), Vec3(1));
    // The pieces it bursts into: a 2 x 2 x 2 stack of smaller boxes, waiting inside it.
    auto pieceMaterial = ColorMaterial(e, content.brawler.arena.crateColor, 0.3f);
    int n = 0;
    for (int x : {-1, 1})
        for (int y : {-1, 1})
            for (int z : {-1, 1}) {
                auto& piece = e.CreateObject(fmt::format("Piece{}", n++), &crate);
                piece.setTag("Deb");
                // In the crate's own units each piece reaches from 0.025 to 0.475 on either side
                // of the middle. So the pieces stay inside the crate's half width of 0.5 and don't
                // touch one another, and they can be switched on without being forced apart.
                piece.transform().setLocalPosition(Vec3(x, y, z) * 0.25f);
                piece.transform().setLocalScale(Vec3(0.45f));
                piece.AddComponent<platform::MeshRenderer>(PrimitiveMesh::Box, pieceMaterial);
                piece.AddComponent<platform::MeshCollider>(platform::Bounds{Vec3(0), Vec3(1)});
                piece.AddComponent<platform::Rigidbody>()->setMass(0.3f);
                piece.AddComponent<Debri>();
                // Asleep until the crate breaks; eight live bodies inside the crate's own collider
                // would push against it.
                piece.SetActive(false);
            }
    return crate;
}

SceneObject& BuildLevelContent(Engine& e, SceneObject* parent, const Content& content,
                               const BrawlerLevelContent& level) {
    const auto& arena = content.brawler.arena;
    auto& root = e.CreateObject("EnemyAndCollectables", parent);
    root.AddComponent<EnvironmntScript>()->ElementType = static_cast<Player::ElementType>(level.element);
    // The level's seed fixes its layout, so the same level looks the same each time it is built.
    PlanRandom rng(level.seed);
    // Keeps things two units clear of the side walls.
    const float hw = arena.width / 2.f - 2.f;
    // The stretch used by the trail starts 4 units ahead of the player and ends 3 units short of
    // the gate, which stands at z = 0.
    const float z0 = arena.playerStart.z + 4.f, z1 = -3.f;

    // The trail: the monster's own orbs in a straight line to the gate, with neutral ones
    // between them.
    auto& orbs = e.CreateObject("Orbs", &root);
    const int own = static_cast<int>(level.element);
    for (int k = 0; k < level.trailOrbs; ++k) {
        // Spreads the orbs evenly with one at each end: five orbs from -30 to -3 stand 6.75 apart.
        // The max keeps a single orb from dividing by zero and leaves it at the start.
        const float z = z0 + (z1 - z0) * (static_cast<float>(k) / std::max(1, level.trailOrbs - 1));
        BuildOrb(e, orbs, content, own, Vec3(level.trailX, 0, z));
    }
    // Spots that later things must keep away from. The trail's own orbs aren't listed, because
    // offTrail already keeps a sideways distance from the whole line.
    std::vector<Vec3> used;
    for (int k = 0; k < level.neutralOrbs; ++k) {
        // The half step puts each neutral orb in the middle of its share of the trail: four of
        // them stand at 1/8, 3/8, 5/8 and 7/8 of the way, alternately 1.6 to the left and to the
        // right.
        const float z = z0 + (z1 - z0) * ((k + 0.5f) / std::max(1, level.neutralOrbs));
        const Vec3 at(level.trailX + (k % 2 ? 1.6f : -1.6f), 0, z);
        BuildOrb(e, orbs, content, -1, at);
        used.push_back(at);
    }
    // Everything else keeps off the trail, so that the way to the gate is clean but the
    // field around it is a temptation.
    // Each draw is a statement of its own: the order in which a call's arguments are evaluated
    // is the compiler's choice, and the desktop's and the web's compilers choose differently.
    // (Depth before side: the order the levels have always been laid out in.)
    auto offTrail = [&](float clearance, float gap) {
        // Draws a spot and rejects it if it is too close to the trail sideways, within 4 units of
        // the player's start, or nearer than gap to a spot already taken. The gap is that of the
        // thing being placed now, whatever was asked for the earlier ones.
        for (int tries = 0; tries < 80; ++tries) {
            const float qz = rng.Range(arena.playerStart.z, z1);
            const Vec3 q(rng.Range(-hw, hw), 0, qz);
            if (std::abs(q.x - level.trailX) < clearance) continue;
            bool ok = glm::length(Vec3(q.x, 0, q.z) - arena.playerStart) > 4.f;
            for (const Vec3& u : used) ok = ok && glm::length(q - u) >= gap;
            if (!ok) continue;
            used.push_back(q);
            return q;
        }
        // After 80 failures a spot just beside the trail is taken without testing its distance to
        // the others, so a crowded level still gets its full number of objects. The clamp comes
        // last: staying inside the field matters more than the clearance.
        const float qz = rng.Range(z0, z1);
        Vec3 q(level.trailX + (rng.Chance(0.5f) ? 1.f : -1.f) * (clearance + 1.f), 0, qz);
        q.x = std::clamp(q.x, -hw, hw);
        used.push_back(q);
        return q;
    };
    for (int k = 0; k < level.otherOrbs; ++k) {
        // Cycles through the three elements that are not the monster's own: for own = 2 it gives
        // 3, 0, 1 and then 3 again.
        int element = (own + 1 + k % 3) % 4;
        BuildOrb(e, orbs, content, element, offTrail(3.f, 2.2f));
    }
    auto& obstacles = e.CreateObject("Obstacles", &root);
    auto spikes = ColorMaterial(e, arena.spikeColor, 0.6f);
    for (int k = 0; k < level.obstacles; ++k) {
        auto& o = e.CreateObject(fmt::format("Spikes{}", k), &obstacles);
        o.setTag("Obs");
        o.transform().setLocalPosition(offTrail(3.5f, 3.f));
        // Half a turn covers every look, since the base and its two rows of spikes are the same
        // after 180 degrees.
        o.transform().setLocalEulerAngles(Vec3(0, rng.Range(0.f, 180.f), 0));
        o.AddComponent<platform::BoxCollider>(Vec3(0, 0.4f, 0), Vec3(2.2f, 0.8f, 1.2f))->setIsTrigger(true);
        Part(e, o, "Base", PrimitiveMesh::Box, spikes, Vec3(0, 0.08f, 0), Vec3(2.2f, 0.16f, 1.2f));
        // Two rows of three: s % 3 picks the column and s < 3 the row, so spike 4 stands at x = 0
        // in the row at z = 0.3.
        for (int s = 0; s < 6; ++s)
            Part(e, o, fmt::format("Spike{}", s), PrimitiveMesh::Cone, spikes,
                 Vec3(-0.85f + (s % 3) * 0.85f, 0.16f, s < 3 ? -0.3f : 0.3f), Vec3(0.35f, 0.6f, 0.35f));
    }
    auto& breakables = e.CreateObject("Breakables", &root);
    for (int k = 0; k < level.breakables; ++k)
        BuildCrate(e, breakables, content, fmt::format("Crate{}", k), offTrail(4.f, 3.f));

    // The enemies wait in their pen behind the second gate.
    auto& enemies = e.CreateObject("Enemies", &root);
    const float penZ0 = arena.fightLength + 2.5f, penZ1 = arena.fightLength + arena.penLength - 2.f;
    // The pen is as wide as the gate, so the range comes from the gate's width and not the
    // arena's, less 1.5 on each side for the enemy's body.
    const float penX = arena.gateWidth / 2.f - 1.5f;
    std::vector<Vec3> spots;
    for (std::size_t k = 0; k < level.enemies.size(); ++k) {
        const auto& placement = level.enemies[k];
        const auto* kind = BrawlerContent::Named(content.brawler.enemyKinds, placement.kind);
        Vec3 at(0);
        // Looks for a spot at least 1.9 from the enemies already placed. If all 60 tries fail, the
        // last draw stands, so no enemy is dropped but two may be closer together.
        for (int tries = 0; tries < 60; ++tries) {
            const float z = rng.Range(penZ0, penZ1);  // one draw at a time, depth first (see offTrail)
            at = Vec3(rng.Range(-penX, penX), 0, z);
            bool ok = true;
            for (const Vec3& s : spots) ok = ok && glm::length(at - s) >= 1.9f;
            if (ok) break;
        }
        spots.push_back(at);
        auto& enemy = BuildEnemy(e, &enemies, content, *kind, fmt::format("Enemy{}", k));
        enemy.transform().setLocalPosition(at);
        // Scaling the root takes the health bar and effects along with the model.
        enemy.transform().setLocalScale(Vec3(placement.scale));
        // Turned to look back along -z, towards the gate and the player's field.
        enemy.transform().setLocalEulerAngles(Vec3(0, 180, 0));
    }
    return root;
}

// --- environments --------------------------------------------------------------------------------

SceneObject& BuildEnvironment(Engine& e, SceneObject* parent, const Content& content, const BrawlerEnvironment& env) {
    const auto& arena = content.brawler.arena;
    auto& root = e.CreateObject("Environment", parent);
    const float length = arena.fieldLength + arena.fightLength + arena.penLength;
    // The arena runs from -fieldLength to fightLength + penLength, and this is its middle. With
    // lengths of 50, 30 and 10 it is 90 long and centred on z = -5. BuildBrawlerScene works out
    // the solid floor the same way.
    const float mid = (arena.fightLength + arena.penLength - arena.fieldLength) / 2.f;
    Part(e, root, "Ground", PrimitiveMesh::Plane, ColorMaterial(e, env.floorColor, 0.1f), Vec3(0, 0.001f, mid),
         Vec3(arena.width, 1, length));
    // Lies slightly lower than the ground inside the walls, because the two planes overlap and
    // would flicker at the same height.
    Part(e, root, "Outside", PrimitiveMesh::Plane,
         ColorMaterial(e, {env.floorColor.r * 0.8f, env.floorColor.g * 0.8f, env.floorColor.b * 0.8f, 1}, 0.05f),
         Vec3(0, -0.02f, mid), Vec3(arena.width + 60.f, 1, length + 60.f));
    // Scenery outside the walls; a random few of the flower beds bloom each visit.
    PlanRandom rng(env.seed);
    auto& props = e.CreateObject("Props", &root);
    const platform::MeshPtr mesh = MeshByName(env.propMesh);
    auto material = ColorMaterial(e, env.propColor, 0.3f);
    for (int k = 0; k < env.props; ++k) {
        const float side = k % 2 ? 1.f : -1.f;
        // One draw at a time, depth, height, then side (see offTrail in BuildLevelContent).
        const float z = rng.Range(-arena.fieldLength, arena.fightLength + arena.penLength);
        // Only spheres float, at a height of 2 to 6; other meshes stand on the ground and make no
        // draw here. Changing the mesh can therefore move all the props that follow, even with the
        // same seed.
        const float y = mesh == platform::Mesh::Get(PrimitiveMesh::Sphere) ? rng.Range(2.f, 6.f) : 0.f;
        const Vec3 at(side * (arena.width / 2.f + rng.Range(3.f, 12.f)), y, z);
        const float size = rng.Range(1.5f, 3.5f);
        auto& p = Part(e, props, fmt::format("Prop{}", k), mesh, material, at, Vec3(size));
        // The first few props are the ones that turn, and only they draw a speed.
        if (k < env.spinners) p.AddComponent<AA_RotateObject>()->rotationSpeedY = rng.Range(6.f, 20.f);
    }
    auto& beds = e.CreateObject("FlowerBeds", &root);
    auto* random = beds.AddComponent<EnableRandom>();
    // Three of the six beds made below.
    random->NumberOfObj = 3;
    auto petals = ColorMaterial(e, arena.neutralColor, 0.4f);
    for (int k = 0; k < 6; ++k)
        Part(e, beds, fmt::format("Bed{}", k), PrimitiveMesh::Sphere, petals,
             Vec3((k % 2 ? 1.f : -1.f) * (arena.width / 2.f + 1.8f), 0.2f, -arena.fieldLength + 6.f + k * 12.f),
             Vec3(1.2f, 0.4f, 1.2f));
    return root;
}

}  // namespace

std::shared_ptr<BrawlerTemplates> MakeBrawlerTemplates(const Content& content) {
    auto templates = std::make_shared<BrawlerTemplates>();
    // The builders keep this pointer, so the content must outlive the templates. The single
    // monster, level or environment is copied into its lambda instead.
    const Content* c = &content;
    // Monsters, levels and environments share one map, so their names must differ across all three
    // lists: a later entry replaces an earlier one of the same name.
    for (const auto& m : content.brawler.monsters)
        templates->byName[m.name] = {m.name, [c, m](Engine& e, SceneObject* parent) -> SceneObject& {
                                         return BuildMonster(e, parent, *c, m);
                                     }};
    for (const auto& level : content.brawler.levels)
        templates->byName[level.name] = {level.name, [c, level](Engine& e, SceneObject* parent) -> SceneObject& {
                                             return BuildLevelContent(e, parent, *c, level);
                                         }};
    for (const auto& env : content.brawler.environments)
        templates->byName[env.name] = {env.name, [c, env](Engine& e, SceneObject* parent) -> SceneObject& {
                                           return BuildEnvironment(e, parent, *c, env);
                                       }};
    return templates;
}

}  // namespace game
