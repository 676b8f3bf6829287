#pragma once
// Text drawn with SDL2_ttf (DejaVu Sans, regular and bold) into OpenGL textures of white
// glyphs, which the UI renderer tints. Strings are cached by their text and look; entries not
// drawn for a few seconds are dropped, so a ticking timer label does not pile up textures.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform::desktop {

struct TextTexture {
    unsigned int texture = 0;  // GL name; 0 when nothing could be drawn
    int width = 0;             // pixels
    int height = 0;
};

class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // align: -1 left, 0 centre, 1 right (for wrapped lines). wrapWidth 0: no wrapping.
    // outline > 0 gives the glyphs' outline ring of that many pixels instead of the glyphs.
    const TextTexture& Get(const std::string& text, int pixelSize, bool bold, int outline, int wrapWidth, int align);
    // Height of one line at this size, in pixels.
    int LineHeight(int pixelSize, bool bold);

    // Call once per drawn frame; drops strings unused for a while.
    void EndFrame();
    std::size_t size() const { return strings_.size(); }

    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

private:
    TTF_Font* font(int pixelSize, bool bold, int outline);

    using StringKey = std::tuple<std::string, int, bool, int, int, int>;
    struct Entry {
        TextTexture texture;
        std::uint64_t lastUsed = 0;
    };
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0, outline = 0;
        bool failed = false;
    };
    Face faces_[2];                    // regular, bold
    std::vector<std::uint8_t> alpha_;  // scratch for uploads
    std::map<StringKey, Entry> strings_;
    std::uint64_t frame_ = 0;
    bool ready_ = false;
    bool reportedFontFailure_ = false;
};

}  // namespace platform::desktop
