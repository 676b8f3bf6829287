/*
 * Steps an Engine frame by frame and checks what AdvertService shows a game: readiness, the result
 * of a show, the reward signal and the activity log. A load has to be asked for and frames have to
 * pass before an advert is ready, and a show then uses it up. Without a presenter a show finishes
 * and pays inside the call. The card tests pass HeldPresenter, which stores the close callback so
 * that the test decides when and how the card ends. The final test runs CardAdvertPresenter
 * without the service and reads its countdown text.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/EngineTestSupport.h"
#include "platform/ads/AdvertService.h"
#include "platform/ads/CardAdvertPresenter.h"
#include "platform/ui/Text.h"

using namespace platform;
using platform::testing::Step;

namespace {

constexpr const char* kUnit = "93aed4befad7e40c";
constexpr const char* kOther = "bbe3ff305ea00087";

// Fields not named here keep their defaults. The fixed default seed makes the fill draws the same
// on each run.
AdvertSettings Settings(float loadSeconds, float fillRate, std::uint64_t seed = 7) {
    AdvertSettings s;
    s.loadSeconds = loadSeconds;
    s.fillRate = fillRate;
    s.seed = seed;
    return s;
}

// Steps frames of 0.1 s of real time.
void StepReal(Engine& engine, double seconds) {
    // Whole frames only: 0.25 s runs three frames and ends at 0.3 s. The 1e-9 slack in the loop
    // keeps a sum that lands a hair under the target from costing one more frame.
    const double until = engine.time().unscaledTime + seconds;
    while (engine.time().unscaledTime + 1e-9 < until) engine.Frame(0.1f);
}

// Keeps the card up until the test closes it, as the window does.
class HeldPresenter : public AdvertPresenter {
public:
    // Stores the callback without calling it, so the service believes the card is still up. A
    // later Present overwrites the stored one.
    void Present(const AdvertCard& c, Closed done) override {
        card = c;
        closed = std::move(done);
        ++presented;
    }
    AdvertCard card;
    Closed closed;
    int presented = 0;
};

TEST(AdsService, LoadBecomesReadyAfterItsRealSecondsEvenWhenGameTimeIsAlmostStopped) {
    Engine engine;
    AdvertService ads(engine, Settings(2.f, 1.f));
    engine.time().timeScale = 0.0001f;  // the halftime offer's slow motion

    EXPECT_FALSE(ads.IsRewardedReady(kUnit));
    ads.LoadRewarded(kUnit);
    EXPECT_FALSE(ads.IsRewardedReady(kUnit)) << "a load never completes in the call that asked for it";
    // 1.9 s is short of the 2 s load and 0.2 s more takes it to 2.1 s. Game time moves by only
    // about 0.0002 s meanwhile, so a load timed on the scaled clock would still be pending.
    StepReal(engine, 1.9);
    EXPECT_FALSE(ads.IsRewardedReady(kUnit));
    StepReal(engine, 0.2);
    EXPECT_TRUE(ads.IsRewardedReady(kUnit));
    EXPECT_FALSE(ads.IsRewardedReady(kOther)) << "readiness is per ad unit";
    EXPECT_FALSE(ads.IsInterstitialReady(kUnit)) << "and per format";
}

TEST(AdsService, ZeroLoadTimeStillNeedsAFrame) {
    Engine engine;
    // With zero seconds the load is due at once, yet its result is applied by a frame and not
    // inside LoadRewarded, so callers see the same order as with a slow load.
    AdvertService ads(engine, Settings(0.f, 1.f));
    ads.LoadRewarded(kUnit);
    EXPECT_FALSE(ads.IsRewardedReady(kUnit));
    Step(engine, 1);
    EXPECT_TRUE(ads.IsRewardedReady(kUnit));
}

TEST(AdsService, RepeatedLoadsDoNotRestartTheOneUnderWay) {
    Engine engine;
    AdvertService ads(engine, Settings(1.f, 1.f));
    ads.LoadRewarded(kUnit);
    StepReal(engine, 0.6);
    ads.LoadRewarded(kUnit);
    // 1.1 s after the first request, but only 0.5 s after the second: had that one restarted the 1
    // s load, the advert would not be ready.
    StepReal(engine, 0.5);
    EXPECT_TRUE(ads.IsRewardedReady(kUnit));
    ads.LoadRewarded(kUnit);  // already ready
    EXPECT_EQ(ads.loadsStarted(), 1);
    // Each request is logged, also those that start nothing; the started flag tells them apart,
    // while loadsStarted counts only the first.
    auto loads = engine.activity().OfKind("ad.load");
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_TRUE(loads[0]["started"].get<bool>());
    EXPECT_FALSE(loads[1]["started"].get<bool>());
    EXPECT_FALSE(loads[2]["started"].get<bool>());
}

// Fill outcomes in request order for a given rate and seed.
std::vector<bool> Fills(float fillRate, std::uint64_t seed, int loads) {
    // A new engine and service per call, so the random draws begin again from the seed.
    Engine engine;
    AdvertService ads(engine, Settings(0.5f, fillRate, seed));
    std::vector<bool> out;
    for (int i = 0; i < loads; ++i) {
        ads.LoadRewarded(kUnit);
        // 0.6 s outlasts the 0.5 s load, so not ready afterwards means it came back empty, not
        // that it is still pending.
        StepReal(engine, 0.6);
        const bool filled = ads.IsRewardedReady(kUnit);
        out.push_back(filled);
        if (filled) ads.ShowRewarded(kUnit);  // use it up so the next load starts
    }
    return out;
}

TEST(AdsService, FillRateDecidesLoadsRepeatablyFromTheSeed) {
    const auto a = Fills(0.5f, 42, 40);
    EXPECT_EQ(a, Fills(0.5f, 42, 40)) << "same seed, same outcomes";
    // Half of 40 is 20, with a spread of about 3, so accepting 9 to 31 fails only a rate that is
    // ignored or far off.
    const auto filled = std::count(a.begin(), a.end(), true);
    EXPECT_GT(filled, 8);
    EXPECT_LT(filled, 32);
    EXPECT_NE(a, Fills(0.5f, 43, 40));

    // The end points are exact: rate 0 fills none of the ten loads and rate 1 fills all ten, so no
    // band is allowed here.
    const auto none = Fills(0.f, 42, 10);
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
    const auto all = Fills(1.f, 42, 10);
    EXPECT_EQ(std::count(all.begin(), all.end(), true), 10);
}

TEST(AdsService, EmptyLoadIsReportedAndCanBeRetried) {
    Engine engine;
    AdvertService ads(engine, Settings(0.5f, 0.f));
    ads.LoadRewarded(kUnit);
    StepReal(engine, 0.6);
    // One more update after the load has ended must not report it again: ad.ready keeps a single
    // entry.
    ads.Update();
    EXPECT_FALSE(ads.IsRewardedReady(kUnit));
    auto outcomes = engine.activity().OfKind("ad.ready");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0]["filled"].get<bool>());

    // Settings can change on a live service and apply to the load started next. The failed attempt
    // stays in the count, hence 2 below.
    ads.setSettings(Settings(0.5f, 1.f));
    ads.LoadRewarded(kUnit);
    EXPECT_EQ(ads.loadsStarted(), 2) << "a failed load does not block a new one";
    StepReal(engine, 0.6);
    EXPECT_TRUE(ads.IsRewardedReady(kUnit));
}

TEST(AdsService, ShowingUsesTheAdvertUpAndFiresTheRewardAtTheEnd) {
    Engine engine;
    AdvertService ads(engine, Settings(0.5f, 1.f));
    // ShowRewarded is called without a placement, so the name is registered per unit and comes
    // back in both AdInfo and the ad.show entry.
    ads.SetPlacementName(kUnit, "SpinWheelRV");
    std::vector<std::string> rewards;
    ads.rewardReceived.AddListener([&](const std::string& unit, const AdReward& reward, const AdInfo& info) {
        rewards.push_back(unit + "/" + reward.label + "/" + std::to_string(reward.amount) + "/" + info.placement);
    });

    EXPECT_FALSE(ads.ShowRewarded(kUnit)) << "nothing loaded, nothing shown";
    EXPECT_TRUE(rewards.empty());

    ads.LoadRewarded(kUnit);
    StepReal(engine, 0.6);
    EXPECT_TRUE(ads.ShowRewarded(kUnit));
    // The listener has already run when ShowRewarded returns, as there is no card to wait for.
    EXPECT_EQ(rewards, (std::vector<std::string>{std::string(kUnit) + "/Reward/1/SpinWheelRV"}));
    EXPECT_FALSE(ads.IsRewardedReady(kUnit)) << "a shown advert needs a new load";
    EXPECT_FALSE(ads.ShowRewarded(kUnit));
    EXPECT_EQ(rewards.size(), 1u);

    // Refused shows are logged as well: one before the load, one that worked, one after the advert
    // was used up.
    auto shows = engine.activity().OfKind("ad.show");
    ASSERT_EQ(shows.size(), 3u);
    EXPECT_FALSE(shows[0]["shown"].get<bool>());
    EXPECT_TRUE(shows[1]["shown"].get<bool>());
    EXPECT_EQ(shows[1]["placement"], "SpinWheelRV");
    EXPECT_EQ(shows[1]["adUnit"], kUnit);
}

TEST(AdsService, InterstitialsShowWithoutReward) {
    Engine engine;
    AdvertService ads(engine, Settings(0.5f, 1.f));
    int rewards = 0;
    ads.rewardReceived.AddListener([&](const std::string&, const AdReward&, const AdInfo&) { ++rewards; });
    ads.LoadInterstitial(kOther);
    StepReal(engine, 0.6);
    // Here the placement comes with the call, not from SetPlacementName.
    EXPECT_TRUE(ads.ShowInterstitial(kOther, "NextBtn"));
    EXPECT_FALSE(ads.IsInterstitialReady(kOther));
    EXPECT_EQ(rewards, 0);
    auto shows = engine.activity().OfKind("interstitial.show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["placement"], "NextBtn");
    EXPECT_EQ(engine.activity().OfKind("interstitial.load").size(), 1u);
}

TEST(AdsService, ForcedReadinessHoldsUntilCleared) {
    Engine engine;
    AdvertService ads(engine, Settings(0.5f, 1.f));
    ads.ForceReady(kUnit, true);
    EXPECT_TRUE(ads.IsRewardedReady(kUnit));
    EXPECT_TRUE(ads.ShowRewarded(kUnit));
    EXPECT_TRUE(ads.IsRewardedReady(kUnit)) << "forced ready survives a show";

    // Forcing hides the result but does not stop the load, which still runs and fills underneath.
    // Clearing then uncovers it without another request.
    ads.ForceReady(kUnit, false);
    ads.LoadRewarded(kUnit);
    StepReal(engine, 0.6);
    EXPECT_FALSE(ads.IsRewardedReady(kUnit)) << "forced not ready never fills";
    EXPECT_FALSE(ads.ShowRewarded(kUnit));

    ads.ClearForced(kUnit);
    EXPECT_TRUE(ads.IsRewardedReady(kUnit)) << "the load that finished meanwhile counts again";
}

TEST(AdsService, WindowCardRewardsOnlyWhenWatchedAndBlocksASecondShow) {
    Engine engine;
    auto presenter = std::make_shared<HeldPresenter>();
    AdvertSettings settings = Settings(0.5f, 1.f);
    settings.cardSeconds = 4.f;
    AdvertService ads(engine, settings, presenter);
    int rewards = 0;
    ads.rewardReceived.AddListener([&](const std::string&, const AdReward&, const AdInfo&) { ++rewards; });
    // Forced readiness needs no load and survives a show, so kUnit can be shown a second time
    // below.
    ads.ForceReady(kUnit, true);
    ads.ForceReady(kOther, true);

    ASSERT_TRUE(ads.ShowRewarded(kUnit));
    EXPECT_EQ(presenter->card.seconds, 4.f);
    EXPECT_EQ(presenter->card.adUnit, kUnit);
    EXPECT_TRUE(ads.showing());
    EXPECT_FALSE(ads.ShowInterstitial(kOther)) << "one card at a time";
    EXPECT_EQ(rewards, 0) << "the reward comes when the card closes";
    presenter->closed(true);
    presenter->closed(true);  // a second close is ignored
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(ads.showing());

    // Succeeds only if the first close has freed the service for another card.
    ASSERT_TRUE(ads.ShowRewarded(kUnit));
    presenter->closed(false);  // closed before the countdown ended
    EXPECT_EQ(rewards, 1);
}

// The card outlives the service (the window closes it after the scene went): closing it then
// neither crashes nor pays a reward through the departed service.
TEST(AdsService, CloseAfterTheServiceIsGoneIsHarmless) {
    Engine engine;
    auto presenter = std::make_shared<HeldPresenter>();
    // Declared outside the inner block, like the presenter, so that both are still alive when the
    // callback runs after the service is destroyed.
    int rewards = 0;
    {
        AdvertService ads(engine, Settings(0.5f, 1.f), presenter);
        ads.rewardReceived.AddListener([&](const std::string&, const AdReward&, const AdInfo&) { ++rewards; });
        ads.ForceReady(kUnit, true);
        ASSERT_TRUE(ads.ShowRewarded(kUnit));
    }
    ASSERT_EQ(presenter->presented, 1);
    // Calling an empty std::function throws, so the callback is checked before it is used.
    ASSERT_TRUE(presenter->closed);
    presenter->closed(true);
    EXPECT_EQ(rewards, 0);
}

TEST(AdsService, UnsubscribedHandlerIsNotCalled) {
    Engine engine;
    AdvertService ads(engine, Settings(0.5f, 1.f));
    int dropped = 0, kept = 0;
    Connection dropping =
        ads.rewardReceived.Connect([&](const std::string&, const AdReward&, const AdInfo&) { ++dropped; });
    ads.rewardReceived.AddListener([&](const std::string&, const AdReward&, const AdInfo&) { ++kept; });
    // Disconnected before the show. The kept listener proves that the signal did fire, so a zero
    // in dropped is not just a missing reward.
    dropping.Disconnect();
    ads.ForceReady(kUnit, true);
    ASSERT_TRUE(ads.ShowRewarded(kUnit));
    EXPECT_EQ(kept, 1) << "the reward was paid";
    EXPECT_EQ(dropped, 0);
}

}  // namespace

namespace {

// The window's card promises a reward only for a rewarded advert.
TEST(AdvertCard, CountdownCaptionFollowsTheAdvertsFormat) {
    struct Case {
        AdvertFormat format;
        const char* counting;
        const char* done;
    };
    const Case cases[] = {{AdvertFormat::Rewarded, "Reward in 2", "Reward earned"},
                          {AdvertFormat::Interstitial, "Ad ends in 2", "You may close the ad"}};
    for (const Case& c : cases) {
        Engine engine;
        CardAdvertPresenter presenter(engine);
        AdvertCard card;
        card.format = c.format;
        // The captions replace {} with whole seconds. After the first 0.1 s frame about 1.9 s are
        // left and the text still has to say 2, so a part second counts as a whole one.
        card.seconds = 2;
        card.texts.rewardIn = "Reward in {}";
        card.texts.adEndsIn = "Ad ends in {}";
        card.texts.rewardEarned = "Reward earned";
        card.texts.mayClose = "You may close the ad";
        presenter.Present(card, [](bool) {});
        Step(engine, 1, 0.1f);
        auto* label = engine.FindByPath("AdvertCard/Panel/Countdown");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<Text>()->text, c.counting) << ToString(c.format);
        // The game's clocks stand still beneath the card, which counts real frame time.
        Step(engine, 25, 0.1f);
        // 25 frames add 2.5 s, past the 2 s countdown. The label is read without a new lookup, so
        // the card has to stay up once the count has ended.
        EXPECT_EQ(label->GetComponent<Text>()->text, c.done) << ToString(c.format);
    }
}

}  // namespace
