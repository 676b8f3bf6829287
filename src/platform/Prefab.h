#pragma once
// A template that the game copies at run time (a points label, a pickup, a particle burst, a rival).
//
// Templates are code, not data: a named function that builds the object under a parent.
// Engine::Instantiate runs it inside a construction scope, so every behaviour of the copy is
// created only after the whole copy is built and its fields are set, as with a scene load.
#include <functional>
#include <string>

namespace platform {

class Engine;
class SceneObject;

struct Prefab {
    std::string name;
    std::function<SceneObject&(Engine&, SceneObject* parent)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace platform
