/*
 * Shows a short text over its object whenever slimeCharacter::OnKilledOther is raised while it is
 * enabled. Each raise picks a text by how many were shown before, copies the label template under
 * this object, and leaves the copy to a tween sequence that animates and then destroys it. The
 * count moves on only once a copy has been made, so a kill without a template or a usable text
 * does not use up its turn.
 */
#include "round/KillComments.h"

#include <algorithm>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Vec3;

const platform::ClassInfo& KillComments::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<KillComments>("KillComments", &platform::Behaviour::StaticClass())
            .Field("Coments", &KillComments::Coments)
            .Field("x", &KillComments::x)
            .Method("showKillComent", &KillComments::showKillComent)
            .Build();
    return info;
}

void KillComments::OnEnable() {
    // Keeps a single connection, so that one kill shows one comment even if this runs again before
    // OnDisable.
    if (subscription_.connected()) return;
    // The handler holds a Ref, not this, and does nothing once the component is gone.
    platform::Ref<KillComments> self = this;
    subscription_ = slimeCharacter::OnKilledOther.in(engine()).Connect([self] {
        if (auto* comments = self.get()) comments->showKillComent();
    });
}

void KillComments::OnDisable() { subscription_.Disconnect(); }

const std::string* KillComments::pickComment() {
    if (Coments.empty()) return nullptr;
    if (x == 0) return &Coments[0];
    // Every entry after the first may come up, each as likely as the others.
    if (Coments.size() < 2) {
        platform::log::Line("KillComments: one comment serves only the first kill; add more to the list");
        return nullptr;
    }
    // Relies on Range leaving out its upper bound: with 4 entries it gives 1, 2 or 3, and 4 would
    // be past the end.
    const int index = engine().random().Range(1, static_cast<int>(Coments.size()));
    return &Coments[static_cast<std::size_t>(index)];
}

void KillComments::showKillComent() {
    if (!CommentText) return;
    const std::string* comment = pickComment();
    if (!comment) return;
    platform::SceneObject& copy = engine().Instantiate(CommentText, &object());
    if (auto* label = copy.GetComponent<platform::Text>()) label->text = *comment;
    copy.transform().setLocalPosition(Vec3(0));
    ++x;
    playComment(copy);
}

void KillComments::playComment(platform::SceneObject& copy) {
    platform::Ref<platform::SceneObject> made = &copy;
    copy.transform().setLocalScale(Vec3(kPopStartScale));
    auto show = engine().tweens().Sequence();
    show.Append(engine().tweens().Scale(copy.transform(), Vec3(1), popSeconds).SetEase(platform::Ease::OutBack));
    show.Join(engine().tweens().LocalMove(copy.transform(), Vec3(0, riseDistance, 0), showSeconds));
    if (auto* label = copy.GetComponent<platform::Text>()) {
        platform::Ref<platform::Text> text = label;
        platform::Color clear = label->color;
        clear.a = 0;
        // Times the fade to end with the rise: with 2 s of show and 0.5 s of fade it begins at 1.5
        // s. A fade longer than the show begins at 0.
        show.Insert(std::max(0.f, showSeconds - fadeSeconds),
                    engine()
                        .tweens()
                        .ColorTo([text] { return text ? text->color : platform::Color(); },
                                 [text](const platform::Color& c) {
                                     if (auto* t = text.get()) t->color = c;
                                 },
                                 clear, fadeSeconds)
                        .SetTarget(label));
    }
    show.SetTarget(&copy);
    // The copy goes when its animation ends, so comments never pile up in the HUD.
    show.OnComplete([made] {
        if (auto* c = made.get()) c->engine().Destroy(c);
    });
}

}  // namespace game
