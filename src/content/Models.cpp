/*
 * Builds the game's models in code out of boxes, spheres, cylinders and one revolved outline. A
 * model is made on the first call of its function and kept in a function-local static, so later
 * calls share one mesh; hats are kept per style in a locked array instead. Find turns a name into
 * a call of one of these functions, or else asks the platform for a primitive. Bounds are written
 * by hand as a centre and a full size, so they need updating along with the shapes. Up is y, and
 * the front of a model faces +z.
 */
#include "content/Models.h"

#include <array>
#include <cmath>
#include <mutex>
#include <string>
#include <utility>

namespace game::models {

using platform::Bounds;
using platform::Mesh;
using platform::MeshGeometry;
using platform::MeshOptions;
using platform::MeshPtr;
using platform::MeshShading;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

constexpr float kPi = 3.14159265f;
constexpr Vec4 kTint = MeshGeometry::kTint;

}  // namespace

// The language runs a local static's initialiser once even if several threads arrive together, so
// this and the similar functions below need no lock.
MeshPtr SlimeBody() {
    static const MeshPtr mesh = [] {
        // A drop of jelly: round on top, bulging at the waist, flat where it sits on the ground.
        MeshGeometry g;
        // t of 0 is the top and t of 1 the bottom: y runs from 1 to -1 as phi goes from 0 to pi.
        g.AddRevolved([](float t) {
            const float phi = kPi * t;
            const float y = std::cos(phi);
            // The extra factor is greatest at y = 0, where the radius reaches 0.5 * 1.1 = 0.55,
            // and fades to nothing at both poles.
            float radius = 0.5f * std::sin(phi) * (1.f + 0.1f * (1.f - y * y));
            // The halves are stretched differently, 0.46 above and 0.34 below, but both give 0.34
            // at y = 0, so the outline has no step there. The top lands at 0.8 and the bottom at
            // 0.
            float height = y >= 0 ? 0.34f + 0.46f * y : 0.34f + 0.34f * y;
            if (height < 0.03f) {  // the sole: flatten onto the ground
                // The radius must be widened before height is overwritten. A point at height 0.02
                // gets a radius 1.03 times as large and drops to 0.002.
                radius *= 1.f + (0.03f - height) * 3.f;
                height *= 0.1f;
            }
            return Vec2(radius, height);
        });
        MeshOptions options;
        options.shading = MeshShading::Soft;
        return Mesh::Create("SlimeBlob", std::move(g), Bounds{{0, 0.4f, 0}, {1, 0.8f, 1}}, options);
    }();
    return mesh;
}

// Has no geometry, only a name and bounds: a box 0.3 to 0.6 up and 0.3 to 0.5 forward, at the
// front of the body.
MeshPtr FacePlace() {
    static const MeshPtr mesh = Mesh::Create("SlimeEyes", {}, Bounds{{0, 0.45f, 0.4f}, {0.6f, 0.3f, 0.2f}});
    return mesh;
}

// Also without geometry; its box lies below that of FacePlace, from 0.1 to 0.3 up.
MeshPtr MouthPlace() {
    static const MeshPtr mesh = Mesh::Create("SlimeTongue", {}, Bounds{{0, 0.2f, 0.45f}, {0.3f, 0.2f, 0.1f}});
    return mesh;
}

MeshPtr Coin() {
    static const MeshPtr mesh = [] {
        MeshGeometry g;
        // Starts half its thickness below the origin, so the disc is centred there and turning it
        // upright does not shift it.
        g.AddCylinder({0, -0.075f, 0}, 0.5f, 0.5f, 0.15f, kTint, 20);
        // The two raised discs lie from 0.075 to 0.095 and from -0.095 to -0.075, directly on the
        // faces of the coin, so both sides look the same.
        g.AddCylinder({0, 0.075f, 0}, 0.36f, 0.36f, 0.02f, Vec4(1.1f, 1.05f, 0.8f, 0), 20);
        g.AddCylinder({0, -0.095f, 0}, 0.36f, 0.36f, 0.02f, Vec4(1.1f, 1.05f, 0.8f, 0), 20);
        // Stand the disc up to face z.
        g.Reorient(0, glm::angleAxis(kPi * 0.5f, Vec3(1, 0, 0)));
        return Mesh::Create("Coin", std::move(g), Bounds{{0, 0, 0}, {1, 1, 0.15f}});
    }();
    return mesh;
}

