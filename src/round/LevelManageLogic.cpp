/*
 * Prepares a play scene and runs its start countdown as a sequence, then adds the saved growth
 * reward and the playing mode in OnStart. The shared Instance is claimed in OnCreate and released
 * in OnDestroy whatever the scene, while the labels, the points and the countdown need a nonzero
 * PlayScene. GameMode::i is checked at each use, so the countdown also runs without it.
 */
#include "round/LevelManageLogic.h"

#include <algorithm>

#include "arena/JoystickPlayerController.h"
#include "arena/slimeCharacter.h"
#include "core/SceneIndices.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "platform/ClassInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "round/GameMode.h"

namespace game {

platform::EngineSlot<LevelManageLogic> LevelManageLogic::Instance;

const platform::ClassInfo& LevelManageLogic::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<LevelManageLogic>("LevelManageLogic", &platform::Behaviour::StaticClass())
            .Field("PlayScene", &LevelManageLogic::PlayScene)
            .Field("CountdownText", &LevelManageLogic::CountdownText)
            .Field("GoText", &LevelManageLogic::GoText)
            .Field("Tut", &LevelManageLogic::Tut)
            .Field("Joystick", &LevelManageLogic::Joystick)
            .Field("EndScreenPercentageText", &LevelManageLogic::EndScreenPercentageText)
            .Field("LivePercentageText", &LevelManageLogic::LivePercentageText)
            .Field("slimeChar", &LevelManageLogic::slimeChar)
            .Build();
    return info;
}

// Prices each tagged object by the narrower ground side of its box: one of 3 by 8 counts as size
// 3, and its height plays no part. Objects without an enabled box collider add nothing.
int LevelManageLogic::SwallowablePoints() const {
    int points = 0;
    for (const char* tag : {"Obs", "Car"})
        for (auto* thing : engine().FindObjectsWithTag(tag))
            if (auto* box = thing->GetComponent<platform::BoxCollider>(); box && box->enabled())
                points += slimeCharacter::PointsForSize(std::min(box->size().x, box->size().z));
    return points;
}

void LevelManageLogic::OnCreate() {
    Instance.Claim(this);
    if (PlayScene == 0) return;
    if (GameMode::i) {
        GameMode::i->EndScreenPercentageText = EndScreenPercentageText;
        GameMode::i->LivePercentageText = LivePercentageText;
        // GameMode outlives the scenes, and each city holds its own points: the share of the
        // Time mode is out of what this one holds. A scene with nothing to eat keeps the
        // authored total, so the share stays a number.
        if (const int points = SwallowablePoints(); points > 0) GameMode::i->TotalSwallowables = points;
    }
    StartSequence(Startcountdown());
}

void LevelManageLogic::OnStart() {
    auto& prefs = PrefsOf(engine());
    if (Read(prefs, SaveKeys::StartBigger) == 1) {
        // Leaves before SelectMode as well, so with a reward pending the home scene does not
        // re-select the mode.
        if (engine().scenes().activeBuildIndex() == kHomeScene) return;  // the flag waits for a play scene
        // Cleared before the growth, so the next play scene does not grant the same reward again.
        Write(prefs, SaveKeys::StartBigger, 0);
        if (auto* player = slimeCharacter::Player.get()) player->StartBigger();
    }
    if (GameMode::i) GameMode::i->SelectMode(GameMode::i->_playingMode);
}

void LevelManageLogic::OnDestroy() { Instance.Release(this); }

platform::Sequence LevelManageLogic::Startcountdown() {
    for (const char* count : {"3", "2", "1"}) {
        if (auto* label = CountdownText.get()) label->text = count;
        co_await platform::WaitSeconds(kCountStepSeconds);
    }
    if (auto* label = CountdownText.get()) label->object().SetActive(false);
    if (auto* go = GoText.get()) go->object().SetActive(true);
    // Steering works from GO on, 3 x 0.85 = 2.55 s in; onCountdownEnded follows 0.6 s later, at
    // 3.15 s.
    if (auto* joystick = Joystick.get()) joystick->setEnabled(true);
    if (GameMode::i) GameMode::i->Vibrate(15);
    co_await platform::WaitSeconds(kGoSeconds);
    // Switches off the parent of the GO label, and with it everything else placed under that
    // parent.
    if (auto* go = GoText.get())
        if (auto* parent = go->object().parent()) parent->SetActive(false);
    if (auto* tut = Tut.get()) tut->SetActive(false);
    // Raised last, so listeners find the countdown and the Tut object already hidden.
    onCountdownEnded.Invoke();
}

}  // namespace game
