/*
 * Numbers component classes in order of first use, across all engines.
 */
#include "platform/ActiveList.h"

#include <atomic>

namespace platform {

std::size_t ActiveComponents::NextClassSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace platform
