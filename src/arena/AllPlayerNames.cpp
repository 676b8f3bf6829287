/*
 * Draws a random entry from a list and erases it, so the list shrinks with each call and an empty
 * list yields an empty string.
 */
#include "arena/AllPlayerNames.h"

#include "platform/ClassInfo.h"

namespace game {

platform::EngineSlot<AllPlayerNames> AllPlayerNames::i;

const platform::ClassInfo& AllPlayerNames::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<AllPlayerNames>("AllPlayerNames", &platform::Behaviour::StaticClass())
            .Field("Names", &AllPlayerNames::Names)
            .Build();
    return info;
}

void AllPlayerNames::OnCreate() { i.Claim(this); }

void AllPlayerNames::OnDestroy() { i.Release(this); }

std::string AllPlayerNames::getUniqueName() {
    if (Names.empty()) return {};
    // The last name is only handed out when it is the last one left.
    const int count = static_cast<int>(Names.size());
    // With three names left this calls Range(0, 2); a single name takes index 0 without a draw.
    const int index = count == 1 ? 0 : engine().random().Range(0, count - 1);
    // Copied out first, because the erase destroys the element.
    std::string name = Names[static_cast<std::size_t>(index)];
    Names.erase(Names.begin() + index);
    return name;
}

}  // namespace game
