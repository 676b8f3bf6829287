#pragma once
// Replays: a round's starting state (saved progress, the random generator, the clock, the
// mode) and the player's input frame by frame, kept in a small file and played back to the
// same end. A replay names the content and the game version it was made with and refuses to
// play on anything else, since it would drift rather than fail.
//
// The file is JSON lines: a header, then one line per frame whose input differs from the
// frame before (or that carries a one-off press, tap or typing), then the end state.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Input.h"
#include "platform/InputTap.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/ui/PointerRouter.h"

namespace game {
class Game;
}
namespace platform {
class AdvertPresenter;
class AdvertService;
class Engine;
}  // namespace platform

namespace app {

// Every this many frames a recording notes the round's state, so that a replay that drifts
// says where.
inline constexpr std::size_t kReplayCheckFrames = 300;
// The longest round a replay keeps: two hours at 60 frames a second (a round held at the
// halftime offer runs frames while it waits). Longer ones are not recorded, and a file that
// claims more is refused, so a damaged file cannot claim gigabytes.
inline constexpr std::size_t kReplayMaxFrames = 2u * 60u * 60u * 60u;
// Keys held (or tapped) in one frame: more than any hand holds. And held keys summed over every
// frame of a round: a frame repeats the keys of the one before, so without this bound a short
// file that holds many keys and then skips far ahead would claim gigabytes.
inline constexpr std::size_t kReplayMaxKeys = 16;
inline constexpr std::size_t kReplayMaxHeldKeyFrames = 4 * kReplayMaxFrames;
// Lists and objects inside one another in one line; a round's state nests a handful.
inline constexpr int kReplayMaxDepth = 32;
// Bumped whenever round logic changes in a way that would make old replays drift.
inline constexpr const char* kReplayGameVersion = "1";
inline constexpr int kReplayFormat = 1;

// A pointer report with its button or field named by path and its pixel as a share of the
// screen, so that a replay hits the same things in a window of another size.
struct ReplayReport {
    platform::PointerRouter::Kind kind = platform::PointerRouter::Kind::Move;
    platform::Vec2 at{0, 0};
    std::string target;  // empty for none
    std::string text;
};

struct ReplayFrame {
    float seconds = 1.f / 60;    // the frame's real length
    platform::Input::Raw raw;    // pointer position as a share of the screen
    platform::Vec2 stick{0, 0};  // the joystick the frame's logic read
    std::vector<ReplayReport> reports;
    nlohmann::json check;  // now and then the round's state after this frame, to find drift early

    bool hasOneOffs() const {
        return raw.pointerTapQueued || !raw.tapped.empty() || !reports.empty() || !check.is_null();
    }
    // The frame after this one when nothing new happens: the same input, no one-offs.
    ReplayFrame Held() const;
    bool operator==(const ReplayFrame& o) const;
};

struct Replay {
    std::string version = kReplayGameVersion;
    std::string content;  // ContentDigest of the asset folder
    std::uint64_t seed = 1;
    int scene = 0;
    nlohmann::json mode;  // the persistent mode settings the round began with (null if none)
    platform::Random::State random{};
    platform::TimeState time;
    platform::Vec2 screen{1080, 1920};
    std::vector<platform::PreferenceStore::Entry> prefs;
    // Whether its adverts showed as cards that paused the game for frames of their own (the
    // window), rather than closing at once (headless): playback must present them the same way.
    bool pausingAdverts = false;
    std::vector<ReplayFrame> frames;
    nlohmann::json end;  // RoundState after the last frame
};

// A fingerprint of every file under the asset folder (relative path and bytes).
std::string ContentDigest(const std::string& assetDir);

// Whether the first bytes of a file are those of a replay this game wrote.
bool LooksLikeReplay(std::string_view head);
// Why `path` must not be written as a replay (a file that is not one, a pipe...), or empty.
std::string ReplayOutputRefusal(const std::string& path);

// Writes the replay; false with a reason when the file cannot be written (or must not be).
bool WriteReplay(const Replay& replay, const std::string& path, std::string* error);
// Reads and checks a replay file; nullopt with a one-line reason for anything malformed.
std::optional<Replay> ReadReplay(const std::string& path, std::string* error);

// What a round has come to: every slime's place, size, points and rank, and the result.
nlohmann::json RoundState(platform::Engine& engine);
// The persistent mode settings now (null when there is no mode object), and putting them back.
nlohmann::json CaptureMode();
void RestoreMode(const nlohmann::json& mode);
// Whether the round of this scene is over (the result is decided, or the player was eaten).
bool RoundOver(bool hadPlayer);
bool PlayerPresent();
bool IsRoundScene(int buildIndex);

// Records every round played in this game's engine into `path` (each round replaces the one
// before). Writes a round when it ends, when its scene is left, or at Finish().
class ReplayRecorder final : public platform::InputTap {
public:
    ReplayRecorder(game::Game& game, std::string path);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Writes the round being recorded, if any. False (with a log line) when it cannot.
    bool Finish();
    int roundsWritten() const { return written_; }
    // Whether the file holds the round played last (false while one is under way, and when
    // the last one could not be kept).
    bool lastRoundKept() const { return lastKept_; }
    const std::string& path() const { return path_; }
    // While paused, rounds are not recorded (a replay being watched is not a round played).
    void SetPaused(bool paused) { paused_ = paused; }

