#pragma once
// Placeholder until the physics world lands: the engine's frame calls Step per fixed step.
namespace platform {

class Engine;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
    void Step(float dt) { (void)dt; (void)engine_; }

private:
    Engine& engine_;
};

}  // namespace platform
