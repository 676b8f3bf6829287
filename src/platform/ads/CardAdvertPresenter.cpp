#include "platform/ads/CardAdvertPresenter.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

// A caption with one {} for the seconds; one that does not format shows as it stands.
std::string Countdown(const std::string& caption, int seconds) {
    try {
        // The caption is only known at run time, so fmt cannot check it when compiling and a
        // malformed one throws here. A caption of "Wait {}" with 3 gives "Wait 3".
        return fmt::format(fmt::runtime(caption), seconds);
    } catch (const fmt::format_error&) {
        return caption;
    }
}

// Counts the card down on the real clock (the game's clocks stand still beneath it) and
// closes it from its button.
class AdvertCardView : public Behaviour {
public:
    AdvertPresenter::Closed closed;
    float secondsLeft = 5;
    bool rewarded = true;  // an interstitial earns nothing, so its card does not promise it
    AdvertCardTexts texts;
    Ref<Text> countdown;
    Ref<Button> close;

    void OnStart() override { AudioDevice::Of(engine()).Duck(true); }
    void OnUpdate() override {
        if (secondsLeft > 0) secondsLeft -= engine().time().realDeltaTime;
        const bool done = secondsLeft <= 0;
        if (auto* label = countdown.get())
            label->text =
                done ? (rewarded ? texts.rewardEarned : texts.mayClose)
                     : Countdown(rewarded ? texts.rewardIn : texts.adEndsIn, static_cast<int>(std::ceil(secondsLeft)));
        if (auto* button = close.get()) button->interactable = done;
    }
    void Finish() {
        if (!closed) return;
        auto callback = std::move(closed);
        closed = nullptr;
        AudioDevice::Of(engine()).Duck(false);
        engine().Destroy(&object());
        callback(secondsLeft <= 0);
    }
    void OnDestroy() override {
        // Closed by a scene change or shutdown: the advert was not watched to the end.
        if (closed) {
            auto callback = std::move(closed);
            closed = nullptr;
            AudioDevice::Of(engine()).Duck(false);
            callback(false);
        }
    }
};

SceneObject& Element(Engine& engine, SceneObject& parent, const char* name, Vec2 position, Vec2 size) {
    auto& o = engine.CreateObject(name, &parent);
    auto* rect = o.AddComponent<UiRect>();
    rect->sizeDelta = size;
    rect->setAnchoredPosition(position);
    return o;
}

}  // namespace

void CardAdvertPresenter::Present(const AdvertCard& card, Closed closed) {
    auto& root = engine_.CreateObject("AdvertCard");
    engine_.DontDestroyOnLoad(root);
    // A full-screen advert takes the screen from the game: it pauses beneath the card until
    // the card is destroyed.
    engine_.AddScreenOwner(root);
    root.AddComponent<Canvas>()->sortOrder = 1000;
    auto& dim = Element(engine_, root, "Backdrop", {0, 0}, {4000, 4000});
    auto* backdrop = dim.AddComponent<Image>();
    backdrop->color = Color(0, 0, 0, 0.75f);  // catches every press, so the game beneath is not played

    auto& panel = Element(engine_, root, "Panel", {0, 0}, {860, 1300});
    auto* panelImage = panel.AddComponent<Image>();
    panelImage->sprite = "panel";
    panelImage->color = Color::Hex(0x2a2f6b);
    auto title = [&](const char* name, Vec2 at, Vec2 size, std::string text, float fontSize, Color color) {
        auto& o = Element(engine_, panel, name, at, size);
        auto* label = o.AddComponent<Text>();
        label->text = std::move(text);
        label->fontSize = fontSize;
        label->color = color;
        label->bold = true;
        return label;
    };
    title("Kind", {0, 560}, {800, 80},
          card.format == AdvertFormat::Rewarded ? card.texts.rewardedKind : card.texts.interstitialKind, 44,
          Color::Hex(0xffd23f));
    auto& art = Element(engine_, panel, "Art", {0, 150}, {560, 560});
    auto* artImage = art.AddComponent<Image>();
    artImage->sprite = "star";
    artImage->color = Color::Hex(0x7ee8fa);
    artImage->raycastTarget = false;
    title("Product", {0, -220}, {800, 90}, card.texts.product, 64, Color::White());
    title("Pitch", {0, -310}, {800, 70}, card.texts.pitch, 40, Color(1, 1, 1, 0.8f));
    auto* countdown = title("Countdown", {0, -420}, {800, 70}, "", 42, Color::Hex(0xffd23f));

    auto& closeObject = Element(engine_, panel, "CloseButton", {360, 580}, {100, 100});
    auto* closeImage = closeObject.AddComponent<Image>();
    closeImage->sprite = "cross";
    closeImage->color = Color::White();
    auto* close = closeObject.AddComponent<Button>();
    close->interactable = false;

    auto* view = root.AddComponent<AdvertCardView>();
    view->closed = std::move(closed);
    view->secondsLeft = card.seconds;
    view->rewarded = card.format == AdvertFormat::Rewarded;
    view->texts = card.texts;
    view->countdown = countdown;
    view->close = close;
    Ref<AdvertCardView> viewRef = view;
    close->onClick.AddListener([viewRef] {
        if (auto* v = viewRef.get()) v->Finish();
    });
}

}  // namespace platform
