#pragma once
// Shows a full-screen advert as a card over the game, built from the UI kit: a dimmed
// backdrop, the advert's panel, a countdown in real seconds and a close button that works once
// the countdown is over. The game's sound is ducked while the card shows, and the card owns
// the screen: the engine pauses the game beneath it (clocks, frame logic, input) and resumes
// it where it was once the card has gone.
#include "platform/ads/AdvertPresenter.h"

namespace platform {

class Engine;

class CardAdvertPresenter final : public AdvertPresenter {
public:
    explicit CardAdvertPresenter(Engine& engine) : engine_(engine) {}
    void Present(const AdvertCard& card, Closed closed) override;

    // The path of the close button while a card shows (for the automation driver).
    static constexpr const char* kCloseButtonPath = "AdvertCard/Panel/CloseButton";

private:
    Engine& engine_;
};

}  // namespace platform
