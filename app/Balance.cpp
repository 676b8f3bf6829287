#include "Balance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "GreedySteering.h"
#include "arena/slimeCharacter.h"
#include "game/Game.h"
#include "platform/PreferenceStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "round/GameMode.h"
#include "round/HalftimeController.h"

namespace app {

namespace {

constexpr float kFrame = 1.f / 60;
constexpr double kCountdownLimit = 20.0;  // game seconds to wait for GO before giving up
// A Versus round has no timer and ends only when one slime is left; past ten minutes it is cut
// and counted as unfinished.
constexpr double kRoundLimit = 600.0;
// The closing stretch of a round that the late figures watch.
constexpr double kLateWindow = 20.0;
// The screen share is sampled this often (in frames) for the late median.
constexpr int kShareSampleFrames = 15;
// The middle of the slime's growth as a designer reads it: a height scale of 2.5.
constexpr float kMiddleScale = 2.5f;

// The share of the screen's width the slime covers with its crown, seen from the main camera:
// the silhouettes of the body and of the crown, each taken as the sphere around its drawn width,
// so that the blob's real size and the perspective of a near camera both count.
float ScreenWidthShare(const game::slimeCharacter& slime) {
    auto* camera = platform::Camera::main(slime.engine());
    if (!camera) return 0;
    const platform::Vec3 eye = camera->transform().position();
    const platform::Vec3 right = camera->transform().right();
    float lo = 1e9f, hi = -1e9f;
    auto widen = [&](const platform::Renderer* r) {
        if (!r || !r->isActiveAndEnabled()) return;
        // The drawn size, not the world box: a slime turned 45 degrees has a box wider than itself.
        const platform::Bounds local = r->localBounds();
        const platform::Vec3 scale = r->transform().lossyScale();
        const float radius = 0.5f * std::max(local.size.x * std::abs(scale.x), local.size.z * std::abs(scale.z));
        const platform::Vec3 centre = r->worldBounds().center;
        const platform::Vec3 toEye = eye - centre;
        const float d = glm::length(toEye);
        if (d <= radius) return;
        // The silhouette's edge lies where the sight line grazes the sphere.
        const float sinT = radius / d;
        const float cosT = std::sqrt(1.f - sinT * sinT);
        for (float side : {-1.f, 1.f}) {
            const platform::Vec3 p = centre + right * (side * radius * cosT) + toEye / d * (radius * sinT);
            const float x = camera->WorldToViewportPoint(p).x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    };
    widen(slime.Body.get());
    if (auto* crown = slime.CrownObj.get()) widen(crown->GetComponent<platform::MeshRenderer>());
    return hi > lo ? hi - lo : 0;
}

int BotsInsideBuildings(platform::Engine& engine, const game::slimeCharacter& player) {
    std::vector<platform::BoxCollider*> buildings;
    if (auto* root = engine.Find("Buildings"))
        for (const auto& child : root->children())
            if (auto* box = child->GetComponent<platform::BoxCollider>()) buildings.push_back(box);
    int inside = 0;
    for (const auto& ref : player.slimeCharacters) {
        auto* bot = ref.get();
        if (!bot || !bot->isEnemy) continue;
        const platform::Vec3 at = bot->transform().position();
        for (auto* box : buildings) {
            if (!box->enabled()) continue;
            const platform::Vec3 local = box->transform().InverseTransformPoint(at) - box->center();
            const platform::Vec3 h = box->size() * 0.5f;
            if (std::abs(local.x) < h.x && std::abs(local.z) < h.z) {
                ++inside;
                break;
            }
        }
    }
    return inside;
}

}  // namespace

const char* SteerName(Steer steer) {
    switch (steer) {
        case Steer::Passive: return "passive";
        case Steer::Greedy: return "greedy";
        case Steer::Hunt: return "hunt";
    }
    return "?";
}

const char* PlayModeName(PlayMode mode) {
    switch (mode) {
        case PlayMode::Classic: return "classic";
        case PlayMode::Time: return "time";
        case PlayMode::Versus: return "versus";
    }
    return "?";
}

bool PlayBalanceRound(const Options& options, const BalanceCase& setup, std::uint64_t seed, BalanceRound* out,
                      std::string* error) {
    game::GameOptions gameOptions;
    gameOptions.assetDir = options.assetDir;
    gameOptions.storePath = ":memory:";
    gameOptions.analyticsPath = ":memory:";
    gameOptions.seed = seed;
    auto game = game::Game::Create(gameOptions, error);
    if (!game) return false;
    auto& engine = game->engine();
    const auto& bands = game->content().tunables.SlimeSizeBands;
    // The level as the player reaches it: its index in the saved progress picks the scene.
    const int index = std::max(0, setup.level - 1);
    game->prefs().SetInt("CurrentLevel", index);
    const int scene = index % 3 == 0 ? game::kPlaySceneSmall : game::kPlaySceneLarge;
    if (!engine.scenes().LoadScene(scene)) {
        if (error) *error = "the play scene does not load";
        return false;
    }
    // The mode as the home screen's panel leaves it; the scene applies it as it starts.
    if (!game::GameMode::i) {
        if (error) *error = "the play scene has no game mode";
        return false;
    }
    using Modes = game::GameMode::PlayingModes;
    game::GameMode::i->_playingMode = setup.mode == PlayMode::Time     ? Modes::Time
                                      : setup.mode == PlayMode::Versus ? Modes::VS
                                                                       : Modes::Classical;

    BalanceRound r;
    r.seed = seed;
    game::slimeCharacter* player = nullptr;
    while (engine.time().time < kCountdownLimit) {
        player = game::slimeCharacter::Player.get();
        if (player && player->playerStartedPlaying) break;
        game->Step(1, kFrame);
    }
    if (!player || !player->playerStartedPlaying) {
        if (error) *error = "the round never started";
        return false;
    }
    const double go = engine.time().time;
    r.slimes = static_cast<int>(player->slimeCharacters.size());

    struct BotWatch {
        platform::Ref<game::slimeCharacter> bot;
        int points = 0;
        double firstPoint = -1;
        double gone = -1;
    };
    std::vector<BotWatch> bots;
    for (const auto& ref : player->slimeCharacters)
        if (ref && ref->isEnemy && ref->object().activeInHierarchy()) bots.push_back({ref, 0, -1, -1});

    GreedySteering steering(setup.steer == Steer::Hunt);
    platform::Ref<game::HalftimeController> halftime = engine.FindObjectOfType<game::HalftimeController>(true);
    bool sampled20 = false, sampled45 = false, sampled70 = false;
    // The place of an eaten player: last of those still standing when it went.
    int aliveBefore = r.slimes;
    std::vector<std::pair<double, float>> shares;  // (seconds after GO, screen share)
    std::vector<double> swallows;                  // seconds after GO at which the player scored
    int lastPoints = player->TotalPoints;
    int playerKills = player->TotalKill;
    r.shareGo = ScreenWidthShare(*player);
    while (engine.time().time - go < kRoundLimit) {
        player = game::slimeCharacter::Player.get();
        const double t = engine.time().time - go;
        for (auto& w : bots) {
            if (auto* b = w.bot.get()) {
                w.points = b->TotalPoints;
                if (w.firstPoint < 0 && b->TotalPoints > 0) w.firstPoint = t;
            } else if (w.gone < 0) {
                w.gone = t;
            }
        }
        if (!player || player->IsGameOver) break;
        aliveBefore = static_cast<int>(player->slimeCharacters.size());
        r.playerPoints = player->TotalPoints;
        playerKills = player->TotalKill;
        // Every swallow scores, so a rise in points marks one.
        if (player->TotalPoints > lastPoints) swallows.push_back(t);
        lastPoints = player->TotalPoints;
        const float height = player->heightScale();
        for (int b = 0; b < kSizeBands; ++b)
            if (r.bandSeconds[b] < 0 && height >= bands.floor(b)) r.bandSeconds[b] = t;
        if (r.secondsToScale2_5 < 0 && height >= kMiddleScale) r.secondsToScale2_5 = t;
        if (engine.time().frameCount % kShareSampleFrames == 0) shares.emplace_back(t, ScreenWidthShare(*player));
        // The scripted player watches no videos: it turns down the extra-time and halftime offers.
        if (player->increaseTimePanel && player->increaseTimePanel->activeInHierarchy())
            player->RegisterResponse(false);
        if (auto* offer = halftime.get())
            if (offer->object().activeInHierarchy()) offer->NoThanks(false);
        if (!sampled20 && t >= 20.0) {
            r.scaleAt20 = player->widthScale();
            sampled20 = true;
        }
        if (!sampled45 && t >= 45.0) {
            r.scaleAt45 = player->widthScale();
            r.share45 = ScreenWidthShare(*player);
            sampled45 = true;
        }
        if (!sampled70 && t >= 70.0) {
            r.scaleAt70 = player->widthScale();
            sampled70 = true;
        }
        if (t >= 80.0) r.screenWidthShareLate = std::max(r.screenWidthShareLate, ScreenWidthShare(*player));
        if (t <= 89.5) {
            r.scaleAt90 = player->widthScale();
            if (t >= 89.0 && r.swallowableOnScreenAt90 == 0)
                r.swallowableOnScreenAt90 = steering.SwallowableOnScreen(engine, *player);
        }
        if (engine.time().frameCount % 60 == 0)
            r.botsInsideBuildings = std::max(r.botsInsideBuildings, BotsInsideBuildings(engine, *player));
        engine.input().SetJoystick(setup.steer == Steer::Passive ? platform::Vec2(0) : steering.Stick(engine, *player));
        game->Step(1, kFrame);
    }
    r.seconds = engine.time().time - go;
    player = game::slimeCharacter::Player.get();
    // An eaten slime goes at the end of its frame; one more frame settles who is left.
    if (player && player->IsGameOver) {
        game->Step(1, kFrame);
        player = game::slimeCharacter::Player.get();
    }
    r.playerEaten = !player;
    r.finished = r.playerEaten || (player && player->IsGameOver);
    if (player) {
        player->UpdateRank();
        r.playerRank = player->Rank;
        r.alive = static_cast<int>(player->slimeCharacters.size());
        r.playerPoints = player->TotalPoints;
        r.won = player->IsGameOver;
    } else {
        r.playerRank = std::max(1, aliveBefore);
    }
    // The closing stretch: from 20 s before the end (or GO, in a shorter round) to the end.
    const double lateFrom = std::max(0.0, r.seconds - kLateWindow);
    std::vector<float> late;
    for (const auto& [at, share] : shares)
        if (at >= lateFrom) late.push_back(share);
    if (!late.empty()) {
        std::nth_element(late.begin(), late.begin() + static_cast<long>(late.size() / 2), late.end());
        r.shareLast20 = late[late.size() / 2];
    }
    // The stretch's ends count as edges of a gap: a slime that swallows nothing in it waits it all.
    double previous = lateFrom;
    for (double at : swallows)
        if (at >= lateFrom) {
            r.longestGapLast20 = std::max(r.longestGapLast20, at - previous);
            previous = at;
        }
    r.longestGapLast20 = std::max(r.longestGapLast20, r.seconds - previous);
    const double roundEnd = std::min(r.seconds, 90.0);
    int botsGone = 0;
    for (const auto& w : bots) {
        if (w.gone >= 0 || !w.bot.get()) ++botsGone;
        r.botPoints.push_back(w.points);
        // A bot that never scored waited until it was eaten or the round ended.
        const double wait = w.firstPoint >= 0 ? w.firstPoint : (w.gone >= 0 ? w.gone : roundEnd);
        r.longestBotWaitForFirstPoint = std::max(r.longestBotWaitForFirstPoint, static_cast<float>(wait));
    }
    if (player) playerKills = player->TotalKill;
    r.botsEatenByBots = std::max(0, botsGone - playerKills);
    *out = r;
    return true;
}

}  // namespace app
