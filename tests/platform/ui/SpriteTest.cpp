// Game-painted UI pictures: the painter's coverage and shade, and what the library refuses.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ui/Sprite.h"

namespace {

using namespace platform;

int Alpha(const SpriteImage& image, int x, int y) {
    return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
}
int Red(const SpriteImage& image, int x, int y) {
    return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
}

TEST(Sprites, PaintsTheShapeAntiAliasedWithItsShade) {
    // A disc of radius a little over 0.5 (its rim falls inside a pixel) whose top half is shaded down to half.
    const SpriteImage disc = PaintSprite(
        64,
        [](Vec2 p) {
            return sdf::Circle(p, {0, 0}, 0.51f);
        },
        [](Vec2 p) { return p.y > 0 ? 0.5f : 1.f; });
    ASSERT_EQ(disc.width, 64);
    ASSERT_EQ(disc.rgba.size(), 64u * 64u * 4u);
    EXPECT_EQ(Alpha(disc, 32, 40), 255);        // inside
    EXPECT_EQ(Alpha(disc, 2, 2), 0);            // the corner is outside
    const int edge = Alpha(disc, 32 + 16, 32);  // on the rim: partly covered
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    EXPECT_EQ(Red(disc, 32, 20), 128);  // row 20 is above the centre: rows run from the top
    EXPECT_EQ(Red(disc, 32, 44), 255);
}

TEST(Sprites, TheLibraryKeepsPicturesByNameAndRefusesBrokenOnes) {
    Engine engine;
    SpriteLibrary& library = SpriteLibrary::Of(engine);
    EXPECT_EQ(&library, &SpriteLibrary::Of(engine));
    const auto before = library.version();
    EXPECT_TRUE(library.Add("dot", PaintSprite(8, [](Vec2 p) { return sdf::Circle(p, {0, 0}, 1.f); })));
    EXPECT_GT(library.version(), before);
    ASSERT_NE(library.Find("dot"), nullptr);
    EXPECT_EQ(library.Find("dot")->width, 8);
    EXPECT_EQ(library.Find("missing"), nullptr);

    SpriteImage broken;
    broken.width = broken.height = 4;
    broken.rgba.resize(10);
    EXPECT_FALSE(library.Add("broken", broken));
    EXPECT_FALSE(library.Add("empty", SpriteImage{}));
    EXPECT_EQ(library.Find("broken"), nullptr);
}

TEST(Sprites, APaintedPictureIsPaintedOnceWhenFirstLookedUp) {
    Engine engine;
    SpriteLibrary& library = SpriteLibrary::Of(engine);
    int painted = 0;
    library.AddPainted("late", [&painted] {
        ++painted;
        return PaintSprite(16, [](Vec2 p) { return sdf::Circle(p, {0, 0}, 1.f); });
    });
    EXPECT_TRUE(library.Has("late"));
    EXPECT_EQ(painted, 0);  // knowing the name paints nothing
    const auto version = library.version();
    const SpriteImage* first = library.Find("late");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 16);
    EXPECT_EQ(library.Find("late"), first);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(library.version(), version);  // painting what was announced is no change for a front-end

    // A picture added later under the same name takes its place, painted or not.
    library.AddPainted("swap", [&painted] {
        ++painted;
        return SpriteImage{};
    });
    EXPECT_TRUE(library.Add("swap", PaintSprite(4, [](Vec2) { return -1.f; })));
    ASSERT_NE(library.Find("swap"), nullptr);
    EXPECT_EQ(library.Find("swap")->width, 4);
    EXPECT_EQ(painted, 1);

    // A painter that gives a broken picture leaves the name with no picture, and says so once.
    library.AddPainted("broken", [] { return SpriteImage{}; });
    EXPECT_EQ(library.Find("broken"), nullptr);
    EXPECT_EQ(library.Find("broken"), nullptr);
    EXPECT_FALSE(library.Has("broken"));
}

}  // namespace
