/*
 * Turns the scene's UI graphics, world labels and on-screen joystick into one list of textured or
 * shaped quads and draws it with OpenGL. Draw starts each frame: it settles the screen size and
 * density, caches per-frame pointers that the draw helpers read, walks the content back to front
 * and ends in flush. The helpers map rectangles to window pixels and hand them to submit, which
 * only records vertices and groups neighbours with equal state into runs. Nothing reaches the GPU
 * before flush, so submission order is painting order. GL objects are made on first use by
 * ensureGl, and text and picture textures are cached between frames.
 */
#include "platform/desktop/UiRenderer.h"

#include "platform/desktop/GlUtil.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/ShaderWarmup.h"
#include "platform/desktop/TextCache.h"
#include "platform/desktop/UiShaders.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/WorldText.h"

namespace platform::desktop {

namespace {

// Alpha is multiplied as well, so a tint can fade: a graphic at alpha 0.5 under the disabled
// tint's 0.6 ends at 0.3.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The vertex layout and blending of every UI draw, shared with the shader warm-up so that the
// pipelines warmed are the ones drawn.
template <typename Vertex>
void QuadLayout() {
    // The pointers set below are byte offsets into whatever buffer is bound to GL_ARRAY_BUFFER at
    // that moment, and they are stored in the bound vertex array. Both must be bound before the
    // call, and the attribute numbers must match the inputs of the UI shaders.
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, x));
    attribute(1, 2, offsetof(Vertex, u));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 4, offsetof(Vertex, shape));
    attribute(4, 4, offsetof(Vertex, fill));
}

// Draw saves the four switches changed here before calling this, so a switch added here needs
// saving and restoring there too.
void UiState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that translucent quads do not eat into the framebuffer's alpha:
    // alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would give
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Pressed and disabled looks of a button's graphic.
constexpr Color kPressedTint{0.8f, 0.8f, 0.8f, 1.f};
constexpr Color kDisabledTint{0.7f, 0.7f, 0.7f, 0.6f};

}  // namespace

// Maps a sprite name to the shape number carried in each vertex. The numbers are a contract with
// the fragment shaders, and submit sends 0 and 1 to the panel program, so renumbering touches all
// three places.
int UiRenderer::ShapeOf(const std::string& sprite) {
    static const std::map<std::string, int, std::less<>> shapes = {
        {"", 0},       {"rect", 0},  {"rounded", 1}, {"panel", 1},    {"button", 1},     {"circle", 2},
        {"ring", 3},   {"knob", 4},  {"star", 5},    {"arrow", 7},    {"triangle", 8},   {"tick", 11},
        {"cross", 12}, {"lock", 13}, {"heart", 14},  {"speaker", 15}, {"vibration", 16},
    };
    auto it = shapes.find(sprite);
    // An unknown name becomes a rounded box, so a misspelt or missing sprite still shows up.
    return it == shapes.end() ? 1 : it->second;
}

// Makes no GL objects itself; ensureGl does that once a context exists.
UiRenderer::UiRenderer() = default;

