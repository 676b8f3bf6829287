#include "platform/desktop/TextMeasure.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/desktop/TextCache.h"

namespace platform::desktop {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

}  // namespace

TextMeasure::TextMeasure() {
    if (!library_.ready()) {
        error_ = "SDL_ttf did not start: " + library_.error();
        return;
    }
    ready_ = true;
}

TextMeasure::~TextMeasure() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* TextMeasure::font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = ready_ ? TTF_OpenFont(bold ? TextCache::kBoldFont : TextCache::kRegularFont, pixelSize) : nullptr;
    if (!f && error_.empty()) error_ = std::string("cannot open the label font: ") + TTF_GetError();
    fonts_[key] = f;
    return f;
}

float TextMeasure::width(TTF_Font* f, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

TextExtent TextMeasure::Measure(const std::string& text, int pixelSize, bool bold, float wrapWidth) {
    TextExtent out;
    pixelSize = std::clamp(pixelSize, 1, 512);
    TTF_Font* f = font(pixelSize, bold);
    if (!f || text.empty()) return out;
    // Greedy breaking at spaces, as the wrapping renderer does; a word that cannot fit on a
    // line of its own is the one case where it cuts inside a word.
    for (const std::string& paragraph : Split(text, '\n')) {
        std::string line;
        int linesHere = 1;
        for (const std::string& word : Split(paragraph, ' ')) {
            if (wrapWidth > 0 && width(f, word) > wrapWidth) out.brokenWord = true;
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && wrapWidth > 0 && width(f, longer) > wrapWidth) {
                out.width = std::max(out.width, width(f, line));
                ++linesHere;
                line = word;
            } else {
                line = longer;
            }
        }
        out.width = std::max(out.width, width(f, line));
        out.lines += linesHere;
    }
    // The last line counts one em: the font's full height includes room for accents and
    // descenders that a box may let hang over its edge without anyone seeing a clip.
    out.height = static_cast<float>((out.lines - 1) * TTF_FontLineSkip(f) + pixelSize);
    return out;
}

}  // namespace platform::desktop
