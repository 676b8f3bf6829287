/*
 * Keeps a slider and a label in step with how many of the player's rivals have died. Set-up fixes
 * the total from the slimes the player lists at that moment; after that the death count is either
 * recounted from the list or raised by one, and both ways end in slideToDied, which animates the
 * slider and rewrites the label. Set-up must come before the updates, since they measure against
 * its total.
 */
#include "round/LeftToKill.h"

#include <algorithm>

#include "arena/slimeCharacter.h"
#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

const platform::ClassInfo& LeftToKill::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<LeftToKill>("LeftToKill", &platform::Behaviour::StaticClass())
            .Field("KillSlider", &LeftToKill::KillSlider)
            .Field("PlayerLeftTxt", &LeftToKill::PlayerLeftTxt)
            .Field("totalPlayer", &LeftToKill::totalPlayer)
            .Field("TotalDied", &LeftToKill::TotalDied)
            .Field("currentValue", &LeftToKill::currentValue)
            .Method("setUpLeftToKillSlider", &LeftToKill::setUpLeftToKillSlider)
            .Method("UpdateKillSlider2", &LeftToKill::UpdateKillSlider2)
            .Method("UpdateKillSlider", &LeftToKill::UpdateKillSlider)
            .Method("Showtext", &LeftToKill::Showtext)
            .Build();
    return info;
}

LeftToKill::LeftToKill() {
    rivalsLeftChanged_ = slimeCharacter::OnRivalsLeftChanged->Connect([this](platform::Behaviour* bar) {
        if (bar == this) UpdateKillSlider2();
    });
}

void LeftToKill::OnStart() { setUpLeftToKillSlider(); }

void LeftToKill::setUpLeftToKillSlider() {
    // The rivals present now; slimes that join later are not counted.
    const slimeCharacter* player = slimeCharacter::Player.get();
    const int listed = player ? static_cast<int>(player->slimeCharacters.size()) : 0;
    // The list holds the player too, so 8 listed slimes make 7 rivals; max keeps an empty list or
    // a missing player at 0 instead of -1.
    totalPlayer = std::max(0, listed - 1);
    TotalDied = 0;
    if (auto* slider = KillSlider.get()) {
        slider->setMinValue(0);
        slider->setMaxValue(static_cast<float>(totalPlayer));
        slider->setValue(0);
    }
    currentValue = 0;
    Showtext();
}

void LeftToKill::Showtext() {
    if (auto* label = PlayerLeftTxt.get()) label->text = std::to_string(totalPlayer - TotalDied) + PlayersLeftSuffix;
}

void LeftToKill::UpdateKillSlider2() {
    const slimeCharacter* player = slimeCharacter::Player.get();
    if (!player) return;
    int rivals = 0;
    for (const auto& ref : player->slimeCharacters)
        if (ref && ref.get() != player) ++rivals;
    // With 7 rivals at the start and 3 still listed, 4 have died. Counting from the list covers
    // several deaths at once, and a repeated call changes nothing.
    TotalDied = totalPlayer - rivals;
    slideToDied();
}

void LeftToKill::UpdateKillSlider() {
    // Stops at the total, so the label cannot count below 0.
    if (TotalDied >= totalPlayer) return;
    ++TotalDied;
    slideToDied();
}

void LeftToKill::slideToDied() {
    // Two fills running together would both write the slider, so the old one is completed and the
    // new one starts from the previous count.
    if (engine().tweens().IsTweening(kFillTweenId)) engine().tweens().Kill(kFillTweenId, /*complete=*/true);
    if (auto* slider = KillSlider.get()) {
        platform::Ref<platform::Slider> bar = slider;
        engine()
            .tweens()
            .Float([bar] { return bar ? bar->value() : 0.f; },
                   [bar](float v) {
                       if (auto* s = bar.get()) s->setValue(v);
                   },
                   static_cast<float>(TotalDied), kFillSeconds)
            .SetTarget(slider)
            .SetId(kFillTweenId);
    }
    Showtext();
}

}  // namespace game
