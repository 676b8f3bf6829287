#include "Balance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "GreedySteering.h"
#include "arena/slimeCharacter.h"
#include "content/Game.h"
#include "platform/PreferenceStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "round/HalftimeController.h"

namespace app {

namespace {

constexpr float kFrame = 1.f / 60;
constexpr double kCountdownLimit = 20.0;  // game seconds to wait for GO before giving up
constexpr double kRoundLimit = 200.0;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The share of the screen's width the slime covers with its crown, seen from the main camera:
// the silhouettes of the body and of the crown, each taken as the sphere around its drawn width,
// so that the blob's real size and the perspective of a near camera both count.
float ScreenWidthShare(const game::slimeCharacter& slime) {
    auto* camera = platform::Camera::main();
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

bool PlayBalanceRound(const Options& options, const BalanceCase& setup, std::uint64_t seed, BalanceRound* out,
                      std::string* error) {
    game::GameOptions gameOptions;
    gameOptions.assetDir = options.assetDir;
    gameOptions.storePath = ":memory:";
    gameOptions.seed = seed;
    auto game = game::Game::Create(gameOptions, error);
    if (!game) return false;
    auto& engine = game->engine();
    // The level as the player reaches it: its index in the saved progress picks the scene.
    const int index = std::max(0, setup.level - 1);
    game->prefs().SetInt("CurrentLevel", index);
    const int scene = index % 3 == 0 ? game::kPlaySceneSmall : game::kPlaySceneLarge;
    if (!engine.scenes().LoadScene(scene)) {
        if (error) *error = "the play scene does not load";
        return false;
    }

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
        if (ref && ref->isEnemy) bots.push_back({ref, 0, -1, -1});

    GreedySteering greedy;
    platform::Ref<game::HalftimeController> halftime = engine.FindObjectOfType<game::HalftimeController>(true);
    bool sampled20 = false, sampled45 = false, sampled70 = false;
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
        // The stand-in player watches no videos: it turns down the extra-time and halftime offers.
        if (player->increaseTimePanel && player->increaseTimePanel->activeInHierarchy()) player->RegisterResponse(false);
        if (auto* offer = halftime.get())
            if (offer->object().activeInHierarchy()) offer->NoThanks(false);
        if (!sampled20 && t >= 20.0) {
            r.scaleAt20 = player->widthScale();
            sampled20 = true;
        }
        if (!sampled45 && t >= 45.0) {
            r.scaleAt45 = player->widthScale();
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
                r.swallowableOnScreenAt90 = greedy.SwallowableOnScreen(engine, *player);
        }
        if (engine.time().frameCount % 60 == 0)
            r.botsInsideBuildings = std::max(r.botsInsideBuildings, BotsInsideBuildings(engine, *player));
        engine.input().SetJoystick(setup.steer == Steer::Greedy ? greedy.Stick(engine, *player) : platform::Vec2(0));
        game->Step(1, kFrame);
    }
    player = game::slimeCharacter::Player.get();
    r.playerEaten = !player;
    if (player) {
        player->UpdateRank();
        r.playerRank = player->Rank;
        r.alive = static_cast<int>(player->slimeCharacters.size());
        r.playerPoints = player->TotalPoints;
    }
    const double roundEnd = std::min(engine.time().time - go, 90.0);
    for (const auto& w : bots) {
        r.botPoints.push_back(w.points);
        // A bot that never scored waited until it was eaten or the round ended.
        const double wait = w.firstPoint >= 0 ? w.firstPoint : (w.gone >= 0 ? w.gone : roundEnd);
        r.longestBotWaitForFirstPoint = std::max(r.longestBotWaitForFirstPoint, static_cast<float>(wait));
    }
    *out = r;
    return true;
}

BalanceSummary Summarise(const BalanceCase& setup, const std::vector<BalanceRound>& rounds) {
    BalanceSummary s;
    s.setup = setup;
    s.rounds = static_cast<int>(rounds.size());
    if (rounds.empty()) return s;
    std::vector<double> growth, onScreen, spread, screen, points, at20, at45, at70, at90;
    int bottom = 0, growing = 0, busyBots = 0;
    for (const auto& r : rounds) {
        const bool inBottomThird = r.playerEaten || (r.alive > 0 && 3 * r.playerRank > 2 * r.alive);
        if (inBottomThird) ++bottom;
        const double g = r.scaleAt70 > 0 ? r.scaleAt90 / r.scaleAt70 : 0;
        growth.push_back(g);
        at20.push_back(r.scaleAt20);
        at45.push_back(r.scaleAt45);
        at70.push_back(r.scaleAt70);
        at90.push_back(r.scaleAt90);
        if (g >= 1.2) ++growing;
        onScreen.push_back(r.swallowableOnScreenAt90);
        if (!r.botPoints.empty()) {
            const auto [lo, hi] = std::minmax_element(r.botPoints.begin(), r.botPoints.end());
            spread.push_back(static_cast<double>(*hi) / std::max(1, *lo));
        }
        if (r.longestBotWaitForFirstPoint <= 30.f) ++busyBots;
        screen.push_back(r.screenWidthShareLate);
        points.push_back(r.playerPoints);
        s.mostBotsInsideBuildings = std::max(s.mostBotsInsideBuildings, r.botsInsideBuildings);
        s.maxScreenShare = std::max(s.maxScreenShare, static_cast<double>(r.screenWidthShareLate));
    }
    const double n = static_cast<double>(rounds.size());
    s.bottomThirdShare = bottom / n;
    s.medianGrowth70to90 = Median(growth);
    s.medianScaleAt20 = Median(at20);
    s.medianScaleAt45 = Median(at45);
    s.medianScaleAt70 = Median(at70);
    s.medianScaleAt90 = Median(at90);
    s.shareStillGrowing = growing / n;
    s.medianSwallowableOnScreen = Median(onScreen);
    s.medianBestToWorstBot = Median(spread);
    s.shareNoBotIdle30 = busyBots / n;
    s.medianScreenShare = Median(screen);
    s.medianPlayerPoints = Median(points);
    return s;
}

int RunBalance(const Options& options) {
    std::vector<BalanceCase> cases;
    const int level = options.level > 0 ? options.level : 4;
    if (options.steer.empty() || options.steer == "both" || options.steer == "idle") cases.push_back({level, Steer::Idle});
    if (options.steer.empty() || options.steer == "both" || options.steer == "greedy")
        cases.push_back({level, Steer::Greedy});
    for (const auto& c : cases) {
        std::vector<BalanceRound> rounds;
        for (int k = 0; k < options.balanceRounds; ++k) {
            BalanceRound r;
            std::string error;
            if (!PlayBalanceRound(options, c, options.seed + static_cast<std::uint64_t>(k), &r, &error)) {
                std::fprintf(stderr, "balance: seed %llu: %s\n", static_cast<unsigned long long>(options.seed + k),
                             error.c_str());
                return 2;
            }
            rounds.push_back(std::move(r));
        }
        const BalanceSummary s = Summarise(c, rounds);
        std::printf("balance: level %d, %s player, %d rounds (seeds %llu..%llu)\n", c.level,
                    c.steer == Steer::Idle ? "idle" : "greedy", s.rounds,
                    static_cast<unsigned long long>(options.seed),
                    static_cast<unsigned long long>(options.seed + options.balanceRounds - 1));
        std::printf("  player in the bottom third:        %5.1f %% of rounds\n", 100 * s.bottomThirdShare);
        std::printf("  player's points (median):          %5.1f\n", s.medianPlayerPoints);
        std::printf("  scale at 20, 45, 70, 90 s (median): %.2f, %.2f, %.2f, %.2f\n", s.medianScaleAt20,
                    s.medianScaleAt45, s.medianScaleAt70, s.medianScaleAt90);
        std::printf("  scale at 90 s / at 70 s (median):  %5.2f  (>= 1.2 in %.0f %% of rounds)\n",
                    s.medianGrowth70to90, 100 * s.shareStillGrowing);
        std::printf("  swallowable on screen at 90 s:     %5.1f (median)\n", s.medianSwallowableOnScreen);
        std::printf("  best bot / worst bot (median):     %5.2f\n", s.medianBestToWorstBot);
        std::printf("  every bot scored within 30 s:      %5.1f %% of rounds\n", 100 * s.shareNoBotIdle30);
        std::printf("  slime's share of screen width:     %5.2f median, %.2f at most (after 80 s)\n",
                    s.medianScreenShare, s.maxScreenShare);
        std::printf("  bots inside building footprints:   %d at most at one time\n", s.mostBotsInsideBuildings);
        // The rounds to replay when a bot went hungry, by seed.
        std::string idle;
        for (const auto& r : rounds)
            if (r.longestBotWaitForFirstPoint > 30.f) {
                idle += ' ';
                idle += std::to_string(r.seed);
            }
        if (!idle.empty()) std::printf("  a bot scored nothing for 30 s in:  seeds%s\n", idle.c_str());
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace app
