/*
 * Turns authored content and scene parameters into plans: lists of named boxes, paths, points and
 * lights for the city, the home plaza and the arena. For a city, Generate hands one CityBuilder
 * the parameters and a seed; the builder lays a grid of streets, then fills blocks, streets, paths
 * and points into a single CityPlan. Random choices come from PlanRandom streams seeded by the
 * caller, so the order of draws is part of the result: an added, dropped or moved draw changes
 * what follows it in the same stream. StreetLines is shared by the builder and by the static
 * functions that measure the room for start and wander points, which keeps both working on the
 * same streets.
 */
#include "content/CityGenerator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "content/PlanRandom.h"

namespace game {
namespace {

// An axis-aligned area on the ground plane, with x0 <= x1 and z0 <= z1 expected. Lots, blocks,
// prop footprints and path loops are all passed around in this form.
struct Rect {
    float x0, z0, x1, z1;
    float Width() const { return x1 - x0; }
    float Depth() const { return z1 - z0; }
    bool Overlaps(const Rect& o, float margin) const {
        // The boxes count as overlapping only when the gap is below the margin on both axes at
        // once. The comparison is strict, so two boxes exactly `margin` apart are still allowed
        // side by side.
        return x0 - margin < o.x1 && o.x0 - margin < x1 && z0 - margin < o.z1 && o.z0 - margin < z1;
    }
};

// Horizontal footprint of a box turned by a multiple of 90 degrees.
Rect Footprint(const glm::vec3& pos, const glm::vec3& size, float yaw) {
    // Odd quarter turns swap the sides: a box of 4 by 2 at yaw 90 or 270 covers 2 by 4, at 0 or
    // 180 it stays 4 by 2. Comparing with != 0 rather than == 1 also covers negative yaws, where
    // the remainder is -1.
    const bool turned = static_cast<int>(std::lround(yaw / 90.f)) % 2 != 0;
    const float hx = (turned ? size.z : size.x) / 2.f;
    const float hz = (turned ? size.x : size.z) / 2.f;
    return {pos.x - hx, pos.z - hz, pos.x + hx, pos.z + hz};
}

float MaxSide(const glm::vec3& s) { return std::max(s.x, s.z); }
float MinSide(const glm::vec3& s) { return std::min(s.x, s.z); }

// Measures on the ground plane only and ignores height. A closed path does not repeat its first
// point, so the stretch from the last point back to the first is added separately; PointOnPath
// walks that same stretch and needs it counted in path.length.
float PathLength(const std::vector<glm::vec3>& pts, bool closed) {
    float len = 0.f;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        glm::vec3 d = pts[i + 1] - pts[i];
        len += std::sqrt(d.x * d.x + d.z * d.z);
    }
    if (closed && pts.size() > 1) {
        glm::vec3 d = pts.front() - pts.back();
        len += std::sqrt(d.x * d.x + d.z * d.z);
    }
    return len;
}

// Position and heading (yaw in degrees, multiple of 90 on straight stretches) at a share
// of a closed path.
void PointOnPath(const PlanPath& path, float share, glm::vec3& pos, float& yaw) {
    // Walks the loop segment by segment, using up the target distance. On a loop of 40 by 20
    // without cut corners the length is 120, so a share of 0.4 gives 48: the first side takes 40,
    // and the remaining 8 lie at t = 0.4 on the next side of 20.
    float target = share * path.length;
    const std::size_t n = path.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& a = path.points[i];
        const glm::vec3& b = path.points[(i + 1) % n];
        glm::vec3 d = b - a;
        float seg = std::sqrt(d.x * d.x + d.z * d.z);
        // The last segment accepts whatever is left, because rounding in the running subtraction
        // can leave a target slightly longer than the segment. The clamp below then holds the
        // point at the segment's end, and a segment of zero length gives its start instead of a
        // division by zero.
        if (target <= seg || i + 1 == n) {
            float t = seg > 0.f ? std::clamp(target / seg, 0.f, 1.f) : 0.f;
            pos = a + d * t;
            // Nearest axis heading; the path follower turns the mover properly at run time.
            if (std::fabs(d.x) >= std::fabs(d.z))
                yaw = d.x >= 0.f ? 90.f : 270.f;
            else
                yaw = d.z >= 0.f ? 0.f : 180.f;
            return;
        }
        target -= seg;
    }
    // Reached only when the path has no points, since the loop above returns at its last segment
    // otherwise.
    pos = path.points.empty() ? glm::vec3(0.f) : path.points.front();
    yaw = 0.f;
}

// A rectangle loop with its corners cut by `chamfer`, counter-clockwise seen from above
// (+x right, +z up) unless `clockwise`.
std::vector<glm::vec3> RectLoop(const Rect& r, float chamfer, bool clockwise) {
    // Limiting the cut to a third of each side leaves at least a third of it straight, so the
    // corners can't cross on a small rectangle. With a width of 9 and a chamfer of 7, c becomes 3
    // at most. The loop is returned open: callers measure it as closed.
    const float c = std::min({chamfer, r.Width() / 3.f, r.Depth() / 3.f});
    std::vector<glm::vec3> p = {{r.x0 + c, 0.f, r.z0}, {r.x1 - c, 0.f, r.z0}, {r.x1, 0.f, r.z0 + c},
                                {r.x1, 0.f, r.z1 - c}, {r.x1 - c, 0.f, r.z1}, {r.x0 + c, 0.f, r.z1},
                                {r.x0, 0.f, r.z1 - c}, {r.x0, 0.f, r.z0 + c}};
    if (clockwise) std::reverse(p.begin(), p.end());
    return p;
}

// The order must match the weights listed in CityBuilder::Block, because the index drawn there is
// cast straight to this type.
enum class BlockKind { downtown, residential, park, plaza, parking };

// The centre lines of the streets across x (xs) and across z (zs), edge to edge.
void StreetLines(const CitySceneParams& p, std::vector<float>& xs, std::vector<float>& zs) {
    // Rounds the extent to a whole number of blocks, then spreads the lines evenly so that the
    // first and last lie exactly on the city's edge. The real distance can therefore differ from
    // blockPitch: a half extent of 100 and a pitch of 30 give 7 blocks, 8 lines and about 28.6
    // between them. The minimum of one block guarantees two lines per axis.
    const int nx = std::max(1, static_cast<int>(2.f * p.halfExtentX / p.blockPitch + 0.5f));
    const int nz = std::max(1, static_cast<int>(2.f * p.halfExtentZ / p.blockPitch + 0.5f));
    xs.clear();
    zs.clear();
    for (int i = 0; i <= nx; ++i)
        xs.push_back(-p.halfExtentX + 2.f * p.halfExtentX * static_cast<float>(i) / static_cast<float>(nx));
    for (int j = 0; j <= nz; ++j)
        zs.push_back(-p.halfExtentZ + 2.f * p.halfExtentZ * static_cast<float>(j) / static_cast<float>(nz));
}

// One generation run.
class CityBuilder {
public:
    // Content and parameters are kept by reference, so both must outlive the builder. The seed is
    // also stored in the plan, from where Edge derives its separate stream.
    CityBuilder(const CityContent& content, const CitySceneParams& params, std::uint64_t seed)
        : content_(content), p_(params), rng_(seed) {
        plan_.buildIndex = params.buildIndex;
        plan_.name = params.name;
        plan_.seed = seed;
        plan_.halfExtentX = params.halfExtentX;
        plan_.halfExtentZ = params.halfExtentZ;
        plan_.hasNightVariant = params.hasNightVariant;
    }

    // Grid has to come first, as the other steps read the street lines and halfStreet_. The
    // remaining order decides which part of the rng_ stream each step gets, so swapping two
    // drawing steps yields another city for the same seed. The plan is moved out at the end, which
    // makes a builder good for one call; the explicit move is needed because a returned member
    // would otherwise be copied.
    CityPlan Build() {
        Grid();
        GroundAndRoads();
        for (int i = 0; i < nx_; ++i)
            for (int j = 0; j < nz_; ++j) Block(i, j);
        Streets();
        CarPaths();
        PedestrianPaths();
        Points();
        Lights();
        return std::move(plan_);
    }

private:
    void Grid() {
        StreetLines(p_, xs_, zs_);
        nx_ = static_cast<int>(xs_.size()) - 1;
        nz_ = static_cast<int>(zs_.size()) - 1;
        // Distance from a street's centre line to the edge of the block beside it: half the road
        // plus one sidewalk. A road of 8 with sidewalks of 3 gives 7.
        halfStreet_ = p_.roadWidth / 2.f + p_.sidewalkWidth;
    }

