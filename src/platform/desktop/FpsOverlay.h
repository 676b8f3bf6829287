#pragma once
// A small frames-per-second readout in the top-left corner, drawn with SDL2_ttf.
#include <string>

#include "platform/desktop/Gl.h"

#include "platform/desktop/Overlay.h"
#include "platform/desktop/ScreenQuad.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::desktop {

class FpsOverlay : public Overlay {
public:
    FpsOverlay() = default;
    ~FpsOverlay() override;

    // False (and the readout stays blank) when the font cannot be loaded.
    bool Init(std::string* error);
    void SetText(const std::string& text);
    void Draw(Engine& engine, int width, int height) override;

private:
    void upload();

    TTF_Font* font_ = nullptr;
    ScreenQuad quad_;
    int textWidth_ = 0, textHeight_ = 0;
    std::string text_, uploaded_;
    int fontPixels_ = 0;
};

}  // namespace platform::desktop
