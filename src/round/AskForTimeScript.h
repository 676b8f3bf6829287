#pragma once
// The countdown of the extra-time offer. The round runs at a tenth of its speed while the
// offer is open, so its six 0.1 s steps last six seconds; when they run out, the offer is
// declined on the player's behalf.
#include "platform/Engine.h"

namespace platform {
class Text;
}

namespace game {

class slimeCharacter;

class AskForTimeScript : public platform::Behaviour {
    PLATFORM_CLASS(AskForTimeScript)
public:
    static constexpr int kCountFrom = 6;
    static constexpr float kStepSeconds = 0.1f;

    platform::Ref<platform::Text> timerTxt;
    // The player's slime, which takes the answer.
    platform::Ref<slimeCharacter> slime;

    void OnStart() override;

private:
    platform::Sequence countDown();
};

}  // namespace game
