#pragma once
// Keyboard shortcuts that only exist for the team: they shatter breakables, make absorbers
// pull debris in and grow, and add star points. A shipping build is configured with
// SLIME_DEVELOPMENT_BUILD off, and there every one of these reads as never pressed, so a
// player's keyboard cannot reach them.
#include <string_view>

#include "platform/Engine.h"

#ifndef SLIME_DEVELOPMENT_BUILD
#define SLIME_DEVELOPMENT_BUILD 0
#endif

namespace game::DevelopmentKeys {

inline constexpr bool kEnabled = SLIME_DEVELOPMENT_BUILD != 0;

// Whether a development key is held this frame.
inline bool Held(platform::Engine& engine, std::string_view key) {
    if constexpr (kEnabled) return engine.input().GetKey(key);
    return false;
}

// Whether a development key went down this frame.
inline bool Pressed(platform::Engine& engine, std::string_view key) {
    if constexpr (kEnabled) return engine.input().GetKeyDown(key);
    return false;
}

}  // namespace game::DevelopmentKeys
