/*
 * Starts a sequence that writes the numbers 6 down to 0 into the label and then gives the slime a
 * no for an answer.
 */
#include "round/AskForTimeScript.h"

#include <string>

#include "arena/slimeCharacter.h"
#include "platform/ClassInfo.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"

namespace game {

const platform::ClassInfo& AskForTimeScript::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<AskForTimeScript>("AskForTimeScript", &platform::Behaviour::StaticClass())
            .Field("timerTxt", &AskForTimeScript::timerTxt)
            .Field("slime", &AskForTimeScript::slime)
            .Build();
    return info;
}

void AskForTimeScript::OnStart() { StartSequence(countDown()); }

platform::Sequence AskForTimeScript::countDown() {
    if (AudioManager::instance) AudioManager::instance->PlaySound("Time");
    for (int n = kCountFrom;; --n) {
        if (auto* label = timerTxt.get()) label->text = std::to_string(n);
        // Leaving between the label and the wait shows 0 and declines without a further step:
        // seven numbers, six waits.
        if (n == 0) break;
        co_await platform::WaitSeconds(kStepSeconds);
    }
    // Taken only once: after a tap on the accept button this changes nothing.
    if (auto* s = slime.get()) s->RegisterResponse(false);
}

}  // namespace game
