// Every skin looks like itself: its own hat, eyes and pattern on the slime, and a picture of
// the slime wearing it wherever a menu shows the skin (shop, wheel, unlock bar), never a
// tinted disc.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/GameFixture.h"
#include "arena/SlimeLook.h"
#include "arena/slimeCharacter.h"
#include "scenes/Icons.h"
#include "economy/FortuneWheelScript.h"
#include "arena/SlimeSkinParentScript.h"
#include "economy/UnlockSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace game {
namespace {

// Follows each skin from its catalogue record to the two places where it can be seen: the model on
// the slime and the picture in the menus. The first test compares models with their records, the
// second measures the pixels of the pictures, and the last two read the sprite names that the
// shop, the wheel and the unlock bar have assigned. SkinSprite(id) is the link between a skin and
// its picture, so the menu tests check both that the name matches and that the sprite library
// holds it. A scene is loaded and stepped before its objects are looked up.
constexpr int kHomeScene = 0;
constexpr int kPlaySceneSmall = 1;

class SkinLookTest : public testing::GameFixture {
protected:
    const SkinCatalogue& skins() { return game().content().skins; }
    // Callers check the pointer for null before they read any pixels.
    const platform::SpriteImage* Picture(int id) { return platform::SpriteLibrary::Of(engine()).Find(SkinSprite(id)); }
};

TEST_F(SkinLookTest, EachSkinWearsItsOwnHatEyesAndPatternWithTheCrownAboveTheHat) {
    Load(kHomeScene);
    StepFrames(2);
    slimeCharacter* player = slimeCharacter::Player.get();
    ASSERT_NE(player, nullptr);
    SlimeSkinParentScript* catalogue = player->slimeSkinParent.get();
    ASSERT_NE(catalogue, nullptr);
    for (const SkinRecord& skin : skins().skins) {
        SCOPED_TRACE(skin.name);
        const auto& record = catalogue->GetSlime(skin.id);
        // Catches a lookup that answers with another skin's record before that record's model is
        // judged.
        ASSERT_EQ(record.Id(), skin.id);
        platform::SceneObject* model = record.SlimeGO();
        ASSERT_NE(model, nullptr);
        platform::SceneObject* hat = model->FindChild("Hat");
        // Compares two yes-or-no answers, so a missing hat fails and so does a hat on a skin whose
        // style is None.
        EXPECT_EQ(hat != nullptr, skin.hat != HatStyle::None);
        if (hat) {
            auto* renderer = hat->GetComponent<platform::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            ASSERT_NE(renderer->drawMesh(), nullptr);
            EXPECT_FALSE(renderer->drawMesh()->empty());
            // The leader's crown rests above the hat, not inside it.
            ASSERT_NE(record.Crown(), nullptr);
            // The crown's local height is set against the top of the hat's mesh bounds, which
            // takes both to be measured from the same origin and at the same scale.
            EXPECT_GT(record.Crown()->transform().localPosition().y, renderer->drawMesh()->bounds().max().y);
        }
        const auto* look = model->GetComponent<SlimeLook>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->eyeStyle, skin.eyes);
        // A Plain skin must have an empty pattern and any other skin a non-empty one.
        EXPECT_EQ(look->pattern.empty(), skin.pattern == BodyPattern::Plain);
    }
    // The equipped skin draws its face and pattern over its body.
    player->RefreshSkin();
    StepFrames(2);
    const SkinRecord* worn = skins().Find(0);
    ASSERT_NE(worn, nullptr);
    ASSERT_NE(player->Body.get(), nullptr);
    // The pattern's own parts plus at least three more. It is a lower bound, so further parts on
    // the body do not break the test.
    EXPECT_GE(player->Body->parts.size(), SlimeLook::PatternParts(worn->pattern, {}).size() + 3);
}

// How far apart two pictures are: the mean difference of their channels, 0 to 255.
double Distance(const platform::SpriteImage& a, const platform::SpriteImage& b) {
    // Pictures of different sizes cannot be compared channel by channel and count as the furthest
    // apart possible.
    if (a.rgba.size() != b.rgba.size()) return 255;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    // One pixel of 10, 20, 30, 255 against 14, 20, 30, 255 gives 4 / 4 = 1. Alpha counts like the
    // colours, so clear areas shared by both pictures pull the mean down. Both pictures need
    // pixels, or this divides zero by zero.
    return sum / static_cast<double>(a.rgba.size());
}