    // The centre lines of the streets, by index across x and across z.
    float LineX(int i) const { return xs_[static_cast<std::size_t>(i)]; }
    float LineZ(int j) const { return zs_[static_cast<std::size_t>(j)]; }

    Rect BlockRect(int i, int j) const {
        return {LineX(i) + halfStreet_, LineZ(j) + halfStreet_, LineX(i + 1) - halfStreet_, LineZ(j + 1) - halfStreet_};
    }

    void GroundAndRoads() {
        const float hx = p_.halfExtentX, hz = p_.halfExtentZ;
        const Rgba asphalt{0.22f, 0.23f, 0.25f, 1.f};
        const Rgba pavement{0.62f, 0.62f, 0.60f, 1.f};
        // Each road is lengthened by one road width in total, half at either end, so that the
        // outermost crossings are filled out to their corners.
        for (int i = 0; i <= nx_; ++i)
            plan_.roads.push_back({fmt::format("StreetX{}", i),
                                   "road",
                                   kTagUntagged,
                                   {LineX(i), 0.f, 0.f},
                                   {p_.roadWidth, 0.02f, 2.f * hz + p_.roadWidth},
                                   0.f,
                                   asphalt});
        for (int j = 0; j <= nz_; ++j)
            plan_.roads.push_back({fmt::format("StreetZ{}", j),
                                   "road",
                                   kTagUntagged,
                                   {0.f, 0.f, LineZ(j)},
                                   {2.f * hx + p_.roadWidth, 0.02f, p_.roadWidth},
                                   0.f,
                                   asphalt});
        // One slab covers the block and the sidewalks around it, reaching exactly to the road
        // edge: 26 for the block plus 2 times 3 is 32, which equals the 40 between lines less a
        // road of 8.
        for (int i = 0; i < nx_; ++i)
            for (int j = 0; j < nz_; ++j) {
                Rect r = BlockRect(i, j);
                plan_.roads.push_back({fmt::format("Sidewalk{}_{}", i, j),
                                       "sidewalk",
                                       kTagUntagged,
                                       {(r.x0 + r.x1) / 2.f, 0.f, (r.z0 + r.z1) / 2.f},
                                       {r.Width() + 2.f * p_.sidewalkWidth, 0.15f, r.Depth() + 2.f * p_.sidewalkWidth},
                                       0.f,
                                       pavement});
            }
        Edge();
    }

    // The low wall around the city, its inner face on the outer edge of the outer sidewalks
    // so that every street ends at it, and the scenery beyond it. The scenery draws from a
    // generator of its own: the city inside stays as it is whatever the edge looks like.
    void Edge() {
        const CityEdge& e = content_.edge;
        // Half sizes of the space inside the walls. The west and east walls are longer by the wall
        // thickness at both ends and so own the corners; the south and north walls fit between
        // them without overlapping.
        const float gx = p_.halfExtentX + halfStreet_, gz = p_.halfExtentZ + halfStreet_;
        const float t = e.wallThickness, h = e.wallHeight;
        plan_.boundary = {
            {"BoundaryWest",
             "edge_wall",
             kTagUntagged,
             {-gx - t / 2.f, 0.f, 0.f},
             {t, h, 2.f * (gz + t)},
             0.f,
             e.wallColor},
            {"BoundaryEast",
             "edge_wall",
             kTagUntagged,
             {gx + t / 2.f, 0.f, 0.f},
             {t, h, 2.f * (gz + t)},
             0.f,
             e.wallColor},
            {"BoundarySouth", "edge_wall", kTagUntagged, {0.f, 0.f, -gz - t / 2.f}, {2.f * gx, h, t}, 0.f, e.wallColor},
            {"BoundaryNorth", "edge_wall", kTagUntagged, {0.f, 0.f, gz + t / 2.f}, {2.f * gx, h, t}, 0.f, e.wallColor}};
        const float ox = gx + t, oz = gz + t;  // the walls' outer faces
        const float reach = e.sceneryWidth;
        // The top lies at height 0, since the slab is 0.2 thick and starts at -0.2. It runs 20
        // beyond the scenery so that the outer hills don't stand on its rim.
        plan_.ground = {"Ground",
                        "ground",
                        kTagUntagged,
                        {0.f, -0.2f, 0.f},
                        {2.f * (ox + reach + 20.f), 0.2f, 2.f * (oz + reach + 20.f)},
                        0.f,
                        {0.36f, 0.55f, 0.32f, 1.f}};
        // Still derived from the city's seed, so the same seed repeats the same scenery, but
        // changing the edge content uses up no draws from rng_.
        PlanRandom rng(plan_.seed ^ 0x9e3779b97f4a7c15ull);
        auto pick = [&](const std::vector<Rgba>& colors) {
            return colors[static_cast<std::size_t>(rng.Range(0, static_cast<int>(colors.size())))];
        };
        // Each band runs round the city at a distance `d` beyond the outer faces: along the
        // south and north sides across the whole width, corners included, and along the west
        // and east sides between them.
        auto ring = [&](float d, float spacing, const auto& place) {
            const float ax = ox + d, az = oz + d;
            // Rounding down makes the real spacing equal to or wider than the requested one, as
            // long as at least one step fits: 100 at a spacing of 30 gives 3 steps of 33.3 and 4
            // places on that side.
            const int nx = std::max(1, static_cast<int>(2.f * ax / spacing));
            const int nz = std::max(1, static_cast<int>(2.f * az / spacing));
            for (int k = 0; k <= nx; ++k) {
                const float x = -ax + 2.f * ax * static_cast<float>(k) / static_cast<float>(nx);
                place(glm::vec3{x, 0.f, -az}, false);
                place(glm::vec3{x, 0.f, az}, false);
            }
            // Starts at 1 and stops before nz because the corner places were already made by the
            // loop above; including them would put two objects on the same spot. The flag tells
            // `place` that this side runs along z.
            for (int k = 1; k < nz; ++k) {
                const float z = -az + 2.f * az * static_cast<float>(k) / static_cast<float>(nz);
                place(glm::vec3{-ax, 0.f, z}, true);
                place(glm::vec3{ax, 0.f, z}, true);
            }
        };
        // A row of park trees along the wall.
        const float treeRow = std::max(e.treeSize.x, e.treeSize.z) / 2.f + 2.f;
        // The row stands half a tree plus 2 away from the wall, so even the largest scale keeps
        // clear of it: a tree 4 wide puts the row at 4, and at scale 1.2 it reaches 2.4 towards
        // the wall.
        ring(treeRow, e.treeSpacing, [&](glm::vec3 at, bool) {
            const float s = rng.Range(0.8f, 1.2f);
            plan_.scenery.push_back({fmt::format("EdgeTree{}", plan_.scenery.size()), "edge_tree", kTagUntagged, at,
                                     e.treeSize * s, 0.f, pick(e.treeColors)});
        });
        // A river beyond the trees, as four strips that meet at the corners.
        const float w0 = 2.f * treeRow + 2.f, w1 = w0 + e.waterWidth;
        const float wx = ox + w1, mid = (w0 + w1) / 2.f;
        // The south and north strips span the full outer width, corners included; the west and
        // east strips are only as long as the distance between the near banks. They therefore meet
        // without overlapping. The height of 0.01 lifts the water off the ground's top at 0, where
        // the two surfaces would otherwise coincide.
        plan_.scenery.push_back({"EdgeWaterSouth",
                                 "edge_water",
                                 kTagUntagged,
                                 {0.f, 0.01f, -(oz + mid)},
                                 {2.f * wx, 0.02f, e.waterWidth},
                                 0.f,
                                 e.waterColor});
        plan_.scenery.push_back({"EdgeWaterNorth",
                                 "edge_water",
                                 kTagUntagged,
                                 {0.f, 0.01f, oz + mid},
                                 {2.f * wx, 0.02f, e.waterWidth},
                                 0.f,
                                 e.waterColor});
        plan_.scenery.push_back({"EdgeWaterWest",
                                 "edge_water",
                                 kTagUntagged,
                                 {-(ox + mid), 0.01f, 0.f},
                                 {e.waterWidth, 0.02f, 2.f * (oz + w0)},
                                 0.f,
                                 e.waterColor});
        plan_.scenery.push_back({"EdgeWaterEast",
                                 "edge_water",
                                 kTagUntagged,
                                 {ox + mid, 0.01f, 0.f},
                                 {e.waterWidth, 0.02f, 2.f * (oz + w0)},
                                 0.f,
                                 e.waterColor});
        // Hills beyond the river, up to the far side of the scenery: domes, sunk by half.
        const float room = reach - w1 - 2.f;
        // The ring runs down the middle of the strip left beyond the river, and a hill is at most
        // `room` deep, so hills end within sceneryWidth. This needs sceneryWidth to exceed w1 + 2;
        // otherwise `room` is not positive.
        ring(w1 + 2.f + room / 2.f, e.hillSpacing, [&](glm::vec3 at, bool alongZ) {
            // The box is twice the visible height and lowered by that height, so its upper half
            // shows. Along the ring a hill is 1.2 to 1.8 spacings long, which makes neighbours
            // tend to run into one ridge; `alongZ` decides which axis takes that length.
            const float hh = rng.Range(e.minHillHeight, e.maxHillHeight);
            const float along = e.hillSpacing * rng.Range(1.2f, 1.8f), across = room * rng.Range(0.8f, 1.f);
            const glm::vec3 size = alongZ ? glm::vec3{across, 2.f * hh, along} : glm::vec3{along, 2.f * hh, across};
            plan_.scenery.push_back({fmt::format("EdgeHill{}", plan_.scenery.size()), "edge_hill", kTagUntagged,
                                     at - glm::vec3(0.f, hh, 0.f), size, 0.f, pick(e.hillColors)});
        });
    }

