#pragma once
// Puts a full-screen advert on screen. The window front-end implements it with a card over
// the game (a countdown, a close button, the game's sound ducked while it shows); headless
// runs use HeadlessAdvertPresenter, which closes every advert at once as watched.
#include <functional>

#include "platform/ads/AdvertTypes.h"

namespace platform {

class AdvertPresenter {
public:
    // watched: the player stayed until the countdown ended, which earns a rewarded reward.
    using Closed = std::function<void(bool watched)>;

    virtual ~AdvertPresenter() = default;
    // Starts showing the card and returns; calls closed exactly once, on the main thread,
    // when the card goes away (possibly before Present returns).
    virtual void Present(const AdvertCard& card, Closed closed) = 0;
    // True when every advert closes inside Present, watched, and nothing owns the screen: the
    // game never pauses for one. A recorded round must be played back with the same kind.
    virtual bool closesAtOnce() const { return false; }
};

class HeadlessAdvertPresenter final : public AdvertPresenter {
public:
    void Present(const AdvertCard& /*card*/, Closed closed) override { closed(true); }
    bool closesAtOnce() const override { return true; }
};

}  // namespace platform
