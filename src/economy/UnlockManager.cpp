/*
 * Describes a behaviour that adds no fields or methods of its own to the Behaviour base.
 */
#include "economy/UnlockManager.h"

#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& UnlockManager::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<UnlockManager>("UnlockManager", &platform::Behaviour::StaticClass()).Build();
    return info;
}

}  // namespace game