    // ------------------------------------------------------------ props

    Rgba PickColor(const std::vector<Rgba>& colors) {
        return colors[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(colors.size())))];
    }

    // Compares with what occupied_ holds at the moment, so the answer depends on when that list
    // was last cleared. The first conflict ends the search.
    bool Free(const Rect& r, float margin) const {
        for (const Rect& o : occupied_)
            if (r.Overlaps(o, margin)) return false;
        return true;
    }

    // Places the prop without testing the spot: callers ask Free first. Registering the footprint
    // here is what makes later props keep their distance. The running count in the name keeps
    // names apart within the plan.
    void AddProp(const PropKind& k, glm::vec3 pos, float yaw) {
        PlanBox b;
        b.name = fmt::format("{}_{}", k.kind, plan_.props.size());
        b.kind = k.kind;
        b.tag = kTagObstacle;
        b.position = pos;
        b.size = k.size;
        b.yaw = yaw;
        b.color = PickColor(k.colors);
        occupied_.push_back(Footprint(pos, k.size, yaw));
        plan_.props.push_back(std::move(b));
        // Kinds are recognised as lamps by their name beginning with "lamp"; a kind renamed
        // without that prefix gives no light at night. The light sits at the top of the prop.
        if (plan_.hasNightVariant && k.kind.rfind("lamp", 0) == 0) {
            PlanLight l;
            l.name = fmt::format("StreetLight{}", plan_.streetLights.size());
            l.directional = false;
            l.position = pos + glm::vec3(0.f, k.size.y, 0.f);
            l.color = p_.streetLightColor;
            l.intensity = 1.5f;
            l.range = p_.streetLightRange;
            plan_.streetLights.push_back(l);
        }
    }

    // Scatters kinds of one placement whose larger side lies in (minMax, maxMax] over a
    // jittered grid of cells `spacing` wide.
    void Scatter(const Rect& area, PropPlacement placement, float minMax, float maxMax, float spacing, float fill) {
        std::vector<const PropKind*> kinds;
        std::vector<float> weights;
        for (const auto& k : content_.props) {
            // The size test against the area is also what keeps the clamps further down valid: a
            // footprint smaller than the area on both axes leaves a lower bound below the upper
            // one, while std::clamp with crossed bounds is undefined.
            float m = MaxSide(k.size);
            if (k.placement == placement && m > minMax && m <= maxMax && m < std::min(area.Width(), area.Depth())) {
                kinds.push_back(&k);
                weights.push_back(k.weight);
            }
        }
        if (kinds.empty()) return;
        // The number of cells grows with the inverse square of the spacing, so dividing by the
        // root makes the count follow the density: a density of 4 halves the spacing and gives
        // about four times the cells. One density, taken at the centre, serves the whole area.
        spacing /= std::sqrt(DensityAt((area.x0 + area.x1) / 2.f, (area.z0 + area.z1) / 2.f));
        const int cx = std::max(1, static_cast<int>(area.Width() / spacing));
        const int cz = std::max(1, static_cast<int>(area.Depth() / spacing));
        const float cw = area.Width() / static_cast<float>(cx), cd = area.Depth() / static_cast<float>(cz);
        // Each cell gets one attempt at most. The jitter of 0.2 to 0.8 keeps the centre away from
        // the cell's borders, the clamp then pulls the whole footprint inside the area, and a spot
        // that is already taken is given up instead of tried again. Fewer props than cells times
        // `fill` is therefore normal.
        for (int a = 0; a < cx; ++a)
            for (int b = 0; b < cz; ++b) {
                if (!rng_.Chance(fill)) continue;
                int w = rng_.Weighted(weights);
                // A negative index means that the weights offer nothing to choose, and that would
                // be so for the remaining cells too.
                if (w < 0) return;
                const PropKind& k = *kinds[static_cast<std::size_t>(w)];
                float yaw = 90.f * static_cast<float>(rng_.Range(0, 4));
                Rect fp = Footprint({0.f, 0.f, 0.f}, k.size, yaw);
                float hx = fp.x1, hz = fp.z1;
                float x = area.x0 + cw * (static_cast<float>(a) + rng_.Range(0.2f, 0.8f));
                float z = area.z0 + cd * (static_cast<float>(b) + rng_.Range(0.2f, 0.8f));
                x = std::clamp(x, area.x0 + hx, area.x1 - hx);
                z = std::clamp(z, area.z0 + hz, area.z1 - hz);
                glm::vec3 pos{x, 0.f, z};
                if (!Free(Footprint(pos, k.size, yaw), 0.6f)) continue;
                AddProp(k, pos, yaw);
            }
    }

    void Fill(const Rect& area, PropPlacement placement, float fillScale) {
        // Large props go first, while there is still room, and the smaller ones fill the gaps. The
        // size bands are open below and closed above, so a prop of exactly 6 belongs to the second
        // pass alone. With the largest scale in use, 1.1 for parking, the last chance is 0.99 and
        // stays below 1.
        Scatter(area, placement, 6.f, 1e9f, 14.f, 0.6f * fillScale);
        Scatter(area, placement, 2.5f, 6.f, 6.5f, 0.75f * fillScale);
        Scatter(area, placement, 0.f, 2.5f, 3.2f, 0.9f * fillScale);
    }

    // How closely props stand at a point: denser towards the edge of the city.
    float DensityAt(float x, float z) const {
        // The distance is measured in shares of the half extents, so it is 0 at the centre, about
        // 0.71 in the middle of an edge and 1 at a corner, whatever the city's proportions. With
        // propDensity 1 and outerDensity 0.5 the result goes from 1 to 1.5. Callers divide by its
        // square root, so it must stay above 0.
        const float rx = x / p_.halfExtentX, rz = z / p_.halfExtentZ;
        const float r = std::min(1.f, std::sqrt(rx * rx + rz * rz) / 1.4142f);
        return p_.propDensity * (1.f + p_.outerDensity * r);
    }

    // How far from the kerb the gutter reaches: street props stay in it, out of the car lanes.
    static constexpr float kGutterWidth = 1.2f;
    // Half the width of the strip between the two lanes, and the share of props put there.
    static constexpr float kCrownWidth = 1.1f;
    // Decided by a separate draw for each prop. Both places keep a 0.1 gap to their limits: a prop
    // 1 wide covers 0.1 to 1.1 from the kerb in the gutter, and at most 1.0 from the centre line
    // on the crown.
    static constexpr float kCrownShare = 0.5f;

    // Small things lying in the streets between the crossings: what a slime that keeps to
    // the streets, as the bots do, finds to eat.
    void Streets() {
        // A spacing of zero or less switches street props off. It also protects the walk below,
        // which would never advance with a zero step.
        if (p_.streetPropSpacing <= 0.f) return;
        std::vector<const PropKind*> kinds;
        std::vector<float> weights;
        for (const auto& k : content_.props)
            if (k.placement == PropPlacement::street && MinSide(k.size) + 0.2f <= kGutterWidth) {
                kinds.push_back(&k);
                weights.push_back(k.weight);
            }
        if (kinds.empty()) return;
        // Drops the footprints of the last block, which end at the kerb and don't matter on the
        // road. From here on the list is not cleared between streets.
        occupied_.clear();
        // Along the street, long side first, clear of the lanes the cars drive in.
        const float half = p_.roadWidth / 2.f;
        // Walks one stretch between two crossings. The step is taken before a prop is placed, so
        // nothing lies right at the start, and the density is read at the previous position.
        // `fixed` is the street's centre line on the other axis.
        auto along = [&](bool alongX, float fixed, float from, float to) {
            for (float t = from; t < to;) {
                const float density = alongX ? DensityAt(t, fixed) : DensityAt(fixed, t);
                t += p_.streetPropSpacing / std::sqrt(density) * rng_.Range(0.6f, 1.4f);
                if (t >= to) break;
                const PropKind& k = *kinds[static_cast<std::size_t>(rng_.Weighted(weights))];
                const bool longX = k.size.x >= k.size.z;
                // Turns the prop so that its long side follows the street: one of 3 by 1 on a
                // street along z gets yaw 90 and covers 1 by 3.
                const float yaw = (alongX == longX) ? 0.f : 90.f;
                const float across = MinSide(k.size) / 2.f + 0.1f;
                // Most lie in the gutters; some on the crown of the road between the two lanes,
                // where the bots walk.
                const float offset = rng_.Chance(kCrownShare) ? rng_.Range(0.f, std::max(0.f, kCrownWidth - across))
                                                              : half - across;
                const float side = (rng_.Chance(0.5f) ? 1.f : -1.f) * offset;
                const glm::vec3 pos = alongX ? glm::vec3{t, 0.f, fixed + side} : glm::vec3{fixed + side, 0.f, t};
                if (!Free(Footprint(pos, k.size, yaw), 0.3f)) continue;
                AddProp(k, pos, yaw);
            }
        };
        // Stretches begin and end halfStreet_ away from the crossing lines, which keeps the
        // crossings free of props.
        for (int j = 0; j <= nz_; ++j)
            for (int i = 0; i < nx_; ++i) along(true, LineZ(j), LineX(i) + halfStreet_, LineX(i + 1) - halfStreet_);
        for (int i = 0; i <= nx_; ++i)
            for (int j = 0; j < nz_; ++j) along(false, LineX(i), LineZ(j) + halfStreet_, LineZ(j + 1) - halfStreet_);
    }

    // Props along the kerb of each side of a block, lamp posts at a steady rhythm.
    void Sidewalks(const Rect& block) {
        std::vector<const PropKind*> kinds;
        std::vector<float> weights;
        const PropKind* lamp = nullptr;
        for (const auto& k : content_.props) {
            // Kinds wider than 0.6 of the sidewalk are left out even when turned with their narrow
            // side across. The first lamp kind found serves the steady rhythm, but it also stays
            // in the weighted list and can turn up between the regular posts.
            if (k.placement != PropPlacement::sidewalk || MinSide(k.size) > p_.sidewalkWidth * 0.6f) continue;
            if (!lamp && k.kind.rfind("lamp", 0) == 0) lamp = &k;
            kinds.push_back(&k);
            weights.push_back(k.weight);
        }
        if (kinds.empty()) return;
        const float kerb = p_.sidewalkWidth;  // from the block edge out to the road edge
        // Uses the plain propDensity rather than DensityAt, so lamp posts keep the same distance
        // in the centre and at the edge of the city. Only a positive density works here.
        const float step = 6.f / std::sqrt(p_.propDensity);
        // Sides go south, east, north, west, matching the switch below. The 2 taken off both ends
        // keeps props away from the block's corners.
        for (int side = 0; side < 4; ++side) {
            const bool alongX = side % 2 == 0;
            const float from = (alongX ? block.x0 : block.z0) + 2.f;
            const float to = (alongX ? block.x1 : block.z1) - 2.f;
            int slot = 0;
            // Lamps take slots 0, 4, 8 and so on, without a draw. The slot advances even when
            // nothing is placed, so an empty or blocked slot doesn't shift the posts after it.
            for (float t = from; t <= to; t += step, ++slot) {
                const PropKind* k = nullptr;
                if (lamp && slot % 4 == 0)
                    k = lamp;
                else if (rng_.Chance(0.85f))
                    k = kinds[static_cast<std::size_t>(rng_.Weighted(weights))];
                if (!k) continue;
                // Long side along the street, set close to the road edge.
                const bool longX = k->size.x >= k->size.z;
                const float yaw = (alongX == longX) ? 0.f : 90.f;
                // Half the prop's narrow side plus a gap of 0.25 to the road. On a sidewalk of 3 a
                // prop 1 wide is centred 2.25 from the block edge and covers 1.75 to 2.75.
                const float across = MinSide(k->size) / 2.f + 0.25f;
                float off = kerb - across;  // distance outward from the block edge
                glm::vec3 pos;
                switch (side) {
                    case 0: pos = {t, 0.f, block.z0 - off}; break;
                    case 1: pos = {block.x1 + off, 0.f, t}; break;
                    case 2: pos = {t, 0.f, block.z1 + off}; break;
                    default: pos = {block.x0 - off, 0.f, t}; break;
                }
                if (!Free(Footprint(pos, k->size, yaw), 0.4f)) continue;
                AddProp(*k, pos, yaw);
            }
        }
    }

    // Puts one unturned building somewhere inside the lot, filling 70 to 100 percent of each side.
    // Nothing is checked against occupied_: the caller must pass lots that don't overlap. The
    // footprint is recorded so that Fill, run afterwards, places props around it.
    void AddBuilding(const Rect& lot, float heightScale) {
        PlanBuilding b;
        float w = lot.Width() * rng_.Range(0.7f, 1.f);
        float d = lot.Depth() * rng_.Range(0.7f, 1.f);
        float h = rng_.Range(p_.minBuildingHeight, p_.maxBuildingHeight) * heightScale;
        // The scale moves the drawn height, but the authored range still holds: with 10 to 60
        // allowed, a draw of 12 at scale 0.6 gives 7.2 and is raised to 10.
        h = std::clamp(h, p_.minBuildingHeight, p_.maxBuildingHeight);
        // The offset is drawn from the space that the building leaves free, so it can't stick out
        // of the lot. Braces fix the order of evaluation from left to right, so x is drawn before
        // z on any compiler; a parenthesised call would not promise that.
        glm::vec3 pos{lot.x0 + w / 2.f + rng_.Range(0.f, lot.Width() - w), 0.f,
                      lot.z0 + d / 2.f + rng_.Range(0.f, lot.Depth() - d)};
        b.box = {fmt::format("Building{}", plan_.buildings.size()),
                 "building",
                 kTagObstacle,
                 pos,
                 {w, h, d},
                 0.f,
                 PickColor(content_.buildingColors)};
        occupied_.push_back(Footprint(pos, b.box.size, 0.f));
        // Window lights draw from rng_ as well, so turning the night variant on also changes what
        // is drawn after the first lit building.
        if (p_.hasNightVariant) WindowLights(b);
        plan_.buildings.push_back(std::move(b));
    }

    // Numbers the window places of a building from 0 to total - 1, floor by floor and face by
    // face, and lights a random set of them. A floor is 3.5 high and a column about 4 wide: 12 by
    // 8 by 15 high gives 4 floors with 2 * 3 + 2 * 2 = 10 places each, 40 in all.
    void WindowLights(PlanBuilding& b) {
        const glm::vec3 s = b.box.size, c = b.box.position;
        const int floors = std::max(1, static_cast<int>((s.y - 1.f) / 3.5f));
        const int colsX = std::max(1, static_cast<int>(s.x / 4.f));
        const int colsZ = std::max(1, static_cast<int>(s.z / 4.f));
        const int perFloor = 2 * colsX + 2 * colsZ;
        const int total = floors * perFloor;
        int want = std::min(p_.maxWindowLightsPerBuilding,
                            static_cast<int>(std::lround(static_cast<float>(total) * p_.windowLightChance)));
        std::vector<int> picked;
        // Draws numbers and throws repeats away. The limit of 8 tries per wanted light ends the
        // loop when repeats become frequent, for example with nearly all places wanted; the
        // building then gets fewer lights.
        for (int tries = 0; static_cast<int>(picked.size()) < want && tries < want * 8; ++tries) {
            int k = rng_.Range(0, total);
            if (std::find(picked.begin(), picked.end(), k) == picked.end()) picked.push_back(k);
        }
        // Sorting makes the lights and their numbered names run from the lowest floor up instead
        // of in the order drawn.
        std::sort(picked.begin(), picked.end());
        for (int k : picked) {
            const int floor = k / perFloor;
            int col = k % perFloor;
            const float y = 1.5f + 3.5f * static_cast<float>(floor);
            glm::vec3 pos;
            float yaw;
            // The chain reduces `col` as it passes each face, so the tests must stay in this
            // order: south, north, west, east. With 3 columns along x and 2 along z, place 17 is
            // floor 1, col 7; less 3 is 4, less 3 again is 1, which is the second column of the
            // west face at height 5. The 0.05 offset is half the light's thickness and sets its
            // back on the wall.
            if (col < colsX) {
                pos = {c.x - s.x / 2.f + s.x * (static_cast<float>(col) + 0.5f) / static_cast<float>(colsX), y,
                       c.z - s.z / 2.f - 0.05f};
                yaw = 0.f;
            } else if ((col -= colsX) < colsX) {
                pos = {c.x - s.x / 2.f + s.x * (static_cast<float>(col) + 0.5f) / static_cast<float>(colsX), y,
                       c.z + s.z / 2.f + 0.05f};
                yaw = 180.f;
            } else if ((col -= colsX) < colsZ) {
                pos = {c.x - s.x / 2.f - 0.05f, y,
                       c.z - s.z / 2.f + s.z * (static_cast<float>(col) + 0.5f) / static_cast<float>(colsZ)};
                yaw = 90.f;
            } else {
                col -= colsZ;
                pos = {c.x + s.x / 2.f + 0.05f, y,
                       c.z - s.z / 2.f + s.z * (static_cast<float>(col) + 0.5f) / static_cast<float>(colsZ)};
                yaw = 270.f;
            }
            b.windowLights.push_back({fmt::format("{}_Window{}", b.box.name, b.windowLights.size()),
                                      "window_light",
                                      kTagUntagged,
                                      pos,
                                      {1.4f, 1.8f, 0.1f},
                                      yaw,
                                      p_.windowLightColor});
        }
    }

    // Fills one block: sidewalk props, then a kind drawn by weight, then what belongs to that
    // kind. occupied_ starts empty for each block, since props of different blocks are separated
    // by a road.
    void Block(int i, int j) {
        occupied_.clear();
        const Rect r = BlockRect(i, j);
        Sidewalks(r);
        std::vector<float> w = {p_.blocks.downtown, p_.blocks.residential, p_.blocks.park, p_.blocks.plaza,
                                p_.blocks.parking};
        // The centre of the city is denser and taller.
        const float cx = (r.x0 + r.x1) / 2.f / p_.halfExtentX;
        const float cz = (r.z0 + r.z1) / 2.f / p_.halfExtentZ;
        // Is 1 at the city's centre and 0 at its corners. It scales the downtown weight from 0.5
        // up to 2 and the residential weight from 1.5 down to 0.5, and further down it sets the
        // height scale between 0.6 and 1.4.
        const float central = 1.f - std::min(1.f, std::sqrt(cx * cx + cz * cz) / 1.4142f);
        w[0] *= 0.5f + 1.5f * central;
        w[1] *= 1.5f - central;
        const auto kind = static_cast<BlockKind>(rng_.Weighted(w));
        switch (kind) {
            case BlockKind::downtown: {
                // One column gets 2 or 3 rows, two or three columns get 1 or 2, so a downtown
                // block is always divided into at least two lots and at most six.
                const int lx = rng_.Range(1, 4), lz = rng_.Range(1, 3) + (lx == 1 ? 1 : 0);
                const float gap = 3.f;
                // What remains after the gaps is shared equally: 50 wide with 3 columns leaves 44,
                // or about 14.7 per lot.
                const float lw = (r.Width() - gap * static_cast<float>(lx - 1)) / static_cast<float>(lx);
                const float ld = (r.Depth() - gap * static_cast<float>(lz - 1)) / static_cast<float>(lz);
                for (int a = 0; a < lx; ++a)
                    for (int b = 0; b < lz; ++b) {
                        // Blocks of two lots never lose one. The skip comes before AddBuilding, so
                        // the empty lot stays out of occupied_ and Fill can use it.
                        if (lx * lz > 2 && rng_.Chance(0.2f)) continue;  // a small square instead
                        float x0 = r.x0 + static_cast<float>(a) * (lw + gap);
                        float z0 = r.z0 + static_cast<float>(b) * (ld + gap);
                        AddBuilding({x0, z0, x0 + lw, z0 + ld}, 0.6f + 0.8f * central);
                    }
                Fill(r, PropPlacement::plaza, 0.6f);
                break;
            }
            case BlockKind::residential:
                // Yard props go first and take the space; park props at half the rate fill in
                // between them.
                Fill(r, PropPlacement::yard, 1.f);
                Fill(r, PropPlacement::park, 0.5f);
                break;
            case BlockKind::park: Fill(r, PropPlacement::park, 1.f); break;
            case BlockKind::plaza: Fill(r, PropPlacement::plaza, 1.f); break;
            case BlockKind::parking: Fill(r, PropPlacement::parking, 1.1f); break;
        }
    }

    // ------------------------------------------------------------ movers

    void AddMovers(int count, bool people, const std::vector<int>& pathIds) {
        const auto& kinds = people ? content_.pedestrians : content_.cars;
        std::vector<float> weights;
        for (const auto& k : kinds) weights.push_back(k.weight);
        // Testing the weights once up front also covers an empty list of kinds, so that the draws
        // below can be used as indexes directly.
        if (pathIds.empty() || rng_.Weighted(weights) < 0) return;
        std::vector<int> perPath(pathIds.size(), 0);
        // Deals the movers out in turn: 7 over 3 paths makes 3, 2 and 2.
        for (int n = 0; n < count; ++n) ++perPath[static_cast<std::size_t>(n) % pathIds.size()];
        for (std::size_t pi = 0; pi < pathIds.size(); ++pi) {
            const int id = pathIds[pi];
            const PlanPath& path = plan_.paths[static_cast<std::size_t>(id)];
            for (int n = 0; n < perPath[pi]; ++n) {
                const MoverKind& k = kinds[static_cast<std::size_t>(rng_.Weighted(weights))];
                PlanMover m;
                m.isPeople = people;
                m.path = id;
                m.speed = rng_.Range(k.minSpeed, k.maxSpeed);
                // Evenly spaced along the loop with some jitter, inside the 0..0.95 start range.
                m.startShare =
                    0.95f * (static_cast<float>(n) + rng_.Range(0.f, 0.6f)) / static_cast<float>(perPath[pi]);
                m.Xoffset = people ? p_.pedestrianXoffset : 0.f;
                glm::vec3 pos;
                float yaw;
                PointOnPath(path, m.startShare, pos, yaw);
                auto& list = people ? plan_.pedestrians : plan_.cars;
                m.box = {
                    fmt::format("{}_{}", k.kind, list.size()), k.kind, kTagCar, pos, k.size, yaw, PickColor(k.colors)};
                list.push_back(std::move(m));
            }
        }
    }

    void CarPaths() {
        std::vector<int> ids;
        // A quarter of the road's width is the middle of one lane, measured from the centre line:
        // 2 on a road of 8.
        const float lane = p_.roadWidth / 4.f;
        for (int n = 0; n < p_.carPaths; ++n) {
            // The second line of each pair is drawn from above the first, so the loop encloses at
            // least one block in both directions. The upper bound nx_ + 1 is exclusive, which lets
            // the outermost street be chosen.
            int i0 = rng_.Range(0, nx_), i1 = rng_.Range(i0 + 1, nx_ + 1);
            int j0 = rng_.Range(0, nz_), j1 = rng_.Range(j0 + 1, nz_ + 1);
            const bool clockwise = rng_.Chance(0.5f);
            // Keep to the right: inside the loop when driving clockwise, outside otherwise.
            const float o = clockwise ? lane : -lane;
            Rect r{LineX(i0) + o, LineZ(j0) + o, LineX(i1) - o, LineZ(j1) - o};
            PlanPath path;
            path.name = fmt::format("CarPath{}", n);
            path.points = RectLoop(r, p_.roadWidth / 2.f, clockwise);
            path.length = PathLength(path.points, true);
            // The id is taken before the push, when the size still equals the index that the new
            // path will get. Walk paths continue the same numbering.
            ids.push_back(static_cast<int>(plan_.paths.size()));
            plan_.paths.push_back(std::move(path));
        }
        AddMovers(p_.cars, false, ids);
    }

    void PedestrianPaths() {
        std::vector<int> blocks;
        for (int b = 0; b < nx_ * nz_; ++b) blocks.push_back(b);
        // Shuffled so that walk paths land on different blocks until each block has one; after
        // that the modulo below begins again with the same order.
        rng_.Shuffle(blocks);
        std::vector<int> ids;
        for (int n = 0; n < p_.pedestrianPaths; ++n) {
            const int b = blocks[static_cast<std::size_t>(n) % blocks.size()];
            // Block numbers run through z first: with nz_ at 4, block 9 is column 2, row 1. The
            // divisor must stay nz_ for both parts.
            Rect r = BlockRect(b / nz_, b % nz_);
            const float out = p_.sidewalkWidth * 0.4f;  // the inner part of the sidewalk
            r = {r.x0 - out, r.z0 - out, r.x1 + out, r.z1 + out};
            PlanPath path;
            path.name = fmt::format("WalkPath{}", n);
            path.points = RectLoop(r, 1.f, rng_.Chance(0.5f));
            path.length = PathLength(path.points, true);
            ids.push_back(static_cast<int>(plan_.paths.size()));
            plan_.paths.push_back(std::move(path));
        }
        AddMovers(p_.pedestrians, true, ids);
    }

    // ------------------------------------------------------------ points

    void Points() {
        // Wander points: on streets that stay streets when the Versus round squeezes them,
        // taken from the four quarters in turn so they cover the city.
        std::vector<std::vector<glm::vec3>> quarters(4);
        // The index joins two bits, 1 for x >= 0 and 2 for z >= 0: the point (5, -3) goes to
        // quarter 1, (-5, 3) to quarter 2.
        for (const auto& w : CityGenerator::WanderRoomOf(p_))
            quarters[(w.x >= 0.f ? 1u : 0u) + (w.z >= 0.f ? 2u : 0u)].push_back(w);
        for (auto& q : quarters) rng_.Shuffle(q);
        plan_.wanderPoints.name = kWanderPointsName;
        std::vector<std::size_t> next(4, 0);
        std::size_t q = 0;
        for (int taken = 0; taken < p_.wanderPoints; q = (q + 1) % 4) {
            // An exhausted quarter is skipped, and `continue` still moves on to the next one. When
            // the four are used up the loop ends, so the plan can hold fewer wander points than
            // asked for.
            if (next[q] >= quarters[q].size()) {
                bool any = false;
                for (std::size_t k = 0; k < 4; ++k) any = any || next[k] < quarters[k].size();
                if (!any) break;
                continue;
            }
            plan_.wanderPoints.children.push_back(
                {fmt::format("WayPoint{}", taken), quarters[q][next[q]++], kTagWayPoint});
            ++taken;
        }

        // Player start points: spread as far apart as the Versus square allows, starting next
        // to the centre, on crossings well inside it.
        const CityGenerator::StartRoom room = CityGenerator::StartRoomOf(p_);
        const std::vector<glm::vec3>& cand = room.crossings;
        auto dist2 = [](const glm::vec3& a, const glm::vec3& b) {
            return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
        };
        std::vector<glm::vec3> starts;
        if (!cand.empty()) {
            std::size_t first = 0;
            for (std::size_t k = 1; k < cand.size(); ++k)
                if (dist2(cand[k], {}) < dist2(cand[first], {})) first = k;
            starts.push_back(cand[first]);
        }
        // Adds, one at a time, the crossing whose nearest chosen start is farthest away. With
        // lines at -30, 0 and 30 all in reach, the first start is (0, 0) and the second a corner.
        // Nothing is drawn here, so the player starts depend on the parameters alone and not on
        // the seed.
        while (!cand.empty() && static_cast<int>(starts.size()) < p_.playerWayPoints) {
            std::size_t best = 0;
            // Starting below zero lets a crossing at distance 0 win when they are all taken. More
            // starts than crossings then repeats places, and the loop still ends with the full
            // count.
            float bestD = -1.f;
            for (std::size_t k = 0; k < cand.size(); ++k) {
                float d = 1e30f;
                for (const auto& s : starts) d = std::min(d, dist2(cand[k], s));
                if (d > bestD) {
                    bestD = d;
                    best = k;
                }
            }
            starts.push_back(cand[best]);
        }
        plan_.playerWayPoints.name = kPlayerWayPointsName;
        for (std::size_t k = 0; k < starts.size(); ++k)
            plan_.playerWayPoints.children.push_back({fmt::format("PlayerWayPoint{}", k), starts[k], kTagUntagged});

        // Wander points by every start, after the ones spread over the city: the nearest places
        // that are not wander points yet.
        if (p_.wanderPointsNearStart > 0) {
            std::vector<glm::vec3> free;
            for (const auto& w : CityGenerator::WanderRoomOf(p_)) {
                bool taken = false;
                // The exact comparison works because both sides come from WanderRoomOf with the
                // same parameters and so carry identical values.
                for (const auto& c : plan_.wanderPoints.children) taken = taken || c.position == w;
                if (!taken) free.push_back(w);
            }
            // One by each start in turn, so that every start has some when the streets run short.
            int n = static_cast<int>(plan_.wanderPoints.children.size());
            // Adds up to wanderPointsNearStart for each start, one per start and round: 4 starts
            // with 2 each add at most 8. A place is erased once used, so no two starts get the
            // same one, and the numbering carries on from the points above.
            for (int k = 0; k < p_.wanderPointsNearStart; ++k)
                for (const auto& s : starts) {
                    if (free.empty()) break;
                    std::size_t best = 0;
                    for (std::size_t c = 1; c < free.size(); ++c)
                        if (dist2(free[c], s) < dist2(free[best], s)) best = c;
                    plan_.wanderPoints.children.push_back({fmt::format("WayPoint{}", n++), free[best], kTagWayPoint});
                    free.erase(free.begin() + static_cast<long>(best));
                }
        }

        // Bot start points: the other crossings and the middles of the streets between them,
        // kept most of a block apart from the player's starts and from each other where the
        // room allows. Content whose bots do not fit is refused when it loads; a plan made
        // from such parameters all the same doubles bots up rather than put one outside.
        std::vector<glm::vec3> rest;
        for (const auto* group : {&room.crossings, &room.between})
            for (const auto& c : *group)
                if (std::find(starts.begin(), starts.end(), c) == starts.end()) rest.push_back(c);
        rng_.Shuffle(rest);
        std::vector<glm::vec3> bots;
        const float apart = 0.8f * p_.blockPitch;
        // The first pass accepts only places at least 0.8 of a block pitch from starts and chosen
        // bots, 40 for a pitch of 50. The second drops the distance and takes the unused places in
        // shuffled order. Distances are compared squared, hence apart * apart.
        for (int pass = 0; pass < 2 && static_cast<int>(bots.size()) < p_.bots; ++pass)
            for (const auto& c : rest) {
                if (static_cast<int>(bots.size()) >= p_.bots) break;
                if (std::find(bots.begin(), bots.end(), c) != bots.end()) continue;
                bool ok = pass == 1;
                if (!ok) {
                    ok = true;
                    for (const auto& s : starts) ok = ok && dist2(c, s) >= apart * apart;
                    for (const auto& s : bots) ok = ok && dist2(c, s) >= apart * apart;
                }
                if (ok) bots.push_back(c);
            }
        // Runs only when the bots outnumber the places, and then goes round the list again. With
        // no place left beside the player starts, the plan has no bot starts.
        for (std::size_t k = 0; !rest.empty() && static_cast<int>(bots.size()) < p_.bots; ++k)
            bots.push_back(rest[k % rest.size()]);
        plan_.botStarts.name = kBotStartsName;
        for (std::size_t k = 0; k < bots.size(); ++k)
            plan_.botStarts.children.push_back({fmt::format("BotStart{}", k), bots[k], kTagUntagged});
    }

    void Lights() {
        plan_.daySun = {"Sun", true, {}, p_.daySun.direction, p_.daySun.color, p_.daySun.intensity, 0.f};
        if (p_.hasNightVariant)
            plan_.nightSun = {"NightSun", true, {}, p_.nightSun.direction, p_.nightSun.color, p_.nightSun.intensity,
                              0.f};
    }

    const CityContent& content_;
    const CitySceneParams& p_;
    // The one stream behind the city's random choices, Edge excepted. A draw made under a
    // condition shifts the results of the steps after it.
    PlanRandom rng_;
    CityPlan plan_;
    // Numbers of blocks along x and z. There is one street line more than that on each axis, which
    // is why loops over streets run to <= nx_ and loops over blocks to < nx_.
    int nx_ = 1, nz_ = 1;
    std::vector<float> xs_, zs_;
    float halfStreet_ = 0.f;
    // Block empties it for each block and Streets once before its first stretch.
    std::vector<Rect> occupied_;  // footprints in the current block
};

