#pragma once
// The brawler's scene singleton: builds the level from the shared level list, spawns the
// monster of the level's element, keeps the living enemies, sends them after the player,
// runs the enemy gate and reports the win.
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineSlot.h"

namespace game {

class EnemyDoor;
class EnemyScript;
class LevelManager;
class Player;
class playerFollower;

class Gameplay : public platform::Behaviour {
    PLATFORM_CLASS(Gameplay)
public:
    static platform::EngineSlot<Gameplay> i;
    static platform::EngineValue<int> CurrentLevel;
    static constexpr float kFightableDelay = 0.1f;

    std::vector<platform::Ref<EnemyScript>> Enemies;
    bool autoSendEnemy = true;
    int numberOfEnemiesToSend = 1;
    std::shared_ptr<LevelManager> levelM;
    platform::Ref<playerFollower> PlayerFollower;
    platform::Ref<Player> _player;
    int enemyEntered = 0;
    platform::Ref<EnemyDoor> enemyDoor;
    platform::Prefab FirePlayer, EarthPlayer, IcePlayer, AirPlayer;
    std::vector<platform::Ref<platform::SceneObject>> wayPoints;
    // Authored in the brawler scene: build the level as the scene starts.
    bool setupOnStart = false;

    // Templates by name, for the level content, environments and replacement monsters that
    // the level list names.
    std::function<const platform::Prefab*(const std::string&)> findTemplate;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void SetupLevel();
    void sendEnemy();
    void EnemyEnteredio();
    void makeEnemiesFightable();
    void OpenIoDoorForEnemy();
    void RemoveEnemy(EnemyScript* enm);
    void EnemyKilledByPlaYer();
    void win();
    void ReloadLevel();

    // The level index SetupLevel uses: CurrentLevel, kept inside the level list.
    int levelIndex() const;

private:
    platform::Sequence fightable(float seconds);
};

}  // namespace game
