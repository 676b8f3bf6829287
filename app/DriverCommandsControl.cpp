// Driver commands that act on the game: saved progress, scenes, time, input, adverts, clock.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "DriverCommands.h"
#include "DriverHost.h"
#include "arena/slimeCharacter.h"
#include "core/ContentTypes.h"
#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/ads/AdvertService.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerRouter.h"

namespace app {

namespace {

// One hour of play at 60 frames a second: more in one command is a mistake in the script.
constexpr std::int64_t kMaxStepFrames = 60 * 60 * 60;
// The same hour counted in game time. At 60 frames a second and time scale 1 it takes 216,000
// frames, which is exactly kMaxStepFrames.
constexpr double kMaxStepSeconds = 3600;
// Ticks of the last moment of year 9999, the largest date the clock can show.
constexpr std::uint64_t kMaxClockTicks = 3'155'378'975'999'999'999ull;
// About a century either way.
constexpr std::int64_t kMaxClockStepMs = 100ll * 366 * 24 * 3600 * 1000;
// Pointer positions are window pixels; anything this far off any screen is a typo.
constexpr double kMaxPixel = 100000;

// Names are case-sensitive: "W" and "Left" pass, "w" and "left" do not. An empty string falls
// through to the list and is refused there.
bool IsKeyName(const std::string& key) {
    // A one-character key is decided here for good, since every name in the list below is longer.
    if (key.size() == 1) return (key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9');
    static const char* const kNamed[] = {"Left", "Right", "Up", "Down", "Space", "Escape", "Return", "Start"};
    for (const char* name : kNamed)
        if (key == name) return true;
    return false;
}

// Looked up on each call rather than kept in the session: StoreCommand asks again after UseStore,
// so its answer describes the store just opened.
platform::PreferenceStore& Store(DriverSession& session) { return session.game().prefs(); }

// Reads the store key that a mode field carries, as in {"set":"coins"}. A missing field already
// throws in String; the empty string is refused here, before the store is touched.
std::string Key(const DriverArgs& args, const char* field) {
    std::string key = args.String(field);
    if (key.empty()) throw CommandError(fmt::format("\"{}\": expected a non-empty key", field));
    return key;
}

// Why a selectable would ignore a player, or empty when it would not.
std::string Refusal(const platform::Selectable& selectable) {
    // A full-screen advert holds the game: the player can reach only the advert's own UI.
    const platform::Engine& engine = selectable.object().engine();
    // Tested before IsInteractable, so a button that is otherwise usable is still refused while
    // the engine is paused, unless its object belongs to whatever owns the screen.
    if (engine.paused() && !engine.OwnsScreen(selectable.object())) return "beneath a full-screen advert";
    // Past this line the refusal is settled and the remaining tests only choose its wording, the
    // first match winning: a disabled button on a hidden object is reported as "hidden".
    if (selectable.IsInteractable()) return {};
    if (!selectable.object().activeInHierarchy()) return "hidden";
    if (!selectable.enabled()) return "disabled";
    return "not interactable";
}

}  // namespace

// The full 64-bit range is allowed, and the seed is echoed so that a script's log shows which run
// it belongs to.
Answer SeedCommand(DriverSession& session, const DriverArgs& args) {
    const std::uint64_t seed = args.Unsigned("value", UINT64_MAX);
    session.engine().random().Seed(seed);
    return Answer{{"seed", seed}};
}

Answer StoreCommand(DriverSession& session, const DriverArgs& args) {
    const std::string path = args.String("path");
    if (path.empty()) throw CommandError("\"path\": expected a file name, or \":memory:\"");
    // An existing file is opened as it is, never deleted: it may be somebody's progress. A
    // file that is not a store is not ours to replace.
    if (std::string refusal = platform::PreferenceStore::RefusalFor(path); !refusal.empty())
        throw CommandError(refusal);
    // With an error code, exists() answers false on a failed lookup instead of throwing. It is
    // asked before UseStore, so "existing" tells how things stood before the switch.
    std::error_code ec;
    const bool existing = path != ":memory:" && std::filesystem::exists(path, ec);
    session.game().UseStore(path);
    return Answer{{"path", path}, {"existing", existing}, {"inMemory", Store(session).inMemory()}};
}

Answer PrefCommand(DriverSession& session, const DriverArgs& args) {
    // Each Has counts as 0 or 1, so the sum is the number of modes given: {"set":"a","get":"b"}
    // gives 2 and is refused before anything is read or written.
    const int modes = int(args.Has("set")) + int(args.Has("get")) + int(args.Has("delete"));
    if (modes != 1) throw CommandError("expected exactly one of \"set\", \"get\" or \"delete\"");
    auto& store = Store(session);
    if (args.Has("set")) {
        const std::string key = Key(args, "set");
        // The name of the value field also picks the stored type, so exactly one may be present;
        // with two, the branches below would silently prefer the earlier one.
        const int values = int(args.Has("int")) + int(args.Has("float")) + int(args.Has("string"));
        if (values != 1) throw CommandError("\"set\" needs exactly one of \"int\", \"float\" or \"string\"");
        if (args.Has("int")) {
            // Int has already held the value between INT_MIN and INT_MAX, so the narrowing cast
            // cannot change it.
            store.SetInt(key, static_cast<int>(args.Int("int", INT_MIN, INT_MAX)));
        } else if (args.Has("float")) {
            // The limits keep the conversion to float within range; the value may still be rounded
            // to float precision.
            store.SetFloat(key, static_cast<float>(args.Number("float", -FLT_MAX, FLT_MAX)));
        } else {
            store.SetString(key, args.String("string"));
        }
        return Answer{{"key", key}};
    }
    if (args.Has("delete")) {
        const std::string key = Key(args, "delete");
        store.DeleteKey(key);
        return Answer{{"key", key}};
    }
    // Only "get" is left, because exactly one mode was counted and the other two have returned.
    const std::string key = Key(args, "get");
    const std::string type = args.OptString("type").value_or("int");
    Answer answer{{"key", key}};
    if (type == "int") {
        // "default" is read with the accessor of the chosen type, so a string default for an int
        // is an error. Without it the fallback is 0, or the empty string for type "string".
        answer["value"] = store.GetInt(key, static_cast<int>(args.OptInt("default", INT_MIN, INT_MAX).value_or(0)));
    } else if (type == "float") {
        answer["value"] =
            store.GetFloat(key, static_cast<float>(args.OptNumber("default", -FLT_MAX, FLT_MAX).value_or(0)));
    } else if (type == "string") {
        answer["value"] = store.GetString(key, args.OptString("default").value_or(""));
    } else {
        throw CommandError("\"type\": expected \"int\", \"float\" or \"string\"");
    }
    return answer;
}

Answer LoadCommand(DriverSession& session, const DriverArgs& args) {
    const auto index = static_cast<int>(args.Int("scene", INT_MIN, INT_MAX));
    auto& scenes = session.engine().scenes();
    // The index may be any int, negative ones included, so this lookup is what keeps LoadScene
    // from being asked for a scene that does not exist.
    if (!scenes.IsRegistered(index)) throw CommandError(fmt::format("no scene has build index {}", index));
    // Outside a frame the switch happens at once.
    scenes.LoadScene(index);
    // Read back from the scene list rather than echoed, which works because the switch has already
    // happened.
    return Answer{{"scene", scenes.activeBuildIndex()}};
}

Answer StartCommand(DriverSession& session, const DriverArgs&) {
    session.game().Start();
    return Answer{{"scene", session.engine().scenes().activeBuildIndex()}};
}

// Runs frames; while the stand-in player steers, it sets the stick before every frame as a
// player's thumb would.
void StepFrames(DriverSession& session, std::int64_t frames) {
    if (!session.steering) {
        session.host.StepFrames(static_cast<int>(frames));
        return;
    }
    for (std::int64_t i = 0; i < frames; ++i) {
        auto& input = session.engine().input();
        game::slimeCharacter* player = game::slimeCharacter::Player.get();
        // The player can change during any stepped frame, so it is compared before each one. A new
        // slime gets a new GreedySteering, which drops the old target and its timer. SteerCommand
        // clears `steered`, so the first frame with a player also comes through here.
        if (player != session.steered.get()) {
            session.steering = std::make_unique<GreedySteering>(session.steeringHunts);
            session.steered = player;
        }
        // With no player, or after game over, the stick is centred so that the last direction does
        // not linger.
        input.SetJoystick(player && !player->IsGameOver ? session.steering->Stick(session.engine(), *player)
                                                        : platform::Vec2(0));
        session.host.StepFrames(1);
    }
}

Answer StepCommand(DriverSession& session, const DriverArgs& args) {
    // Equal answers mean both fields or neither; either way the length of the step would be
    // unclear.
    if (args.Has("frames") == args.Has("seconds")) throw CommandError("expected one of \"frames\" or \"seconds\"");
    auto& time = session.engine().time();
    std::int64_t frames = 0;
    if (args.Has("frames")) {
        frames = args.Int("frames", 0, kMaxStepFrames);
        StepFrames(session, frames);
    } else {
        const double seconds = args.Number("seconds", 0, kMaxStepSeconds);
        const double start = time.time;
        // Game time follows the time scale the game sets, which may change on the way. While
        // the game is paused or nearly so (the halftime offer runs at 0.0001) the goal may be
        // out of reach: give up as soon as the pace of the last second shows that.
        constexpr std::int64_t kWindow = 60;
        double windowStart = start;
        // The small tolerance absorbs rounding: sixty frames of 1/60 s may add up to a hair under
        // 1 s, which would otherwise cost one more frame. With "seconds" at 0 the loop never runs
        // and the answer is 0 frames.
        while (time.time - start < seconds - 1e-6) {
            // Checked once per 60 frames. Frame 0 is left out because no time has passed yet, and
            // a pace of zero would end the command at once.
            if (frames > 0 && frames % kWindow == 0) {
                // Game seconds gained per frame, averaged over the last window only, so a change
                // of time scale shows within one window.
                const double pace = (time.time - windowStart) / kWindow;
                const double left = seconds - (time.time - start);
                // Testing for zero pace first avoids the division. At scale 0.0001 and 1/60 s
                // frames, 60 frames gain 0.0001 s, a pace of about 0.0000017; with 1 s asked for,
                // some 600,000 more frames would be needed against 215,940 left, so the command
                // stops.
                const bool hopeless = pace <= 0 || left / pace > static_cast<double>(kMaxStepFrames - frames);
                windowStart = time.time;
                // The frames already run are not undone: the game stays where it stopped, and the
                // message says how far that is.
                if (hopeless)
                    throw CommandError(
                        fmt::format("game time moved only {:.4f} s of {} s in {} frames (time scale {}); stopped there",
                                    time.time - start, seconds, frames, time.timeScale));
            }
            // One frame at a time, so the goal is tested after each and is overshot by less than
            // one frame's game time.
            StepFrames(session, 1);
            ++frames;
        }
    }
    // "time" is the game clock after the step, not the time that passed during it.
    return Answer{{"frames", frames}, {"time", time.time}};
}

// Each axis is limited on its own, so (1, 1) goes through at length 1.41, where KeyCommand would
// shorten it. While steering is on, the next stepped frame overwrites this position.
Answer JoystickCommand(DriverSession& session, const DriverArgs& args) {
    const double x = args.Number("x", -1, 1);
    const double y = args.Number("y", -1, 1);
    session.engine().input().SetJoystick(platform::Vec2(static_cast<float>(x), static_cast<float>(y)));
    return Answer::object();
}

Answer SteerCommand(DriverSession& session, const DriverArgs& args) {
    const std::string mode = args.String("mode");
    if (mode != "greedy" && mode != "hunt" && mode != "off")
        throw CommandError(fmt::format("unknown steering \"{}\": expected \"greedy\", \"hunt\" or \"off\"", mode));
    // Forgetting the slime makes StepFrames start a fresh steering as soon as it sees a player,
    // even if the same slime was being steered before.
    session.steered = nullptr;
    // Kept in the session because StepFrames needs it again whenever it rebuilds the steering for
    // a new slime.
    session.steeringHunts = mode == "hunt";
    // Off must also centre the stick; otherwise the slime would keep going in the last direction
    // the steering set.
    if (mode == "off") {
        session.steering.reset();
        session.engine().input().SetJoystick(platform::Vec2(0));
    } else {
        session.steering = std::make_unique<GreedySteering>(session.steeringHunts);
    }
    return Answer{{"steer", mode}};
}

Answer PointerCommand(DriverSession& session, const DriverArgs& args) {
    const bool down = args.Bool("down");
    // Checked up front, since a lone coordinate would otherwise be ignored ("y") or fail with a
    // less helpful message ("x").
    if (args.Has("x") != args.Has("y")) throw CommandError("give both \"x\" and \"y\", or neither");
    auto& input = session.engine().input();
    // Without coordinates the event happens at the pointer's last position, so {"down":false}
    // lifts it where it is.
    platform::Vec2 at = input.pointerPosition();
    if (args.Has("x"))
        at = platform::Vec2(static_cast<float>(args.Number("x", -kMaxPixel, kMaxPixel)),
                            static_cast<float>(args.Number("y", -kMaxPixel, kMaxPixel)));
    // The window's route: the UI takes a press first, the joystick gets the rest, inside the
    // next frame.
    auto& pointer = session.engine().pointer();
    // A repeated "down" is a drag: the first call presses, later ones move the held pointer until
    // "down" is false.
    if (down && !pointer.held())
        pointer.PointerDown(at);
    else if (down)
        pointer.PointerMove(at);
    else
        pointer.PointerUp(at);
    return Answer{{"held", down}, {"onUi", pointer.heldOnUi()}};
}

Answer KeyCommand(DriverSession& session, const DriverArgs& args) {
    const std::string key = args.String("key");
    if (!IsKeyName(key))
        throw CommandError(
            fmt::format("unknown key \"{}\" (keys: A-Z, 0-9, Left, Right, Up, Down, Space, Escape, Return)", key));
    // Leaving out "held" presses the key; it stays down over any number of steps until a command
    // with "held" false releases it.
    const bool held = args.OptBool("held").value_or(true);
    auto& input = session.engine().input();
    input.SetKey(key, held);
    // Arrow keys and WASD push the on-screen stick, as they do in the window; the stick holds
    // until the keys change.
    static const char* const kSteering[] = {"Left", "Right", "Up", "Down", "W", "A", "S", "D"};
    // Only these eight keys touch the stick. Any other key leaves it alone, even one set by
    // JoystickCommand.
    if (std::find(std::begin(kSteering), std::end(kSteering), key) != std::end(kSteering)) {
        if (held)
            session.steeringKeys.insert(key);
        else
            session.steeringKeys.erase(key);
        // Two keys for one direction count once: Right and D together give 1, not 2, and releasing
        // one of them keeps the push while the other is held.
        auto either = [&](const char* a, const char* b) {
            return session.steeringKeys.count(a) || session.steeringKeys.count(b) ? 1.f : 0.f;
        };
        // Opposite keys cancel to 0. D with W gives (1, 1), which the next line shortens to about
        // (0.71, 0.71), so a diagonal is no stronger than a straight push.
        platform::Vec2 axes(either("Right", "D") - either("Left", "A"), either("Up", "W") - either("Down", "S"));
        // Normalizing only above length 1 also leaves the zero vector alone, which has no
        // direction to normalize; releasing the last key thus centres the stick.
        if (glm::length(axes) > 1) axes = glm::normalize(axes);
        input.SetJoystick(axes);
    }
    return Answer{{"key", key}, {"held", held}};
}

// A wrong path or an object without a Button is an error in the script. A button the player could
// not press just now is a normal answer with "clicked" false and the reason, so a script can wait
// and try again.
Answer ClickCommand(DriverSession& session, const DriverArgs& args) {
    const std::string path = args.String("path");
    auto* button = session.ObjectAt(path).GetComponent<platform::Button>();
    if (!button) throw CommandError(fmt::format("\"{}\" has no Button", path));
    if (std::string why = Refusal(*button); !why.empty()) return Answer{{"clicked", false}, {"reason", why}};
    session.engine().pointer().Tap(*button);
    return Answer{{"clicked", true}};
}

Answer TypeCommand(DriverSession& session, const DriverArgs& args) {
    const std::string path = args.String("path");
    const std::string text = args.String("text");
    const bool clear = args.OptBool("clear").value_or(false);
    // Return is pressed unless the script says otherwise; "submit" false leaves the text typed but
    // not entered.
    const bool submit = args.OptBool("submit").value_or(true);
    auto* field = session.ObjectAt(path).GetComponent<platform::InputField>();
    if (!field) throw CommandError(fmt::format("\"{}\" has no InputField", path));
    if (std::string why = Refusal(*field); !why.empty()) return Answer{{"typed", false}, {"reason", why}};
    // As a player: tap the field, (erase,) type, press return; the game hears it in the next
    // frame, and the answer tells the text it will then hold.
    auto& pointer = session.engine().pointer();
    // Focus comes first because the calls after it name no field: they act on the one that has the
    // focus. Clearing must precede typing, or it would erase the new text.
    pointer.Focus(*field);
    if (clear) pointer.ClearText();
    pointer.TypeText(text);
    if (submit) pointer.Submit();
    // The field still holds its old text here, so the result is worked out: from the empty string
    // after a clear, otherwise from the present text.
    return Answer{{"typed", true}, {"text", field->WithTyped(clear ? std::string() : field->text(), text)}};
}

Answer AdsCommand(DriverSession& session, const DriverArgs& args) {
    const std::string unit = args.String("unit");
    const bool clear = args.OptBool("clear").value_or(false);
    // With "clear" the "ready" field is not read and may be left out; without it, "ready" is
    // required.
    const bool ready = clear ? false : args.Bool("ready");
    auto* adverts = session.engine().services().Get<platform::AdvertService>();
    if (!adverts) throw CommandError("the game runs without an advert service");
    const auto& units = session.game().content().ads;
    std::vector<std::string> adUnits;
    // The branches only gather unit ids. Nothing is forced until the list is complete, so an
    // unknown placement throws without having changed any unit.
    if (unit == "all") {
        adUnits.assign(units.rewarded.begin(), units.rewarded.end());
        adUnits.push_back(units.interstitial);
    } else if (unit == "interstitial") {
        adUnits.push_back(units.interstitial);
    } else if (std::string adUnit = units.ForPlacement(unit); !adUnit.empty()) {
        adUnits.push_back(adUnit);
    } else {
        throw CommandError(
            fmt::format("unknown placement \"{}\" (a rewarded placement name, \"interstitial\" or \"all\")", unit));
    }
    for (const auto& adUnit : adUnits) {
        if (clear)
            adverts->ClearForced(adUnit);
        else
            adverts->ForceReady(adUnit, ready);
    }
    return Answer{{"adUnits", adUnits}};
}

Answer ClockCommand(DriverSession& session, const DriverArgs& args) {
    auto& clock = session.engine().clock();
    // DriverArgs has no optional unsigned accessor, so absence is tested by hand; a present value
    // still gets the type and range check.
    const auto ticks = args.Has("ticks") ? std::optional(args.Unsigned("ticks", kMaxClockTicks)) : std::nullopt;
    const auto advance = args.OptInt("advance_ms", -kMaxClockStepMs, kMaxClockStepMs);
    const bool unpin = args.OptBool("unpin").value_or(false);
    // Unpinning is refused next to a change of the time. With none of the three fields the command
    // changes nothing and simply reports the clock.
    if (unpin && (ticks || advance)) throw CommandError("\"unpin\" goes alone");
    if (unpin) clock.Unpin();
    // Setting precedes advancing, so a command with both ends at the given ticks plus the advance.
    if (ticks) clock.SetTicks(*ticks);
    if (advance) {
        clock.AdvanceMilliseconds(*advance);
        // Both fields can be in range while their sum is not: an advance of 1 ms from the last
        // moment of year 9999 is brought back to that moment.
        if (clock.NowTicks() > kMaxClockTicks) clock.SetTicks(kMaxClockTicks);
    }
    return Answer{{"ticks", clock.NowTicks()}, {"pinned", clock.pinned()}};
}

Answer ScreenshotCommand(DriverSession& session, const DriverArgs& args) {
    const std::string path = args.String("path");
    if (path.empty()) throw CommandError("\"path\": expected a file name");
    std::string error;
    // A host that cannot take pictures returns false, which becomes an error here; the fixed text
    // stands in when it gave no reason.
    if (!session.host.Screenshot(path, &error)) throw CommandError(error.empty() ? "screenshot failed" : error);
    return Answer{{"path", path}};
}

Answer QuitCommand(DriverSession& session, const DriverArgs&) {
    // Only raises the flag, so this command still returns its answer in the normal way.
    session.quit = true;
    return Answer::object();
}

}  // namespace app
