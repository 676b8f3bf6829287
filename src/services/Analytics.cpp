/*
 * Supplies the class description of a behaviour that has no fields or methods to expose.
 */
#include "services/Analytics.h"

#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& Analytics::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<Analytics>("Analytics", &platform::Behaviour::StaticClass()).Build();
    return info;
}

}  // namespace game
