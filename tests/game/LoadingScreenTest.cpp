// The loading screen between home and a round: its bar follows the load and reads full
// before the round appears.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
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
    StepUntil(
        [&] {
            if (auto* bar = engine().Find("LoadingBar"))
                if (auto* image = bar->GetComponent<platform::Image>()) fills.push_back(image->fillAmount());
            return engine().scenes().activeBuildIndex() == kPlaySceneSmall;
        },
        10);
    ASSERT_EQ(engine().scenes().activeBuildIndex(), kPlaySceneSmall);
    ASSERT_FALSE(fills.empty());
    EXPECT_FLOAT_EQ(fills.front(), 0.f);
    EXPECT_FLOAT_EQ(fills.back(), 1.f);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));  // it never runs backwards
}

}  // namespace
}  // namespace game
