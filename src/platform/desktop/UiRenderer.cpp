#include "platform/desktop/UiRenderer.h"

#include "platform/desktop/GlUtil.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/TextCache.h"
#include "platform/desktop/UiShaders.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/WorldText.h"

namespace platform::desktop {

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Pressed and disabled looks of a button's graphic.
constexpr Color kPressedTint{0.8f, 0.8f, 0.8f, 1.f};
constexpr Color kDisabledTint{0.7f, 0.7f, 0.7f, 0.6f};

}  // namespace

int UiRenderer::ShapeOf(const std::string& sprite) {
    static const std::map<std::string, int, std::less<>> shapes = {
        {"", 0},        {"rect", 0},   {"rounded", 1}, {"panel", 1},  {"button", 1}, {"circle", 2},
        {"ring", 3},    {"knob", 4},   {"star", 5},    {"coin", 6},   {"arrow", 7},  {"triangle", 8},
        {"skull", 9},   {"crown", 10}, {"tick", 11},   {"cross", 12}, {"lock", 13},  {"heart", 14},
    };
    auto it = shapes.find(sprite);
    return it == shapes.end() ? 1 : it->second;
}

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
    text_.reset();
    if (program_) glDeleteProgram(program_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::ensureGl() {
    if (program_) return true;
    if (glFailed_) return false;
    std::string error;
    program_ = BuildProgram("ui", ui_shaders::kVertex, ui_shaders::kFragment, &error);
    if (!program_) {
        log::Line("UiRenderer: " + error + "; the UI is not drawn");
        glFailed_ = true;
        return false;
    }
    locScreen_ = glGetUniformLocation(program_, "uScreen");
    locColor_ = glGetUniformLocation(program_, "uColor");
    locMode_ = glGetUniformLocation(program_, "uMode");
    locShape_ = glGetUniformLocation(program_, "uShape");
    locSize_ = glGetUniformLocation(program_, "uSize");
    locRadius_ = glGetUniformLocation(program_, "uRadius");
    locFill_ = glGetUniformLocation(program_, "uFill");
    locTex_ = glGetUniformLocation(program_, "uTex");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 16, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    text_ = std::make_unique<TextCache>();
    return true;
}

void UiRenderer::Draw(Engine& engine, int width, int height) {
    // Layout and pointer coordinates are in window units, which the input back-end reports;
    // the framebuffer may hold more pixels than that on a dense display.
    if (!input_) engine.setScreenSize(Vec2(std::max(width, 1), std::max(height, 1)));
    const Vec2 screen = engine.screenSize();
    width_ = static_cast<int>(screen.x);
    height_ = static_cast<int>(screen.y);
    density_ = std::max(width, 1) / screen.x;
    if (!ensureGl()) return;

    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
                    blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    glUseProgram(program_);
    glUniform2f(locScreen_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(locTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);

    UiEventSystem& events = UiEventSystem::Of(engine);
    focusedField_ = events.focused();
    pressedGraphic_ = events.pressedButton() ? events.pressedButton()->graphic() : nullptr;
    scale_ = Canvas().scaleFactor();

    drawWorldTexts(engine);
    for (const UiDrawItem& item : CollectUi(engine)) drawObject(engine, *item.object, item.layout);
    drawJoystick();

    glBindVertexArray(0);
    glUseProgram(0);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    text_->EndFrame();
}

void UiRenderer::submit(const Vec2 corners[4], Vec2 pixelSize, int mode, int shape, Color color, Vec4 fill,
                        unsigned int texture) {
    // Strip order: bottom-left, bottom-right, top-left, top-right.
    const float v[16] = {corners[0].x, corners[0].y, 0, 0, corners[1].x, corners[1].y, 1, 0,
                         corners[3].x, corners[3].y, 0, 1, corners[2].x, corners[2].y, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
    glUniform4f(locColor_, color.r, color.g, color.b, color.a);
    glUniform1i(locMode_, mode);
    glUniform1i(locShape_, shape);
    const Vec2 fb = pixelSize * density_;  // the shader's anti-aliasing works in framebuffer pixels
    glUniform2f(locSize_, std::max(fb.x, 1.f), std::max(fb.y, 1.f));
    glUniform1f(locRadius_, std::min(std::min(fb.x, fb.y) * 0.3f, 28.f * scale_ * density_));
    glUniform4f(locFill_, fill.x, fill.y, fill.z, fill.w);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

namespace {

// Canvas point to window pixel for the canvas the layout belongs to.
Vec2 ToPixel(const UiLayout& layout, Vec2 canvasPoint) {
    return layout.canvas ? layout.canvas->CanvasToScreen(canvasPoint) : UiEventSystem::CanvasToScreen(canvasPoint);
}

void Corners(const UiLayout& layout, Vec2 min, Vec2 max, Vec2 out[4], Vec2& pixelSize) {
    out[0] = ToPixel(layout, layout.ToCanvas(min));
    out[1] = ToPixel(layout, layout.ToCanvas({max.x, min.y}));
    out[2] = ToPixel(layout, layout.ToCanvas(max));
    out[3] = ToPixel(layout, layout.ToCanvas({min.x, max.y}));
    pixelSize = Vec2(glm::length(out[1] - out[0]), glm::length(out[3] - out[0]));
}

}  // namespace

void UiRenderer::drawShape(const UiLayout& layout, Vec2 offset, int shape, Color color, Vec4 fill) {
    Vec2 corners[4], size;
    Corners(layout, layout.rect.min + offset, layout.rect.max + offset, corners, size);
    submit(corners, size, 0, shape, color, fill, 0);
}

void UiRenderer::drawText(const UiLayout& layout, const Text& text, Vec2 offset, Color color, bool caret) {
    // Glyphs are drawn at the framebuffer's density so that text stays sharp.
    const float s = (layout.canvas ? layout.canvas->scaleFactor() : scale_) * density_;
    const int px = std::max(1, static_cast<int>(std::lround(text.fontSize * s)));
    const Vec2 rectSize = layout.rect.size();
    const int ax = AlignX(text.alignment), ay = AlignY(text.alignment);
    const int wrapPx = text.wrap && rectSize.x > 0 ? static_cast<int>(rectSize.x * s) : 0;

    auto place = [&](float w, float h, Vec2& min) {
        const UiBox& r = layout.rect;
        min.x = ax < 0 ? r.min.x : (ax > 0 ? r.max.x - w : r.center().x - w * 0.5f);
        min.y = ay > 0 ? r.max.y - h : (ay < 0 ? r.min.y : r.center().y - h * 0.5f);
        min += offset;
    };

    const TextTexture& body = text_->Get(text.text, px, text.bold, 0, wrapPx, ax);
    const float w = body.width / s, h = body.height / s;
    Vec2 min;
    place(w, h, min);
    const Vec4 noFill(-1, 1, 0, 0);
    if (text.outline && body.texture && offset == Vec2(0, 0)) {
        const int o = std::max(1, static_cast<int>(std::lround(text.outlineWidth * s)));
        const TextTexture& ring = text_->Get(text.text, px, text.bold, o, wrapPx ? wrapPx + 2 * o : 0, ax);
        if (ring.texture) {
            const Vec2 rmin = min - Vec2(o / s, o / s);
            Vec2 corners[4], size;
            Corners(layout, rmin, rmin + Vec2(ring.width / s, ring.height / s), corners, size);
            Color oc = text.outlineColor;
            oc.a *= color.a;
            submit(corners, size, 1, 0, oc, noFill, ring.texture);
        }
    }
    if (body.texture) {
        Vec2 corners[4], size;
        Corners(layout, min, min + Vec2(w, h), corners, size);
        submit(corners, size, 1, 0, color, noFill, body.texture);
    }
    if (caret && (SDL_GetTicks() / 530) % 2 == 0) {
        const float lineH = text_->LineHeight(px, text.bold) / s;
        const float x = min.x + w + 2 / s;
        const float y = body.texture ? min.y + (h - lineH) : layout.rect.center().y - lineH * 0.5f;
        Vec2 corners[4], size;
        Corners(layout, {x, y + lineH * 0.1f}, {x + 3 / s, y + lineH * 0.9f}, corners, size);
        submit(corners, size, 0, 0, color, noFill, 0);
    }
}

void UiRenderer::drawObject(Engine& engine, SceneObject& object, const UiLayout& layout) {
    (void)engine;
    const float groupAlpha = GroupAlpha(object);
    if (groupAlpha <= 0.002f) return;
    const Shadow* shadow = object.GetComponent<Shadow>();
    if (shadow && !shadow->enabled()) shadow = nullptr;
    const Selectable* selectable = object.GetComponent<Selectable>();

    for (const Graphic* g : object.GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        Color c = g->color;
        c.a *= groupAlpha;
        if (selectable && selectable->graphic() == g) {
            if (!selectable->IsInteractable()) c = Multiply(c, kDisabledTint);
            else if (pressedGraphic_ == g) c = Multiply(c, kPressedTint);
        }
        if (c.a <= 0.002f) continue;
        Color shadowColor;
        if (shadow) {
            shadowColor = shadow->effectColor;
            if (shadow->useGraphicAlpha) shadowColor.a *= c.a;
        }

        if (const auto* image = dynamic_cast<const Image*>(g)) {
            const int shape = ShapeOf(image->sprite);
            const Vec4 fill = image->type == Image::Type::Filled
                                  ? Vec4(static_cast<float>(image->fillMethod), image->fillAmount(),
                                         static_cast<float>(image->fillOrigin), image->fillClockwise ? 1.f : 0.f)
                                  : Vec4(-1, 1, 0, 0);
            if (shadow) drawShape(layout, shadow->effectDistance, shape, shadowColor, fill);
            drawShape(layout, {0, 0}, shape, c, fill);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(g)) {
            const int shape = raw->texture.empty() ? 0 : ShapeOf(raw->texture);
            if (shadow) drawShape(layout, shadow->effectDistance, shape, shadowColor, Vec4(-1, 1, 0, 0));
            drawShape(layout, {0, 0}, shape, c, Vec4(-1, 1, 0, 0));
        } else if (const auto* text = dynamic_cast<const Text*>(g)) {
            const bool caret = focusedField_ && focusedField_->textComponent.get() == text;
            if (shadow && !text->text.empty()) drawText(layout, *text, shadow->effectDistance, shadowColor, false);
            drawText(layout, *text, {0, 0}, c, caret);
        }
    }
}

void UiRenderer::drawWorldTexts(Engine& engine) {
    Camera* camera = Camera::main();
    if (!camera) return;
    for (const WorldText* label : engine.Active<WorldText>()) {
        if (!label->enabled() || label->text.empty()) continue;
        const Vec3 vp = camera->WorldToViewportPoint(label->worldPosition());
        if (vp.z <= camera->nearClipPlane) continue;  // behind the camera
        const Vec2 pixel(vp.x * width_, (1 - vp.y) * height_);
        if (pixel.x < -200 || pixel.x > width_ + 200 || pixel.y < -200 || pixel.y > height_ + 200) continue;
        // A layout whose frame is centred on the label's screen point, on a default canvas.
        UiLayout layout;
        const Vec2 at = UiEventSystem::ScreenToCanvas(pixel);
        layout.toCanvas[2] = Vec3(at, 1);
        layout.rect = UiBox{{-400, -60}, {400, 60}};
        Text look;
        look.text = label->text;
        look.fontSize = label->fontSize;
        look.bold = label->bold;
        look.outline = label->outline;
        look.outlineColor = label->outlineColor;
        look.wrap = false;
        drawText(layout, look, {0, 0}, label->color, false);
    }
}

void UiRenderer::drawJoystick() {
    if (!input_) return;
    const JoystickView view = input_->joystickView();
    if (!view.visible) return;
    auto disc = [&](Vec2 centre, float radius, int shape, Color color) {
        const Vec2 corners[4] = {centre + Vec2(-radius, radius), centre + Vec2(radius, radius),
                                 centre + Vec2(radius, -radius), centre + Vec2(-radius, -radius)};
        submit(corners, Vec2(2 * radius, 2 * radius), 0, shape, color, Vec4(-1, 1, 0, 0), 0);
    };
    disc(view.origin, view.radius * 1.2f, 2, Color(0, 0, 0, 0.18f));
    disc(view.origin, view.radius * 1.2f, 3, Color(1, 1, 1, 0.75f));
    disc(view.knob, view.radius * 0.5f, 4, Color(1, 1, 1, 0.92f));
}

}  // namespace platform::desktop
