#pragma once
// Short comments that pop up over the slime when the player eats another slime. Each comment
// is a copy of a template label that plays its pop, rise and fade, and then goes.
#include <string>
#include <vector>

#include "arena/slimeCharacter.h"
#include "platform/Engine.h"
#include "platform/Prefab.h"

namespace game {

class KillComments : public platform::Behaviour {
    PLATFORM_CLASS(KillComments)
public:
    // Entry 0 is the first kill's; later kills draw from the others.
    std::vector<std::string> Coments;
    // The label copied for each comment.
    platform::Prefab CommentText;

    // The comment's animation: it pops from half size to full size, rises, and fades out at
    // the end.
    static constexpr float kPopStartScale = 0.5f;
    float popSeconds = 0;
    float riseDistance = 0;
    float showSeconds = 0;
    float fadeSeconds = 0;

    void OnEnable() override;
    void OnDisable() override;

    void showKillComent();

    int shownCount() const { return x; }

private:
    // The comment of the (x+1)-th kill, or null when the list cannot serve it.
    const std::string* pickComment();
    void playComment(platform::SceneObject& copy);

    int x = 0;
    platform::Connection subscription_;
};

}  // namespace game
