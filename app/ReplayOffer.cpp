/*
 * Sits at the engine's input tap and passes the per-frame hooks to the recorder during normal
 * play, or to the replay player while a replay is watched. Watch checks the kept file and parks it
 * in pending_; AfterFrame then starts it between frames, and later stops it once the replay is
 * done and its end has lingered. start and stop form a pair: the clock, random state, store and
 * analytics that start sets aside are what stop puts back before it loads the home scene.
 */
#include "ReplayOffer.h"

#include <filesystem>

#include <fmt/format.h>

#include "game/Game.h"
#include "platform/Log.h"
#include "platform/analytics/AnalyticsService.h"

namespace app {

namespace {
// How long the replayed round's end stays on screen before the game goes home (real seconds).
constexpr double kLingerSeconds = 3.0;
}  // namespace

ReplayOffer::ReplayOffer(game::Game& game, std::string path) : game_(game), recorder_(game, std::move(path)) {
    // The recorder put itself at the input step; this offer stands there instead and hands
    // it every frame that is not a replay being watched.
    game_.engine().setInputTap(this);
    // The deleter does nothing because the registry does not own this object; the pointer only
    // makes it findable. The destructor must therefore withdraw it.
    game_.engine().services().Provide<game::RoundReplays>(
        std::shared_ptr<game::RoundReplays>(this, [](game::RoundReplays*) {}));
}

ReplayOffer::~ReplayOffer() {
    auto& engine = game_.engine();
    if (player_) {
        // Closed while watching: the player's own store and analytics go back before anything
        // else can write.
        if (savedStore_) engine.services().Provide<platform::PreferenceStore>(savedStore_);
        if (savedAnalytics_) engine.services().Provide<platform::AnalyticsService>(savedAnalytics_);
        recorder_.SetPaused(false);
    }
    // An empty pointer replaces the non-owning one, which would otherwise dangle once this object
    // is gone.
    engine.services().Provide<game::RoundReplays>(std::shared_ptr<game::RoundReplays>());
    // Members outlive the destructor's body, so the recorder is still alive to take over the tap.
    // A tap that someone else has set since is left alone.
    if (engine.inputTap() == this) engine.setInputTap(&recorder_);
}

// True means only that the replay was accepted; it begins at the end of a frame. On refusal the
// reason goes to why, which may be null.
bool ReplayOffer::Watch(std::string* why) {
    auto say = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (player_ || pending_) return say("a replay is already playing");
    if (!recorder_.lastRoundKept()) return say("this round's replay was not kept");
    std::error_code ec;
    // With the error_code overload a failed lookup counts as a missing file instead of throwing.
    if (!std::filesystem::exists(recorder_.path(), ec)) return say("no replay is kept at " + recorder_.path());
    std::string error;
    auto replay = ReadReplay(recorder_.path(), &error);
    if (!replay) return say(error);
    const std::string refusal = ReplayRefusal(*replay, game_.options().assetDir);
    if (!refusal.empty()) return say(refusal);
    if (!game_.engine().scenes().IsRegistered(replay->scene))
        return say(fmt::format("the replay's scene {} does not exist", replay->scene));
    pending_ = std::make_unique<Replay>(std::move(*replay));
    return true;
}

void ReplayOffer::start(platform::Engine& engine) {
    replay_ = std::move(pending_);
    // These four must be read before the services are replaced and the player prepared; read
    // later, the saved store would be the throwaway one.
    savedTime_ = engine.time();
    savedRandom_ = engine.random().state();
    savedStore_ = engine.services().Shared<platform::PreferenceStore>();
    savedAnalytics_ = engine.services().Shared<platform::AnalyticsService>();
    recorder_.SetPaused(true);
    engine.services().Provide<platform::PreferenceStore>(
        std::shared_ptr<platform::PreferenceStore>(platform::PreferenceStore::Open(":memory:")));
    platform::AnalyticsService::Provide(engine, {});
    player_ = std::make_unique<ReplayPlayer>(*replay_);
    std::string error;
    const bool ready = player_->Prepare(game_, false, &error);
    engine.setInputTap(this);  // the player puts itself there; this offer forwards to it
    // By now everything stop puts back has been saved, so it can also undo a start that failed.
    if (!ready) {
        platform::log::Line("Watch replay: cannot play the replay: " + error);
        stop(engine);
        return;
    }
    lingerUntil_ = -1;
    platform::log::Line(fmt::format("Watch replay: playing the last round ({} frames)", replay_->frames.size()));
    engine.activity().Add("replay.watch", {{"frames", replay_->frames.size()}, {"scene", replay_->scene}});
}

void ReplayOffer::stop(platform::Engine& engine) {
    // Only a replay that ran to its end is judged. Drift noticed along the way is reported first;
    // the end states are compared only when there was none.
    if (player_ && player_->done()) {
        std::string difference = player_->drift();
        if (difference.empty()) difference = FirstDifference(replay_->end, player_->endState());
        if (difference.empty())
            platform::log::Line("Watch replay: the round ended as recorded");
        else
            platform::log::Line("Watch replay: the round drifted from its recording at " + difference);
        engine.activity().Add("replay.watched", {{"frames", player_->framesPlayed()}, {"matches", difference.empty()}});
    }
    // The player was built from *replay_, so it goes before the replay does.
    player_.reset();
    replay_.reset();
    engine.setInputTap(this);
    if (savedStore_) engine.services().Provide<platform::PreferenceStore>(savedStore_);
    if (savedAnalytics_) engine.services().Provide<platform::AnalyticsService>(savedAnalytics_);
    savedStore_.reset();
    savedAnalytics_.reset();
    // The clock and the generator carry on from where the player left them.
    engine.time() = savedTime_;
    engine.random().setState(savedRandom_);
    recorder_.SetPaused(false);
    // Empties the raw input so that nothing left from the watch carries over to the home screen.
    engine.input().setRaw({});
    engine.scenes().LoadScene(game::kHomeScene);
}

// Unlike the other hooks, this one does not ask done(): the player keeps giving the frame length
// during the linger too.
float ReplayOffer::FrameSeconds(platform::Engine& engine, float seconds) {
    if (player_) return player_->FrameSeconds(engine, seconds);
    return recorder_.FrameSeconds(engine, seconds);
}

void ReplayOffer::BeforeInput(platform::Engine& engine) {
    if (!player_) return recorder_.BeforeInput(engine);
    if (!player_->done()) return player_->BeforeInput(engine);
    // The replayed round's end is only to be looked at: its buttons do not take presses.
    engine.input().setRaw({});
    engine.pointer().ReplacePending({});
}

void ReplayOffer::AfterInput(platform::Engine& engine) {
    if (!player_) return recorder_.AfterInput(engine);
    if (!player_->done()) return player_->AfterInput(engine);
    // Centres the stick after the input step, so whatever that step read cannot steer during the
    // linger.
    engine.input().SetJoystick({0, 0});
}

void ReplayOffer::AfterFrame(platform::Engine& engine) {
    if (player_) {
        if (!player_->done()) {
            player_->AfterFrame(engine);
            return;
        }
        // A negative value means no deadline yet, so the first finished frame sets it: done at
        // 42.0 s, home at 45.0 s. Unscaled time keeps the wait the same even if the round's end
        // slows or stops the scaled clock.
        if (lingerUntil_ < 0) lingerUntil_ = engine.time().unscaledTime + kLingerSeconds;
        if (engine.time().unscaledTime >= lingerUntil_) stop(engine);
        return;
    }
    // The recorder completes its own frame first, because start pauses it.
    recorder_.AfterFrame(engine);
    if (pending_) start(engine);
}

}  // namespace app
