// Meshes painted into a UI picture: fitted, depth-tested, tinted, and clear around them.
#include <gtest/gtest.h>

#include "platform/render/MeshPicture.h"

namespace {

using namespace platform;

const std::uint8_t* Pixel(const SpriteImage& image, int x, int y) {
    return &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(x)) *
                       4];
}

MeshGeometry Box(const Vec3& centre, const Vec3& size) {
    MeshGeometry g;
    g.AddBox(centre, size);
    return g;
}

TEST(MeshPicture, FitsTheModelsAndPaintsTheNearerOneInItsTint) {
    // Seen from the front (looking along -z): a red box in front of a wider blue one.
    const MeshGeometry front = Box({0, 0, 1}, {1, 1, 1});
    const MeshGeometry back = Box({0, 0, -1}, {3, 1, 1});
    PictureView view;
    view.forward = {0, 0, -1};
    view.light = {0, 0, -1};
    view.ambient = 1.f;
    view.margin = 0.f;
    for (bool frontFirst : {true, false}) {
        std::vector<PictureMesh> meshes;
        const PictureMesh red{&front, Mat4(1.f), Color(1, 0, 0, 1), 0.f};
        const PictureMesh blue{&back, Mat4(1.f), Color(0, 0, 1, 1), 0.f};
        if (frontFirst)
            meshes = {red, blue};
        else
            meshes = {blue, red};
        const SpriteImage image = PaintMeshes(61, meshes, view);
        ASSERT_EQ(image.width, 61);
        ASSERT_EQ(image.rgba.size(), 61u * 61u * 4u);
        // The 3 x 1 outline spans the width: the middle is the red box, whatever the order.
        const auto* middle = Pixel(image, 30, 30);
        EXPECT_EQ(middle[3], 255);
        EXPECT_GT(middle[0], 200);
        EXPECT_LT(middle[2], 40);
        const auto* side = Pixel(image, 4, 30);
        EXPECT_EQ(side[3], 255);
        EXPECT_GT(side[2], 200);
        EXPECT_LT(side[0], 40);
        // Above and below the outline the picture is clear.
        EXPECT_EQ(Pixel(image, 30, 2)[3], 0);
        EXPECT_EQ(Pixel(image, 30, 58)[3], 0);
        // The outline's edges fall inside pixels, which are partly covered: smoothed, not stepped.
        int partial = 0;
        for (int y = 0; y < 61; ++y)
            if (const int a = Pixel(image, 30, y)[3]; a > 0 && a < 255) ++partial;
        EXPECT_GE(partial, 1);
    }
}

TEST(MeshPicture, ShadesTheFacesTurnedFromTheLight) {
    // A white box lit from the right.
    const MeshGeometry g = Box({0, 0, 0}, {1, 1, 1});
    PictureView view;
    view.forward = {-0.7f, 0, -0.7f};  // from the front right, so two faces show
    view.light = {-1, 0, 0};           // shining towards -x: the +x face is lit
    view.ambient = 0.2f;
    view.margin = 0.05f;
    const SpriteImage image = PaintMeshes(80, {{&g, Mat4(1.f), Color::White(), 0.f}}, view);
    // The lit +x face is on the right of the picture, the front face in shade on the left.
    const int lit = Pixel(image, 60, 40)[0], shaded = Pixel(image, 14, 40)[0];
    EXPECT_GT(lit, shaded + 60) << "lit " << lit << " shaded " << shaded;
    EXPECT_EQ(PaintMeshes(8, {}).rgba, std::vector<std::uint8_t>(8 * 8 * 4, 0));  // nothing to paint: clear
    EXPECT_EQ(PaintMeshes(0, {}).width, 1);
}

}  // namespace
