#pragma once
// A tuning panel for a camera's clip distances: two text fields whose numbers are written
// into the virtual camera's lens as they are typed.
#include "platform/Engine.h"

namespace platform {
class InputField;
class VirtualCamera;
}  // namespace platform

namespace game {

class nearClipedit : public platform::Behaviour {
    PLATFORM_CLASS(nearClipedit)
public:
    platform::Ref<platform::VirtualCamera> cam;
    platform::Ref<platform::InputField> NearInput;
    platform::Ref<platform::InputField> FarInput;
    float nearvalue = 0.f;
    float farValue = 0.f;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace game
