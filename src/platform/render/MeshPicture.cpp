/*
 * Rasterises triangles in software at three samples per pixel along each axis, then averages them
 * down to an RGBA image. PaintMeshes first turns the vertices into view space and gathers their
 * outline, then scales that outline to the sample grid, then fills triangles against one depth
 * buffer shared by the meshes, and last resolves samples into pixels. The order matters: the scale
 * needs the whole outline, and a pixel needs the nearest surface among all triangles.
 */
#include "platform/render/MeshPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Samples per pixel along each axis: edges are smoothed by averaging them.
constexpr int kSamples = 3;

// A vertex after projection. screen first holds view-space units and is rescaled in place, x and y
// only, once the outline is known.
struct Projected {
    Vec3 screen;  // x, y in samples (y down), z depth along the view
    Vec3 normal;
    Vec3 color;
};

}  // namespace

SpriteImage PaintMeshes(int size, const std::vector<PictureMesh>& meshes, const PictureView& view) {
    SpriteImage image;
    size = std::clamp(size, 1, 1024);
    image.width = image.height = size;
    image.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);

    // A direction too short to normalise falls back to a fixed one, which keeps a zero length from
    // turning the axes into NaN.
    const Vec3 forward = glm::normalize(glm::length(view.forward) > 1e-6f ? view.forward : Vec3(0, 0, -1));
    // Looking almost straight up or down, the y axis is nearly parallel to the view and the cross
    // product would all but vanish, so z serves as up.
    const Vec3 worldUp = std::abs(forward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Vec3 right = glm::normalize(glm::cross(forward, worldUp));
    const Vec3 up = glm::cross(right, forward);
    const Vec3 toLight = -glm::normalize(glm::length(view.light) > 1e-6f ? view.light : Vec3(0, -1, 0));
    const Vec3 halfway = glm::normalize(toLight - forward);

    // Every vertex in view space, and the outline they make.
    std::vector<std::vector<Projected>> projected(meshes.size());
    // Starts inside out, so the first vertex sets both corners; still inside out after the loop
    // means there was no vertex.
    Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const PictureMesh& pm = meshes[m];
        if (!pm.geometry) continue;
        // The inverse transpose keeps normals perpendicular to their surface when the model scales
        // its axes unequally.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(pm.model)));
        const Vec3 tint(pm.tint.r, pm.tint.g, pm.tint.b);
        for (const MeshVertex& v : pm.geometry->vertices) {
            const Vec3 p = Vec3(pm.model * Vec4(v.position, 1));
            const Vec3 at(glm::dot(p, right), glm::dot(p, up), glm::dot(p, forward));
            Vec3 n = normalMatrix * v.normal;
            n = glm::length(n) > 1e-6f ? glm::normalize(n) : -forward;
            const Vec3 rgb(v.color);
            projected[m].push_back({at, n, glm::mix(tint * rgb, rgb, std::clamp(v.color.w, 0.f, 1.f))});
            lo = glm::min(lo, Vec2(at));
            hi = glm::max(hi, Vec2(at));
        }
    }
    if (lo.x > hi.x) return image;

    const int samples = size * kSamples;
    const float extent = std::max(std::max(hi.x - lo.x, hi.y - lo.y), 1e-6f);
    // One scale for both axes keeps proportions. At size 64 there are 192 samples; a margin of
    // 0.06 leaves 192 * 0.88 = 168.96 for the longer side, so an extent of 2 gives 84.48 samples
    // per unit.
    const float scale = static_cast<float>(samples) * (1.f - 2.f * std::clamp(view.margin, 0.f, 0.45f)) / extent;
    const Vec2 centre = (lo + hi) * 0.5f;
    for (auto& list : projected)
        for (Projected& p : list) {
            p.screen.x = (p.screen.x - centre.x) * scale + static_cast<float>(samples) * 0.5f;
            p.screen.y = static_cast<float>(samples) * 0.5f - (p.screen.y - centre.y) * scale;
        }

    // The largest float marks a sample nothing has covered, which the last pass tests for.
    std::vector<float> depth(static_cast<std::size_t>(samples) * static_cast<std::size_t>(samples),
                             std::numeric_limits<float>::max());
    std::vector<Vec3> colour(depth.size(), Vec3(0));
    const float ambient = std::clamp(view.ambient, 0.f, 1.f);
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const PictureMesh& pm = meshes[m];
        if (!pm.geometry) continue;
        const auto& verts = projected[m];
        const auto& indices = pm.geometry->indices;
        const float gloss = std::clamp(pm.gloss, 0.f, 1.f);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            // An index past the mesh's own vertices drops the whole triangle instead of reading
            // out of bounds.
            if (indices[i] >= verts.size() || indices[i + 1] >= verts.size() || indices[i + 2] >= verts.size())
                continue;
            const Projected& a = verts[indices[i]];
            const Projected& b = verts[indices[i + 1]];
            const Projected& c = verts[indices[i + 2]];
            // Twice the signed area; its sign follows the winding. The weights below divide by it,
            // so the signs cancel and triangles of either winding are filled.
            const float area = (b.screen.x - a.screen.x) * (c.screen.y - a.screen.y) -
                               (b.screen.y - a.screen.y) * (c.screen.x - a.screen.x);
            if (std::abs(area) < 1e-8f) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.screen.x, b.screen.x, c.screen.x}))));
            const int x1 =
                std::min(samples - 1, static_cast<int>(std::ceil(std::max({a.screen.x, b.screen.x, c.screen.x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.screen.y, b.screen.y, c.screen.y}))));
            const int y1 =
                std::min(samples - 1, static_cast<int>(std::ceil(std::max({a.screen.y, b.screen.y, c.screen.y}))));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    const float wa =
                        ((b.screen.x - px) * (c.screen.y - py) - (b.screen.y - py) * (c.screen.x - px)) / area;
                    const float wb =
                        ((c.screen.x - px) * (a.screen.y - py) - (c.screen.y - py) * (a.screen.x - px)) / area;
                    const float wc = 1.f - wa - wb;
                    if (wa < 0 || wb < 0 || wc < 0) continue;
                    const float z = wa * a.screen.z + wb * b.screen.z + wc * c.screen.z;
                    const std::size_t at =
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(samples) + static_cast<std::size_t>(x);
                    // Nearer wins, and at equal depth the earlier triangle stays.
                    if (z >= depth[at]) continue;
                    depth[at] = z;
                    Vec3 n = wa * a.normal + wb * b.normal + wc * c.normal;
                    n = glm::length(n) > 1e-6f ? glm::normalize(n) : -forward;
                    if (glm::dot(n, forward) > 0) n = -n;  // the side seen is the side lit
                    const float diffuse = std::max(0.f, glm::dot(n, toLight));
                    // Higher gloss makes the highlight both stronger and tighter: 0.3 gives
                    // strength 0.105 and exponent 24.8, 1 gives 0.35 and 64.
                    const float shine =
                        gloss > 0 ? 0.35f * gloss * std::pow(std::max(0.f, glm::dot(n, halfway)), 8.f + 56.f * gloss)
                                  : 0.f;
                    const Vec3 base = wa * a.color + wb * b.color + wc * c.color;
                    // Ambient and diffuse share a total of 1: with ambient 0.45 and diffuse 0.5
                    // the base is scaled by 0.45 + 0.55 * 0.5 = 0.725. Clamping keeps the later
                    // byte conversion in range.
                    colour[at] =
                        glm::clamp(base * (ambient + (1.f - ambient) * diffuse) + Vec3(shine), Vec3(0), Vec3(1));
                }
        }
    }

    // Each pixel: the average of its covered samples, and how many of them are covered.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Vec3 sum(0);
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const std::size_t at =
                        static_cast<std::size_t>(y * kSamples + sy) * static_cast<std::size_t>(samples) +
                        static_cast<std::size_t>(x * kSamples + sx);
                    if (depth[at] == std::numeric_limits<float>::max()) continue;
                    sum += colour[at];
                    ++covered;
                }
            if (!covered) continue;
            // Divided by the covered samples and not by all nine, so edges keep their full colour
            // and only alpha fades.
            const Vec3 c = sum / static_cast<float>(covered);
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            out[0] = static_cast<std::uint8_t>(std::lround(c.r * 255.f));
            out[1] = static_cast<std::uint8_t>(std::lround(c.g * 255.f));
            out[2] = static_cast<std::uint8_t>(std::lround(c.b * 255.f));
            // Five of nine samples give 5 * 255 / 9 = 141, rounded down; all nine give 255.
            out[3] = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
        }
    return image;
}

}  // namespace platform