MeshPtr Crown() {
    static const MeshPtr mesh = [] {
        MeshGeometry g;
        g.AddCylinder({0, 0, 0}, 0.5f, 0.52f, 0.28f, kTint, 20);
        // Five points, 72 degrees apart; the first has t = 0 and so sits at the front.
        for (int i = 0; i < 5; ++i) {
            const float t = 2 * kPi * static_cast<float>(i) / 5.f;
            // The points start at 0.26, a little under the band's top at 0.28, so no gap shows
            // between them.
            const Vec3 at(0.4f * std::sin(t), 0.26f, 0.4f * std::cos(t));
            g.AddCylinder(at, 0.14f, 0.f, 0.32f, kTint, 8);
            // The ball is centred at 0.6 with radius 0.05 and so swallows the tip of the cone at
            // 0.58.
            g.AddSphere(at + Vec3(0, 0.34f, 0), Vec3(0.05f), Vec4(1.f, 0.3f, 0.35f, 1), 4, 6);
        }
        return Mesh::Create("Crown", std::move(g), Bounds{{0, 0.3f, 0}, {1, 0.6f, 1}});
    }();
    return mesh;
}

namespace {

// A cone of the given base radius and height, tipped over from upright by `tilt` about z
// (positive leans towards -x) and then moved so that its base sits at `base`.
void AddHorn(MeshGeometry& g, const Vec3& base, float radius, float height, float tilt, const Vec4& color) {
    // Reorient works from this vertex onwards, so the parts already in g stay where they are. The
    // cone is made at the origin because it has to turn about its own base.
    const std::uint32_t first = g.size();
    g.AddCylinder({0, 0, 0}, radius, 0.f, height, color, 10);
    g.Reorient(first, glm::angleAxis(tilt, Vec3(0, 0, 1)), base);
}

// Hats are placed in the coordinates of SlimeBody, whose top is at 0.8. None, or a value without a
// case, gives empty geometry; Hat turns None away before it gets here.
MeshGeometry HatGeometry(HatStyle style) {
    MeshGeometry g;
    const Vec4 dark(0.1f, 0.1f, 0.12f, 1);
    switch (style) {
        case HatStyle::None: break;
        case HatStyle::Cap:
            g.AddSphere({0, 0.7f, -0.02f}, Vec3(0.33f, 0.2f, 0.33f), kTint, 6, 14);
            g.AddSphere({0, 0.745f, 0.27f}, Vec3(0.24f, 0.03f, 0.2f), Vec4(0.8f, 0.8f, 0.8f, 0), 4, 12);  // the peak
            // The button sits at the top of the dome: 0.7 + 0.2 = 0.9.
            g.AddSphere({0, 0.9f, -0.02f}, Vec3(0.045f), Vec4(1, 1, 1, 1), 3, 6);
            break;
        case HatStyle::TopHat:
            g.AddCylinder({0, 0.74f, 0}, 0.36f, 0.36f, 0.04f, kTint, 18);
            g.AddCylinder({0, 0.77f, 0}, 0.22f, 0.24f, 0.44f, kTint, 16);
            // The band's radius of 0.245 is just more than the widest part of the crown, 0.24, so
            // it shows all round.
            g.AddCylinder({0, 0.79f, 0}, 0.245f, 0.245f, 0.08f, Vec4(0.85f, 0.15f, 0.2f, 1), 16);
            break;
        case HatStyle::Bow:
            // Modelled around the origin and moved as a whole at the end. Reorienting from 0 is
            // right only because nothing else is in g.
            for (float side : {-1.f, 1.f}) {
                g.AddSphere({side * 0.12f, 0, 0}, Vec3(0.12f, 0.09f, 0.06f), kTint, 5, 10);
                g.AddSphere({side * 0.05f, -0.07f, 0.01f}, Vec3(0.035f, 0.09f, 0.03f), Vec4(0.85f, 0.85f, 0.85f, 0), 3,
                            6);
            }
            g.AddSphere({0, 0, 0.02f}, Vec3(0.055f), Vec4(0.9f, 0.9f, 0.9f, 0), 4, 8);
            // On top of the head, tipped towards one side.
            g.Reorient(0, glm::angleAxis(-0.4f, Vec3(0, 0, 1)), Vec3(0.16f, 0.79f, 0.04f));
            break;
        case HatStyle::Horns:
            // A positive tilt leans towards -x, so the sign of side is turned round to make both
            // horns lean outwards.
            for (float side : {-1.f, 1.f}) AddHorn(g, {side * 0.2f, 0.66f, 0.02f}, 0.09f, 0.32f, -side * 0.45f, kTint);
            break;
        case HatStyle::Halo:
            // Neighbouring beads are about 0.084 apart and 0.1 wide, so the twenty of them overlap
            // into a closed ring.
            for (int i = 0; i < 20; ++i) {
                const float t = 2 * kPi * static_cast<float>(i) / 20.f;
                g.AddSphere({0.27f * std::sin(t), 1.02f, 0.27f * std::cos(t)}, Vec3(0.05f, 0.035f, 0.05f), kTint, 3, 6);
            }
            break;
        case HatStyle::Antenna:
            for (float side : {-1.f, 1.f}) {
                // Taken anew for each side; otherwise the second pass would turn and move the
                // first antenna again.
                const std::uint32_t first = g.size();
                g.AddCylinder({0, 0, 0}, 0.02f, 0.015f, 0.3f, dark, 6);
                g.AddSphere({0, 0.34f, 0}, Vec3(0.07f), kTint, 5, 8);
                g.Reorient(first, glm::angleAxis(-side * 0.35f, Vec3(0, 0, 1)), Vec3(side * 0.12f, 0.72f, 0));
            }
            break;
        case HatStyle::Chef:
            g.AddCylinder({0, 0.68f, 0}, 0.27f, 0.28f, 0.16f, kTint, 16);
            // Reaches down to 0.8, into the band that ends at 0.84, so the puff and the band join.
            g.AddSphere({0, 0.98f, 0}, Vec3(0.24f, 0.18f, 0.24f), kTint, 6, 12);
            for (int i = 0; i < 5; ++i) {
                const float t = 2 * kPi * static_cast<float>(i) / 5.f;
                // The five side puffs reach out to 0.17 + 0.15 = 0.32 and so bulge over the band,
                // whose radius is 0.28 at most.
                g.AddSphere({0.17f * std::sin(t), 0.9f, 0.17f * std::cos(t)}, Vec3(0.15f), kTint, 5, 9);
            }
            break;
        // The braces are needed: a later case label may not jump past the initialisation of a
        // variable in the same scope.
        case HatStyle::Viking: {
            g.AddSphere({0, 0.7f, 0}, Vec3(0.37f, 0.2f, 0.37f), kTint, 6, 16);
            // Slightly wider than the dome, 0.375 against 0.37, so the rim is not hidden inside
            // it.
            g.AddCylinder({0, 0.62f, 0}, 0.375f, 0.37f, 0.07f, Vec4(0.7f, 0.55f, 0.3f, 1), 18);
            const Vec4 ivory(0.95f, 0.9f, 0.75f, 1);
            for (float side : {-1.f, 1.f}) AddHorn(g, {side * 0.3f, 0.72f, 0}, 0.08f, 0.34f, -side * 0.9f, ivory);
            break;
        }
        case HatStyle::Flower: {
            // The flower is laid flat around the origin, with the petals in the xz plane, and is
            // tipped and placed only when complete.
            const std::uint32_t first = g.size();
            for (int i = 0; i < 5; ++i) {
                const float t = 2 * kPi * static_cast<float>(i) / 5.f;
                g.AddSphere({0.1f * std::sin(t), 0, 0.1f * std::cos(t)}, Vec3(0.09f, 0.035f, 0.09f), kTint, 4, 8);
            }
            g.AddSphere({0, 0.02f, 0}, Vec3(0.06f, 0.04f, 0.06f), Vec4(1.f, 0.85f, 0.2f, 1), 4, 8);
            g.AddSphere({0.12f, -0.02f, -0.08f}, Vec3(0.08f, 0.02f, 0.04f), Vec4(0.3f, 0.7f, 0.3f, 1), 3, 6);  // a leaf
            // Tucked behind one eye, tipped towards the side.
            g.Reorient(first, glm::angleAxis(-0.5f, Vec3(0, 0, 1)), Vec3(0.2f, 0.74f, 0.06f));
            break;
        }
    }
    return g;
}

}  // namespace

