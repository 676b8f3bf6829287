#pragma once
// Pictures the UI draws by name, supplied by the game: an Image whose sprite names one of
// these draws it, tinted by the image's colour. Names that are not here fall back to the UI
// renderer's built-in shapes (see Image.h).
//
// Pictures are painted, not loaded: PaintSprite rasterises a signed distance shape (negative
// inside) into a square, anti-aliased at its edge, with an optional shade that darkens or
// lightens it. The sdf helpers are the usual building blocks; combine them with min (union)
// and max(d, -other) (cut out).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace platform {

class Engine;

// RGBA, 8 bits a channel, rows from the top. Colour channels multiply the tint.
struct SpriteImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

namespace sdf {
// Points are in the picture's square, -1..1 on both axes with y up.
float Circle(Vec2 p, Vec2 center, float radius);
float Box(Vec2 p, Vec2 center, Vec2 halfSize);
float RoundBox(Vec2 p, Vec2 center, Vec2 halfSize, float radius);
float Segment(Vec2 p, Vec2 a, Vec2 b);  // distance to the segment (subtract a half width)
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
}  // namespace sdf

// A size x size picture of the shape; shade(p) scales the colour inside (1 leaves it white).
SpriteImage PaintSprite(int size, const std::function<float(Vec2)>& distance,
                        const std::function<float(Vec2)>& shade = {});

class SpriteLibrary {
public:
    // The engine's library, created on first use.
    static SpriteLibrary& Of(Engine& engine);

    // Adds or replaces a picture. An empty or mis-sized image is refused with a log line.
    bool Add(std::string name, SpriteImage image);
    // Adds or replaces a picture that is painted the first time it is looked up, for pictures
    // that cost something to paint and that a run may never show (a headless run shows none).
    void AddPainted(std::string name, std::function<SpriteImage()> paint);
    // The picture, painted now if it was added as a painter; null when unknown or when the
    // painter gave an empty or mis-sized image.
    const SpriteImage* Find(std::string_view name) const;
    // Whether a picture of that name is known, painted or not (never paints).
    bool Has(std::string_view name) const;
    // Bumped on every change, so a front-end knows when to upload again.
    std::uint64_t version() const { return version_; }

private:
    std::map<std::string, SpriteImage, std::less<>> sprites_;
    mutable std::map<std::string, std::function<SpriteImage()>, std::less<>> painters_;
    mutable std::map<std::string, SpriteImage, std::less<>> painted_;
    std::uint64_t version_ = 0;
};

}  // namespace platform
