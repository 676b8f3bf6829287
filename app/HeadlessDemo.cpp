#include "HeadlessDemo.h"

#include "GreedySteering.h"
#include "Replay.h"

#include <cstdio>
#include <memory>

#include "arena/slimeCharacter.h"
#include "game/Game.h"
#include "economy/UnlockSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "round/GameManagerScript.h"
#include "round/HalftimeController.h"

namespace app {

namespace {
constexpr float kFrame = 1.f / 60;
constexpr double kLongestRound = 200.0;  // game seconds; a round ends long before

// Taps an offer's decline button on the player's route; false when the panel has none.
bool Press(platform::Engine& engine, platform::SceneObject& panel) {
    auto* object = panel.FindChild("NoThanksButton");
    auto* button = object ? object->GetComponent<platform::Button>() : nullptr;
    if (!button) return false;
    engine.pointer().Tap(*button);
    return true;
}
}  // namespace

int RunHeadlessDemo(game::Game& game, const Options& options) {
    auto& engine = game.engine();
    // --record keeps the demo's round as the window keeps a played one; the file is written
    // when the round's result is decided (or at the latest when the demo ends).
    std::unique_ptr<ReplayRecorder> recorder;
    if (!options.recordPath.empty()) recorder = std::make_unique<ReplayRecorder>(game, options.recordPath);
    struct Report {
        ReplayRecorder* recorder;
        ~Report() {
            if (recorder && recorder->Finish() && recorder->roundsWritten() > 0)
                std::printf("demo: the round's replay is in %s\n", recorder->path().c_str());
        }
    } report{recorder.get()};
    if (options.scene >= 0) {
        if (!engine.scenes().LoadScene(options.scene)) return 2;
    } else {
        game.Start();
        game.Step(30, kFrame);
        auto* play = engine.FindByPath("HomeCanvas/UpgradePanel/PlayButton");
        auto* button = play ? play->GetComponent<platform::Button>() : nullptr;
        if (!button || !button->Click()) {
            std::fprintf(stderr, "demo: the home screen's play button is missing or not pressable\n");
            return 1;
        }
        for (int i = 0; i < 600 && engine.scenes().activeBuildIndex() == game::kHomeScene; ++i) game.Step(1, kFrame);
    }
    const int scene = engine.scenes().activeBuildIndex();
    std::printf("demo: playing scene %d (%s)\n", scene, engine.scenes().NameOf(scene).c_str());

    // Steer as a greedy player would (or not at all with --steer idle) until the round is over.
    GreedySteering greedy;
    const double started = engine.time().time;
    // The offer is built with the scene and waits switched off; looking it up once keeps the
    // demo from walking every object of the city each frame.
    const platform::Ref<game::HalftimeController> halftime = engine.FindObjectOfType<game::HalftimeController>(true);
    game::slimeCharacter* player = nullptr;
    while (engine.time().time - started < kLongestRound) {
        player = game::slimeCharacter::Player.get();
        if (player && player->IsGameOver) break;
        // Nobody watches a video in the demo: turn the extra-time offer down, pressing its button
        // as a player would (so that a recording of the round holds the press).
        if (player && player->increaseTimePanel && player->increaseTimePanel->activeInHierarchy()) {
            std::printf("demo: declining the extra-time offer\n");
            if (!Press(engine, *player->increaseTimePanel)) player->RegisterResponse(false);
        }
        // Nor for the halftime offer, which holds the round still until it is answered.
        if (auto* offer = halftime.get(); offer && offer->object().activeInHierarchy()) {
            std::printf("demo: declining the halftime offer\n");
            if (!Press(engine, offer->object())) offer->NoThanks(false);
        }
        const bool steering = player && options.steer != "idle" && options.steer != "passive";
        engine.input().SetJoystick(steering ? greedy.Stick(engine, *player) : platform::Vec2(0));
        game.Step(1, kFrame);
        if (options.frames >= 0 && engine.time().frameCount >= static_cast<std::uint64_t>(options.frames)) break;
    }
    engine.input().SetJoystick({0, 0});
    player = game::slimeCharacter::Player.get();
    if (!player) {
        std::printf("demo: the round ended without a player's slime\n");
        return 1;
    }
    const auto at = player->transform().position();
    std::printf("demo: round %s after %.1f s of game time\n", player->IsGameOver ? "over" : "still running",
                engine.time().time - started);
    std::printf("demo: %s scored %d points, rank %d of %zu, size %.2f, at (%.1f, %.1f)\n", player->PlayerName.c_str(),
                player->TotalPoints, player->Rank, player->slimeCharacters.size(), player->widthScale(), at.x, at.z);
    if (auto* timer = player->TimerText.get()) std::printf("demo: timer shows %s\n", timer->text.c_str());
    if (!player->IsGameOver) return 0;

    // Let the result panel come up, then print what it shows.
    auto* results = game::GameManagerScript::i.get();
    auto buttonShown = [](const platform::Ref<platform::Button>& b) { return b && b->object().activeInHierarchy(); };
    // A won round pays its cash once the player claims it; the demo claims as soon as it can.
    auto* unlock = game::UnlockSystem::i.get();
    std::string cash;
    for (int i = 0; i < 600 && results && !buttonShown(results->NextButton) && !buttonShown(results->RetryButton);
         ++i) {
        if (unlock && !unlock->claimed && buttonShown(unlock->claimButton) && unlock->claimButton->Click()) {
            if (auto* label = unlock->AddedValueText.get()) cash = label->text;
            std::printf("demo: claiming %s cash\n", cash.c_str());
        }
        game.Step(1, kFrame);
    }
    auto text = [](const platform::Ref<platform::Text>& label) {
        std::string s = label ? label->text : std::string();
        for (auto& c : s)
            if (c == '\n') c = ' ';
        return s;
    };
    if (results) {
        std::printf("demo: result \"%s\" %s | %s | cash %s\n", text(results->LevelCompleteMsg).c_str(),
                    text(player->RankText).c_str(), text(player->ScoreResultText).c_str(),
                    cash.empty() ? "none" : cash.c_str());
        std::printf("demo: buttons: %s\n", buttonShown(results->NextButton)    ? "Next"
                                           : buttonShown(results->RetryButton) ? "Retry"
                                                                               : "none");
    }
    return 0;
}

}  // namespace app