MeshPtr Hat(HatStyle style) {
    // Shared by every engine in the process, which may build scenes on several threads.
    static std::mutex madeLock;
    // Indexed by the value of the style, with room for the ten in HatGeometry, None included. It
    // must grow with the enum, as a style beyond its end gets no mesh.
    static std::array<MeshPtr, 10> made;
    const auto index = static_cast<std::size_t>(style);
    // Tested before the array is touched. A negative value turns into a huge index and is refused
    // as well.
    if (style == HatStyle::None || index >= made.size()) return nullptr;
    const std::lock_guard<std::mutex> lock(madeLock);
    // Checked and filled under the lock, so two threads asking for the same hat cannot both build
    // it. The returned pointer is also copied before the lock is released.
    if (!made[index]) {
        MeshOptions options;
        options.groundShadow = false;  // the body's own shadow covers it
        made[index] = Mesh::Create("Hat" + std::to_string(index), HatGeometry(style), options);
    }
    return made[index];
}

MeshPtr Car() {
    static const MeshPtr mesh = [] {
        MeshGeometry g;
        const Vec4 tyre(0.08f, 0.08f, 0.09f, 1);
        const Vec4 glass(0.25f, 0.32f, 0.42f, 0.85f);
        g.AddBox({0, 0.36f, 0}, {1.f, 0.42f, 2.f}, kTint, 1.05f);
        // The cabin starts at 0.55, inside the body that ends at 0.57; the roof above it is
        // slightly larger and overhangs it.
        g.AddBox({0, 0.68f, -0.1f}, {0.86f, 0.26f, 1.1f}, glass);
        g.AddBox({0, 0.83f, -0.1f}, {0.88f, 0.04f, 1.12f}, kTint);
        // The lamps reach to 1.015, just past the body's end at z = 1, so they do not share a
        // plane with it. Pale ones mark the front, red ones the back.
        g.AddBox({0.3f, 0.42f, 1.005f}, {0.2f, 0.1f, 0.02f}, Vec4(1, 0.95f, 0.7f, 1));
        g.AddBox({-0.3f, 0.42f, 1.005f}, {0.2f, 0.1f, 0.02f}, Vec4(1, 0.95f, 0.7f, 1));
        g.AddBox({0.3f, 0.42f, -1.005f}, {0.2f, 0.08f, 0.02f}, Vec4(0.9f, 0.1f, 0.1f, 1));
        g.AddBox({-0.3f, 0.42f, -1.005f}, {0.2f, 0.08f, 0.02f}, Vec4(0.9f, 0.1f, 0.1f, 1));
        // Centre height and radius are both 0.17, so the wheels touch the ground at y = 0.
        for (float x : {-0.46f, 0.46f})
            for (float z : {-0.62f, 0.62f}) g.AddWheel({x, 0.17f, z}, 0.17f, 0.14f, tyre, 8);
        return Mesh::Create("Car", std::move(g), Bounds{{0, 0.4f, 0}, {1, 0.8f, 2}});
    }();
    return mesh;
}

