// A seeded round of the large city, played to its end, always ends in the same state: every
// object's name, activity, local pose and component count, every caption and every slime's
// score and rank, folded into one digest every few seconds of play. Work on speed must leave
// this digest alone; a change meant to alter play updates the expected value below (the
// failure prints the new one) and says why in its commit.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "arena/slimeCharacter.h"
#include "game/Game.h"
#include "platform/ui/Text.h"
#include "round/HalftimeController.h"

namespace game {
namespace {

constexpr float kFrame = 1.f / 60;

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

void Fold(Digest& d, platform::Engine& engine) {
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
    if (auto* player = slimeCharacter::Player.get())
        for (const auto& s : player->slimeCharacters)
            if (s) d.u64(std::uint64_t(s->TotalPoints) << 32 | std::uint32_t(s->Rank)), d.u64(s->IsGameOver);
}

// Plays scene 2 with seed 11 as a steady player would: the stick sweeps, the offers are turned
// down, and halfway the player's slime is made huge, so that single steps swallow crowds and
// the bots it runs into. Returns the digest and the frames played.
std::pair<std::uint64_t, std::uint64_t> PlaySeededRound() {
    GameOptions options;
    options.storePath = ":memory:";
    options.seed = 11;
    std::string error;
    auto game = Game::Create(options, &error);
    EXPECT_TRUE(game) << error;
    if (!game) return {0, 0};
    auto& engine = game->engine();
    engine.scenes().LoadScene(kPlaySceneLarge);
    auto* halftime = engine.FindObjectOfType<HalftimeController>(true);
    Digest d;
    bool grown = false;
    int after = -1;
    for (int frame = 0; frame < 200 * 60 && after != 0; ++frame) {
        auto* player = slimeCharacter::Player.get();
        if (!player) break;
        if (player->IsGameOver && after < 0) after = 120;  // the result panel's first two seconds
        if (after > 0) --after;
        if (player->increaseTimePanel && player->increaseTimePanel->activeInHierarchy()) player->RegisterResponse(false);
        if (halftime && halftime->object().activeInHierarchy()) halftime->NoThanks(false);
        if (!grown && engine.time().time > 40) {
            grown = true;
            player->transform().setLocalScale(platform::Vec3(40));
            player->targetScale = 40;
        }
        engine.input().SetJoystick({frame % 300 < 150 ? 0.8f : -0.6f, frame % 700 < 500 ? 1.f : -0.4f});
        game->Step(1, kFrame);
        if (frame % 300 == 0) Fold(d, engine);
    }
    Fold(d, engine);
    return {d.h, engine.time().frameCount};
}

TEST(RoundDigest, ASeededRoundEndsAsItAlwaysHas) {
    const auto [digest, frames] = PlaySeededRound();
    char shown[32];
    std::snprintf(shown, sizeof shown, "0x%016llx", static_cast<unsigned long long>(digest));
    EXPECT_GT(frames, 90u * 60) << "the round ended early";
    EXPECT_EQ(digest, 0x5d24c0259f2eecd0ull) << "digest now " << shown << " after " << frames << " frames";
}

}  // namespace
}  // namespace game
