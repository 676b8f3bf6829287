// A synthetic city with wandering slimes, cars and people, drawn in a window: for looking at
// the renderer and measuring its frame rate.
//
//   slime_render_demo [--width 540] [--height 960] [--fps] [--bench SECONDS]
//                     [--frames N --screenshot out.png] [--night] [--no-vsync]
//                     [--props 5000] [--slimes 20] [--cars 100] [--people 100]
//                     [--camera-distance 1]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <chrono>

#include "platform/Engine.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailRenderer.h"

using namespace platform;

namespace {

// ParseArgs fills this from the command line, BuildCity reads the three scenery counts, and main
// uses the rest: window settings for DesktopApp, slime count, lighting, camera distance and
// benchmark length. The defaults here are what a run without arguments shows. A benchSeconds of 0
// means an ordinary run with no time limit.
struct DemoOptions {
    desktop::DesktopOptions app;
    double benchSeconds = 0;
    bool night = false;
    int props = 5000;
    int slimes = 20;
    int cars = 100;
    int people = 100;
    float cameraDistance = 1;  // multiplies the follow offset: a grown slime's wider view
};

constexpr float kBlock = 30.f;  // block side in metres
constexpr float kRoad = 10.f;   // road width
// Distance from one block's edge to the same edge of the next, 40 m. Blocks, roads, cars and
// walkers are all placed from it, so changing the block or road width moves them together.
constexpr float kPitch = kBlock + kRoad;

// Moves back and forth (or round and round) along a straight line, facing its way.
class LineMover : public Behaviour {
public:
    // World-space ends of the path. They must lie apart for the object to move at all.
    Vec3 from{0, 0, 0}, to{0, 0, 1};
    float speed = 5;
    bool wrap = true;
    // Progress measured in path lengths, not metres: 1 is one full trip from one end to the other.
    // It keeps growing and is folded into range on each update, and its starting value spreads the
    // movers along their paths.
    float t = 0;
    void OnUpdate() override {
        const float length = glm::length(to - from);
        // A path this short would make the division and the normalize below blow up, so the object
        // simply stays where it is.
        if (length < 1e-3f) return;
        t += speed * engine().time().deltaTime / length;
        float s = t;
        Vec3 dir = glm::normalize(to - from);
        if (wrap) {
            // Dropping the whole part sends the object from the far end straight back to the
            // start, still facing the same way.
            s = t - std::floor(t);
        } else {
            // A round trip is two lengths. At t = 3.4 the remainder is 1.4, past the turning
            // point, so s becomes 0.6 and the direction is reversed.
            s = std::fmod(t, 2.f);
            if (s > 1.f) {
                s = 2.f - s;
                dir = -dir;
            }
        }
        transform().setPosition(from + (to - from) * s);
        transform().setRotation(glm::quatLookAtLH(dir, Vec3(0, 1, 0)));
    }
};

// A slime that wanders to random points, opens its mouth now and then and splashes.
class Wanderer : public Behaviour {
public:
    // Borrowed, not owned. It has to be set before OnStart, which draws the first target through
    // it. MakeSlime points every slime at the same generator, so the order of their updates
    // decides which numbers each one gets.
    std::mt19937* rng = nullptr;
    float radius = 120;
    float speed = 6;
    Vec3 target{0, 0, 0};
    // Seconds until the mouth next changes state; it counts down only on frames in which the slime
    // moves.
    float nextGulp = 1;
    Animator* anim = nullptr;
    ParticleSystem* splash = nullptr;
    void OnStart() override { pick(); }
    // Draws a point in a square of side 2 * radius around the world origin, not around the slime,
    // so wanderers stay near the middle of town however far they have gone.
    void pick() {
        std::uniform_real_distribution<float> d(-radius, radius);
        target = Vec3(d(*rng), 0, d(*rng));
    }
    void OnUpdate() override {
        const float dt = engine().time().deltaTime;
        Vec3 p = transform().position();
        Vec3 to = target - p;
        // Steering ignores height, so the slime keeps the y it was created with although targets
        // lie at y = 0.
        to.y = 0;
        // Counting 2 m away as arrived avoids circling the exact point, and also means the
        // normalize below never sees a zero vector.
        if (glm::length(to) < 2) {
            pick();
            return;
        }
        const Vec3 dir = glm::normalize(to);
        transform().setPosition(p + dir * speed * dt);
        const Quat want = glm::quatLookAtLH(dir, Vec3(0, 1, 0));
        // Turns a fraction of the remaining angle each frame, about 8% at 60 frames a second. The
        // cap at 1 stops a long frame from turning past the wanted heading.
        transform().setRotation(glm::slerp(transform().rotation(), want, std::min(1.f, dt * 5)));
        if (anim) anim->SetBool("Run", true);
        nextGulp -= dt;
        if (nextGulp <= 0 && anim) {
            // The animator's own flag holds the mouth state, so each expiry flips it. Only the
            // closing half jiggles the body and fires the splash, which makes one splash per open
            // and close pair.
            const bool open = !anim->GetBool("OpenMouth");
            anim->SetBool("OpenMouth", open);
            if (!open) {
                anim->Play("Jiggle", 2);
                if (splash) splash->Play();
            }
            std::uniform_real_distribution<float> wait(0.6f, 2.5f);
            nextGulp = wait(*rng);
        }
    }
};

// The follow camera: above and behind the player, backing off as the player grows.
class FollowCamera : public Behaviour {
public:
    Ref<SceneObject> player;
    Vec3 offset{0, 15, -13};
    // Moves the camera but never turns it; the downward tilt is set once in main. With no player,
    // as with --slimes 0, the camera stays where it was created.
    void OnLateUpdate() override {
        if (!player) return;
        const float s = player->transform().localScale().x;
        // The offset grows more slowly than the player: scale 1 gives a factor of 1, and scale 2.4
        // gives 0.55 + 1.08 = 1.63.
        const Vec3 want = player->transform().position() + offset * (0.55f + 0.45f * s);
        // Closes a tenth of the gap per frame at 60 frames a second. Without the cap, a frame
        // longer than a sixth of a second would throw the camera beyond its goal.
        const float k = std::min(1.f, engine().time().deltaTime * 6.f);
        transform().setPosition(glm::mix(transform().position(), want, k));
    }
};

// Turns buildings that stand between the camera and the player see-through, and back.
class SeeThroughBlockers : public Behaviour {
public:
    Ref<SceneObject> player;
    MaterialPtr seeThrough;
    // The renderer is not owned and must outlive this list. The original materials are copied
    // before any swap, as they are the only way back to the building's own look.
    struct Entry {
        MeshRenderer* renderer;
        std::vector<MaterialPtr> original;
        bool transparent = false;
    };
    std::vector<Entry> buildings;
    void OnLateUpdate() override {
        if (!player) return;
        const Vec3 a = transform().position();
        // Aims half a metre above the player's origin rather than at ground level.
        const Vec3 b = player->transform().position() + Vec3(0, 0.5f, 0);
        for (Entry& e : buildings) {
            const bool blocks = SegmentHits(a, b, e.renderer->worldBounds());
            // Materials are touched only when the answer changes, so a building that keeps
            // blocking, or keeps clear, costs just the segment test.
            if (blocks == e.transparent) continue;
            e.transparent = blocks;
            // One see-through entry replaces each original one, so the number of material slots
            // stays the same.
            e.renderer->setMaterials(blocks ? std::vector<MaterialPtr>(e.original.size(), seeThrough) : e.original);
        }
    }
    // Slab test: t0 to t1 is the part of the segment still inside every axis range looked at so
    // far. Along one axis, going from 0 to 10 past a box from 4 to 6 leaves 0.4 to 0.6. Starting
    // from 0 to 1 rules out boxes behind the camera or beyond the player.
    static bool SegmentHits(const Vec3& a, const Vec3& b, const Bounds& box) {
        const Vec3 d = b - a, lo = box.min(), hi = box.max();
        float t0 = 0, t1 = 1;
        for (int i = 0; i < 3; ++i) {
            // A segment almost parallel to this axis's faces cannot be divided by d; it either
            // lies between them for its whole length or misses the box.
            if (std::abs(d[i]) < 1e-6f) {
                if (a[i] < lo[i] || a[i] > hi[i]) return false;
                continue;
            }
            float ta = (lo[i] - a[i]) / d[i], tb = (hi[i] - a[i]) / d[i];
            // When the segment runs in the negative direction it meets the high face first, so the
            // two crossings are put in order.
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) return false;
        }
        return true;
    }
};

