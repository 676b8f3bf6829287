#pragma once
// The element brawler's authored content (assets/brawler.json): the tunables of its
// behaviours, the arena, the looks of the four monsters and of the enemies, the dressing
// environments and each level's content, which the level list names.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Rgba.h"

namespace game {

// Fire 0, Water 1, Earth 2, Air 3, as the monsters number them.
enum class BrawlerElement { Fire = 0, Water = 1, Earth = 2, Air = 3 };
inline constexpr std::array<const char*, 4> kBrawlerElementNames = {"Fire", "Water", "Earth", "Air"};

struct BrawlerPlayerTunables {
    int evolutionPoint = 4;
    int IncreaseEvolutionPoint = 2;
    float L1_scaleLimit = 1.4f;
    float WholePlayerGrowValue = 0.15f;
    float MaximumScaleLimit = 2.5f;
    float MoveDragValue = 0.1f;
    float MovementSpeed = 6.f;
    float RotationSpeed = 12.f;  // degrees per 1/60 s
    int health = 100;
    int PlayerPower = 10;
    float camDistValue = 1.5f;
    float RayLength = 2.5f;
    float rayZoneDistance = 1.8f;  // how far ahead of the monster its aim points sit
    float attackSeconds = 0.6f;    // one cycle of the attack animation
    float hitMoment = 0.5f;        // the share of the cycle at which the blow lands
};

struct BrawlerEnemyTunables {
    int EnemyPowerForPlayer = 5;
    int EnemyPowerForOtherEnemies = 8;
    float MinDistance = 1.8f;
    float RayLength = 2.5f;
    float yOffset = 0.8f;
    float FightingTime = 1.2f;
    int EnemyHelath = 50;
    float agentSpeed = 3.5f;
    float attackSeconds = 0.9f;
    float hitMoment = 0.55f;
};

struct BrawlerGameplayTunables {
    bool autoSendEnemy = true;
    int numberOfEnemiesToSend = 1;
};

// The arena, along z: the player's field, its gate ("1Door"), the fighting ground, the
// enemies' gate ("2Door") and their pen.
struct BrawlerArena {
    float width = 30.f;
    float fieldLength = 40.f;
    float fightLength = 24.f;
    float penLength = 10.f;
    float gateWidth = 10.f;
    float wallHeight = 3.f;
    float gateSeconds = 0.8f;  // how long the player's gate takes to sink
    glm::vec3 playerStart{0.f};
    glm::vec3 firstCamPosition{0.f};
    glm::vec3 firstCamLookAt{0.f};
    glm::vec3 playCamOffset{0.f, 9.f, 9.f};  // up and back from the monster
    float followLerp = 6.f;
    std::vector<glm::vec3> wayPoints;  // on the fighting ground
    glm::vec3 sunDirection{0.f, -1.f, 0.f};
    Rgba sunColor;
    float sunIntensity = 1.f;
    Rgba wallColor;
    Rgba gateColor;
    Rgba spikeColor;
    Rgba crateColor;
    std::array<Rgba, 4> elementColors;  // orb colour by element
    Rgba neutralColor;
};

// One evolution stage's model, shared in shape by every monster; colours and crest come
// from the monster.
struct BrawlerStageLook {
    float bodyScale = 1.f;
    int crestCount = 0;
    float crestScale = 0.3f;
    bool horns = false;
    bool arms = false;
};

struct BrawlerMonster {
    std::string name;  // template name the level list uses
    BrawlerElement element = BrawlerElement::Fire;
    Rgba body;
    Rgba accent;
    std::string crestMesh;  // mesh kind name of the crest pieces
};

struct BrawlerEnemyKind {
    std::string name;
    std::string mesh;  // mesh kind name of the body
    Rgba color;
};

struct BrawlerEnemyPlacement {
    std::string kind;
    float scale = 1.f;
};

struct BrawlerLevelContent {
    std::string name;  // template name the level list uses in EnemyAndCollectables
    BrawlerElement element = BrawlerElement::Fire;
    std::uint64_t seed = 1;
    float trailX = 0.f;  // the orb trail runs straight from the start to the gate along this x
    int trailOrbs = 9;
    int otherOrbs = 6;
    int neutralOrbs = 3;
    int obstacles = 3;
    int breakables = 2;
    std::vector<BrawlerEnemyPlacement> enemies;
};

struct BrawlerEnvironment {
    std::string name;
    Rgba floorColor;
    std::string propMesh;
    Rgba propColor;
    int props = 0;
    int spinners = 0;  // props that turn slowly
    std::uint64_t seed = 1;
};

// The brawler screen's own words.
struct BrawlerTexts {
    std::string tutorial;
    std::string goal;
    std::string next;
    std::string retry;
    std::string homeButton;  // the home screen's way into the brawler
};

struct BrawlerContent {
    BrawlerTexts texts;
    float resultDelay = 1.f;  // seconds between the end of play and the result panel
    BrawlerPlayerTunables player;
    BrawlerEnemyTunables enemy;
    BrawlerGameplayTunables gameplay;
    BrawlerArena arena;
    std::vector<BrawlerStageLook> stages;
    std::vector<BrawlerMonster> monsters;
    std::vector<BrawlerEnemyKind> enemyKinds;
    std::vector<BrawlerEnvironment> environments;
    std::vector<BrawlerLevelContent> levels;

    // Correct orbs a monster needs to reach its last stage, which opens the gate.
    int OrbsToLastStage() const;

    const BrawlerMonster* Monster(BrawlerElement element) const {
        for (const auto& m : monsters)
            if (m.element == element) return &m;
        return nullptr;
    }
    template <class T>
    static const T* Named(const std::vector<T>& list, const std::string& name) {
        for (const auto& item : list)
            if (item.name == name) return &item;
        return nullptr;
    }
};

}  // namespace game
