/*
 * Registers the level-content marker so that its ElementType can be found by name among the fields
 * of the class info.
 */
#include "brawler/EnvironmntScript.h"

#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& EnvironmntScript::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<EnvironmntScript>("EnvironmntScript", &platform::Behaviour::StaticClass())
            .Field("ElementType", &EnvironmntScript::ElementType)
            .Build();
    return info;
}

}  // namespace game