MeshPtr Person() {
    static const MeshPtr mesh = [] {
        MeshGeometry g;
        const Vec4 skin(1.f, 0.8f, 0.64f, 1);
        g.AddBox({-0.1f, 0.38f, 0}, {0.16f, 0.76f, 0.2f}, Vec4(0.22f, 0.25f, 0.35f, 1));
        g.AddBox({0.1f, 0.38f, 0}, {0.16f, 0.76f, 0.2f}, Vec4(0.22f, 0.25f, 0.35f, 1));
        // The torso starts at 0.75, just inside the legs that end at 0.76, and ends at 1.37, just
        // inside the head that starts at 1.36.
        g.AddBox({0, 1.06f, 0}, {0.44f, 0.62f, 0.26f}, kTint);
        g.AddBox({-0.28f, 1.02f, 0}, {0.11f, 0.56f, 0.14f}, kTint);
        g.AddBox({0.28f, 1.02f, 0}, {0.11f, 0.56f, 0.14f}, kTint);
        g.AddSphere({0, 1.56f, 0}, Vec3(0.17f, 0.2f, 0.17f), skin, 5, 8);
        g.AddSphere({0, 1.66f, -0.02f}, Vec3(0.18f, 0.12f, 0.18f), Vec4(0.25f, 0.17f, 0.1f, 1), 4, 8);
        return Mesh::Create("Person", std::move(g), Bounds{{0, 0.9f, 0}, {0.5f, 1.8f, 0.35f}});
    }();
    return mesh;
}

