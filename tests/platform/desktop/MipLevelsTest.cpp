// The smaller levels of UI pictures are made on the CPU; they must halve the way the pictures
// always looked (each pair rounded, then the pair of pairs) and cope with odd and thin sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/desktop/GlUtil.h"

namespace {

using platform::desktop::HalveRgba;

// A picture of one channel value per pixel, the same in all four channels.
std::vector<std::uint8_t> Grey(const std::vector<int>& values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        for (int c = 0; c < 4; ++c) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST(MipLevels, HalvesEachBlockRoundingEachPairThenTheRows) {
    struct Case {
        std::vector<int> block;  // row-major 2 x 2
        int expected;
    };
    const Case cases[] = {
        {{103, 81, 149, 108}, 111},                      // (92 + 129 + 1) / 2: a plain mean of four would give 110
        {{41, 242, 205, 172}, 166},  {{0, 0, 0, 1}, 1},  // rounding twice lifts a lone 1 where a mean of four drops it
        {{255, 255, 255, 255}, 255}, {{0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        const auto level = HalveRgba(Grey(c.block).data(), 2, 2);
        ASSERT_EQ(level.size(), 4u);
        for (std::uint8_t v : level) EXPECT_EQ(v, c.expected) << c.block[0] << "," << c.block[1] << "," << c.block[2];
    }
}

TEST(MipLevels, OddAndThinPicturesRepeatTheirLastRowAndColumn) {
    // 3 x 1: the level is 1 x 1 from the first pair; the third pixel falls off as in the GL.
    EXPECT_EQ(HalveRgba(Grey({10, 20, 90}).data(), 3, 1), Grey({15}));
    // 1 x 2: the column repeats, so the mean is of the two rows.
    EXPECT_EQ(HalveRgba(Grey({10, 21}).data(), 1, 2), Grey({16}));
    // 1 x 1 stays itself.
    EXPECT_EQ(HalveRgba(Grey({77}).data(), 1, 1), Grey({77}));
    // Channels stay apart.
    const std::vector<std::uint8_t> rgba = {255, 0, 0,   255, 0, 255, 0, 255,
                                            0,   0, 255, 255, 0, 0,   0, 0};  // red, green / blue, clear
    EXPECT_EQ(HalveRgba(rgba.data(), 2, 2), (std::vector<std::uint8_t>{64, 64, 64, 192}));
}

}  // namespace
