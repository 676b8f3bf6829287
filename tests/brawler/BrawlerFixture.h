/*
 * Gives the brawler tests a live engine and helpers that build small scenes straight from
 * components, with no asset files. A test calls the Make functions to lay out objects, changes
 * fields on the components they hand back, then runs frames through Step or StepSeconds and checks
 * the result. The helpers put their objects in the one engine_ member, and the references they
 * return point at objects it holds, so a reference is no use after its object is destroyed.
 */
#pragma once
// Small brawler scenes built in code: a monster with three stage models and its aim points,
// enemies, a breakable with its pieces, and the arena singleton with waypoints.
#include <string>

#include <gtest/gtest.h>

#include "brawler/Debri.h"
#include "brawler/EnemyScript.h"
#include "brawler/Gameplay.h"
#include "brawler/Player.h"
#include "core/GameContextTestSupport.h"
#include "platform/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Slider.h"

namespace game::testing {

class BrawlerFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60;

    platform::Engine engine_{7};

    // engine_ is a member, so it is already built when the context is installed on it, and both
    // are ready before a test adds its first component.
    BrawlerFixture() { InstallTestContext(engine_); }

    void Step(int frames = 1, float dt = kFrame) {
        for (int k = 0; k < frames; ++k) engine_.Frame(dt);
    }
    // Runs whole frames, so it can overshoot by up to one: 0.06 s takes four frames of 1/60 s. The
    // 1e-9 slack keeps a sum that rounding left a hair short from costing one more frame. dt must
    // be above zero, or the loop has no end.
    void StepSeconds(double seconds, float dt = kFrame) {
        const double until = engine_.time().time + seconds - 1e-9;
        while (engine_.time().time < until) engine_.Frame(dt);
    }

    Gameplay& MakeGameplay(int wayPoints = 0) {
        auto& o = engine_.CreateObject("Managers");
        auto* g = o.AddComponent<Gameplay>();
        for (int k = 0; k < wayPoints; ++k) {
            auto& w = engine_.CreateObject("WayPoint" + std::to_string(k));
            w.setTag("WayPoint");
            // Points stand 10 apart along x at z = 20, so three of them are at x = 0, 10 and 20.
            w.transform().setPosition({k * 10.f, 0, 20});
            g->wayPoints.emplace_back(&w);
        }
        return *g;
    }

    // A monster at the origin facing +z, with a stage model per stage and aim points ahead.
    Player& MakePlayer(int stages = 3, int evolutionPoint = 3, int increase = 2) {
        auto& root = engine_.CreateObject("Player");
        root.setTag("Player");
        root.AddComponent<platform::CapsuleCollider>(platform::Vec3(0, 0.7f, 0), 0.5f, 1.4f);
        auto* p = root.AddComponent<Player>();
        p->evolutionPoint = evolutionPoint;
        p->IncreaseEvolutionPoint = increase;
        for (int k = 0; k < stages; ++k) {
            auto& stage = engine_.CreateObject("Stage" + std::to_string(k), &root);
            auto* a = stage.AddComponent<platform::Animator>();
            p->MonsterStage.emplace_back(a);
        }
        for (int k = -1; k <= 1; ++k) {
            auto& zone = engine_.CreateObject("RayZone", &root);
            // The three aim points are at x = -0.8, 0 and 0.8, two units ahead. As children of the
            // root they turn and grow with the monster.
            zone.transform().setLocalPosition({k * 0.8f, 0.5f, 2.f});
            p->rayZones.emplace_back(&zone);
        }
        p->PunchEffect = root.AddComponent<platform::ParticleSystem>();
        auto& bar = engine_.CreateObject("HealthBar", &root);
        p->PlayerHealthBar = bar.AddComponent<platform::Slider>();
        return *p;
    }

    EnemyScript& MakeEnemy(const std::string& name, platform::Vec3 at, float scale = 1.f) {
        auto& root = engine_.CreateObject(name);
        root.setTag("Enemy");
        root.transform().setPosition(at);
        root.transform().setLocalScale(platform::Vec3(scale));
        auto* body = root.AddComponent<platform::Rigidbody>();
        body->setIsKinematic(true);
        // With its centre at 0.7 and a height of 1.4 the capsule stands on the ground. The scale
        // set on the root applies to it too.
        root.AddComponent<platform::CapsuleCollider>(platform::Vec3(0, 0.7f, 0), 0.5f, 1.4f)->setIsTrigger(true);
        root.AddComponent<platform::NavMeshAgent>();
        auto* e = root.AddComponent<EnemyScript>();
        auto& model = engine_.CreateObject("Model", &root);
        model.AddComponent<platform::Animator>();
        return *e;
    }

    // A crate at z = 1.5 in front of the monster, with two loose pieces inside.
    platform::SceneObject& MakeCrate(float z = 1.5f) {
        auto& crate = engine_.CreateObject("Crate");
        crate.setTag("Breakable");
        // Half a unit up, the unit box rests on the ground; at the default z it fills z = 1 to 2.
        crate.transform().setPosition({0, 0.5f, z});
        crate.AddComponent<platform::MeshRenderer>(platform::PrimitiveMesh::Box);
        crate.AddComponent<platform::BoxCollider>(platform::Vec3(0), platform::Vec3(1));
        for (int k = 0; k < 2; ++k) {
            auto& piece = engine_.CreateObject("Piece" + std::to_string(k), &crate);
            piece.setTag("Deb");
            piece.transform().setLocalScale(platform::Vec3(0.3f));
            piece.AddComponent<platform::MeshCollider>(platform::Bounds{platform::Vec3(0), platform::Vec3(1)});
            piece.AddComponent<platform::Rigidbody>()->setUseGravity(false);
            piece.AddComponent<Debri>();
            // Pieces start hidden, so a test can tell by activeSelf whether the crate has been
            // broken.
            piece.SetActive(false);
        }
        return crate;
    }
};

}  // namespace game::testing
