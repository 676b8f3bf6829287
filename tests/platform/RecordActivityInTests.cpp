// The game keeps no activity log unless the driver asks for one. Tests read the log of
// engines that fixtures build for them, so in the test program every engine records.
#include "platform/ActivityLog.h"

namespace {
const bool kRecordActivity = (platform::ActivityLog::RecordByDefault() = true);
}  // namespace