// Returns false on an unknown option or a window that is too small, while a missing or malformed
// value exits from inside the helpers. Both routes end the program with status 2.
bool ParseArgs(int argc, char** argv, DemoOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and advances the loop's index, so the value is not then
        // read as an option itself.
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value (%s)\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        // Accepts a number only if nothing follows it, so "12px" is refused, as are negatives,
        // infinities and NaN. Callers that need whole numbers cast the result, which cuts
        // fractions: 2.9 slimes become 2.
        auto number = [&](const char* what) {
            const char* text = next(what);
            char* end = nullptr;
            const double v = std::strtod(text, &end);
            if (!end || *end || !std::isfinite(v) || v < 0) {
                std::fprintf(stderr, "%s: '%s' is not a number >= 0\n", a.c_str(), text);
                std::exit(2);
            }
            return v;
        };
        if (a == "--width") o.app.width = static_cast<int>(number("pixels"));
        else if (a == "--height") o.app.height = static_cast<int>(number("pixels"));
        else if (a == "--fps") o.app.showFps = true;
        else if (a == "--bench") { o.benchSeconds = number("seconds"); o.app.showFps = true; }
        else if (a == "--frames") o.app.screenshotAfterFrames = static_cast<int>(number("frames"));
        else if (a == "--screenshot") o.app.screenshotPath = next("path");
        else if (a == "--night") o.night = true;
        else if (a == "--camera-distance") o.cameraDistance = static_cast<float>(number("multiplier"));
        else if (a == "--no-vsync") o.app.vsync = false;
        else if (a == "--props") o.props = static_cast<int>(number("count"));
        else if (a == "--slimes") o.slimes = static_cast<int>(number("count"));
        else if (a == "--cars") o.cars = static_cast<int>(number("count"));
        else if (a == "--people") o.people = static_cast<int>(number("count"));
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return false;
        }
    }
    // Checked after the whole command line is read, so the order of --width and --height does not
    // matter.
    if (o.app.width < 64 || o.app.height < 64) {
        std::fprintf(stderr, "the window must be at least 64 x 64\n");
        return false;
    }
    return true;
}

