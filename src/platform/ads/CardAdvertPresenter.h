#pragma once
// Shows a full-screen advert as a card over the game, built from the UI kit: a dimmed
// backdrop, the advert's panel, a countdown in real seconds and a close button that works once
// the countdown is over. The game's sound is ducked while the card shows. The game itself
// keeps running underneath, as the rewards do not wait for the advert to end.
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
