/*
 * Turns signed distance shapes into RGBA pictures and keeps pictures by name. PaintSprite samples
 * a distance function at pixel centres and converts the result to alpha. SpriteLibrary spreads
 * names over three maps: painters_ for pictures still to be painted, painted_ for their results
 * and sprites_ for pictures handed over ready made. Find moves an entry from the first to the
 * second, which is why those two are mutable. Add and AddPainted clear a name from the other maps,
 * so the newest entry wins.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

namespace sdf {

float Circle(Vec2 p, Vec2 center, float radius) { return glm::length(p - center) - radius; }

float Box(Vec2 p, Vec2 center, Vec2 halfSize) {
    const Vec2 d = glm::abs(p - center) - halfSize;
    // The first term is the distance outside the box and the second the depth inside; one of them
    // is zero at any point. With half size (0.5, 0.5) about the origin, the point (0.2, 0) gives d
    // = (-0.3, -0.5) and so -0.3.
    return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.f);
}

float RoundBox(Vec2 p, Vec2 center, Vec2 halfSize, float radius) {
    // Shrinking the box by the radius and then growing the shape by it rounds the corners while
    // the outer extent stays at halfSize. The radius must not exceed the smaller half size.
    return Box(p, center, halfSize - Vec2(radius)) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    // h is how far along the segment the nearest point lies, held to 0..1 so that the ends act as
    // round caps. The points a and b must differ, as the divisor is their squared distance.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h);
}

float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const Vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    const Vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    const Vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.f, 1.f);
    const Vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.f, 1.f);
    const Vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.f, 1.f);
    // The sign of the winding, so the corners may be given in either order.
    const float s = (e0.x * e2.y - e0.y * e2.x) < 0 ? -1.f : 1.f;
    // The minimum is taken per component: x ends as the smallest squared distance to an edge, y as
    // the smallest side value, which is positive only when p is inside all three edges.
    const Vec2 d = glm::min(glm::min(Vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                                     Vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                            Vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y < 0 ? -1.f : 1.f);
}

}  // namespace sdf

SpriteImage PaintSprite(int size, const std::function<float(Vec2)>& distance, const std::function<float(Vec2)>& shade) {
    SpriteImage image;
    size = std::clamp(size, 1, 1024);
    image.width = image.height = size;
    image.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    // Width of one pixel in shape units, since the square spans 2 units from -1 to 1.
    const float pixel = 2.f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centres; row 0 is the top.
            const Vec2 p(-1.f + (static_cast<float>(x) + 0.5f) * pixel, 1.f - (static_cast<float>(y) + 0.5f) * pixel);
            // The edge fades over one pixel: half a pixel inside is full, on the edge is 0.5, half
            // a pixel outside is nothing. At size 64 a pixel is 0.03125, so a distance of
            // 0.0078125 gives 0.25 and an alpha of 64.
            const float coverage = std::clamp(0.5f - distance(p) / pixel, 0.f, 1.f);
            if (coverage <= 0) continue;
            const float light = shade ? std::clamp(shade(p), 0.f, 1.f) : 1.f;
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            const auto level = static_cast<std::uint8_t>(std::lround(light * 255.f));
            out[0] = out[1] = out[2] = level;
            out[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.f));
        }
    return image;
}

SpriteLibrary& SpriteLibrary::Of(Engine& engine) {
    if (auto* library = engine.services().Get<SpriteLibrary>()) return *library;
    auto library = std::make_shared<SpriteLibrary>();
    // Taken before the move below empties the pointer.
    SpriteLibrary& ref = *library;
    engine.services().Provide(std::move(library));
    return ref;
}

bool SpriteLibrary::Add(std::string name, SpriteImage image) {
    // Negative sides count as 0 here, because casting them to size_t would wrap to huge numbers.
    const std::size_t want =
        static_cast<std::size_t>(std::max(image.width, 0)) * static_cast<std::size_t>(std::max(image.height, 0)) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != want) {
        log::Line(fmt::format("SpriteLibrary: sprite '{}' is {}x{} with {} bytes; not added", name, image.width,
                              image.height, image.rgba.size()));
        return false;
    }
    // Find looks at painters_ and painted_ before sprites_, so an older entry left in either would
    // hide the new picture.
    if (auto painter = painters_.find(name); painter != painters_.end()) painters_.erase(painter);
    if (auto done = painted_.find(name); done != painted_.end()) painted_.erase(done);
    sprites_[std::move(name)] = std::move(image);
    ++version_;
    return true;
}

// The pointer reaches into a map node: adding other names leaves it valid, but replacing this name
// can end it.
const SpriteImage* SpriteLibrary::Find(std::string_view name) const {
    if (auto painter = painters_.find(name); painter != painters_.end()) {
        // Painted once; from then on it is a picture like any other.
        auto paint = std::move(painter->second);
        // Copied because erasing the painter destroys the node that holds the name. The painter
        // goes before it runs, so it runs once at most, and a failed paint is not tried again
        // unless the name is added anew.
        const std::string key = painter->first;
        painters_.erase(painter);
        SpriteImage image = paint ? paint() : SpriteImage{};
        const std::size_t want = static_cast<std::size_t>(std::max(image.width, 0)) *
                                 static_cast<std::size_t>(std::max(image.height, 0)) * 4;
        if (image.width <= 0 || image.height <= 0 || image.rgba.size() != want) {
            log::Line(fmt::format("SpriteLibrary: painted sprite '{}' is {}x{} with {} bytes; not added", key,
                                  image.width, image.height, image.rgba.size()));
            return nullptr;
        }
        // The name was announced when the painter was added: no new version for the front-end.
        painted_[key] = std::move(image);
    }
    if (auto it = painted_.find(name); it != painted_.end()) return &it->second;
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

bool SpriteLibrary::Has(std::string_view name) const {
    return sprites_.find(name) != sprites_.end() || painters_.find(name) != painters_.end() ||
           painted_.find(name) != painted_.end();
}

void SpriteLibrary::AddPainted(std::string name, std::function<SpriteImage()> paint) {
    // Finished pictures of this name go now; otherwise a painter that failed would let a later
    // Find return the old one.
    sprites_.erase(name);
    painted_.erase(name);
    painters_[std::move(name)] = std::move(paint);
    ++version_;
}

}  // namespace platform