MeshRenderer* AddMesh(SceneObject& o, MeshKind kind, MaterialPtr material, bool shadows = true) {
    auto* r = o.AddComponent<MeshRenderer>(kind, std::move(material));
    r->castShadows = shadows;
    return r;
}

// The position is a world position while the scale is relative to the parent. The two fit together
// for the city because its parent objects are left unmoved and unscaled; MakeSlime has a scaled
// parent and sets the crown's local values again afterwards.
SceneObject& Place(Engine& e, const char* name, MeshKind kind, MaterialPtr m, Vec3 at, Vec3 scale, float yaw = 0,
                   SceneObject* parent = nullptr, bool shadows = true) {
    auto& o = e.CreateObject(name, parent);
    o.transform().setPosition(at);
    o.transform().setLocalScale(scale);
    if (yaw != 0) o.transform().setEulerAngles({0, yaw, 0});
    AddMesh(o, kind, std::move(m), shadows);
    return o;
}

// All random choices come from the one generator in sequence, so the same seed and options rebuild
// the same city with a given build. An extra draw anywhere changes everything placed after it,
// including the slimes' wandering.
void BuildCity(Engine& e, const DemoOptions& opt, std::mt19937& rng) {
    auto& lib = MaterialLibrary::Of(e);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    // Needs a list with at least one element, since size() - 1 would wrap round on an empty one.
    auto pick = [&](const auto& v) { return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)]; };

    std::vector<MaterialPtr> buildingMats, carMats, shirtMats, propMats;
    for (unsigned hex : {0xf2d0a9u, 0xe8b4a0u, 0xb8d4e3u, 0xf6e7c1u, 0xc9c1e8u, 0xf5b7b1u, 0xd6e6c3u, 0xe0e0e0u, 0xffd89bu})
        buildingMats.push_back(lib.Create("Building" + std::to_string(hex), Color::Hex(hex)));
    for (unsigned hex : {0xe74c3cu, 0x3498dbu, 0xf1c40fu, 0xecf0f1u, 0x2ecc71u, 0x9b59b6u, 0xe67e22u, 0x34495eu}) {
        auto m = lib.Create("Car" + std::to_string(hex), Color::Hex(hex));
        m->glossiness = 0.7f;
        carMats.push_back(m);
    }
    for (unsigned hex : {0xff6b6bu, 0x4ecdc4u, 0xffe66du, 0x5f27cdu, 0xff9ff3u, 0x54a0ffu, 0x1dd1a1u, 0xfeca57u})
        shirtMats.push_back(lib.Create("Shirt" + std::to_string(hex), Color::Hex(hex)));
    auto tree = lib.Create("Leaves", Color::Hex(0x5cb85c));
    auto wood = lib.Create("Wood", Color::Hex(0xb07d4f));
    auto red = lib.Create("HydrantRed", Color::Hex(0xe03c31));
    red->glossiness = 0.6f;
    auto crate = lib.Create("Crate", Color::Hex(0xd9a066));
    auto cone = lib.Create("ConeOrange", Color::Hex(0xff7f27));
    auto bin = lib.Create("BinGreen", Color::Hex(0x3c8d5a));
    auto lampMat = lib.Create("Lamp", Color::Hex(0x6b7280));
    auto marking = lib.Create("Marking", Color::Hex(0xf4f4f4));
    auto grass = lib.Get("Grass");
    auto road = lib.Get("Road");
    auto pavement = lib.Get("Pavement");
    propMats = {crate, cone, bin};

    const int n = 12;  // blocks per side
    // The grid spans -240 to 240 m on both axes. Block 0 covers -240 to -210, and the road beside
    // it -210 to -200.
    const float half = n * kPitch * 0.5f;
    auto& city = e.CreateObject("City");

    // Roads and their dashed centre lines.
    for (int i = 0; i <= n; ++i) {
        // Centre of the road just before block i: -245 for i = 0 and -205 for i = 1. Running i up
        // to n adds the road that closes the far side.
        const float c = -half + i * kPitch - kRoad * 0.5f;
        Place(e, "RoadX", MeshKind::Plane, road, {0, 0.0f, c}, {n * kPitch + kRoad, 1, kRoad}, 0, &city, false);
        Place(e, "RoadZ", MeshKind::Plane, road, {c, 0.0f, 0}, {kRoad, 1, n * kPitch + kRoad}, 0, &city, false);
        // Dashes of 2.5 m every 6 m make 80 per road. They sit 15 mm above the road so that the
        // two surfaces do not fight for the same depth.
        for (float d = -half; d < half; d += 6.f) {
            Place(e, "Dash", MeshKind::Plane, marking, {d, 0.015f, c}, {2.5f, 1, 0.25f}, 0, &city, false);
            Place(e, "Dash", MeshKind::Plane, marking, {c, 0.015f, d}, {0.25f, 1, 2.5f}, 0, &city, false);
        }
    }

    int propsLeft = opt.props;
    // Integer division: 5000 props over 144 blocks gives 34 each, 4896 in all. Below 144 each
    // block would get one until propsLeft runs out, and a request for 0 places none.
    const int propsPerBlock = std::max(1, opt.props / (n * n));
    for (int bx = 0; bx < n; ++bx)
        for (int bz = 0; bz < n; ++bz) {
            const Vec3 c(-half + bx * kPitch + kBlock * 0.5f, 0, -half + bz * kPitch + kBlock * 0.5f);
            auto& block = e.CreateObject("Block", &city);
            Place(e, "Pavement", MeshKind::Box, pavement, c + Vec3(0, 0.06f, 0), {kBlock, 0.12f, kBlock}, 0, &block, false);
            // A fixed pattern that uses no random numbers. It holds only where bx is a multiple of
            // 3, at four values of bz each, so 16 of the 144 blocks are parks.
            const bool park = (bx * 7 + bz * 3) % 9 == 0;
            if (park) {
                Place(e, "Lawn", MeshKind::Box, grass, c + Vec3(0, 0.14f, 0), {kBlock - 4, 0.06f, kBlock - 4}, 0, &block, false);
            } else {
                // Two to four buildings per block, taller towards the middle of town.
                const float centre = 1.f - std::min(1.f, glm::length(Vec2(c.x, c.z)) / half);
                // The inner loop always makes two rows, so a block ends up with either two or four
                // buildings on its central 22 m.
                const int split = std::uniform_int_distribution<int>(1, 2)(rng);
                for (int i = 0; i < split; ++i)
                    for (int j = 0; j < 2; ++j) {
                        const float w = (kBlock - 8) / split, d = (kBlock - 8) / 2;
                        const Vec3 at = c + Vec3(-((kBlock - 8) * 0.5f) + w * (i + 0.5f), 0.12f, -d * 0.5f + d * j);
                        // centre is 0 at the edge of town and about 0.9 in the innermost blocks,
                        // so heights run from 6 to 14 m outside up to about 50 m in the middle.
                        const float h = uniform(6, 14) + centre * uniform(8, 40);
                        Place(e, "Building", MeshKind::Building, pick(buildingMats), at, {w - 1.5f, h, d - 1.5f}, 0, &block);
                    }
            }
            // Street furniture along the four kerbs.
            for (int k = 0; k < propsPerBlock && propsLeft > 0; ++k, --propsLeft) {
                const int side = k % 4;
                const float along = uniform(-kBlock * 0.45f, kBlock * 0.45f);
                const float edge = kBlock * 0.5f - 1.2f;
                Vec3 at = c;
                float yaw = 0;
                switch (side) {
                    case 0: at += Vec3(along, 0.12f, -edge); yaw = 0; break;
                    case 1: at += Vec3(along, 0.12f, edge); yaw = 180; break;
                    case 2: at += Vec3(-edge, 0.12f, along); yaw = 90; break;
                    default: at += Vec3(edge, 0.12f, along); yaw = -90; break;
                }
                const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
                // Replaces the kerb position chosen above with a random spot on the lawn, whose
                // top is at 0.17 m. Its half width is 13 m, so 12 keeps the trunks on the grass.
                if (park) at = c + Vec3(uniform(-12, 12), 0.17f, uniform(-12, 12));
                // Parks grow nothing but trees. Elsewhere trees and the default boxes each take
                // two of the ten values and the other kinds one each.
                switch (park ? 0 : kind) {
                    case 0:
                    case 1: {
                        const float s = uniform(2.5f, 4.5f);
                        Place(e, "Tree", MeshKind::Tree, tree, at, Vec3(s * 0.8f, s, s * 0.8f), uniform(0, 360), &block);
                        break;
                    }
                    case 2: Place(e, "Lamp", MeshKind::Lamp, lampMat, at, Vec3(1), yaw, &block); break;
                    case 3: Place(e, "Bench", MeshKind::Bench, wood, at, Vec3(1.6f), yaw, &block); break;
                    case 4: Place(e, "Hydrant", MeshKind::Hydrant, red, at, Vec3(1), 0, &block); break;
                    case 5:
                        // Boxes, cones and cylinders are raised by half their height, here 0.4 of
                        // 0.8 m, to rest on the pavement; the other shapes are placed at ground
                        // level as they are.
                        Place(e, "Crate", MeshKind::Box, crate, at + Vec3(0, 0.4f, 0), Vec3(0.8f), uniform(0, 90), &block);
                        break;
                    case 6: Place(e, "Cone", MeshKind::Cone, cone, at + Vec3(0, 0.35f, 0), {0.45f, 0.7f, 0.45f}, 0, &block); break;
                    case 7: Place(e, "Bin", MeshKind::Cylinder, bin, at + Vec3(0, 0.5f, 0), {0.6f, 1.f, 0.6f}, 0, &block); break;
                    default:
                        Place(e, "Box", MeshKind::Box, pick(propMats), at + Vec3(0, 0.3f, 0), Vec3(0.6f), uniform(0, 90),
                              &block);
                        break;
                }
            }
        }

    // Traffic.
    for (int i = 0; i < opt.cars; ++i) {
        const int lane = std::uniform_int_distribution<int>(0, n)(rng);
        const float c = -half + lane * kPitch - kRoad * 0.5f;
        const bool alongX = i % 2 == 0;
        // Together with alongX this cycles through four cases, so every four cars cover both axes
        // and both sides of the road. The side also picks the direction below, so the two lanes
        // run opposite ways.
        const float side = (i / 2) % 2 ? 2.2f : -2.2f;
        auto& car = Place(e, "Car", MeshKind::Car, pick(carMats), {}, Vec3(1.9f), 0, &city);
        car.setTag("Car");
        auto* m = car.AddComponent<LineMover>();
        const Vec3 a = alongX ? Vec3(-half, 0, c + side) : Vec3(c + side, 0, -half);
        const Vec3 b = alongX ? Vec3(half, 0, c + side) : Vec3(c + side, 0, half);
        m->from = side > 0 ? a : b;
        m->to = side > 0 ? b : a;
        m->speed = uniform(6, 11);
        // A random start along the path, so cars do not all set out from the edge of town. The
        // position given to Place is replaced on the mover's first update.
        m->t = uniform(0, 1);
    }
    for (int i = 0; i < opt.people; ++i) {
        const Vec3 c(-half + std::uniform_int_distribution<int>(0, n - 1)(rng) * kPitch + kBlock * 0.5f, 0.12f,
                     -half + std::uniform_int_distribution<int>(0, n - 1)(rng) * kPitch + kBlock * 0.5f);
        const float edge = kBlock * 0.5f - 2.5f;
        auto& person = Place(e, "Pedestrian", MeshKind::Person, pick(shirtMats), {}, Vec3(1), 0, &city);
        auto* m = person.AddComponent<LineMover>();
        m->wrap = false;
        m->from = c + Vec3(-edge, 0, (i % 2 ? edge : -edge));
        m->to = c + Vec3(edge, 0, (i % 2 ? edge : -edge));
        m->speed = uniform(1.2f, 2.f);
        // Up to 2 because walkers go there and back: values above 1 start them on the return leg.
        m->t = uniform(0, 2);
    }
}

