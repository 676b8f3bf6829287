/*
 * Picks a star rating and a medal colour at start, then reveals the matching group half a second
 * later. underRival chooses the source: random draws for a rival, saved progress otherwise.
 * OnStart hides the groups and sets star and c before it starts enableStar, which reads both after
 * its wait.
 */
#include "round/stars.h"

#include "arena/slimeCharacter.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "platform/ClassInfo.h"
#include "platform/ui/Image.h"

namespace game {

const platform::ClassInfo& stars::StaticClass() {
    static const platform::ClassInfo info = platform::ClassBuilder<stars>("stars", &platform::Behaviour::StaticClass())
                                                .Field("Star1", &stars::Star1)
                                                .Field("Star2", &stars::Star2)
                                                .Field("Star3", &stars::Star3)
                                                .Field("star", &stars::star)
                                                .Build();
    return info;
}

bool stars::underRival() const {
    // Climbs from the parent upwards and lets the nearest slimeCharacter decide; with none above,
    // the rating is treated as the player's own.
    for (auto* at = object().parent(); at; at = at->parent())
        if (auto* slime = at->GetComponent<slimeCharacter>()) return slime->isEnemy;
    return false;
}

void stars::OnStart() {
    for (auto* g : {Star1.get(), Star2.get(), Star3.get()})
        if (g) g->SetActive(false);
    int tier;
    if (underRival()) {
        auto& random = engine().random();
        star = kRivalRatings[random.Range(0, 17)];
        // A separate draw from the one for the stars, so a rival with one star can still have it
        // in gold.
        tier = kRivalRatings[random.Range(0, 17)];
    } else {
        auto& prefs = PrefsOf(engine());
        star = Read(prefs, SaveKeys::StarCount);
        tier = Read(prefs, SaveKeys::FullStars);
    }
    // Everything but 1 and 2 is gold, which covers the saved tier of 4 that StarSystem stores once
    // gold is complete, and also 0.
    c = tier == 2 ? Silver : tier == 1 ? Bronze : Gold;
    if (star > 0) StartSequence(enableStar());
}

platform::Sequence stars::enableStar() {
    co_await platform::WaitSeconds(0.5f);
    platform::SceneObject* group = star == 1   ? Star1.get()
                                   : star == 2 ? Star2.get()
                                   : star == 3 ? Star3.get()
                                               : nullptr;
    // A rating above 3 matches no group, and the sequence ends with all of them hidden.
    if (!group) co_return;
    group->SetActive(true);
    setStarColor(*group);
}

void stars::setStarColor(platform::SceneObject& g) {
    for (const auto& child : g.children())
        if (auto* sprite = child->GetComponent<platform::Image>()) sprite->color = c;
}

}  // namespace game
