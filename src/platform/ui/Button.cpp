/*
 * Click invokes onClick only after IsInteractable agrees and reports whether it did; StaticClass
 * builds the type's description once, on first use.
 */
#include "platform/ui/Button.h"

#include "platform/ClassInfo.h"


namespace platform {

const ClassInfo& Button::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<Button>("Button", &Selectable::StaticClass())
            .Computed("listeners", [](const Button& b) { return static_cast<int>(b.onClick.listenerCount()); })
            .Build();
    return info;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace platform