SceneObject& MakeSlime(Engine& e, const std::string& name, Color color, Vec3 at, float scale, std::mt19937& rng,
                       bool crown) {
    auto& lib = MaterialLibrary::Of(e);
    auto& root = e.CreateObject(name);
    root.transform().setPosition(at);
    root.transform().setLocalScale(Vec3(scale));
    // Each slime has a skin of its own instead of sharing a library material as the buildings and
    // cars do.
    auto material = std::make_shared<Material>(name + "Skin", color);
    material->glossiness = 0.85f;
    auto& body = e.CreateObject("Body", &root);
    body.AddComponent<SkinnedMeshRenderer>(MeshKind::SlimeBlob, material);
    auto* anim = root.AddComponent<Animator>();
    if (crown) {
        auto& c = Place(e, "Crown", MeshKind::Crown, lib.Get("Gold"), at + Vec3(0, 0.76f * scale, -0.04f * scale),
                        Vec3(0.42f), 0, &root);
        // These local values are the ones that count. The crown then follows the root's scale: on
        // a slime of scale 2.4 it sits 1.82 m up.
        c.transform().setLocalPosition({0, 0.76f, -0.04f});
        c.transform().setLocalScale(Vec3(0.42f));
        c.transform().setLocalEulerAngles({-8, 0, 0});
    }
    auto& tail = e.CreateObject("tail", &root);
    auto* trail = tail.AddComponent<TrailRenderer>();
    trail->startColor = Color(color.r, color.g, color.b, 0.55f);
    trail->endColor = Color(color.r, color.g, color.b, 0.f);
    trail->startWidth = 0.7f;
    trail->endWidth = 0.2f;
    trail->time = 1.2f;
    auto& fx = e.CreateObject("Splash", &root);
    fx.transform().setLocalPosition({0, 0.5f, 0});
    auto* splash = fx.AddComponent<ParticleSystem>();
    splash->startColor = color;
    splash->burstCount = 18;
    splash->startSpeed = 5;
    splash->startSize = 0.35f;
    splash->startLifetime = 0.8f;
    splash->duration = 0.1f;
    splash->spread = 0.45f;
    auto* w = root.AddComponent<Wanderer>();
    // The generator is held by pointer, so the caller must keep it alive for as long as the slime
    // is updated.
    w->rng = &rng;
    w->anim = anim;
    w->splash = splash;
    return root;
}

}  // namespace

