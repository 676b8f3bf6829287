#pragma once
// A seeded round of the large city, played as a steady player would and folded into one
// digest every few seconds of play: every object's name, activity, local pose and component
// count, every caption and every slime's score and rank. The round digest test pins the
// digest; the two-games test plays two of these side by side.
//
// The round reads its game through its own engine, and does the player's part of a frame
// right after that engine's frame, so that rounds of several games can be stepped in turn.
#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "arena/slimeCharacter.h"
#include "game/Game.h"
#include "platform/ui/Text.h"
#include "round/HalftimeController.h"

namespace game {

// FNV-1a, 64 bit: tiny, and every byte counts.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    void u64(std::uint64_t v) { bytes(&v, sizeof v); }
    void f(float v) { u64(std::bit_cast<std::uint32_t>(v)); }
    void v3(const platform::Vec3& v) { f(v.x), f(v.y), f(v.z); }
    void str(const std::string& s) { u64(s.size()), bytes(s.data(), s.size()); }
};

inline void Fold(Digest& d, platform::Engine& engine) {
    d.u64(engine.time().frameCount);
    engine.visit([&](platform::SceneObject& o) {
        d.str(o.name());
        d.u64(o.activeSelf());
        d.u64(o.components().size());
        const auto& t = o.transform();
        d.v3(t.localPosition());
        d.f(t.localRotation().x), d.f(t.localRotation().y), d.f(t.localRotation().z), d.f(t.localRotation().w);
        d.v3(t.localScale());
        if (auto* text = o.GetComponent<platform::Text>()) d.str(text->text);
    });
    if (auto* player = engine.instances().Get<slimeCharacter>())
        for (const auto& s : player->slimeCharacters)
            if (s) d.u64(std::uint64_t(s->TotalPoints) << 32 | std::uint32_t(s->Rank)), d.u64(s->IsGameOver);
}

// Plays scene 2 with seed 11: the stick sweeps, the offers are turned down, and halfway the
// player's slime is made huge, so that single steps swallow crowds and the bots it runs into.
class SeededRound {
public:
    static constexpr float kFrame = 1.f / 60;
    static constexpr int kMaxFrames = 200 * 60;

    SeededRound() {
        GameOptions options;
        options.storePath = ":memory:";
        options.seed = 11;
        std::string error;
        game_ = Game::Create(options, &error);
        EXPECT_TRUE(game_) << error;
        if (!game_) return;
        game_->engine().scenes().LoadScene(kPlaySceneLarge);
        halftime_ = game_->engine().FindObjectOfType<HalftimeController>(true);
        prepare();
    }

    // Plays one frame; false once the round is over (or never started).
    bool Advance() {
        if (done_) return false;
        auto& engine = game_->engine();
        game_->Step(1, kFrame);
        if (frame_ % 300 == 0) Fold(digest_, engine);
        ++frame_;
        prepare();
        return !done_;
    }
    // Plays the round to its end.
    void Finish() {
        while (Advance()) {
        }
    }

    std::uint64_t digest() const { return digest_.h; }
    std::uint64_t frames() const { return game_ ? game_->engine().time().frameCount : 0; }

private:
    // The player's part before the next frame, or the end of the round (and its last fold).
    void prepare() {
        if (done_ || !game_) {
            done_ = true;
            return;
        }
        auto& engine = game_->engine();
        auto* player = engine.instances().Get<slimeCharacter>();
        if (frame_ >= kMaxFrames || after_ == 0 || !player) {
            Fold(digest_, engine);
            done_ = true;
            return;
        }
        if (player->IsGameOver && after_ < 0) after_ = 120;  // the result panel's first two seconds
        if (after_ > 0) --after_;
        if (player->increaseTimePanel && player->increaseTimePanel->activeInHierarchy())
            player->RegisterResponse(false);
        if (halftime_ && halftime_->object().activeInHierarchy()) halftime_->NoThanks(false);
        if (!grown_ && engine.time().time > 40) {
            grown_ = true;
            player->transform().setLocalScale(platform::Vec3(40));
            player->targetScale = 40;
        }
        engine.input().SetJoystick({frame_ % 300 < 150 ? 0.8f : -0.6f, frame_ % 700 < 500 ? 1.f : -0.4f});
    }

    std::unique_ptr<Game> game_;
    HalftimeController* halftime_ = nullptr;
    Digest digest_;
    int frame_ = 0;
    int after_ = -1;
    bool grown_ = false;
    bool done_ = false;
};

}  // namespace game
