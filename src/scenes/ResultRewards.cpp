#include "scenes/ResultRewards.h"

#include "scenes/Icons.h"
#include "scenes/SceneKit.h"
#include "scenes/SlimeBuilder.h"
#include "arena/SlimeSkinParentScript.h"
#include "economy/UnlockSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "round/GameManagerScript.h"

namespace game {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {
const Color kGold = Color::Hex(0xffd23f);
const Color kGreen = Color::Hex(0x3fbf5f);

// Until the bar has a target, its pictures are a plain blob.
constexpr const char* kSkinPicture = "knob";
}  // namespace

UnlockSystem& BuildResultRewards(platform::Engine& engine, const Content& content, GameManagerScript& results,
                                 SceneObject& preview) {
    const auto& t = content.tunables;
    SceneObject& panel = *results.LevelCompletePanal;

    // Beside the panel rather than in it: the system must be live while the panel is hidden.
    auto& holder = engine.CreateObject("UnlockSystem", panel.parent());
    auto* unlock = holder.AddComponent<UnlockSystem>();
    for (int id : content.skins.unlockOrder) {
        const SkinRecord* skin = content.skins.Find(id);
        // The skin's own picture, in its own colours: the tint stays white.
        unlock->unlockData.push_back({id, skin ? SkinSprite(id) : std::string(kSkinPicture), Color::White()});
    }
    unlock->MultiPly = t.UnlockSystem.MultiPly;
    unlock->GotGift = t.UnlockSystem.GotGift;

    // The cash counter the coins fly into.
    auto& counter =
        MakeImage(engine, panel, "CashCounter", kTopRight, {-190, -70}, {320, 96}, "rounded", Color(0, 0, 0, 0.45f));
    MakeImage(engine, counter.object(), "Coin", kLeft, {50, 0}, {70, 70}, "coin", kGold);
    auto& balance = MakeLabel(engine, counter.object(), "Value", kCenter, {35, 0}, {220, 96}, "0", 54);
    unlock->Destination = &counter.object();
    unlock->valuetxt = &balance;

    // The level's reward, in the gap between the score and the ranking, and the claim button
    // where the Next button will be, so the thumb that claims is already there for Next.
    auto& reward = MakeUi(engine, panel, "RewardUI", kCenter, {0, 0}, {1080, 1920});
    reward.GetComponent<platform::UiRect>()->Stretch();
    auto& row = MakeImage(engine, reward, "RewardRow", kTop, {0, -715}, {640, 160}, "rounded", Color(0, 0, 0, 0.45f));
    MakeImage(engine, row.object(), "Coin", kLeft, {90, 0}, {110, 110}, "coin", kGold);
    auto& added = MakeLabel(engine, row.object(), "AddedValueText", kCenter, {30, 0}, {360, 160}, "+0", 96, kGold);
    auto& multi = MakeLabel(engine, row.object(), "MultiTxt", {1, 0.5f}, {-80, 0}, {140, 120}, "", 64, kGold);
    auto& gift = MakeLabel(engine, row.object(), "GiftPoints", kTop, {0, 60}, {400, 80}, "+100 GIFT", 48, kGold);
    MakeImage(engine, gift.object(), "Ribbon", kCenter, {0, 0}, {400, 80}, "rounded", Color(1, 1, 1, 0.15f));
    gift.object().SetActive(false);
    reward.SetActive(false);
    unlock->RewardUI = &reward;
    unlock->AddedValueText = &added;
    unlock->MultiTxt = &multi;
    unlock->GiftPoints = &gift;

    auto& claim =
        MakeButton(engine, reward, "ClaimButton", kBottom, {0, 120}, {560, 160}, content.texts.labels.claim, kGreen);
    unlock->claimButton = &claim;
    {
        platform::Ref<UnlockSystem> self = unlock;
        platform::Ref<platform::Button> button = &claim;
        claim.onClick.AddListener([self, button] {
            if (auto* b = button.get()) b->interactable = false;  // one claim per level
            if (auto* u = self.get()) u->climButtonClick();
        });
    }

    // The unlock bar: the next skin's picture filling over its silhouette, dark but still
    // apart from the panel behind it, so the part yet to fill reads as the slime's shape.
    auto& award = MakeImage(engine, panel, "AwardBg", kTop, {360, -1080}, {320, 400}, "rounded", Color(0, 0, 0, 0.45f));
    MakeLabel(engine, award.object(), "Caption", kTop, {0, -40}, {300, 60}, content.texts.labels.nextSkin, 40);
    auto& silhouette = MakeImage(engine, award.object(), "blackDisplayImage", kCenter, {0, 10}, {220, 220},
                                 kSkinPicture, Color(0.17f, 0.18f, 0.26f, 1));
    silhouette.preserveAspect = true;
    silhouette.object().SetActive(false);
    auto& picture =
        MakeImage(engine, award.object(), "displayImage", kCenter, {0, 10}, {220, 220}, kSkinPicture, Color::White());
    picture.preserveAspect = true;
    picture.type = platform::Image::Type::Filled;
    picture.fillMethod = platform::Image::FillMethod::Vertical;
    picture.setFillAmount(0);
    picture.object().SetActive(false);
    auto& percent = MakeLabel(engine, award.object(), "percentTxt", kBottom, {0, 50}, {300, 70}, "0%", 56, kGold);
    percent.object().SetActive(false);
    unlock->AwardBg = &award.object();
    unlock->displayImage = &picture;
    unlock->blackDisplayImage = &silhouette;
    unlock->percentTxt = &percent;

    // The Next button's two looks: plain, or the video offer for the skin the bar fills towards.
    auto& next = results.NextButton->object();
    if (auto* caption = next.FindChild("Text")) results.norrmalNextGOs.emplace_back(caption);
    auto& offer = MakeUi(engine, next, "UnlockNow", kCenter, {0, 0}, {560, 160});
    MakeImage(engine, offer, "Video", kLeft, {70, 0}, {70, 70}, "triangle", Color::White())
        .object()
        .transform()
        .setLocalRotation(platform::EulerDegrees(Vec3(0, 0, -90)));
    MakeLabel(engine, offer, "Text", kCenter, {35, 0}, {440, 160}, content.texts.labels.unlockNow, 50);
    offer.SetActive(false);
    results.RvnextGOs.emplace_back(&offer);
    auto& noThanks = MakeButton(engine, panel, "NoThanksButton", kBottom, {0, 310}, {380, 80},
                                content.texts.labels.noThanks, Color(0.35f, 0.35f, 0.4f, 1));
    noThanks.object().SetActive(false);
    results.noThanksBtnLC_Ext = &noThanks.object();
    {
        platform::Ref<GameManagerScript> gm = &results;
        platform::Ref<platform::Button> button = &noThanks;
        noThanks.onClick.AddListener([gm, button] {
            if (auto* b = button.get()) b->interactable = false;  // one way out, one level on
            if (auto* g = gm.get()) g->NoThanksBtnLC();
        });
    }

    // The coins fly above everything else on the panel.
    auto& coins = MakeUi(engine, panel, "Coins", kCenter, {0, 0}, {10, 10});
    coins.GetComponent<platform::UiRect>()->Stretch();
    unlock->parent = &coins;
    unlock->rewardPrefab = {"Coin", [](platform::Engine& e, SceneObject* parent) -> SceneObject& {
                                auto& coin = MakeImage(e, *parent, "Coin", kCenter, {0, 0}, {90, 90}, "coin", kGold);
                                coin.raycastTarget = false;
                                return coin.object();
                            }};

    // The skin won by the video: a glow turning behind the skin's model, and a way on.
    auto& unlocked = MakeUi(engine, panel, "panelUnlockNow", kCenter, {0, 0}, {1080, 1920});
    unlocked.GetComponent<platform::UiRect>()->Stretch();
    auto& shade =
        MakeImage(engine, unlocked, "Shade", kCenter, {0, 0}, {1080, 1920}, "", Color(0.04f, 0.05f, 0.12f, 0.9f));
    shade.object().GetComponent<platform::UiRect>()->Stretch();
    shade.raycastTarget = true;  // the result buttons underneath are out of reach
    auto& glow =
        MakeImage(engine, unlocked, "awardPopup", kCenter, {0, 60}, {900, 900}, "star", Color(1, 0.85f, 0.3f, 0.3f));
    glow.raycastTarget = false;
    MakeLabel(engine, unlocked, "Title", kTop, {0, -360}, {1000, 160}, "NEW SKIN!", 120, kGold);
    // The preview display: the UI draws over the world, so the won skin is shown as its
    // picture here, in front of its model.
    auto& display =
        MakeImage(engine, unlocked, "SkinDisplay", kCenter, {0, 60}, {440, 440}, kSkinPicture, Color::White());
    display.preserveAspect = true;
    display.raycastTarget = false;
    display.object().SetActive(false);
    auto& proceed = MakeButton(engine, unlocked, "ContinueButton", kBottom, {0, 220}, {560, 160},
                               content.texts.labels.proceed, kGreen);
    {
        platform::Ref<GameManagerScript> gm = &results;
        platform::Ref<platform::Button> button = &proceed;
        proceed.onClick.AddListener([gm, button] {
            if (auto* b = button.get()) b->interactable = false;
            if (auto* g = gm.get()) g->ContinueBtn();
        });
    }
    unlocked.SetActive(false);

    // The won skin's model, in front of the camera; every skin stays hidden until one is won.
    auto& rig = engine.CreateObject("SkinPreview", &preview);
    rig.transform().setLocalPosition({0, -0.3f, 6.f});
    rig.transform().setLocalRotation(platform::EulerDegrees(Vec3(15, 180, 0)));
    auto* catalogue = rig.AddComponent<SlimeSkinParentScript>();
    BuildSkins(engine, content, rig, *catalogue);

    results.unlockSystem = unlock;
    results.panelUnlockNow = &unlocked;
    results.awardPopup = &glow.object();
    results.renderParent = catalogue;
    results.renderT = &display.object();
    return *unlock;
}

}  // namespace game
