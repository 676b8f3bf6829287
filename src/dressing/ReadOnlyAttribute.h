#pragma once
// Marks a field as shown but not editable in an authoring inspector. It changes nothing while
// the game runs; it is kept so that tools reading our classes can honour it.
namespace game {

struct ReadOnlyAttribute {};

}  // namespace game