// The GL context must still be current here, because the text cache and the sprite table delete
// their textures too. Names still at 0 were not created and are skipped.
UiRenderer::~UiRenderer() {
    text_.reset();
    dropSprites();
    if (program_) glDeleteProgram(program_);
    if (textProgram_) glDeleteProgram(textProgram_);
    if (panelProgram_) glDeleteProgram(panelProgram_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Builds everything or nothing. A non-zero program_ means the whole set is ready, and glFailed_
// makes a failure final, so a broken shader is logged once and not rebuilt every frame.
bool UiRenderer::ensureGl() {
    if (program_) return true;
    if (glFailed_) return false;
    std::string error;
    program_ = BuildProgram("ui", ui_shaders::kVertex, ui_shaders::kFragment.c_str(), &error);
    if (!program_) {
        log::Line("UiRenderer: " + error + "; the UI is not drawn");
        glFailed_ = true;
        return false;
    }
    textProgram_ = BuildProgram("ui text", ui_shaders::kTextVertex, ui_shaders::kTextFragment, &error);
    // The panel program is tried only after the text program succeeded, which keeps the text
    // program's message in error when that one fails.
    panelProgram_ =
        textProgram_ ? BuildProgram("ui panel", ui_shaders::kVertex, ui_shaders::kPanelFragment.c_str(), &error) : 0;
    if (!textProgram_ || !panelProgram_) {
        if (textProgram_) glDeleteProgram(textProgram_);
        textProgram_ = 0;
        log::Line("UiRenderer: " + error + "; the UI is not drawn");
        // program_ has to return to 0, or the test at the top would report success on the next
        // call while other programs are missing.
        glDeleteProgram(program_);
        program_ = 0;
        glFailed_ = true;
        return false;
    }
    locScreen_ = glGetUniformLocation(program_, "uScreen");
    locTextScreen_ = glGetUniformLocation(textProgram_, "uScreen");
    locPanelScreen_ = glGetUniformLocation(panelProgram_, "uScreen");
    locTex_ = glGetUniformLocation(textProgram_, "uTex");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array remembers the attribute layout together with vbo_, so flush can refill the
    // buffer without describing the vertices again.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    QuadLayout<Vertex>();
    glBindVertexArray(0);
    text_ = std::make_unique<TextCache>();
    return true;
}

// Queues one sample draw per combination of program and texture kind that flush can meet. The text
// program is listed twice because it draws both glyph coverage and RGBA pictures. The draws go
// through UiState and QuadLayout, as the real ones do.
void UiRenderer::AddWarmups(ShaderWarmup& warmup) {
    if (!ensureGl()) return;
    const std::size_t shapes = ui_shaders::kFragment.size(), panels = ui_shaders::kPanelFragment.size();
    const std::size_t textured = std::strlen(ui_shaders::kTextVertex) + std::strlen(ui_shaders::kTextFragment);
    auto quads = [](GLuint program, int texture) {
        return [program, texture] {
            UiState();
            glUseProgram(program);
            WarmupVertices zeros;
            QuadLayout<Vertex>();
            GLuint id = 0;
            if (texture) {
                // The driver compiles for the texture's format and size class: text is coverage of
                // any size, pictures are square powers of two with smaller levels.
                static const std::uint8_t kTexels[4 * 4 * 4] = {};
                glGenTextures(1, &id);
                // Kind 1 is coverage at one byte a pixel, 3 * 5 = 15 bytes; the other is RGBA, 2 *
                // 2 * 4 = 16 bytes. Both fit in the 64 zero bytes of kTexels.
                if (texture == 1)
                    UploadCoverageTexture(id, 3, 5, kTexels);
                else
                    UploadMipmappedRgbaTexture(id, 2, 2, kTexels);
            }
            glDrawArrays(GL_TRIANGLES, 0, 6);
            if (id) glDeleteTextures(1, &id);
        };
    };
    warmup.Add({program_, quads(program_, 0), shapes});
    warmup.Add({panelProgram_, quads(panelProgram_, 0), panels});
    warmup.Add({textProgram_, quads(textProgram_, 1), textured});
    warmup.Add({textProgram_, quads(textProgram_, 2), textured});
}

void UiRenderer::Draw(Engine& engine, int width, int height) {
    // Layout and pointer coordinates are in window units, which the input back-end reports;
    // the framebuffer may hold more pixels than that on a dense display.
    if (!input_) engine.setScreenSize(Vec2(std::max(width, 1), std::max(height, 1)));
    const Vec2 screen = engine.screenSize();
    width_ = static_cast<int>(screen.x);
    height_ = static_cast<int>(screen.y);
    // Framebuffer pixels per window unit: a framebuffer 2880 wide behind a window 1440 wide gives
    // 2.
    density_ = std::max(width, 1) / screen.x;
    // Comes after the sizes are settled, so they are up to date even when the UI cannot be drawn.
    // Past this line text_ exists, which the text helpers rely on.
    if (!ensureGl()) return;

    // The scene renderer's switches are noted here and put back after flush.
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND),
                    scissor = glIsEnabled(GL_SCISSOR_TEST);
    UiState();
    glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    vertices_.clear();
    runs_.clear();

    // The members set from here on are valid for this frame only and must be in place before the
    // first helper runs, since ToPixel, drawText and spriteTexture read them.
    UiEventSystem& events = UiEventSystem::Of(engine);
    focusedField_ = events.focused();
    pressedGraphic_ = events.pressedButton() ? events.pressedButton()->graphic() : nullptr;
    scale_ = Canvas(engine.screenSize()).scaleFactor();
    screen_ = &events;
    sprites_ = &SpriteLibrary::Of(engine);
    // A changed sprite library makes the uploaded textures stale, and also the remembered zeros.
    // They are dropped before anything is queued, so no run can hold a deleted texture name.
    if (sprites_->version() != spritesVersion_) {
        dropSprites();
        spritesVersion_ = sprites_->version();
    }

    // With the depth test off, later quads cover earlier ones: world labels lie under the UI, and
    // the joystick lies over both.
    drawWorldTexts(engine);
    for (const UiDrawItem& item : CollectUi(engine)) drawObject(engine, *item.object, item.layout);
    drawJoystick();
    flush();

    glBindVertexArray(0);
    glUseProgram(0);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    // UiState turned blending on and the other three off, hence the reversed test for this one.
    if (!blend) glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    // Counts one drawn frame for the text cache, which ages out strings by this count.
    text_->EndFrame();
}

// Queues one quad. Corners are in window pixels with y down, in the order listed below; pixelSize
// is the quad's size in the same unit, passed separately because a rotated quad's corners do not
// show it directly. A texture of 0 means a shape drawn by the shader.
void UiRenderer::submit(const Vec2 corners[4], Vec2 pixelSize, int shape, Color color, Vec4 fill, unsigned int texture,
                        Vec4 uv) {
    const Vec2 fb = pixelSize * density_;  // the shader's anti-aliasing works in framebuffer pixels
    // Size is kept at 1 or more so the shader never sees a zero extent. The last value is 30% of
    // the shorter side, capped at 28 canvas units: at scale and density 1, a 200 by 50 quad gets
    // min(15, 28) = 15 and a 200 by 200 quad gets 28.
    const Vec4 look(static_cast<float>(shape), std::max(fb.x, 1.f), std::max(fb.y, 1.f),
                    std::min(std::min(fb.x, fb.y) * 0.3f, 28.f * scale_ * density_));
    // Corners: bottom-left, bottom-right, top-right, top-left; two triangles.
    static constexpr int kCorner[6] = {0, 1, 3, 3, 1, 2};
    static constexpr float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
    // A texture decides the pass whatever the shape; without one, the plain and rounded boxes take
    // the panel program and other shapes the general one.
    const Pass pass = texture ? Pass::Textured : (shape <= 1 ? Pass::Panel : Pass::Shape);
    // Only the latest run can be extended. Joining an earlier run with the same state would save a
    // draw call but change what covers what. The start index is taken before the six vertices are
    // added.
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().pass != pass)
        runs_.push_back({pass, texture, static_cast<int>(vertices_.size()), 0});
    for (int c : kCorner)
        vertices_.push_back({corners[c].x, corners[c].y, uv.x + (uv.z - uv.x) * kU[c], uv.y + (uv.w - uv.y) * kV[c],
                             color, look, fill});
    runs_.back().count += 6;
}