PlanLight Sun(const SunLight& s, const char* name) { return {name, true, {}, s.direction, s.color, s.intensity, 0.f}; }

}  // namespace

// Lists the places inside the Versus square where someone can start. Street lines at -60, -30, 0,
// 30 and 60 with a reach of 40 give 9 crossings and 12 middles. If the inset exceeds the half
// size, the reach is negative and both lists stay empty. The order is fixed by the line order,
// which Points relies on for repeatable ties.
CityGenerator::StartRoom CityGenerator::StartRoomOf(const CitySceneParams& params) {
    std::vector<float> xs, zs;
    StreetLines(params, xs, zs);
    const float reach = params.versusHalfSize - params.versusStartInset;
    auto inside = [&](float x, float z) { return std::fabs(x) <= reach && std::fabs(z) <= reach; };
    StartRoom room;
    for (float x : xs)
        for (float z : zs)
            if (inside(x, z)) room.crossings.push_back({x, 0.f, z});
    // A middle counts only when the crossings at both its ends are inside, so it is then inside as
    // well. Testing i + 1 and j + 1 first keeps the last line from reading past the end.
    for (std::size_t i = 0; i < xs.size(); ++i)
        for (std::size_t j = 0; j < zs.size(); ++j) {
            // Halfway to the next crossing along x and along z, on the street's centre line.
            if (i + 1 < xs.size() && inside(xs[i], zs[j]) && inside(xs[i + 1], zs[j]))
                room.between.push_back({(xs[i] + xs[i + 1]) / 2.f, 0.f, zs[j]});
            if (j + 1 < zs.size() && inside(xs[i], zs[j]) && inside(xs[i], zs[j + 1]))
                room.between.push_back({xs[i], 0.f, (zs[j] + zs[j + 1]) / 2.f});
        }
    return room;
}

