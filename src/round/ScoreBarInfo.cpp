/*
 * Links a leaderboard bar to its slime through signals. The constructor connects three handlers:
 * one offers this bar to a slime that asks for the bar on a given object, the others take a score
 * and a death addressed to this bar. UpdatePosition slides the bar to a slot, and SlimeDied
 * reveals the skull in VS mode only.
 */
#include "round/ScoreBarInfo.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "arena/slimeCharacter.h"
#include "round/GameMode.h"

namespace game {

const platform::ClassInfo& ScoreBarInfo::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<ScoreBarInfo>("ScoreBarInfo", &platform::Behaviour::StaticClass())
            .Field("Score", &ScoreBarInfo::Score)
            .Field("PlayerName", &ScoreBarInfo::PlayerName)
            .Field("SkullIcon", &ScoreBarInfo::SkullIcon)
            .Build();
    return info;
}

ScoreBarInfo::ScoreBarInfo() {
    // The first bar listed on the object, as a component lookup finds it.
    asked_ = slimeCharacter::AskScoreBar->Connect([this](platform::SceneObject& holder, platform::Behaviour*& bar) {
        if (!bar && &object() == &holder) bar = this;
    });
    score_ = slimeCharacter::OnBarScore->Connect([this](platform::Behaviour* bar, int score) {
        // The signal is shared between bars, so the pointer check keeps out scores meant for
        // another one.
        if (bar == this) Score = score;
    });
    died_ = slimeCharacter::OnBarSlimeDied->Connect([this](platform::Behaviour* bar) {
        if (bar == this) SlimeDied();
    });
}

void ScoreBarInfo::OnStart() {
    PlayerName = object().child(0);
    SkullIcon = object().child(1);
}

void ScoreBarInfo::UpdatePosition(const platform::SceneObject& Target) {
    // Drops a slide still under way without jumping to its end, so a new ranking within 0.3
    // seconds starts from where the bar is now.
    engine().tweens().KillTarget(transform(), /*complete=*/false);
    engine().tweens().LocalMove(transform(), Target.transform().localPosition(), 0.3f);
}

void ScoreBarInfo::SlimeDied() {
    if (!GameMode::i || GameMode::i->_playingMode != GameMode::PlayingModes::VS) return;
    // The handlers are connected in the constructor, so a death can arrive before OnStart has
    // filled this reference. The lookup relies on the skull being the second child.
    if (!SkullIcon) SkullIcon = object().child(1);
    if (auto* skull = SkullIcon.get()) skull->SetActive(true);
}

}  // namespace game
