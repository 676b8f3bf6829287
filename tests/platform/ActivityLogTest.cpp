// The activity log keeps nothing unless asked, and never more than its bound.
#include <gtest/gtest.h>

#include "platform/ActivityLog.h"

namespace {

using platform::ActivityLog;

TEST(ActivityLog, KeepsNothingUnlessRecordingAndOnlyTheNewestWhenFull) {
    ActivityLog log;
    log.Record(false);
    log.Add("sound.play", {{"name", "Swallow"}});
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(log.total(), 0u);

    log.Record(true);
    // The loop index is stored as each entry's value, so it also tells which entries were dropped:
    // with 25 more than fit, values 0 to 24 are gone and the front one reads 25. total() still
    // counts the dropped ones.
    const std::size_t extra = 25;
    for (std::size_t i = 0; i < ActivityLog::kMaxKept + extra; ++i) log.Add("vibrate", {{"milliseconds", i}});
    EXPECT_EQ(log.entries().size(), ActivityLog::kMaxKept);
    EXPECT_EQ(log.total(), ActivityLog::kMaxKept + extra);
    EXPECT_EQ(log.entries().front()["milliseconds"], extra) << "the oldest entries go first";
    EXPECT_EQ(log.entries().back()["kind"], "vibrate");
}

}  // namespace