    float FrameSeconds(platform::Engine& engine, float seconds) override;
    void BeforeInput(platform::Engine& engine) override;
    void AfterInput(platform::Engine& engine) override;
    void AfterFrame(platform::Engine& engine) override;

private:
    void begin(int buildIndex);

    game::Game& game_;
    std::string path_;
    std::string digest_;
    bool recording_ = false;
    bool hadPlayer_ = false;
    bool lastKept_ = false;
    bool paused_ = false;
    Replay replay_;
    ReplayFrame frame_;
    std::size_t heldKeyFrames_ = 0;  // held keys summed over the round's frames
    int written_ = 0;
};

// Plays a replay in the game's engine: each frame gets the recorded length and input, and the
// player's own input is set aside.
class ReplayPlayer final : public platform::InputTap {
public:
    explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Makes the game ready for the first frame: progress, generator, clock, scene, mode, and
    // adverts presented as they were in the recording.
    bool Prepare(game::Game& game, bool headlessScreen, std::string* error);
    bool done() const { return next_ >= replay_.frames.size(); }
    std::size_t framesPlayed() const { return next_; }
    const nlohmann::json& endState() const { return end_; }
    // Where the round first left its recording, or empty.
    const std::string& drift() const { return drift_; }

    float FrameSeconds(platform::Engine& engine, float seconds) override;
    void BeforeInput(platform::Engine& engine) override;
    void AfterInput(platform::Engine& engine) override;
    void AfterFrame(platform::Engine& engine) override;

private:
    // Puts back the advert presenter Prepare found, once the round has played or when the
    // player goes away first.
    void restoreAdverts();

    const Replay& replay_;
    std::size_t next_ = 0;
    nlohmann::json end_;
    std::string drift_;
    std::weak_ptr<platform::AdvertService> adverts_;
    std::shared_ptr<platform::AdvertPresenter> savedPresenter_;
    std::shared_ptr<platform::AdvertPresenter> installedPresenter_;
};

// Why this replay cannot play with the game as built and the content in assetDir, or empty.
std::string ReplayRefusal(const Replay& replay, const std::string& assetDir);
// The first difference between two end states ("slimes[2].position: ... vs ..."), or empty.
std::string FirstDifference(const nlohmann::json& expected, const nlohmann::json& actual);

struct Options;
// `slime --replay FILE`: plays the round headless (or in the window with --window) and says
// whether it ended as recorded. Exit 0 when it did, 1 when it drifted, 2 when refused.
int RunReplay(const Options& options);
#ifdef SLIME_HAS_DESKTOP
// The same in a window, every frame drawn; --screenshot saves the last one.
int RunWindowReplay(const Replay& replay, const Options& options, game::Game& game);
#endif
// Prints the outcome of a played replay; returns the exit code.
int ReportReplay(const Replay& replay, const ReplayPlayer& player);

}  // namespace app