// The squeeze multiplies x by sx and z by sz. Dividing a street's coordinate by the factor
// beforehand gives a point that lands on that street afterwards: with a factor of 0.5, say, a
// point authored at z = 60 ends on the line at 30.
std::vector<glm::vec3> CityGenerator::WanderRoomOf(const CitySceneParams& params) {
    std::vector<float> xs, zs;
    StreetLines(params, xs, zs);
    const float reach = params.versusHalfSize - params.versusStartInset;
    const float sx = kVersusWanderSqueezeX, sz = kVersusWanderSqueezeZ;
    // Dividing by the squeeze and multiplying again can miss the limit by a rounding error; the
    // slack keeps points that lie exactly on the edge.
    constexpr float kSlack = 1e-3f;
    auto inCity = [&](float x, float z) {
        return std::fabs(x) <= params.halfExtentX + kSlack && std::fabs(z) <= params.halfExtentZ + kSlack;
    };
    auto inSquare = [&](float x, float z) { return std::fabs(x) <= reach + kSlack && std::fabs(z) <= reach + kSlack; };
    std::vector<glm::vec3> room;
    auto add = [&](float x, float z) {
        // The city limit is tested on the authored point and the square on the squeezed one, since
        // the two apply at different moments.
        if (!inCity(x, z) || !inSquare(sx * x, sz * z)) return;
        const glm::vec3 p{x, 0.f, z};
        // Both loops can produce the same point, such as the origin when a street runs through it
        // on each axis, so repeats are left out.
        if (std::find(room.begin(), room.end(), p) == room.end()) room.push_back(p);
    };
    // On a street along z at the height that the squeeze takes onto a street along x, and the
    // other way round: the point lies on a street both as authored and once squeezed.
    for (float x : xs)
        for (float z : zs) add(x, z / sz);
    for (float z : zs)
        for (float x : xs) add(x / sx, z);
    return room;
}

