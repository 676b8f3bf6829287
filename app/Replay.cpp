// Recording rounds and playing them back.
#include "Replay.h"

#include <cstdio>
#include <iostream>

#include <fmt/format.h>

#include "Options.h"
#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/ads/AdvertService.h"
#include "platform/ads/CardAdvertPresenter.h"

namespace app {

using nlohmann::json;

namespace {

// A pixel as a share of the screen on each axis: (270, 480) on a 540 by 960 screen gives (0.5,
// 0.5). Playback multiplies by its own screen size to get a pixel back.
platform::Vec2 Share(platform::Vec2 pixel, platform::Vec2 screen) { return {pixel.x / screen.x, pixel.y / screen.y}; }

}  // namespace

// --- recording -----------------------------------------------------------------------------------

ReplayRecorder::ReplayRecorder(game::Game& game, std::string path) : game_(game), path_(std::move(path)) {
    // Taken once here and copied into each round's replay by begin.
    digest_ = ContentDigest(game_.options().assetDir);
    game_.engine().setInputTap(this);
    // Leaving a round ends its recording, while the round still stands to be looked at.
    game_.engine().scenes().SetUnloadListener([this] { Finish(); });
    // A round's scene starts a new recording as it is built; other scenes leave the recorder idle.
    game_.engine().scenes().SetBuildListener([this](int buildIndex) {
        if (IsRoundScene(buildIndex)) begin(buildIndex);
    });
}

ReplayRecorder::~ReplayRecorder() {
    // Comes first so that a round still being recorded is written while the recorder is whole.
    Finish();
    auto& engine = game_.engine();
    // Another tap may have taken this one's place in the meantime, and that one must stay.
    if (engine.inputTap() == this) engine.setInputTap(nullptr);
    // Both listeners hold this recorder's address, so they have to go before it does.
    engine.scenes().SetBuildListener({});
    engine.scenes().SetUnloadListener({});
}

void ReplayRecorder::begin(int buildIndex) {
    if (paused_) return;
    auto& engine = game_.engine();
    lastKept_ = false;
    replay_ = Replay{};
    replay_.content = digest_;
    replay_.seed = game_.options().seed;
    replay_.scene = buildIndex;
    replay_.mode = CaptureMode();
    replay_.random = engine.random().state();
    replay_.time = engine.time();
    replay_.screen = engine.screenSize();
    replay_.prefs = game_.prefs().Entries();
    auto* adverts = engine.services().Get<platform::AdvertService>();
    replay_.pausingAdverts = adverts && !adverts->presenter()->closesAtOnce();
    recording_ = true;
    hadPlayer_ = false;
    heldKeyFrames_ = 0;
}

// Opens a frame's record; BeforeInput and AfterInput fill it and AfterInput files it, so the hooks
// have to run in that order. The length is noted and handed back unchanged.
float ReplayRecorder::FrameSeconds(platform::Engine& /*engine*/, float seconds) {
    frame_ = ReplayFrame{};
    frame_.seconds = seconds;
    return seconds;
}

void ReplayRecorder::BeforeInput(platform::Engine& engine) {
    if (!recording_) return;
    const platform::Vec2 screen = engine.screenSize();
    frame_.raw = engine.input().raw();
    frame_.raw.pointerPosition = Share(frame_.raw.pointerPosition, screen);
    // Targets are kept as paths because an object's address means nothing in another run; an empty
    // path stands for no target.
    for (const auto& r : engine.pointer().Pending())
        frame_.reports.push_back({r.kind, Share(r.pixel, screen), r.target ? engine.PathOf(*r.target) : "", r.text});
}

void ReplayRecorder::AfterInput(platform::Engine& engine) {
    if (!recording_) return;
    frame_.stick = engine.input().joystick();
    // What a front-end wrote before delivery never reaches the frame's logic; the stick does.
    frame_.raw.joystick = frame_.stick;
    if (replay_.frames.size() >= kReplayMaxFrames) {
        recording_ = false;
        replay_ = Replay{};
        platform::log::Line("this round ran too long to keep its replay");
        return;
    }
    // A replay that could not be read back is not kept either.
    heldKeyFrames_ += frame_.raw.held.size();
    if (frame_.raw.held.size() > kReplayMaxKeys || frame_.raw.tapped.size() > kReplayMaxKeys ||
        heldKeyFrames_ > kReplayMaxHeldKeyFrames) {
        recording_ = false;
        replay_ = Replay{};
        platform::log::Line("this round held too many keys at once to keep its replay");
        return;
    }
    replay_.frames.push_back(frame_);
}

void ReplayRecorder::AfterFrame(platform::Engine& engine) {
    if (!recording_) return;
    // Stays true once set, so RoundOver still learns that there was a player after the slime is
    // gone.
    if (PlayerPresent()) hadPlayer_ = true;
    if (replay_.frames.size() % kReplayCheckFrames == 0) replay_.frames.back().check = RoundState(engine);
    if (RoundOver(hadPlayer_)) Finish();
}

// Returns false only when writing fails; having nothing to write counts as success. The flag is
// cleared before anything else, so the round's end, the scene's unloading and the destructor can
// each call this and the round is written once.
bool ReplayRecorder::Finish() {
    if (!recording_) return true;
    recording_ = false;
    if (replay_.frames.empty()) return true;  // loaded and left at once: nothing was played
    // Called after a frame, or before the round's scene goes: the round as its last frame left it.
    replay_.end = RoundState(game_.engine());
    std::string error;
    if (!WriteReplay(replay_, path_, &error)) {
        platform::log::Line("the round's replay was not kept: " + error);
        return false;
    }
    ++written_;
    lastKept_ = true;
    return true;
}

// --- playing back --------------------------------------------------------------------------------

bool ReplayPlayer::Prepare(game::Game& game, bool headlessScreen, std::string* error) {
    auto& engine = game.engine();
    if (!engine.scenes().IsRegistered(replay_.scene)) {
        if (error) *error = fmt::format("the replay's scene {} does not exist", replay_.scene);
        return false;
    }
    // The store the game reads now: a replay watched in a running game has a throwaway one
    // standing in for the player's own.
    auto* current = engine.services().Get<platform::PreferenceStore>();
    auto& prefs = current ? *current : game.prefs();
    using Type = platform::PreferenceStore::Entry::Type;
    for (const auto& e : replay_.prefs) {
        if (e.type == Type::Int) prefs.SetInt(e.key, e.integer);
        if (e.type == Type::Float) prefs.SetFloat(e.key, e.real);
        if (e.type == Type::String) prefs.SetString(e.key, e.text);
    }
    engine.time() = replay_.time;
    engine.random().setState(replay_.random);
    // Headless, the screen is the one the round was recorded on; a window keeps its own size
    // and the pointer's recorded places scale to it.
    if (headlessScreen) engine.setScreenSize(replay_.screen);
    // A card holds the game for frames of its own and closes on a recorded click; a headless
    // advert closes within the frame that shows it. Either way the round only repeats with the
    // kind it was recorded with, whichever this run would use by itself.
    restoreAdverts();
    if (auto adverts = engine.services().Shared<platform::AdvertService>()) {
        adverts_ = adverts;
        savedPresenter_ = adverts->presenter();
        installedPresenter_ =
            replay_.pausingAdverts
                ? std::shared_ptr<platform::AdvertPresenter>(std::make_shared<platform::CardAdvertPresenter>(engine))
                : std::make_shared<platform::HeadlessAdvertPresenter>();
        adverts->SetPresenter(installedPresenter_);
    }
    engine.scenes().LoadScene(replay_.scene);
    RestoreMode(replay_.mode);
    engine.setInputTap(this);
    next_ = 0;
    if (done()) {
        end_ = RoundState(engine);
        restoreAdverts();
    }
    return true;
}

ReplayPlayer::~ReplayPlayer() { restoreAdverts(); }

void ReplayPlayer::restoreAdverts() {
    auto adverts = adverts_.lock();
    auto saved = std::move(savedPresenter_);
    auto installed = std::move(installedPresenter_);
    adverts_.reset();
    savedPresenter_.reset();
    installedPresenter_.reset();
    if (!adverts) return;
    // Someone else swapped presenters meanwhile (a window that closed): theirs stands.
    if (adverts->presenter() != installed) return;
    adverts->SetPresenter(saved);
}

float ReplayPlayer::FrameSeconds(platform::Engine& /*engine*/, float seconds) {
    // The recorded length replaces the caller's, since a different step would change the round;
    // once the frames run out the caller's length counts again.
    return done() ? seconds : replay_.frames[next_].seconds;
}

void ReplayPlayer::BeforeInput(platform::Engine& engine) {
    if (done()) return;
    const ReplayFrame& f = replay_.frames[next_];
    const platform::Vec2 screen = engine.screenSize();
    platform::Input::Raw raw = f.raw;
    raw.pointerPosition = f.raw.pointerPosition * screen;
    engine.input().setRaw(raw);
    std::vector<platform::PointerRouter::Report> reports;
    for (const auto& r : f.reports)
        reports.push_back({r.kind, r.at * screen, r.target.empty() ? nullptr : engine.FindByPath(r.target), r.text});
    // Replaces what is waiting, so live pointer input cannot mix with the recorded reports.
    engine.pointer().ReplacePending(reports);
}

void ReplayPlayer::AfterInput(platform::Engine& engine) {
    if (done()) return;
    // Set at the same point where the recorder read it, after input delivery, so it overrides
    // whatever the delivery left in the stick.
    engine.input().SetJoystick(replay_.frames[next_].stick);
}

void ReplayPlayer::AfterFrame(platform::Engine& engine) {
    if (done()) return;
    const nlohmann::json& check = replay_.frames[next_].check;
    ++next_;
    if (!check.is_null() && drift_.empty()) {
        const std::string difference = FirstDifference(check, RoundState(engine));
        if (!difference.empty()) drift_ = fmt::format("frame {}, {}", next_ - 1, difference);
    }
    if (done()) {
        end_ = RoundState(engine);
        restoreAdverts();
    }
}

// An earlier drift takes precedence over a differing end state. The JSON answer goes to standard
// output and the sentence for people to standard error, so a script can read the first alone.
// Returns 0 for a match and 1 for a difference; RunReplay uses 2 when the replay cannot be played.
int ReportReplay(const Replay& replay, const ReplayPlayer& player) {
    std::string difference = player.drift();
    if (difference.empty()) difference = FirstDifference(replay.end, player.endState());
    json answer{{"frames", player.framesPlayed()}, {"matches", difference.empty()}, {"end", player.endState()}};
    if (!difference.empty()) answer["difference"] = difference;
    std::cout << answer.dump() << std::endl;
    if (difference.empty()) {
        std::cerr << fmt::format("replay: {} frames played; the round ended as recorded\n", player.framesPlayed());
        return 0;
    }
    std::cerr << "replay: the round drifted from its recording at " << difference << "\n";
    return 1;
}

int RunReplay(const Options& options) {
    std::string error;
    auto replay = ReadReplay(options.replayPath, &error);
    if (!replay) {
        std::cerr << "slime: " << error << "\n";
        return 2;
    }
    // A replay never touches the player's own progress: its round starts from the recorded one.
    game::GameOptions gameOptions;
    gameOptions.assetDir = options.assetDir;
    gameOptions.storePath = ":memory:";
    gameOptions.analyticsPath = ":memory:";
    gameOptions.seed = replay->seed;
    auto game = game::Game::Create(gameOptions, &error);
    if (!game) {
        std::cerr << "slime: cannot start: " << error << "\n";
        return 2;
    }
    const std::string refusal = ReplayRefusal(*replay, game->options().assetDir);
    if (!refusal.empty()) {
        std::cerr << "slime: cannot replay \"" << options.replayPath << "\": " << refusal << "\n";
        return 2;
    }
#ifdef SLIME_HAS_DESKTOP
    if (options.mode == Options::Mode::Window) return RunWindowReplay(*replay, options, *game);
#else
    if (options.mode == Options::Mode::Window) {
        std::cerr << "slime: this build has no window front-end\n";
        return 2;
    }
#endif
    ReplayPlayer player(*replay);
    if (!player.Prepare(*game, true, &error)) {
        std::cerr << "slime: cannot replay \"" << options.replayPath << "\": " << error << "\n";
        return 2;
    }
    while (!player.done()) game->Step(1, replay->frames[player.framesPlayed()].seconds);
    // The player is destroyed before the game, being declared later, so the engine must let go of
    // it first.
    game->engine().setInputTap(nullptr);
    return ReportReplay(*replay, player);
}

}  // namespace app
