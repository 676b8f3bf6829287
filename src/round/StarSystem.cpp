#include "round/StarSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "platform/BuildFlags.h"
#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

const platform::ClassInfo& StarSystem::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<StarSystem>("StarSystem", &platform::Behaviour::StaticClass())
            .Field("Star1", &StarSystem::Star1)
            .Field("Star2", &StarSystem::Star2)
            .Field("Star3", &StarSystem::Star3)
            .Field("EnabledStar", &StarSystem::EnabledStar)
            .Field("progressionPoints", &StarSystem::progressionPoints)
            .Field("MaxPoints", &StarSystem::MaxPoints)
            .Field("slider", &StarSystem::slider)
            .Field("valueText", &StarSystem::valueText)
            .Field("manualVal", &StarSystem::manualVal)
            .Method("UpdateStar", &StarSystem::UpdateStar)
            .Method("SliderTweeningComplete", &StarSystem::SliderTweeningComplete)
            .Method("resetProgress", &StarSystem::resetProgress)
            .Build();
    return info;
}

void StarSystem::OnStart() {
    if (auto* bar = slider.get()) {
        bar->setMinValue(0);
        bar->setMaxValue(static_cast<float>(MaxPoints));
    }
    UpdateStar();
}

void StarSystem::OnUpdate() {
    // Points by hand, for trying the bar out; a release build has no such key.
    if (platform::kDevelopmentBuild && engine().input().GetKeyDown("P")) {
        Add(PrefsOf(engine()), SaveKeys::Progression, manualVal);
        UpdateStar();
    }
}

void StarSystem::writeValue(int value) {
    if (auto* label = valueText.get()) label->text = fmt::format("{}/{}", value, MaxPoints);
}

void StarSystem::UpdateStar() {
    auto& prefs = PrefsOf(engine());
    // A fill still running ends first, on the state it started from, so the state read below
    // is the one it leaves (a star it earns is then counted once, not again by this fill).
    if (engine().tweens().IsTweening(kFillTweenId)) engine().tweens().Kill(kFillTweenId, /*complete*/ true);
    const int tier = Read(prefs, SaveKeys::FullStars);
    if (tier > 3) {  // every tier done: the bar stays as it is
        Write(prefs, SaveKeys::Star, 3);
        return;
    }
    if (tier == 3) EnabledColor = Gold;
    if (tier == 2) EnabledColor = Silver;
    EnabledStar = Read(prefs, SaveKeys::Star);
    progressionPoints = Read(prefs, SaveKeys::Progression);

    auto* bar = slider.get();
    if (bar) {
        bar->setMinValue(0);
        bar->setMaxValue(static_cast<float>(MaxPoints));
        bar->setValue(static_cast<float>(Read(prefs, SaveKeys::OldVal)));
    }
    writeValue(progressionPoints);

    if (EnabledStar > 2) {
        EnabledStar = 3;
        if (bar) bar->setValue(static_cast<float>(MaxPoints));
        writeValue(MaxPoints);
    } else if (bar) {
        platform::Ref<platform::Slider> barRef = bar;
        platform::Ref<StarSystem> self = this;
        engine()
            .tweens()
            .Float([barRef] { return barRef ? barRef->value() : 0.f; },
                   [barRef](float v) {
                       if (auto* s = barRef.get()) s->setValue(v);  // clamps at MaxPoints
                   },
                   static_cast<float>(progressionPoints), 0.45f)
            .SetId(kFillTweenId)
            .SetTarget(bar)
            .OnUpdate([self, barRef] {
                if (self && barRef) self->writeValue(static_cast<int>(barRef->value() + 0.5f));
            })
            .OnComplete([self] {
                if (auto* s = self.get()) s->SliderTweeningComplete();
            });
    }
    // The star position, the coloured count and (at a third star) the next tier together.
    auto unit = prefs.BeginTransaction();
    Write(prefs, SaveKeys::Star, EnabledStar);
    colourStars();
    unit.Commit();
}

void StarSystem::SliderTweeningComplete() {
    auto& prefs = PrefsOf(engine());
    // The points spent, the star they bought and a finished tier land as one unit: a crash
    // between them would lose the star or pay it twice.
    auto unit = prefs.BeginTransaction();
    Write(prefs, SaveKeys::OldVal, progressionPoints);
    if (progressionPoints >= MaxPoints) {
        EnabledStar += 1;
        // Taken from the stored points, not from the ones this fill started with: a prize paid
        // while the bar was filling stays paid.
        progressionPoints = std::max(0, SaturatingAdd(Read(prefs, SaveKeys::Progression), -MaxPoints));
        Write(prefs, SaveKeys::Progression, progressionPoints);
        EnabledStar = std::min(EnabledStar, 3);
        Write(prefs, SaveKeys::Star, EnabledStar);
        Write(prefs, SaveKeys::OldVal, progressionPoints);
        // The bar shows full while a finished tier resets.
        if (EnabledStar == 3) progressionPoints = MaxPoints;
        colourStars();
        platform::Image* earned = EnabledStar == 1 ? Star1.get() : EnabledStar == 2 ? Star2.get() : Star3.get();
        if (earned) engine().tweens().PunchScale(earned->transform(), platform::Vec3(0.3f), 0.6f, 10, 1.f);
    }
    unit.Commit();
    if (auto* bar = slider.get()) bar->setValue(static_cast<float>(progressionPoints));
    writeValue(progressionPoints);
}

void StarSystem::resetProgress() {
    auto& prefs = PrefsOf(engine());
    const int tier = Read(prefs, SaveKeys::FullStars);
    if (tier > 3) {
        Write(prefs, SaveKeys::Star, 3);
        return;
    }
    if (tier == 3) EnabledColor = Gold;
    if (tier == 2) EnabledColor = Silver;
    // One unit, so a crash never leaves the new tier holding the old tier's points.
    auto unit = prefs.BeginTransaction();
    Write(prefs, SaveKeys::Progression, 0);
    Write(prefs, SaveKeys::OldVal, 0);
    Write(prefs, SaveKeys::Star, 1);
    Write(prefs, SaveKeys::FullStars, tier + 1);
    unit.Commit();
}

void StarSystem::colourStars() {
    platform::Image* row[3] = {Star1.get(), Star2.get(), Star3.get()};
    for (auto* s : row)
        if (s) {
            s->color = DisableColor;
            s->object().SetActive(false);
        }
    if (EnabledStar < 0 || EnabledStar > 3) return;
    // One more star than the earned ones shows grey, as the next goal.
    const int shown = std::min(EnabledStar + 1, 3);
    for (int k = 0; k < shown; ++k)
        if (row[k]) row[k]->object().SetActive(true);
    for (int k = 0; k < EnabledStar; ++k)
        if (row[k]) row[k]->color = EnabledColor;
    Write(PrefsOf(engine()), SaveKeys::StarCount, EnabledStar);
    if (EnabledStar == 3) resetProgress();
}

}  // namespace game