// Returns an empty string when the start points fit, otherwise a message with the numbers. It
// measures with StartRoomOf, as Points does, so both count the same places.
std::string CityGenerator::StartPointsFit(const CitySceneParams& params) {
    const StartRoom room = StartRoomOf(params);
    const float reach = params.versusHalfSize - params.versusStartInset;
    if (static_cast<int>(room.crossings.size()) < params.playerWayPoints)
        return fmt::format(
            "{} player start points on street crossings within {:g} of the centre (the Versus square of half-size {:g}, "
            "{:g} in from its edge), but the streets of this city cross there {} times",
            params.playerWayPoints, reach, params.versusHalfSize, params.versusStartInset, room.crossings.size());
    // Players may use crossings only, bots also the middles, hence two separate checks. With 9
    // crossings and 12 middles there are 21 places: 4 players and 17 bots fit, one bot more does
    // not.
    const std::size_t places = room.crossings.size() + room.between.size();
    if (static_cast<std::size_t>(params.playerWayPoints + params.bots) > places)
        return fmt::format(
            "{} player start points and {} bots on the streets within {:g} of the centre (the Versus square of half-size "
            "{:g}, {:g} in from its edge), but the streets there have room for {} (crossings and the middles between them)",
            params.playerWayPoints, params.bots, reach, params.versusHalfSize, params.versusStartInset, places);
    return {};
}

