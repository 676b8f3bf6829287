#pragma once
// Measures label text with the same fonts and line breaking the renderer uses, without a
// window: lets a headless check ask whether a caption fits its box before anyone sees it.
#include <map>
#include <string>
#include <utility>

#include "platform/desktop/FontLibrary.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::desktop {

struct TextExtent {
    float width = 0;   // widest line
    float height = 0;  // from the top of the first line to the bottom of the last
    int lines = 0;
    // A single word wider than the wrap width: the renderer would have to split it.
    bool brokenWord = false;
};

class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }

    // Sizes in pixels. wrapWidth 0: lines break only at "\n".
    TextExtent Measure(const std::string& text, int pixelSize, bool bold, float wrapWidth);

private:
    TTF_Font* font(int pixelSize, bool bold);
    float width(TTF_Font* f, const std::string& text);

    FontLibrary library_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    bool ready_ = false;
    std::string error_;
};

}  // namespace platform::desktop
