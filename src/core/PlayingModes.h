#pragma once
// The playing modes a round can be played in. Every subsystem names them, so they sit
// beneath all of them; the GameMode behaviour keeps which one the player chose.

namespace game {

enum class PlayingModes { Classical = 0, Time = 1, VS = 2 };

}  // namespace game
