/*
 * Draws distinct child indices at start by throwing again on a duplicate, then makes one pass over
 * the children that activates those drawn and deactivates the others.
 */
#include "dressing/EnableRandom.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/ClassInfo.h"
#include "platform/Log.h"

namespace game {

const platform::ClassInfo& EnableRandom::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<EnableRandom>("EnableRandom", &platform::Behaviour::StaticClass())
            .Field("NumberOfObj", &EnableRandom::NumberOfObj)
            .Field("numbers", &EnableRandom::numbers)
            .Build();
    return info;
}

void EnableRandom::OnStart() {
    // Entries already in the list would count towards the wanted number, so it starts empty.
    numbers.clear();
    const int children = object().childCount();
    // With 5 children this is 4, and indices 0 to 3 can come up. With one child or none it is 0:
    // nothing is drawn and a lone child is hidden.
    const int drawable = std::max(0, children - 1);
    int wanted = std::max(0, NumberOfObj);
    if (wanted > drawable) {
        // Drawing distinct indices past the drawable ones would never finish.
        platform::log::Line(fmt::format("EnableRandom on '{}': {} objects asked for, only {} can be drawn; showing {}",
                                        object().name(), NumberOfObj, drawable, drawable));
        wanted = drawable;
    }
    auto& random = engine().random();
    while (static_cast<int>(numbers.size()) < wanted) {
        const int index = random.Range(0, drawable);
        if (std::find(numbers.begin(), numbers.end(), index) == numbers.end()) numbers.push_back(index);
    }
    for (int k = 0; k < children; ++k)
        object().child(k)->SetActive(std::find(numbers.begin(), numbers.end(), k) != numbers.end());
}

}  // namespace game