CityPlan CityGenerator::Generate(const CitySceneParams& params, std::uint64_t seed) const {
    // A fresh builder for each call keeps runs independent: the same content, parameters and seed
    // give the same plan.
    return CityBuilder(content_, params, seed).Build();
}

// Builds the plaza, a ring of decor around the slime's stand and three backdrop skylines. One
// stream seeded from the parameters serves the decor and then the skylines, so a change in the
// number of decor draws also alters the buildings.
HomePlan CityGenerator::GenerateHome(const HomeSceneParams& p) const {
    PlanRandom rng(p.seed);
    HomePlan h;
    const float s = p.plazaSize;
    h.ground = {"Plaza", "plaza", kTagUntagged, {0.f, -0.2f, 0.f}, {s, 0.2f, s}, 0.f, {0.70f, 0.68f, 0.62f, 1.f}};
    h.slimeStand = p.slimeStand;
    h.playerWayPoints.name = kPlayerWayPointsName;
    // The slime stands on the same spot whatever the level.
    for (int k = 0; k < 5; ++k)
        h.playerWayPoints.children.push_back({fmt::format("PlayerWayPoint{}", k), p.slimeStand, kTagUntagged});

    // A ring of small park and plaza props around the stand.
    std::vector<const PropKind*> decor;
    for (const auto& k : content_.props)
        if ((k.placement == PropPlacement::park || k.placement == PropPlacement::plaza) && MaxSide(k.size) < s / 8.f)
            decor.push_back(&k);
    const int slots = 12;
    const float radius = s * 0.38f;
    // Points on the ring without trigonometry: a square ring keeps plans identical everywhere.
    for (int k = 0; k < slots && !decor.empty(); ++k) {
        const PropKind& kind = *decor[static_cast<std::size_t>(rng.Range(0, static_cast<int>(decor.size())))];
        // Maps the 12 slots onto four sides of three. The whole part of t is the side, the rest
        // becomes f from -1 upwards: slot 4 gives t = 1.33, side 1 and f = -0.33, a third of the
        // way along the east side. Slots 0, 3, 6 and 9 are the corners.
        float t = static_cast<float>(k) / slots * 4.f;
        int side = static_cast<int>(t);
        float f = (t - static_cast<float>(side)) * 2.f - 1.f;
        glm::vec3 pos = side == 0   ? glm::vec3{f * radius, 0.f, -radius}
                        : side == 1 ? glm::vec3{radius, 0.f, f * radius}
                        : side == 2 ? glm::vec3{-f * radius, 0.f, radius}
                                    : glm::vec3{-radius, 0.f, -f * radius};
        // Centres the ring on the stand in x and z but drops the stand's height, so that the props
        // remain on the ground.
        pos += p.slimeStand * glm::vec3(1.f, 0.f, 1.f);
        h.decor.push_back({fmt::format("{}_{}", kind.kind, k), kind.kind, kTagUntagged, pos, kind.size,
                           90.f * static_cast<float>(side),
                           kind.colors[static_cast<std::size_t>(rng.Range(0, static_cast<int>(kind.colors.size())))]});
    }

    // Skylines behind the plaza: the small city, the big city by day and by night.
    auto skyline = [&](std::vector<PlanBox>& out, const char* prefix, float minH, float maxH, float darken,
                       bool windows) {
        // Sets 14 buildings in equal slots over twice the plaza's width, from 0.9 of its size
        // behind the centre. `darken` scales the colour only and leaves alpha at 1.
        const int n = 14;
        const float width = s * 2.f;
        for (int k = 0; k < n; ++k) {
            float w = rng.Range(4.f, 9.f), h2 = rng.Range(minH, maxH);
            glm::vec3 pos{-width / 2.f + width * (static_cast<float>(k) + 0.5f) / static_cast<float>(n), 0.f,
                          s * 0.9f + rng.Range(0.f, 8.f)};
            Rgba c = content_.buildingColors[static_cast<std::size_t>(
                rng.Range(0, static_cast<int>(content_.buildingColors.size())))];
            c = {c.r * darken, c.g * darken, c.b * darken, 1.f};
            out.push_back(
                {fmt::format("{}{}", prefix, k), "backdrop_building", kTagUntagged, pos, {w, h2, 6.f}, 0.f, c});
            if (windows)
                for (int f = 1; f < static_cast<int>(h2 / 4.f); f += 2)
                    if (rng.Chance(0.4f))
                        h.nightWindowLights.push_back({fmt::format("{}{}_Window{}", prefix, k, f),
                                                       "window_light",
                                                       kTagUntagged,
                                                       pos + glm::vec3(0.f, 4.f * static_cast<float>(f), -3.05f),
                                                       {1.4f, 1.8f, 0.1f},
                                                       0.f,
                                                       {1.f, 0.86f, 0.5f, 1.f}});
        }
    };
    skyline(h.initScene, "SmallCity", 6.f, 16.f, 1.f, false);
    skyline(h.newScene, "BigCity", 10.f, 30.f, 1.f, false);
    // Drawn anew rather than copied from the day skyline, so the night buildings have other sizes
    // and colours.
    skyline(h.newScene_Night, "BigCityNight", 10.f, 30.f, 0.35f, true);
    h.sun = Sun(p.sun, "Sun");
    return h;
}

