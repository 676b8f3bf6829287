/*
 * Turns the saved level number into a playable scene and keeps the enemy list that sending and the
 * gate work from. The number is read on creation, before OnStart may call SetupLevel, which makes
 * the environment, then the content, then the monster that the content's element selects, and
 * gives that monster to the follower. Later, arrivals are counted against the list, and once
 * enough are in, the gate shuts and the enemies are marked as inside.
 */
#include "brawler/Gameplay.h"

#include <algorithm>

#include <fmt/format.h>

#include "arena/playerFollower.h"
#include "brawler/EnemyDoor.h"
#include "brawler/EnemyScript.h"
#include "brawler/EnvironmntScript.h"
#include "brawler/Player.h"
#include "core/SceneIndices.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "platform/ClassInfo.h"
#include "platform/Log.h"
#include "round/GameManagerScript.h"
#include "round/LevelManager.h"

namespace game {

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

platform::EngineSlot<Gameplay> Gameplay::i;
platform::EngineValue<int> Gameplay::CurrentLevel;

const platform::ClassInfo& Gameplay::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<Gameplay>("Gameplay", &platform::Behaviour::StaticClass())
            .Field("Enemies", &Gameplay::Enemies)
            .Field("autoSendEnemy", &Gameplay::autoSendEnemy)
            .Field("numberOfEnemiesToSend", &Gameplay::numberOfEnemiesToSend)
            .Field("PlayerFollower", &Gameplay::PlayerFollower)
            .Field("_player", &Gameplay::_player)
            .Field("enemyEntered", &Gameplay::enemyEntered)
            .Field("enemyDoor", &Gameplay::enemyDoor)
            .Field("wayPoints", &Gameplay::wayPoints)
            .Computed("CurrentLevel", [](const Gameplay&) { return Gameplay::CurrentLevel; })
            .Method("SetupLevel", &Gameplay::SetupLevel)
            .Method("sendEnemy", &Gameplay::sendEnemy)
            .Method("EnemyEnteredio", &Gameplay::EnemyEnteredio)
            .Method("makeEnemiesFightable", &Gameplay::makeEnemiesFightable)
            .Method("OpenIoDoorForEnemy", &Gameplay::OpenIoDoorForEnemy)
            .Method("EnemyKilledByPlaYer", &Gameplay::EnemyKilledByPlaYer)
            .Method("win", &Gameplay::win)
            .Method("ReloadLevel", &Gameplay::ReloadLevel)
            .Build();
    return info;
}

void Gameplay::OnCreate() {
    i.Claim(this);
    CurrentLevel = Read(PrefsOf(engine()), SaveKeys::CurrentLevel);
}

void Gameplay::OnStart() {
    // The follower is looked up before SetupLevel, which takes the monster's spawn position from
    // it and makes no monster without one.
    if (!PlayerFollower) PlayerFollower = engine().FindObjectOfType<playerFollower>();
    if (setupOnStart) SetupLevel();
}

void Gameplay::OnDestroy() { i.Release(this); }

int Gameplay::levelIndex() const {
    // Gives -1 for a missing or empty list, otherwise the nearest valid index. With 3 levels, a
    // saved 7 gives 2 and a saved -1 gives 0.
    const int count = levelM ? static_cast<int>(levelM->Levels.size()) : 0;
    if (count == 0) return -1;
    return std::clamp(CurrentLevel.get(), 0, count - 1);
}

