#pragma once
// Keeps every round's replay and offers the last one to watch again, in the same running
// game: the result panel's "Watch replay". While it plays, the player's saved progress and
// analytics are set aside for throwaway ones and the player's input is ignored; when it has
// ended (and its result has been on screen a moment), everything is put back and the game
// returns to the home screen.
#include <memory>
#include <string>

#include "Replay.h"
#include "round/RoundReplays.h"

namespace game {
class Game;
}
namespace platform {
class AnalyticsService;
}

namespace app {

class ReplayOffer final : public platform::InputTap, public game::RoundReplays {
public:
    ReplayOffer(game::Game& game, std::string path);
    ~ReplayOffer() override;
    ReplayOffer(const ReplayOffer&) = delete;
    ReplayOffer& operator=(const ReplayOffer&) = delete;

    bool Watch(std::string* why) override;
    bool watching() const { return player_ != nullptr; }
    ReplayRecorder& recorder() { return recorder_; }

    float FrameSeconds(platform::Engine& engine, float seconds) override;
    void BeforeInput(platform::Engine& engine) override;
    void AfterInput(platform::Engine& engine) override;
    void AfterFrame(platform::Engine& engine) override;

private:
    void start(platform::Engine& engine);
    void stop(platform::Engine& engine);

    game::Game& game_;
    ReplayRecorder recorder_;
    std::unique_ptr<Replay> pending_;  // asked for, starts after this frame
    std::unique_ptr<Replay> replay_;   // playing
    std::unique_ptr<ReplayPlayer> player_;
    double lingerUntil_ = -1;
    platform::TimeState savedTime_;
    platform::Random::State savedRandom_{};
    std::shared_ptr<platform::PreferenceStore> savedStore_;
    std::shared_ptr<platform::AnalyticsService> savedAnalytics_;
};

}  // namespace app