// The order matters: the city must exist before its buildings are collected for see-through, and
// the player before the camera is attached to it. The scene then runs for half a second without a
// window. Exit status is 2 for bad arguments, 1 if the window cannot open, otherwise whatever the
// app's loop returns.
int main(int argc, char** argv) {
    DemoOptions opt;
    if (!ParseArgs(argc, argv, opt)) return 2;

    Engine engine(7);
    std::mt19937 rng(12345);
    BuildCity(engine, opt, rng);

    // Environment and sun.
    auto& env = engine.CreateObject("Environment");
    env.AddComponent<RenderSettings>();
    auto& sun = engine.CreateObject("Directional Light");
    sun.transform().setEulerAngles({52, -35, 0});
    auto* light = sun.AddComponent<Light>(LightType::Directional, Color::Hex(0xfff1dc), 1.05f);
    auto& fill = engine.CreateObject("Fill Light");
    fill.transform().setEulerAngles({30, 150, 0});
    auto* fillLight = fill.AddComponent<Light>(LightType::Directional, Color::Hex(0xbcd4ff), 0.25f);
    if (opt.night) {
        light->intensity = 0.3f;
        light->color = Color::Hex(0x8fa3ff);
        fillLight->intensity = 0.1f;
    }

    // Slimes: the player in the middle with a crown, bots around.
    const Color palette[] = {Color::Hex(0x4cd964), Color::Hex(0xff5e7e), Color::Hex(0x5ac8fa), Color::Hex(0xffcc00),
                             Color::Hex(0xaf52de), Color::Hex(0xff9500), Color::Hex(0x34c7a6), Color::Hex(0xff6ad5)};
    SceneObject* player = nullptr;
    for (int i = 0; i < opt.slimes; ++i) {
        const float angle = static_cast<float>(i) * 2.399f;
        // Each bot stands 3 m further out and 2.399 radians further round than the last, which
        // spreads them in a spiral: bot 1 is 9 m from the player and bot 19 is 63 m.
        const float r = i == 0 ? 0.f : 6.f + static_cast<float>(i) * 3.f;
        const Vec3 at(r * std::cos(angle) - 5, 0.12f, r * std::sin(angle) + 1);
        // Since 37 and 10 share no factor, ten bots in a row get ten different sizes, from 1.2 to
        // 3.45. Bot 1 gets 1.2 + 7 * 0.25 = 2.95.
        const float scale = i == 0 ? 2.4f : 1.2f + static_cast<float>((i * 37) % 10) * 0.25f;
        auto& s = MakeSlime(engine, i == 0 ? "Player" : "Bot" + std::to_string(i), palette[i % 8], at, scale, rng, i == 0);
        if (i == 0) {
            player = &s;
            s.GetComponent<Wanderer>()->radius = 60;
            s.GetComponent<Wanderer>()->speed = 4;
        }
    }

    auto& cam = engine.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setEulerAngles({48, 0, 0});
    auto* camera = cam.AddComponent<Camera>();
    camera->fieldOfView = 55;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 400;
    auto* follow = cam.AddComponent<FollowCamera>();
    follow->player = player;
    follow->offset *= opt.cameraDistance;
    auto* blockers = cam.AddComponent<SeeThroughBlockers>();
    blockers->player = player;
    blockers->seeThrough = MaterialLibrary::Of(engine).Get("SeeThrough");
    // Takes each building's materials while they are still the originals, so this has to come
    // before the first frame can swap any.
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>())
        if (r->mesh && r->mesh->kind == MeshKind::Building) blockers->buildings.push_back({r, r->materials()});
    // Starts the camera at its resting place instead of letting it glide in. The 1.63 is
    // FollowCamera's factor for the player's scale of 2.4 and has to change along with that scale.
    if (player) cam.transform().setPosition(player->transform().position() + follow->offset * 1.63f);
    // Let the scene settle a moment (trails and breathing under way) before the first picture.
    for (int i = 0; i < 30; ++i) engine.Frame(1.f / 60);

    desktop::DesktopApp app(engine, opt.app);
    std::string error;
    if (!app.Open(&error)) {
        std::fprintf(stderr, "render demo: %s\n", error.c_str());
        return 1;
    }
    std::printf("scene: %zu renderers\n", engine.Active<Renderer>().size());
    // Gets the line out before the loop starts, even when output is piped and therefore buffered.
    std::fflush(stdout);
    if (opt.benchSeconds <= 0) return app.Run();

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const std::uint64_t warmup = 30;
    auto measureStart = start;
    // The callback returns true to go on. Timing restarts once 30 frames are drawn, so start-up
    // cost stays out of the average, and the extra half second pays for those frames at 60 a
    // second: --bench 10 then measures about 600 frames over 10 s.
    const int code = app.Run([&] {
        if (app.framesDrawn() == warmup) measureStart = Clock::now();
        return std::chrono::duration<double>(Clock::now() - start).count() < opt.benchSeconds + 0.5;
    });
    const double seconds = std::chrono::duration<double>(Clock::now() - measureStart).count();
    // A run too short to pass the warm-up reports 0 frames instead of wrapping below zero.
    const auto frames = app.framesDrawn() > warmup ? app.framesDrawn() - warmup : 0;
    const auto& s = app.renderer().stats();
    std::printf("bench %dx%d: %.1f fps average over %.1f s (%llu frames); last frame: %d draws, %d instances, %d culled\n",
                opt.app.width, opt.app.height, static_cast<double>(frames) / std::max(seconds, 1e-6), seconds,
                static_cast<unsigned long long>(frames), s.drawCalls, s.instances, s.culled);
    return code;
}
