/*
 * Lets self-opening pop-ups show one after another. A pop-up reports itself through Opened; it
 * becomes the current one, or is switched off and queued while another is still active. The update
 * then brings out the next in arrival order once the current one is inactive or gone.
 */
#include "economy/HomePopups.h"

#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& HomePopups::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<HomePopups>("HomePopups", &platform::Behaviour::StaticClass())
            .Computed("waiting", [](const HomePopups& h) { return static_cast<int>(h.waiting()); })
            .Build();
    return info;
}

void HomePopups::Opened(platform::Engine& engine, platform::SceneObject& popup) {
    if (auto* popups = engine.FindObjectOfType<HomePopups>()) popups->opened(popup);
}

void HomePopups::opened(platform::SceneObject& popup) {
    platform::SceneObject* current = current_.get();
    // The test against `popup` itself keeps a pop-up that reports twice from queueing behind
    // itself.
    if (current && current != &popup && current->activeSelf()) {
        popup.SetActive(false);
        waiting_.emplace_back(&popup);
        return;
    }
    current_ = &popup;
}

void HomePopups::OnUpdate() {
    platform::SceneObject* current = current_.get();
    if (current && current->activeSelf()) return;
    current_ = nullptr;
    while (!waiting_.empty() && !current_.get()) {
        platform::SceneObject* next = waiting_.front().get();
        waiting_.erase(waiting_.begin());
        // An object destroyed while it waited gives null here and is skipped, so it cannot block
        // those behind it.
        if (!next) continue;
        next->SetActive(true);
        current_ = next;
    }
}

}  // namespace game
