#pragma once
// Runs the game without a window: frames of a fixed length, nothing drawn.
#include "DriverHost.h"

namespace app {

class HeadlessHost : public DriverHost {
public:
    explicit HeadlessHost(game::Game& game, float frameSeconds = 1.f / 60);

    game::Game& game() override { return game_; }
    void StepFrames(int frames) override;
    bool Screenshot(const std::string& path, std::string* error) override;
    float frameSeconds() override { return frameSeconds_; }

private:
    game::Game& game_;
    float frameSeconds_;
};

}  // namespace app
