// What a replay compares and carries over: the round's end state and the persistent mode.
#include "Replay.h"
#include "arena/slimeCharacter.h"
#include "game/Game.h"
#include "round/GameMode.h"

namespace app {

using nlohmann::json;

bool IsRoundScene(int buildIndex) { return buildIndex == game::kPlaySceneSmall || buildIndex == game::kPlaySceneLarge; }

// Works with or without a living player and a GameMode: a missing player is written as null, while
// a missing mode leaves eatenByPlayer out altogether.
json RoundState(platform::Engine& engine) {
    json slimes = json::array();
    for (auto* s : engine.FindObjectsOfType<game::slimeCharacter>(true)) {
        const platform::Vec3 p = s->transform().position();
        slimes.push_back({{"path", engine.PathOf(s->object())},
                          {"name", s->PlayerName},
                          {"shown", s->object().activeInHierarchy()},
                          {"position", json::array({p.x, p.y, p.z})},
                          {"scale", s->widthScale()},
                          {"points", s->TotalPoints},
                          {"rank", s->Rank},
                          {"kills", s->TotalKill}});
    }
    json state{{"frame", engine.time().frameCount}, {"time", engine.time().time}, {"slimes", std::move(slimes)}};
    if (auto* player = game::slimeCharacter::Player.get())
        state["player"] = {{"rank", player->Rank},
                           {"points", player->TotalPoints},
                           {"gameOver", player->IsGameOver},
                           {"started", player->playerStartedPlaying}};
    else
        state["player"] = nullptr;  // eaten
    if (auto* mode = game::GameMode::i.get()) state["eatenByPlayer"] = mode->TotalEatenByPlayer;
    return state;
}

// Gives JSON null when there is no GameMode, which RestoreMode takes as nothing to restore.
json CaptureMode() {
    auto* mode = game::GameMode::i.get();
    if (!mode) return nullptr;
    return {{"mode", static_cast<int>(mode->_playingMode)},
            {"swallowables", mode->TotalSwallowables},
            {"eaten", mode->TotalEatenByPlayer},
            {"seconds", mode->TimeInSec}};
}

// Forgiving by design of its checks: a key that is missing or not an integer leaves its field at
// the present value, so a partial object changes only what it names.
void RestoreMode(const json& saved) {
    auto* mode = game::GameMode::i.get();
    if (!mode || !saved.is_object()) return;
    auto whole = [&](const char* name, int& out) {
        auto it = saved.find(name);
        if (it != saved.end() && it->is_number_integer()) out = it->get<int>();
    };
    // Goes through a plain int that starts at the current mode, so the range can be checked before
    // the cast. A missing key keeps the mode, and so does a saved 7, which lies outside 0 to 2.
    int playing = static_cast<int>(mode->_playingMode);
    whole("mode", playing);
    if (playing >= 0 && playing <= 2) mode->_playingMode = static_cast<game::GameMode::PlayingModes>(playing);
    whole("swallowables", mode->TotalSwallowables);
    whole("eaten", mode->TotalEatenByPlayer);
    whole("seconds", mode->TimeInSec);
}

bool PlayerPresent() { return game::slimeCharacter::Player.get() != nullptr; }

// A missing player is ambiguous: not there yet, or eaten. hadPlayer settles it: with false the
// round has not ended, with true it has. While the player exists, its own IsGameOver decides.
bool RoundOver(bool hadPlayer) {
    auto* player = game::slimeCharacter::Player.get();
    if (!player) return hadPlayer;
    return player->IsGameOver;
}

}  // namespace app