MeshPtr Tree() {
    static const MeshPtr mesh = [] {
        MeshGeometry g;
        g.AddCylinder({0, 0, 0}, 0.09f, 0.07f, 0.45f, Vec4(0.45f, 0.3f, 0.18f, 1), 6, false);
        // The foliage starts at 0.24 and the trunk ends at 0.45, so the trunk's top is hidden
        // inside.
        g.AddSphere({0, 0.62f, 0}, Vec3(0.46f, 0.38f, 0.46f), kTint, 6, 9);
        g.AddSphere({0.12f, 0.82f, 0.05f}, Vec3(0.28f), Vec4(1.12f, 1.12f, 1.1f, 0), 4, 7);
        return Mesh::Create("Tree", std::move(g), Bounds{{0, 0.5f, 0}, {1, 1, 1}});
    }();
    return mesh;
}

MeshPtr Building() {
    static const MeshPtr mesh = [] {
        MeshGeometry g;
        // A unit cube standing on y = 0 rather than centred on it, so scaling its height makes it
        // grow upwards from the ground.
        g.AddBox({0, 0.5f, 0}, {1, 1, 1}, kTint, 0.82f);
        MeshOptions options;
        options.shading = MeshShading::Facade;
        options.groundShadow = false;  // too big for a blob; its own faces shade it
        return Mesh::Create("Building", std::move(g), Bounds{{0, 0.5f, 0}, {1, 1, 1}}, options);
    }();
    return mesh;
}

MeshPtr Bench() {
    static const MeshPtr mesh = [] {
        MeshGeometry g;
        g.AddBox({0, 0.22f, 0.02f}, {1.f, 0.06f, 0.36f}, kTint);
        g.AddBox({0, 0.42f, -0.17f}, {1.f, 0.26f, 0.05f}, kTint);
        // The legs end at 0.2, inside the seat, which spans 0.19 to 0.25.
        for (float x : {-0.42f, 0.42f}) g.AddBox({x, 0.1f, 0}, {0.06f, 0.2f, 0.36f}, Vec4(0.2f, 0.2f, 0.22f, 1));
        return Mesh::Create("Bench", std::move(g), Bounds{{0, 0.25f, 0}, {1, 0.5f, 0.4f}});
    }();
    return mesh;
}

MeshPtr Hydrant() {
    static const MeshPtr mesh = [] {
        MeshGeometry g;
        g.AddCylinder({0, 0, 0}, 0.16f, 0.14f, 0.6f, kTint, 10);
        g.AddSphere({0, 0.62f, 0}, Vec3(0.15f), kTint, 5, 10);
        // One box runs right through the barrel and sticks out about 0.05 on both sides as the
        // outlets.
        g.AddBox({0, 0.4f, 0}, {0.4f, 0.1f, 0.1f}, kTint);
        return Mesh::Create("Hydrant", std::move(g), Bounds{{0, 0.4f, 0}, {0.4f, 0.8f, 0.4f}});
    }();
    return mesh;
}

MeshPtr Lamp() {
    static const MeshPtr mesh = [] {
        MeshGeometry g;
        const Vec4 metal(0.55f, 0.57f, 0.6f, 1);
        g.AddCylinder({0, 0, 0}, 0.08f, 0.05f, 2.9f, metal, 8);
        g.AddBox({0, 2.92f, 0.15f}, {0.12f, 0.06f, 0.4f}, metal);
        // The head hangs directly under the arm: its top and the arm's underside are both at 2.89.
        g.AddBox({0, 2.86f, 0.3f}, {0.22f, 0.06f, 0.2f}, Vec4(1.3f, 1.25f, 1.0f, 1));
        return Mesh::Create("Lamp", std::move(g), Bounds{{0, 1.5f, 0}, {0.3f, 3, 0.6f}});
    }();
    return mesh;
}

MeshPtr Find(std::string_view name) {
    // Holds functions rather than meshes, so a lookup builds only the model asked for. The names
    // repeat those passed to Mesh::Create, and the two should stay in step. Hats are not listed;
    // they are reached by style through Hat.
    static const std::pair<std::string_view, MeshPtr (*)()> kModels[] = {
        {"SlimeBlob", SlimeBody}, {"SlimeEyes", FacePlace}, {"SlimeTongue", MouthPlace},
        {"Coin", Coin},           {"Crown", Crown},         {"Car", Car},
        {"Person", Person},       {"Tree", Tree},           {"Building", Building},
        {"Bench", Bench},         {"Hydrant", Hydrant},     {"Lamp", Lamp},
    };
    for (const auto& [modelName, make] : kModels)
        if (modelName == name) return make();
    // Asked only after the table, so a model here wins over a primitive of the same name.
    return platform::Mesh::FindPrimitive(name);
}

}  // namespace game::models