// Uploads the queued vertices once and draws the runs in order. Draw clears both lists before the
// next frame fills them.
void UiRenderer::flush() {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    if (bytes > bufferBytes_) bufferBytes_ = std::max(bytes, bufferBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    glUseProgram(textProgram_);
    glUniform2f(locTextScreen_, w, h);
    glUniform1i(locTex_, 0);
    glUseProgram(panelProgram_);
    glUniform2f(locPanelScreen_, w, h);
    // program_ must be the last one activated, because the loop below starts from the assumption
    // that the Shape pass is current.
    glUseProgram(program_);
    glUniform2f(locScreen_, w, h);
    glActiveTexture(GL_TEXTURE0);
    Pass pass = Pass::Shape;
    unsigned int bound = 0;
    for (const Run& run : runs_) {
        if (run.pass != pass) {
            glUseProgram(run.pass == Pass::Textured ? textProgram_
                         : run.pass == Pass::Panel  ? panelProgram_
                                                    : program_);
            pass = run.pass;
        }
        // Between text runs only the texture changes.
        if (run.texture && run.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            bound = run.texture;
        }
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    drawCalls_ = static_cast<int>(runs_.size());
}

namespace {

// Canvas point to window pixel for the canvas the layout belongs to; layouts on no canvas
// (labels in the world) use the screen's default mapping.
Vec2 ToPixel(const UiEventSystem& screen, const UiLayout& layout, Vec2 canvasPoint) {
    return layout.canvas ? layout.canvas->CanvasToScreen(canvasPoint) : screen.CanvasToScreen(canvasPoint);
}

// Fills the corners in the order submit expects. The size is measured along the mapped edges, so
// it survives rotation: a 100 by 40 rectangle at scale 2 gives 200 by 80 even when turned by 90
// degrees.
void Corners(const UiEventSystem& screen, const UiLayout& layout, Vec2 min, Vec2 max, Vec2 out[4], Vec2& pixelSize) {
    out[0] = ToPixel(screen, layout, layout.ToCanvas(min));
    out[1] = ToPixel(screen, layout, layout.ToCanvas({max.x, min.y}));
    out[2] = ToPixel(screen, layout, layout.ToCanvas(max));
    out[3] = ToPixel(screen, layout, layout.ToCanvas({min.x, max.y}));
    pixelSize = Vec2(glm::length(out[1] - out[0]), glm::length(out[3] - out[0]));
}

}  // namespace

// The offset is added in the element's own space, before ToCanvas, so a shadow's displacement
// turns and scales with its element.
void UiRenderer::drawShape(const UiLayout& layout, Vec2 offset, int shape, Color color, Vec4 fill) {
    Vec2 corners[4], size;
    Corners(*screen_, layout, layout.rect.min + offset, layout.rect.max + offset, corners, size);
    submit(corners, size, shape, color, fill, 0);
}

// Uploads a picture the first time its name is asked for and returns the cached name after that.
// Callers use 0 as the signal to draw a built-in shape instead. The cache owns the texture until
// dropSprites.
unsigned int UiRenderer::spriteTexture(const std::string& name) {
    if (!sprites_ || name.empty()) return 0;
    auto known = spriteTextures_.find(name);
    if (known != spriteTextures_.end()) return known->second;
    const SpriteImage* image = sprites_->Find(name);
    GLuint texture = 0;
    if (image) {
        glGenTextures(1, &texture);
        UploadMipmappedRgbaTexture(texture, image->width, image->height, image->rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    spriteTextures_.emplace(name, texture);  // 0 remembers that the name is a built-in shape
    return texture;
}

void UiRenderer::dropSprites() {
    for (const auto& [name, texture] : spriteTextures_)
        if (texture) glDeleteTextures(1, &texture);
    spriteTextures_.clear();
}

void UiRenderer::drawSprite(const UiLayout& layout, Vec2 offset, unsigned int texture, Color color,
                            const Image* image) {
    // Pictures are square: the largest square centred in the rectangle.
    const Vec2 center = layout.rect.center() + offset;
    const Vec2 half = Vec2(std::min(layout.rect.size().x, layout.rect.size().y) * 0.5f);
    // The filled part of the square, in 0..1 across it (y up); a radial fill shows it whole.
    Vec4 part(0, 0, 1, 1);
    // Only an Image can be partly filled; RawImage callers pass no image and get the whole
    // picture.
    if (image && image->type == Image::Type::Filled) {
        const float amount = std::clamp(image->fillAmount(), 0.f, 1.f);
        if (amount <= 0) return;
        // A fill moves one edge of the part. Horizontal at 0.25 from origin 1 gives x from 0.75 to
        // 1, the right quarter; from another origin it gives 0 to 0.25.
        if (image->fillMethod == Image::FillMethod::Horizontal) {
            if (image->fillOrigin == 1)
                part.x = 1 - amount;
            else
                part.z = amount;
        } else if (image->fillMethod == Image::FillMethod::Vertical) {
            if (image->fillOrigin == 1)
                part.y = 1 - amount;
            else
                part.w = amount;
        }
    }
    const Vec2 lo = center - half, size = half * 2.f;
    Vec2 corners[4], pixels;
    // The same part sets both the corners and the texture coordinates, so the picture is cropped
    // rather than squeezed.
    Corners(*screen_, layout, lo + size * Vec2(part.x, part.y), lo + size * Vec2(part.z, part.w), corners, pixels);
    submit(corners, pixels, 0, color, Vec4(-1, 1, 0, 0), texture, part);
}

// Works in two units: the cache renders in framebuffer pixels, the layout is in canvas units, and
// s converts between them. With font size 20, canvas scale 1.5 and density 2, s is 3, glyphs are
// rendered at 60 pixels, and a texture 180 pixels wide covers 60 units.
void UiRenderer::drawText(const UiLayout& layout, const Text& text, Vec2 offset, Color color, bool caret) {
    // Glyphs are drawn at the framebuffer's density so that text stays sharp.
    const float s = (layout.canvas ? layout.canvas->scaleFactor() : scale_) * density_;
    const int px = std::max(1, static_cast<int>(std::lround(text.fontSize * s)));
    const Vec2 rectSize = layout.rect.size();
    const int ax = AlignX(text.alignment), ay = AlignY(text.alignment);
    const int wrapPx = text.wrap && rectSize.x > 0 ? static_cast<int>(rectSize.x * s) : 0;

    // Finds the lower-left corner of a w by h block in the rectangle, with y up. A right-aligned
    // block 40 wide in a rectangle from 0 to 100 starts at 60; a block larger than the rectangle
    // hangs over rather than being clipped.
    auto place = [&](float w, float h, Vec2& min) {
        const UiBox& r = layout.rect;
        min.x = ax < 0 ? r.min.x : (ax > 0 ? r.max.x - w : r.center().x - w * 0.5f);
        min.y = ay > 0 ? r.max.y - h : (ay < 0 ? r.min.y : r.center().y - h * 0.5f);
        min += offset;
    };

    // The reference outlives the second Get below: the cache is a std::map, whose inserts leave
    // other entries in place, and an entry stamped just now is too fresh to be evicted.
    const TextTexture& body = text_->Get(text.text, px, text.bold, 0, wrapPx, ax);
    const float w = body.width / s, h = body.height / s;
    Vec2 min;
    place(w, h, min);
    const Vec4 noFill(-1, 1, 0, 0);
    // The offset test keeps the outline off displaced shadow copies.
    if (text.outline && body.texture && offset == Vec2(0, 0)) {
        const int o = std::max(1, static_cast<int>(std::lround(text.outlineWidth * s)));
        // The wrap width grows by the ring's o pixels on both sides, and the origin moves back by
        // o, so that the ring stays lined up with the glyphs. It is queued before the body, which
        // then covers its inside.
        const TextTexture& ring = text_->Get(text.text, px, text.bold, o, wrapPx ? wrapPx + 2 * o : 0, ax);
        if (ring.texture) {
            const Vec2 rmin = min - Vec2(o / s, o / s);
            Vec2 corners[4], size;
            Corners(*screen_, layout, rmin, rmin + Vec2(ring.width / s, ring.height / s), corners, size);
            Color oc = text.outlineColor;
            // The outline fades along with its label.
            oc.a *= color.a;
            submit(corners, size, 0, oc, noFill, ring.texture);
        }
    }
    if (body.texture) {
        Vec2 corners[4], size;
        Corners(*screen_, layout, min, min + Vec2(w, h), corners, size);
        submit(corners, size, 0, color, noFill, body.texture);
    }
    // The caret shows for 530 ms and hides for 530 ms: at 1000 ms the quotient is 1 and it is
    // hidden, at 1100 ms it is 2 and shown.
    if (caret && (SDL_GetTicks() / 530) % 2 == 0) {
        const float lineH = text_->LineHeight(px, text.bold) / s;
        // Sits 2 framebuffer pixels right of the text and is 3 wide. Empty text has zero width, so
        // place has already put min.x at the alignment point, and the height is centred on the
        // rectangle instead.
        const float x = min.x + w + 2 / s;
        const float y = body.texture ? min.y + (h - lineH) : layout.rect.center().y - lineH * 0.5f;
        Vec2 corners[4], size;
        Corners(*screen_, layout, {x, y + lineH * 0.1f}, {x + 3 / s, y + lineH * 0.9f}, corners, size);
        submit(corners, size, 0, color, noFill, 0);
    }
}

// Draws an object's graphics in component order, each preceded by its shadow so the shadow lies
// beneath.
void UiRenderer::drawObject(Engine& engine, SceneObject& object, const UiLayout& layout) {
    (void)engine;
    const float groupAlpha = GroupAlpha(object);
    // An alpha of 0.002 is about half a step of 8-bit colour, so skipping such graphics loses
    // nothing visible.
    if (groupAlpha <= 0.002f) return;
    const Shadow* shadow = object.GetComponent<Shadow>();
    if (shadow && !shadow->enabled()) shadow = nullptr;
    const Selectable* selectable = object.GetComponent<Selectable>();

    for (const Graphic* g : object.GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        Color c = g->color;
        c.a *= groupAlpha;
        // Only the graphic the selectable names is tinted; other graphics on the object keep their
        // colour. Disabled wins over pressed.
        if (selectable && selectable->graphic() == g) {
            if (!selectable->IsInteractable())
                c = Multiply(c, kDisabledTint);
            else if (pressedGraphic_ == g)
                c = Multiply(c, kPressedTint);
        }
        if (c.a <= 0.002f) continue;
        Color shadowColor;
        if (shadow) {
            shadowColor = shadow->effectColor;
            // A shadow of alpha 0.4 under a graphic at 0.5 becomes 0.2. The graphic's value
            // already includes the group and button tints.
            if (shadow->useGraphicAlpha) shadowColor.a *= c.a;
        }

        // A picture from the sprite library takes precedence over a built-in shape of the same
        // name. The second lookup on the next line is a cache hit, not another upload.
        if (const auto* image = dynamic_cast<const Image*>(g); image && spriteTexture(image->sprite)) {
            const unsigned int texture = spriteTexture(image->sprite);
            if (shadow) drawSprite(layout, shadow->effectDistance, texture, shadowColor, image);
            drawSprite(layout, {0, 0}, texture, c, image);
        } else if (image) {
            const int shape = ShapeOf(image->sprite);
            // Packs method, amount, origin and direction for the shader; a method of -1 stands for
            // no fill.
            const Vec4 fill = image->type == Image::Type::Filled
                                  ? Vec4(static_cast<float>(image->fillMethod), image->fillAmount(),
                                         static_cast<float>(image->fillOrigin), image->fillClockwise ? 1.f : 0.f)
                                  : Vec4(-1, 1, 0, 0);
            if (shadow) drawShape(layout, shadow->effectDistance, shape, shadowColor, fill);
            drawShape(layout, {0, 0}, shape, c, fill);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(g); raw && spriteTexture(raw->texture)) {
            const unsigned int texture = spriteTexture(raw->texture);
            if (shadow) drawSprite(layout, shadow->effectDistance, texture, shadowColor);
            drawSprite(layout, {0, 0}, texture, c);
        } else if (raw) {
            const int shape = raw->texture.empty() ? 0 : ShapeOf(raw->texture);
            if (shadow) drawShape(layout, shadow->effectDistance, shape, shadowColor, Vec4(-1, 1, 0, 0));
            drawShape(layout, {0, 0}, shape, c, Vec4(-1, 1, 0, 0));
        } else if (const auto* text = dynamic_cast<const Text*>(g)) {
            const bool caret = focusedField_ && focusedField_->textComponent.get() == text;
            // The caret is left to the main pass so that it casts no shadow. Empty text is still
            // passed to that pass, since a focused empty field needs its caret.
            if (shadow && !text->text.empty()) drawText(layout, *text, shadow->effectDistance, shadowColor, false);
            drawText(layout, *text, {0, 0}, c, caret);
        }
    }
}

void UiRenderer::drawWorldTexts(Engine& engine) {
    Camera* camera = Camera::main(engine);
    if (!camera) return;
    for (const WorldText* label : engine.Active<WorldText>()) {
        if (!label->enabled() || label->text.empty()) continue;
        const Vec3 vp = camera->WorldToViewportPoint(label->worldPosition());
        if (vp.z <= camera->nearClipPlane) continue;  // behind the camera
        // Viewport y points up and window y points down: (0.5, 0.25) on an 800 by 600 screen
        // becomes (400, 450).
        const Vec2 pixel(vp.x * width_, (1 - vp.y) * height_);
        // The 200 pixel margin keeps a label whose centre has just left the screen while part of
        // it may still be seen.
        if (pixel.x < -200 || pixel.x > width_ + 200 || pixel.y < -200 || pixel.y > height_ + 200) continue;
        // A layout whose frame is centred on the label's screen point, on a default canvas.
        UiLayout layout;
        const Vec2 at = screen_->ScreenToCanvas(pixel);
        // The third column of the matrix is the translation, so local (0, 0) lands on the label's
        // point. The rectangle only anchors alignment; with wrapping off, longer text runs past
        // it.
        layout.toCanvas[2] = Vec3(at, 1);
        layout.rect = UiBox{{-400, -60}, {400, 60}};
        Text look;
        look.text = label->text;
        look.fontSize = label->fontSize;
        look.bold = label->bold;
        look.outline = label->outline;
        look.outlineColor = label->outlineColor;
        look.wrap = false;
        if (label->plateColor.a > 0.002f) {
            const float s = scale_ * density_;
            // Uses the same scale and rounding as drawText, so the plate is measured from glyphs
            // of the size that will be drawn.
            const int px = std::max(1, static_cast<int>(std::lround(look.fontSize * s)));
            const TextTexture& body = text_->Get(look.text, px, look.bold, 0, 0, 0);
            // Padding is added to the half size, so it counts once on each side: a 120 by 40
            // texture at s = 2 has a half size of 30 by 10 units before padding.
            const Vec2 half = Vec2(body.width / s, body.height / s) * 0.5f + label->platePadding;
            UiLayout plate = layout;
            plate.rect = UiBox{-half, half};
            drawShape(plate, {0, 0}, ShapeOf("rounded"), label->plateColor, Vec4(-1, 1, 0, 0));
        }
        drawText(layout, look, {0, 0}, label->color, false);
    }
}

void UiRenderer::drawJoystick() {
    if (!input_) return;
    const JoystickView view = input_->joystickView();
    if (!view.visible) return;
    // The joystick view is already in window pixels, so discs go to submit without a canvas
    // mapping. With y down, the bottom corners are the ones at +radius.
    auto disc = [&](Vec2 centre, float radius, int shape, Color color) {
        const Vec2 corners[4] = {centre + Vec2(-radius, radius), centre + Vec2(radius, radius),
                                 centre + Vec2(radius, -radius), centre + Vec2(-radius, -radius)};
        submit(corners, Vec2(2 * radius, 2 * radius), shape, color, Vec4(-1, 1, 0, 0), 0);
    };
    // Dark base, ring on its edge, then the knob on top. For a view radius of 100 the base and
    // ring are 240 across and the knob 100.
    disc(view.origin, view.radius * 1.2f, 2, Color(0, 0, 0, 0.18f));
    disc(view.origin, view.radius * 1.2f, 3, Color(1, 1, 1, 0.75f));
    disc(view.knob, view.radius * 0.5f, 4, Color(1, 1, 1, 0.92f));
}

}  // namespace platform::desktop
