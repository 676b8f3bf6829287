#pragma once
// The game's own meshes: the slime's body, the city's cars, people, trees, street furniture
// and buildings, and the crown of the leader. Each is built once from the engine's mesh
// toolkit and shared by every engine; names match what content files and the driver say.
#include <string_view>

#include "core/ContentTypes.h"
#include "platform/render/Mesh.h"

namespace game::models {

platform::MeshPtr SlimeBody();   // a soft blob 1 wide and 0.8 high, standing on its base, face towards +z
platform::MeshPtr FacePlace();   // draws nothing: where a face part (eyes) sits on the body
platform::MeshPtr MouthPlace();  // draws nothing: where the tongue sits in the mouth
platform::MeshPtr Coin();        // disc of diameter 1, 0.15 thick, facing z, centred
platform::MeshPtr Crown();       // band with five points, diameter 1, height 0.6
// What a skin wears on its head, in the body's own space (the body's top is at 0.8), tinted
// by the skin's hat colour while its details keep their own; null for no hat.
platform::MeshPtr Hat(HatStyle style);
platform::MeshPtr Car();       // body and cabin, 1 wide, 0.8 high, 2 long (along z)
platform::MeshPtr Person();    // legs, body and head, 0.5 wide, 1.8 high
platform::MeshPtr Tree();      // trunk and crown, 1 wide, 1 high
platform::MeshPtr Building();  // box 1 x 1 x 1 with lit windows on its sides
platform::MeshPtr Bench();     // seat and back, 1 wide, 0.5 high, 0.4 deep
platform::MeshPtr Hydrant();   // 0.4 wide, 0.8 high
platform::MeshPtr Lamp();      // post with a lamp head, 0.3 wide, 3 high

// Everything but the primitives and the placeholders stands on its base (pivot at the middle
// of the base), so scaling keeps it on the ground.

// A game mesh or an engine primitive by name ("SlimeBlob", "Tree", "Cone", ...); null when
// unknown.
platform::MeshPtr Find(std::string_view name);

}  // namespace game::models
