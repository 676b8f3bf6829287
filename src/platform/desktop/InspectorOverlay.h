#pragma once
// The development inspector drawn over the game: a translucent panel at the top of the
// window with the scene tree, the selected object's fields and the frame's cost. F1 opens and
// closes it; Page Up / Page Down move the selection, Tab opens or folds it, Home goes to the
// top. None of these keys reaches the game, and the panel takes no pointer input.
#include <string>

#include "platform/desktop/Gl.h"

#include "platform/desktop/Overlay.h"
#include "platform/desktop/ScreenQuad.h"
#include "platform/devtools/Inspector.h"

typedef struct _TTF_Font TTF_Font;
union SDL_Event;

namespace platform::desktop {

class InspectorOverlay : public Overlay {
public:
    explicit InspectorOverlay(Engine& engine) : inspector_(engine) {}
    ~InspectorOverlay() override;
    InspectorOverlay(const InspectorOverlay&) = delete;
    InspectorOverlay& operator=(const InspectorOverlay&) = delete;

    bool Init(std::string* error);
    // Takes the inspector's own keys; true when the event was one of them.
    bool HandleKey(const SDL_Event& event);
    void SetOpen(bool open);
    bool open() const { return open_; }
    Inspector& inspector() { return inspector_; }
    // The last frame's drawing time, shown beside the engine's own costs.
    void SetDrawSeconds(double seconds) { drawSeconds_ = seconds; }

    void Draw(Engine& engine, int width, int height) override;

private:
    Inspector inspector_;
    bool open_ = false;
    double drawSeconds_ = 0;
    TTF_Font* font_ = nullptr;
    int fontPixels_ = 0;
    ScreenQuad quad_;
};

}  // namespace platform::desktop