// Lays out the arena along z: the player's half is negative, the dividing wall with the gate
// stands at 0, and the enemies' half is positive. Sizes are centred on the origin, so hw and hl
// are the inner half sizes.
ArenaPlan CityGenerator::GenerateArena(const ArenaSceneParams& p) const {
    PlanRandom rng(p.seed);
    ArenaPlan a;
    a.buildIndex = p.buildIndex;
    const float hw = p.width / 2.f, hl = p.length / 2.f, t = 1.f, wh = p.wallHeight;
    const Rgba stone{0.55f, 0.52f, 0.48f, 1.f};
    a.floor = {"ArenaFloor",
               "floor",
               kTagUntagged,
               {0.f, -0.2f, 0.f},
               {p.width, 0.2f, p.length},
               0.f,
               {0.48f, 0.62f, 0.40f, 1.f}};
    a.walls = {{"WallWest", "wall", kTagUntagged, {-hw - t / 2.f, 0.f, 0.f}, {t, wh, p.length + 2.f * t}, 0.f, stone},
               {"WallEast", "wall", kTagUntagged, {hw + t / 2.f, 0.f, 0.f}, {t, wh, p.length + 2.f * t}, 0.f, stone},
               {"WallSouth", "wall", kTagUntagged, {0.f, 0.f, -hl - t / 2.f}, {p.width, wh, t}, 0.f, stone},
               {"WallNorth", "wall", kTagUntagged, {0.f, 0.f, hl + t / 2.f}, {p.width, wh, t}, 0.f, stone}};
    // The dividing wall across the middle, open where the gate stands.
    const float side = (p.width - p.gateWidth) / 2.f;
    a.walls.push_back({"GateWallWest", "wall", kTagUntagged, {-hw + side / 2.f, 0.f, 0.f}, {side, wh, t}, 0.f, stone});
    a.walls.push_back({"GateWallEast", "wall", kTagUntagged, {hw - side / 2.f, 0.f, 0.f}, {side, wh, t}, 0.f, stone});
    // Doors stand at world height 1 when closed and sink to -1 when open.
    a.door1 = {"1Door", "gate", kTagUntagged, {0.f, 1.f, 0.f}, {p.gateWidth, wh, t}, 0.f, {0.45f, 0.30f, 0.18f, 1.f}};
    a.door2 = {
        "2Door", "gate", kTagUntagged, {0.f, 1.f, hl * 0.5f}, {p.gateWidth, wh, t}, 0.f, {0.45f, 0.30f, 0.18f, 1.f}};
    // Covers z from -3 to -1, on the player's side, and so ends before the closed gate, whose near
    // face is at -0.5.
    a.gateTrigger = {"EnemyDoor", "gate_trigger",      kTagUntagged, {0.f, 0.f, -2.f}, {p.gateWidth, wh, 2.f},
                     0.f,         {0.f, 0.f, 0.f, 0.f}};
    a.playerStart = {0.f, 0.f, -hl + 6.f};
    a.firstCam = {0.f, 10.f, -hl - 2.f};
    a.secondCam = {0.f, 16.f, -hl - 8.f};

    // Shared by the placements below, so each new object keeps its distance from the player's
    // start and from everything placed earlier. The order matters: later kinds have less room to
    // choose from.
    std::vector<glm::vec3> used = {a.playerStart};
    // Tries up to 64 random spots, 3 in from the side walls, for one at least `gap` from the used
    // centres. Object sizes are not considered, so `gap` has to allow for them.
    auto freeSpot = [&](float z0, float z1, float gap) {
        for (int tries = 0; tries < 64; ++tries) {
            glm::vec3 q{rng.Range(-hw + 3.f, hw - 3.f), 0.f, rng.Range(z0, z1)};
            bool ok = true;
            for (const auto& u : used) ok = ok && (q.x - u.x) * (q.x - u.x) + (q.z - u.z) * (q.z - u.z) >= gap * gap;
            if (ok) {
                used.push_back(q);
                return q;
            }
        }
        // After 64 failures a spot is taken without the distance test, so the requested counts are
        // always reached, if need be with objects close together.
        glm::vec3 q{rng.Range(-hw + 3.f, hw - 3.f), 0.f, rng.Range(z0, z1)};
        used.push_back(q);
        return q;
    };
    // Stays within the player's half: from 10 past the south wall to 4 before the gate, clear of
    // the trigger. The half length must exceed 14 for this range to be in order.
    for (int k = 0; k < p.orbs; ++k)
        a.orbs.push_back({freeSpot(-hl + 10.f, -4.f, 2.5f) + glm::vec3(0.f, 0.8f, 0.f), rng.Range(0, 4)});
    for (int k = 0; k < p.breakables; ++k)
        a.breakables.push_back({fmt::format("Crate{}", k),
                                "crate",
                                kTagBreakable,
                                freeSpot(-hl + 10.f, -4.f, 3.f),
                                {2.f, 2.f, 2.f},
                                0.f,
                                {0.66f, 0.47f, 0.27f, 1.f}});
    for (int k = 0; k < p.obstacles; ++k)
        a.obstacles.push_back({fmt::format("Spikes{}", k),
                               "spikes",
                               kTagObstacle,
                               freeSpot(-hl + 12.f, -6.f, 4.f),
                               {3.f, 1.f, 1.5f},
                               0.f,
                               {0.35f, 0.35f, 0.38f, 1.f}});
    a.enemyWayPoints.name = "EnemyWayPoints";
    for (int k = 0; k < p.enemyWayPoints; ++k)
        a.enemyWayPoints.children.push_back(
            {fmt::format("EnemyWayPoint{}", k), freeSpot(4.f, hl - 4.f, 4.f), kTagWayPoint});
    // Begins beyond the second door, which stands at half of hl: with hl at 40 the door is at 20
    // and enemies start between 22 and 37.
    for (int k = 0; k < p.enemies; ++k) a.enemyStarts.push_back(freeSpot(hl * 0.55f, hl - 3.f, 3.f));
    a.sun = Sun(p.sun, "Sun");
    return a;
}

}  // namespace game
