#pragma once
// Registers the game's scenes with the engine and provides the platform services a
// headless run uses (front-ends replace the devices they have).

namespace game {

class Game;

void RegisterScenes(Game& game);
void ProvideDefaultServices(Game& game);

}  // namespace game