void Gameplay::SetupLevel() {
    const int index = levelIndex();
    if (index < 0) {
        platform::log::Line("Gameplay: the level list is empty, no brawler level to build");
        return;
    }
    if (index != CurrentLevel)
        platform::log::Line(fmt::format("Gameplay: level {} is outside the level list of {}; playing level {}",
                                        CurrentLevel.get(), levelM->Levels.size(), index));
    const level& L = levelM->Levels[static_cast<std::size_t>(index)];

    // A level's new item replaces the environment for this build only: the shared level
    // list keeps its own templates for every later level.
    std::string environment = levelM->Environment;
    if (L.NewItem && !L.NewItem->Enviornment.empty()) environment = L.NewItem->Enviornment;

    // An empty name or an unset findTemplate gives null, which the callers treat as nothing to
    // spawn.
    auto find = [this](const std::string& name) -> const platform::Prefab* {
        return findTemplate && !name.empty() ? findTemplate(name) : nullptr;
    };
    auto& e = engine();
    if (const platform::Prefab* env = find(environment)) e.Instantiate(*env, Vec3(0), platform::Quat(1, 0, 0, 0));

    const platform::Prefab* contentTemplate = find(L.EnemyAndCollectables);
    // Without content there is no element to choose a monster by, so the build stops here; an
    // environment made above stays in the scene.
    if (!contentTemplate) {
        platform::log::Line(
            fmt::format("Gameplay: level {} names no known content '{}'", index, L.EnemyAndCollectables));
        return;
    }
    SceneObject& content = e.Instantiate(*contentTemplate, Vec3(0), platform::Quat(1, 0, 0, 0));
    auto* marker = content.GetComponent<EnvironmntScript>();
    const Player::ElementType element = marker ? marker->ElementType : Player::ElementType::Fire;

    const platform::Prefab* monster = nullptr;
    switch (element) {
        case Player::ElementType::Fire: monster = &FirePlayer; break;
        case Player::ElementType::Water: monster = &IcePlayer; break;
        case Player::ElementType::Earth: monster = &EarthPlayer; break;
        case Player::ElementType::Air: monster = &AirPlayer; break;
    }
    auto* follower = PlayerFollower.get();
    // Checks the template as well as the pointer, since the monster templates are fields that may
    // be left empty.
    if (!monster || !*monster || !follower) return;
    SceneObject& made =
        e.Instantiate(*monster, follower->transform().position(), platform::EulerDegrees(Vec3(0, 180, 0)));
    follower->Player = &made;
}

void Gameplay::sendEnemy() {
    if (!autoSendEnemy) return;
    // Works from the front of the list and counts entries, so with 2 to send and 5 listed the
    // first two begin to chase. A repeated call marks the same entries until RemoveEnemy moves
    // others forward.
    int sent = 0;
    for (auto& enemy : Enemies) {
        if (auto* e = enemy.get()) e->chaseMode = true;
        if (++sent >= numberOfEnemiesToSend) break;
    }
}

void Gameplay::EnemyEnteredio() {
    enemyEntered += 1;
    // RemoveEnemy shrinks the list, so the target is the number listed now: with 3 listed, the
    // third arrival passes this test.
    if (enemyEntered < static_cast<int>(Enemies.size())) return;
    if (auto* door = enemyDoor.get()) {
        door->StopTriggerRegistering();
        door->closeDoor();
    }
    StartSequence(fightable(kFightableDelay));
}

void Gameplay::makeEnemiesFightable() { StartSequence(fightable(kFightableDelay)); }

// Walks the list only after the wait, so an enemy removed in the meantime is left alone.
platform::Sequence Gameplay::fightable(float seconds) {
    co_await platform::WaitSeconds(seconds);
    for (auto& enemy : Enemies)
        if (auto* e = enemy.get()) e->inIOZone = true;
}

void Gameplay::OpenIoDoorForEnemy() {
    if (auto* door = enemyDoor.get()) door->OpenDoor();
}

// Compares pointers and erases one entry at most; an enemy not listed changes nothing. Erasing
// shifts later entries, so this must not be called from inside a loop over Enemies.
void Gameplay::RemoveEnemy(EnemyScript* enm) {
    auto found =
        std::find_if(Enemies.begin(), Enemies.end(), [enm](const Ref<EnemyScript>& r) { return r.get() == enm; });
    if (found != Enemies.end()) Enemies.erase(found);
}

void Gameplay::EnemyKilledByPlaYer() {
    if (auto* p = _player.get()) p->PlayerKilledEnemy();
}

void Gameplay::win() {
    if (GameManagerScript::i) GameManagerScript::i->levelComplete();
}

void Gameplay::ReloadLevel() { engine().scenes().LoadScene(kHomeScene); }

}  // namespace game
