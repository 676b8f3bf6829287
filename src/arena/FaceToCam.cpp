/*
 * Turns a name tag toward the main camera in each late update and fills in its text and colours.
 * The camera is looked up once, at start; while that reference is empty the tag is not turned.
 * Setting a name also stores the label that the colour overload and the computed name field read.
 */
#include "arena/FaceToCam.h"

#include "platform/ClassInfo.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/WorldText.h"

namespace game {

const platform::ClassInfo& FaceToCam::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<FaceToCam>("FaceToCam", &platform::Behaviour::StaticClass())
            .Field("NameText", &FaceToCam::NameText)
            .Field("CameraTransform", &FaceToCam::CameraTransform)
            .Computed("name", [](const FaceToCam& f) { return f.NameText ? f.NameText->text : std::string(); })
            .Build();
    return info;
}

void FaceToCam::OnStart() {
    if (auto* camera = platform::Camera::main(engine())) CameraTransform = &camera->object();
}

void FaceToCam::OnLateUpdate() {
    if (auto* camera = CameraTransform.get())
        transform().LookAt(camera->transform().position(), platform::Vec3(0, 1, 0), facing_);
}

void FaceToCam::setName(const std::string& playerName) {
    // Searched again on each call, inactive children included, so a hidden label can still be
    // named.
    NameText = object().GetComponentInChildren<platform::WorldText>(/*includeInactive=*/true);
    if (auto* label = NameText.get())
        label->text = playerName;
    else
        platform::log::Line("FaceToCam: the name tag has no world-space text");
}

void FaceToCam::setName(const std::string& playerName, platform::Color c) {
    // Has to come first: it refreshes NameText, which receives the colour below.
    setName(playerName);
    if (auto* label = NameText.get()) label->color = c;
}

void FaceToCam::setTriangleColor(platform::Color c) {
    if (auto* sprite = object().GetComponentInChildren<platform::MeshRenderer>(true)) sprite->material()->color = c;
}

void FaceToCam::tintSprite(platform::Color c) {
    // Picked by position, so reordering the children changes what gets tinted.
    if (auto* badge = object().child(1))
        if (auto* sprite = badge->GetComponent<platform::MeshRenderer>()) sprite->material()->color = c;
}

}  // namespace game