TEST_F(SkinLookTest, EverySkinsPictureIsTheSlimeWearingItAndNoTwoAreAlike) {
    const auto& all = skins().skins;
    for (const SkinRecord& skin : all) {
        SCOPED_TRACE(skin.name);
        const platform::SpriteImage* picture = Picture(skin.id);
        ASSERT_NE(picture, nullptr);
        ASSERT_GT(picture->width, 0);
        // Clear corners around an opaque slime.
        const int w = picture->width;
        // Pixels are stored row by row, four bytes each with alpha last: for w = 8, alpha(1, 2)
        // reads byte (2 * 8 + 1) * 4 + 3 = 71.
        auto alpha = [&](int x, int y) { return picture->rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3]; };
        EXPECT_EQ(alpha(0, 0), 0);
        // Using w for the row as well relies on the picture being at least as tall as it is wide.
        EXPECT_EQ(alpha(w - 1, w - 1), 0);
        EXPECT_EQ(alpha(w / 2, w * 2 / 3), 255);
        // Not a flat disc of one colour: it has its eyes' whites or a visor's dark band, and shading.
        int light = 0, dark = 0;
        for (std::size_t i = 0; i + 3 < picture->rgba.size(); i += 4) {
            // Only fully opaque pixels are counted, so soft edges do not pass for part of a face.
            if (picture->rgba[i + 3] < 255) continue;
            const int r = picture->rgba[i], g = picture->rgba[i + 1], b = picture->rgba[i + 2];
            if (r > 225 && g > 225 && b > 225) ++light;
            if (r < 40 && g < 40 && b < 50) ++dark;
        }
        // Asks for more than about half a percent of a square picture: for w = 128 the limit is
        // 16384 / 200 = 81, so 82 pixels are enough.
        EXPECT_GT(light + dark, w * w / 200) << "no face on the picture";
    }
    // Starting j after i compares each pair once and never a picture with itself; 4 skins make 6
    // pairs.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const auto* a = Picture(all[i].id);
            const auto* b = Picture(all[j].id);
            ASSERT_TRUE(a && b);
            EXPECT_GT(Distance(*a, *b), 4.0) << all[i].name << " and " << all[j].name << " look alike";
        }
}

TEST_F(SkinLookTest, TheShopAndTheWheelShowTheSkinsPictures) {
    prefs().SetInt("CurrentLevel", 2);  // the level at which the wheel opens by itself
    Load(kHomeScene);
    StepFrames(2);
    auto& sprites = platform::SpriteLibrary::Of(engine());
    for (const SkinRecord& skin : skins().skins) {
        SCOPED_TRACE(skin.name);
        platform::SceneObject* item =
            engine().FindByPath("HomeCanvas/ShopPanel/Sheet/Grid/Item" + std::to_string(skin.id) + "/Picture");
        ASSERT_NE(item, nullptr);
        const auto* image = item->GetComponent<platform::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite, SkinSprite(skin.id));
        EXPECT_EQ(image->color, platform::Color::White());  // its own colours, untinted
        EXPECT_TRUE(sprites.Has(image->sprite));
    }
    auto* wheel = engine().FindObjectOfType<FortuneWheelScript>(true);
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(wheel->yellowImg.get(), nullptr);
    const auto& segments = game().content().economy.wheel.segments;
    // The amount is read as a skin id below, which makes sense only for a segment whose reward is
    // a skin.
    ASSERT_EQ(segments[0].reward, WheelReward::skin);
    EXPECT_EQ(wheel->yellowImg->sprite, SkinSprite(segments[0].amount));
    EXPECT_TRUE(sprites.Has(wheel->yellowImg->sprite));
}

TEST_F(SkinLookTest, TheUnlockBarPicturesEachSkinItCanUnlock) {
    Load(kPlaySceneSmall);
    StepFrames(2);
    ASSERT_NE(UnlockSystem::i, nullptr);
    const auto& data = UnlockSystem::i->unlockData;
    // Without this check, an empty unlockData would let the loop pass without looking at a single
    // skin.
    ASSERT_EQ(data.size(), skins().unlockOrder.size());
    for (const auto& entry : data) {
        EXPECT_EQ(entry.DisplaySprite(), SkinSprite(entry.Id()));
        EXPECT_EQ(entry.displayColor, platform::Color::White());
        EXPECT_TRUE(platform::SpriteLibrary::Of(engine()).Has(entry.DisplaySprite()));
    }
}

}  // namespace
}  // namespace game
