// The loading screen between home and a round: its bar follows the load and reads full
// before the round appears.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

class LoadingScreenTest : public testing::GameFixture {};

TEST_F(LoadingScreenTest, TheBarFillsAsTheRoundLoads) {
    Load(kHomeScene);
    StepFrames(2);
    ASSERT_TRUE(engine().Find("PlayButton")->GetComponent<platform::Button>()->Click());
    std::vector<float> fills;
    float beforeTheLoad = 0;  // the bar as the intro leaves it, before the load begins
    double shown = -1;
    const float intro = game().content().tunables.LoadingScreenTimeline.introSeconds;
    StepUntil(
        [&] {
            if (engine().scenes().activeBuildIndex() == kPlaySceneSmall) return true;
            const auto* bar = engine().Find("LoadingBar");
            const auto* image = bar ? bar->GetComponent<platform::Image>() : nullptr;
            if (image && bar->activeInHierarchy()) {
                if (shown < 0) shown = engine().time().time;
                fills.push_back(image->fillAmount());
                if (engine().time().time - shown < intro - 0.02) beforeTheLoad = image->fillAmount();
            }
            return false;
        },
        10);
    ASSERT_EQ(engine().scenes().activeBuildIndex(), kPlaySceneSmall);
    ASSERT_FALSE(fills.empty());
    EXPECT_FLOAT_EQ(fills.front(), 0.f);
    EXPECT_GT(beforeTheLoad, 0.3f) << "the bar stood still while the screen's intro played";
    EXPECT_FLOAT_EQ(fills.back(), 1.f);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));  // it never runs backwards
}

}  // namespace
}  // namespace game
