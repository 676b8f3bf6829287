// Reading and writing replay files, and the content fingerprint they carry.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

#include "Driver.h"
#include "Replay.h"
#include "content/JsonReader.h"
#include "platform/OutputFile.h"

namespace app {

namespace {

using nlohmann::json;
using platform::PointerRouter;

// A replay line holds one frame's input; a megabyte is far beyond any honest one.
constexpr std::size_t kMaxLine = 1 << 20;

// Takes the running hash and returns the new one, so callers chain buffers by feeding each result
// into the next call. The cast to unsigned char matters: a plain char above 127 could be negative
// and would spread its sign over the upper bits. The product wraps modulo 2^64, as unsigned
// arithmetic does.
std::uint64_t Fnv(std::uint64_t hash, const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The two-number array that Reader::vec takes back.
json Vec(platform::Vec2 v) { return json::array({v.x, v.y}); }

// Only what differs from the frame before, plus the frame's one-offs.
json FrameJson(const ReplayFrame& f, const ReplayFrame* before) {
    // Starts as JSON null and becomes an object with the first key set. A frame that adds nothing
    // stays null until WriteReplay puts its number in.
    json j;
    // Lasting input is written for the first frame (no frame before) and then just on change. The
    // comparison is exact, since a length or stick that is off by the last bit could make playback
    // drift.
    if (!before || f.seconds != before->seconds) j["dt"] = f.seconds;
    if (!before || f.stick != before->stick) j["stick"] = Vec(f.stick);
    if (!before || f.raw.pointerHeld != before->raw.pointerHeld) j["held"] = f.raw.pointerHeld;
    if (!before || f.raw.pointerPosition != before->raw.pointerPosition) j["at"] = Vec(f.raw.pointerPosition);
    // The whole set is written, not the keys gained or lost. Letting go of the last key therefore
    // gives an empty list, which is not the same as no list: a missing "keys" means the same keys
    // are still down.
    if (!before || f.raw.held != before->raw.held) j["keys"] = f.raw.held;
    // One-offs are written when present, without looking at the frame before. Their absence means
    // none, because the reader starts each frame from Held(), which has cleared them.
    if (f.raw.pointerTapQueued) j["tap"] = true;
    if (!f.raw.tapped.empty()) j["tapped"] = f.raw.tapped;
    if (!f.reports.empty()) {
        json reports = json::array();
        for (const auto& r : f.reports) {
            json e{{"kind", PointerRouter::KindName(r.kind)}, {"at", Vec(r.at)}};
            if (!r.target.empty()) e["target"] = r.target;
            if (!r.text.empty()) e["text"] = r.text;
            reports.push_back(std::move(e));
        }
        j["reports"] = std::move(reports);
    }
    if (!f.check.is_null()) j["check"] = f.check;
    return j;
}

// Field readers that say what is wrong instead of throwing.
struct Reader {
    // Lives as long as the reading of one file and is not reset between lines; ReadReplay stops at
    // the first failure.
    std::string error;

    // Keeps the first reason given, so the precise one from an inner reader outlives the general
    // one its caller adds. With "dt": "x", finite reports that it must be a number, and the later
    // message about 0 to 10 seconds is dropped. Returns false so that a reader can end with it.
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    bool number(const json& j, const char* name, double& out) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_number()) return fail(fmt::format("\"{}\" must be a number", name));
        out = it->get<double>();
        return true;
    }
    // The 1e30 bound lies well under the largest float (about 3.4e38), so the narrowing cast
    // cannot overflow.
    bool finite(const json& j, const char* name, float& out) {
        double d = 0;
        if (!number(j, name, d)) return false;
        if (!std::isfinite(d) || std::abs(d) > 1e30) return fail(fmt::format("\"{}\" is out of range", name));
        out = static_cast<float>(d);
        return true;
    }
    // The limit holds for each axis by its size, not for the vector's length: with limit 1, [0.6,
    // -1] passes and [1.2, 0] fails. When optional, a missing field leaves out as it was, which is
    // how a frame keeps the value of the one before; a field that is there but malformed still
    // fails.
    bool vec(const json& j, const char* name, platform::Vec2& out, float limit, bool optional = false) {
        auto it = j.find(name);
        if (optional && it == j.end()) return true;
        if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            return fail(fmt::format("\"{}\" must be two numbers", name));
        const double x = (*it)[0].get<double>(), y = (*it)[1].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > limit || std::abs(y) > limit)
            return fail(fmt::format("\"{}\" is out of range", name));
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }
    // A missing list leaves out alone: for "keys" that means still held, for "tapped" it means
    // none, as Held() has emptied that set. A list that is there replaces the set, so an empty one
    // releases everything.
    bool keys(const json& j, const char* name, std::set<std::string>& out) {
        auto it = j.find(name);
        if (it == j.end()) return true;
        out.clear();
        if (!it->is_array()) return fail(fmt::format("\"{}\" must be a list of key names", name));
        // Counts the list before the set folds duplicates, so seventeen copies of one name are
        // refused too.
        if (it->size() > kReplayMaxKeys)
            return fail(fmt::format("\"{}\" names more than {} keys at once", name, kReplayMaxKeys));
        for (const auto& k : *it) {
            if (!k.is_string() || k.get_ref<const std::string&>().size() > 32)
                return fail(fmt::format("\"{}\" must be a list of key names", name));
            out.insert(k.get<std::string>());
        }
        return true;
    }
    // As with keys, a missing flag keeps the value already in out, so "held" carries over from the
    // frame before.
    bool flag(const json& j, const char* name, bool& out) {
        auto it = j.find(name);
        if (it == j.end()) return true;
        if (!it->is_boolean()) return fail(fmt::format("\"{}\" must be true or false", name));
        out = it->get<bool>();
        return true;
    }

    // Fills in what the line gives over f, which holds the frame before (held) or defaults.
    bool frame(const json& j, ReplayFrame& f) {
        // finite stores the value before the range is tested, so f may hold a bad length when this
        // fails. That does no harm as long as the caller drops f on false, as ReadReplay does. A
        // length of exactly 0 is allowed.
        if (j.contains("dt") && (!finite(j, "dt", f.seconds) || f.seconds < 0 || f.seconds > 10))
            return fail("\"dt\" must be a frame length from 0 to 10 seconds");
        // Share-of-screen positions may run a little off the screen, as a drag does.
        if (!vec(j, "stick", f.stick, 1, true) || !vec(j, "at", f.raw.pointerPosition, 100, true) ||
            !flag(j, "held", f.raw.pointerHeld) || !flag(j, "tap", f.raw.pointerTapQueued) ||
            !keys(j, "keys", f.raw.held) || !keys(j, "tapped", f.raw.tapped))
            return false;
        // The joystick a front-end wrote is overwritten by the recorded one after delivery.
        f.raw.joystick = f.stick;
        // Copied without looking at its shape. When the line has none, f keeps the null that
        // Held() left.
        if (j.contains("check")) f.check = j["check"];
        f.reports.clear();
        auto it = j.find("reports");
        if (it == j.end()) return true;
        if (!it->is_array()) return fail("\"reports\" must be a list");
        for (const auto& e : *it) {
            if (!e.is_object()) return fail("a report must be an object");
            ReplayReport r;
            auto kind = e.find("kind");
            if (kind == e.end() || !kind->is_string() ||
                !PointerRouter::KindFromName(kind->get<std::string>(), &r.kind))
                return fail("a report has no known \"kind\"");
            // Unlike the frame's own "at", a report's position is required: there is no earlier
            // report to take it from.
            if (!vec(e, "at", r.at, 100)) return false;
            // Missing and empty mean the same here, and FrameJson leaves out an empty target or
            // text.
            auto target = e.find("target");
            if (target != e.end()) {
                if (!target->is_string()) return fail("a report's \"target\" must be a path");
                r.target = target->get<std::string>();
            }
            auto text = e.find("text");
            if (text != e.end()) {
                if (!text->is_string()) return fail("a report's \"text\" must be a string");
                r.text = text->get<std::string>();
            }
            f.reports.push_back(std::move(r));
        }
        return true;
    }

    // Fills r as it goes, so after a failure r is half filled and must be thrown away. The order
    // of the checks decides which reason the player sees when several fields are wrong.
    bool header(const json& j, Replay& r) {
        if (!j.is_object() || j.value("replay", 0) != kReplayFormat)
            return fail(fmt::format("not a replay of format {}", kReplayFormat));
        if (!j.contains("version") || !j["version"].is_string()) return fail("\"version\" is missing");
        if (!j.contains("content") || !j["content"].is_string()) return fail("\"content\" is missing");
        // Taken as they are. Whether they match this game is decided later by ReplayRefusal, so a
        // well-formed replay of another version can still be read and explained.
        r.version = j["version"].get<std::string>();
        r.content = j["content"].get<std::string>();
        // The parser marks whole numbers without a minus sign as unsigned, so -1 and 1.0 are
        // refused here. Reading the seed as an integer keeps all 64 bits; a double would round
        // values above 2^53.
        if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return fail("\"seed\" must be a whole number");
        r.seed = j["seed"].get<std::uint64_t>();
        if (!j.contains("scene") || !j["scene"].is_number_integer()) return fail("\"scene\" must be a build index");
        r.scene = j["scene"].get<int>();
        r.mode = j.value("mode", json());
        auto random = j.find("random");
        if (random == j.end() || !random->is_array() || random->size() != 4)
            return fail("\"random\" must be four whole numbers");
        for (int i = 0; i < 4; ++i) {
            if (!(*random)[i].is_number_unsigned()) return fail("\"random\" must be four whole numbers");
            r.random.words[i] = (*random)[i].get<std::uint64_t>();
        }
        if (r.random.words[0] == 0 && r.random.words[1] == 0 && r.random.words[2] == 0 && r.random.words[3] == 0)
            return fail("\"random\" cannot be all zero");
        auto time = j.find("time");
        if (time == j.end() || !time->is_object()) return fail("\"time\" is missing");
        // Read into doubles first, so that the range is known to be good before anything is stored
        // or cast to an integer.
        double t = 0, u = 0, fixed = 0, frames = 0;
        if (!number(*time, "time", t) || !number(*time, "unscaled", u) || !number(*time, "fixed", fixed) ||
            !number(*time, "frames", frames) || !finite(*time, "scale", r.time.timeScale) ||
            !finite(*time, "delta", r.time.deltaTime) || !finite(*time, "unscaledDelta", r.time.unscaledDeltaTime))
            return false;
        // Stated as what must hold and then negated, so a NaN, which fails every comparison, would
        // be refused as well. The fixed clock may run at most one second ahead of the game clock:
        // with time 12.5, a fixed time of 13.5 passes and 13.6 does not.
        if (!(t >= 0 && t < 1e9 && u >= 0 && u < 1e9 && fixed >= 0 && fixed <= t + 1 && frames >= 0 && frames < 1e12 &&
              r.time.timeScale >= 0 && r.time.timeScale <= 100))
            return fail("\"time\" is out of range");
        r.time.time = t;
        r.time.unscaledTime = u;
        r.time.fixedTime = fixed;
        // Below 1e12 a double holds every whole number exactly and the cast is in range. A
        // fraction is cut off: 10.5 becomes 10.
        r.time.frameCount = static_cast<std::uint64_t>(frames);
        // vec bounds only the size of each side, so zero and negative sides need the tests that
        // follow it.
        if (!vec(j, "screen", r.screen, 100000) || r.screen.x < 1 || r.screen.y < 1)
            return fail("\"screen\" is not a size");
        // Files from before adverts could pause a round have none: their adverts closed at once.
        if (auto cards = j.find("pausingAdverts"); cards != j.end()) {
            if (!cards->is_boolean()) return fail("\"pausingAdverts\" must be true or false");
            r.pausingAdverts = cards->get<bool>();
        }
        // The list must be there even when nothing was saved; an empty one is fine.
        auto prefs = j.find("prefs");
        if (prefs == j.end() || !prefs->is_array()) return fail("\"prefs\" must be a list");
        for (const auto& p : *prefs) {
            if (!p.is_array() || p.size() != 3 || !p[0].is_string() || !p[1].is_string())
                return fail("a saved value must be [key, type, value]");
            platform::PreferenceStore::Entry e;
            e.key = p[0].get<std::string>();
            // The type word picks the field to fill, and the value has to agree with it. A
            // mismatch such as ["coins", "int", 1.5] falls through every branch to the refusal at
            // the end.
            const std::string type = p[1].get<std::string>();
            if (type == "int" && p[2].is_number_integer() && p[2].get<long long>() >= INT32_MIN &&
                p[2].get<long long>() <= INT32_MAX) {
                e.type = platform::PreferenceStore::Entry::Type::Int;
                e.integer = p[2].get<int>();
            } else if (type == "float" && p[2].is_number() && std::isfinite(p[2].get<double>()) &&
                       std::abs(p[2].get<double>()) <= 3.4e38) {
                // The bound tested above is just under the largest float, so reading the value as
                // a float cannot give infinity.
                e.type = platform::PreferenceStore::Entry::Type::Float;
                e.real = p[2].get<float>();
            } else if (type == "string" && p[2].is_string()) {
                e.type = platform::PreferenceStore::Entry::Type::String;
                e.text = p[2].get<std::string>();
            } else {
                return fail(fmt::format("the saved value \"{}\" is not an int, float or string", e.key));
            }
            r.prefs.push_back(std::move(e));
        }
        return true;
    }
};

}  // namespace

// Leaves out check, so two frames that differ only in their state note are equal. WriteReplay
// therefore asks hasOneOffs() as well before it drops a frame.
bool ReplayFrame::operator==(const ReplayFrame& o) const {
    auto sameRaw = [](const platform::Input::Raw& a, const platform::Input::Raw& b) {
        return a.joystick == b.joystick && a.pointerHeld == b.pointerHeld && a.pointerPosition == b.pointerPosition &&
               a.pointerTapQueued == b.pointerTapQueued && a.held == b.held && a.tapped == b.tapped;
    };
    // Order counts: the same reports in another order are a different frame.
    auto sameReports = [](const std::vector<ReplayReport>& a, const std::vector<ReplayReport>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].kind != b[i].kind || a[i].at != b[i].at || a[i].target != b[i].target || a[i].text != b[i].text)
                return false;
        return true;
    };
    return seconds == o.seconds && stick == o.stick && sameRaw(raw, o.raw) && sameReports(reports, o.reports);
}

// Copies everything and then wipes the one-offs, so length, stick, pointer position and held keys
// carry on. ReadReplay uses it both to fill gaps and as the base of the next line. A new one-off
// field must be cleared here, counted in hasOneOffs() and written by FrameJson, or it would repeat
// through every gap.
ReplayFrame ReplayFrame::Held() const {
    ReplayFrame next = *this;
    next.raw.pointerTapQueued = false;
    next.raw.tapped.clear();
    next.reports.clear();
    // Makes it JSON null, which is what hasOneOffs() tests for.
    next.check = nullptr;
    return next;
}

// Hashes each file's relative path and then its bytes into one running value. Paths are kept
// relative and with forward slashes, so neither the folder's location nor the platform's separator
// changes the result. A folder that cannot be opened yields no files, and so the starting value
// with a count of 0.
std::string ContentDigest(const std::string& assetDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(assetDir, fs::directory_options::follow_directory_symlink, ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), assetDir, ec).generic_string());
    // Directory order is unspecified and the hash depends on order, so without sorting the same
    // content could give different fingerprints.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = 14695981039346656037ull;
    for (const auto& name : files) {
        hash = Fnv(hash, name.data(), name.size() + 1);  // the terminating zero separates name from bytes
        std::ifstream in(fs::path(assetDir) / name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Content files count by what they say, so re-indenting one does not disown a replay.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) {
            // With exceptions switched off, bad JSON comes back as a discarded value, and such a
            // file is hashed by its raw bytes.
            const json parsed = json::parse(bytes, nullptr, false);
            // dump writes no whitespace and sorts object keys, so { "b": 1, "a": 2 } is hashed as
            // {"a":2,"b":1}. Reordering keys changes nothing either; changing a value does.
            if (!parsed.is_discarded()) bytes = parsed.dump();
        }
        hash = Fnv(hash, bytes.data(), bytes.size());
    }
    // Sixteen hex digits, padded with zeros, then the number of files.
    return fmt::format("{:016x}-{}", hash, files.size());
}

bool LooksLikeReplay(std::string_view head) {
    // The header line is an object with its keys in order: "content" first, "replay" among them.
    const std::string_view first = head.substr(0, head.find('\n'));
    // The exact match works because dump puts no spaces in the line. A header spaced out by hand
    // is not recognised here, although ReadReplay would accept it. When head has no newline, all
    // of it counts as the first line.
    return first.rfind("{\"content\":", 0) == 0 && first.find("\"replay\":") != std::string_view::npos;
}

std::string ReplayOutputRefusal(const std::string& path) {
    return platform::OutputFileRefusal(path, "replay", LooksLikeReplay);
}

// Builds the whole text in memory and touches the disk only once every line exists. The error
// pointer may be null.
bool WriteReplay(const Replay& r, const std::string& path, std::string* error) {
    namespace fs = std::filesystem;
    // Checked again at the moment of writing: the name may have been taken since the run began.
    if (std::string refusal = ReplayOutputRefusal(path); !refusal.empty()) {
        if (error) *error = refusal;
        return false;
    }
    // A list of pairs that each start with a string becomes a JSON object. The library keeps keys
    // sorted, so the order of the entries here has no effect on the line.
    json header{{"replay", kReplayFormat}, {"version", r.version}, {"content", r.content},
                {"seed", r.seed},          {"scene", r.scene},     {"mode", r.mode}};
    // Written as whole 64-bit numbers, so the generator resumes from the identical state; header()
    // expects exactly four.
    header["random"] = json::array({r.random.words[0], r.random.words[1], r.random.words[2], r.random.words[3]});
    // "frames" here is the clock's own frame counter at the start of the round, unrelated to the
    // "frames" of the end line, which counts the recorded ones.
    header["time"] = {{"time", r.time.time},
                      {"unscaled", r.time.unscaledTime},
                      {"fixed", r.time.fixedTime},
                      {"frames", r.time.frameCount},
                      {"scale", r.time.timeScale},
                      {"delta", r.time.deltaTime},
                      {"unscaledDelta", r.time.unscaledDeltaTime}};
    header["screen"] = Vec(r.screen);
    // Its name sorts after "content", which must open the line (see LooksLikeReplay).
    header["pausingAdverts"] = r.pausingAdverts;
    json prefs = json::array();
    // Each value goes out with its type as a word, because a bare JSON number does not say whether
    // it was saved as an int or a float.
    for (const auto& e : r.prefs) {
        using Type = platform::PreferenceStore::Entry::Type;
        if (e.type == Type::Int) prefs.push_back(json::array({e.key, "int", e.integer}));
        if (e.type == Type::Float) prefs.push_back(json::array({e.key, "float", e.real}));
        if (e.type == Type::String) prefs.push_back(json::array({e.key, "string", e.text}));
    }
    header["prefs"] = std::move(prefs);

    std::ostringstream out;
    out << header.dump() << "\n";
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        const ReplayFrame& f = r.frames[i];
        const ReplayFrame* before = i > 0 ? &r.frames[i - 1] : nullptr;
        // A frame is dropped when Held() on the one before would rebuild it. If the stick moves
        // once at frame 40 of 100 and nothing else happens, only frames 0 and 40 get lines. The
        // frame after a tap differs from the tapped one, so it gets a line too, perhaps with
        // nothing but its number.
        if (before && !f.hasOneOffs() && f == *before) continue;
        json line = FrameJson(f, before);
        // Needed on every line, since the gaps between numbers are what tells the reader how many
        // frames to fill in.
        line["f"] = i;
        out << line.dump() << "\n";
    }
    // The total has to be stated because dropped frames at the very end leave no later line to
    // reveal them.
    out << json{{"frames", r.frames.size()}, {"end", r.end}}.dump() << "\n";

    // Written beside the target and renamed over it, so a crash never leaves half a replay.
    std::error_code ec;
    const fs::path target(path);
    // A failure here is not looked at on its own; it shows when the file below cannot be opened.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".part";
    {
        // A stale piece (or a link left under its name) is removed, never written through.
        fs::remove(temp, ec);
        // The enclosing block closes the file before the rename, which some platforms refuse for a
        // file that is still open.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << out.str();
        // Pushes out buffered text so that a late failure, such as a full disk, shows in the test
        // that follows and not after the rename.
        file.flush();
        if (!file) {
            if (error) *error = "cannot write \"" + temp + "\"";
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        // The message is built before the clean-up, because fs::remove reuses ec and would
        // overwrite the reason.
        if (error) *error = "cannot write \"" + path + "\": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// Expects a header, then frames in rising order, then one end line. Gaps are filled as soon as the
// next line shows them, so between lines frames.size() is the lowest frame number that may come
// next.
std::optional<Replay> ReadReplay(const std::string& path, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Replay> {
        if (error) *error = "the replay \"" + path + "\" " + why;
        return std::nullopt;
    };
    {
        // Only a plain file is opened: a folder cannot be read as lines, and a pipe would keep
        // the game waiting for a writer.
        namespace fs = std::filesystem;
        std::error_code ec;
        // Follows links, so a link is judged by what it points to. A missing file passes both
        // tests and is reported as unreadable when opening fails.
        const fs::file_status status = fs::status(path, ec);
        if (fs::is_directory(status)) return fail("is a folder, not a replay");
        if (fs::exists(status) && !fs::is_regular_file(status))
            return fail("is not a plain file (a pipe, a device or a socket), not a replay");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    Replay replay;
    std::size_t heldKeyFrames = 0;  // held keys summed over the frames so far
    Reader reader;
    std::string line;
    std::size_t lineNumber = 0;
    bool haveHeader = false, haveEnd = false;
    std::size_t declared = 0;
    for (LineRead read; (read = ReadLine(in, line, kMaxLine)) != LineRead::End;) {
        ++lineNumber;
        if (read == LineRead::TooLong) return fail(fmt::format("has an overlong line {}", lineNumber));
        // Blank lines are skipped but still counted, so the line number in a message matches a
        // text editor's.
        if (line.empty()) continue;
        if (haveEnd) return fail(fmt::format("goes on after its end (line {})", lineNumber));
        // Looks at the raw text, so a deeply nested line is turned away before the parser builds
        // anything from it.
        if (game::JsonNestingPast(line, kReplayMaxDepth) != std::string_view::npos)
            return fail(fmt::format("line {} nests lists and objects more than {} deep", lineNumber, kReplayMaxDepth));
        const json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail(fmt::format("line {} is not a JSON object", lineNumber));
        if (!haveHeader) {
            if (!reader.header(j, replay)) return fail("is not a replay: " + reader.error);
            haveHeader = true;
            continue;
        }
        // The end line is known by its "end" key, not by its place, and is tested first because it
        // carries no frame number.
        if (j.contains("end")) {
            if (!j.contains("frames") || !j["frames"].is_number_unsigned() ||
                j["frames"].get<std::uint64_t>() > kReplayMaxFrames)
                return fail("has no frame count at its end");
            // Bounded just above, so the frames filled in at the bottom cannot exceed the longest
            // round.
            declared = j["frames"].get<std::size_t>();
            replay.end = j["end"];
            haveEnd = true;
            continue;
        }
        if (!j.contains("f") || !j["f"].is_number_unsigned())
            return fail(fmt::format("line {} has no frame number", lineNumber));
        const std::uint64_t index = j["f"].get<std::uint64_t>();
        // Numbers below size() are already filled. After frame 5 the size is 6: another 5 is
        // refused, 6 follows on directly, and 9 first fills 6 to 8. The highest number allowed is
        // 431999.
        if (index < replay.frames.size() || index >= kReplayMaxFrames)
            return fail(fmt::format("line {}: frame {} is out of order", lineNumber, index));
        // Frame 0 has nothing before it to repeat, so a gap there could not be filled.
        if (replay.frames.empty() && index > 0) return fail("does not start at frame 0");
        // Frames left out repeat the one before, without its one-off presses and taps; what
        // they hold is counted before it is copied.
        if (!replay.frames.empty()) {
            // The product cannot overflow: the gap is under 432000 frames and a frame holds at
            // most 16 keys. Sixteen keys over a gap of 200000 frames make 3200000, past the limit
            // of 1728000, so the file is refused before a single copy is made.
            heldKeyFrames += (index - replay.frames.size()) * replay.frames.back().raw.held.size();
            if (heldKeyFrames > kReplayMaxHeldKeyFrames)
                return fail(fmt::format("line {}: holds keys down for longer than any round", lineNumber));
        }
        while (replay.frames.size() < index) replay.frames.push_back(replay.frames.back().Held());
        // The line says only what changed, so it is read over the held frame, or over the defaults
        // for frame 0.
        ReplayFrame frame = replay.frames.empty() ? ReplayFrame{} : replay.frames.back().Held();
        if (!reader.frame(j, frame)) return fail(fmt::format("line {}: {}", lineNumber, reader.error));
        // Counted after reading, since this line may have changed which keys are down.
        heldKeyFrames += frame.raw.held.size();
        if (heldKeyFrames > kReplayMaxHeldKeyFrames)
            return fail(fmt::format("line {}: holds keys down for longer than any round", lineNumber));
        replay.frames.push_back(std::move(frame));
    }
    if (!haveHeader) return fail("is empty");
    if (!haveEnd) return fail("is cut short (no end line)");
    // The end may claim more frames than have lines, as the last ones can be held, but not fewer.
    // This also keeps the subtraction below from wrapping round.
    if (declared < replay.frames.size()) return fail("has more frames than its end says");
    // A count of 0 with no frames is accepted; any other count needs a frame to repeat.
    if (declared > 0 && replay.frames.empty()) return fail("has no frames");
    // The held tail is charged against the same limit before it is copied, as the gaps between
    // lines are.
    if (!replay.frames.empty() &&
        heldKeyFrames + (declared - replay.frames.size()) * replay.frames.back().raw.held.size() >
            kReplayMaxHeldKeyFrames)
        return fail("holds keys down for longer than any round");
    while (replay.frames.size() < declared) replay.frames.push_back(replay.frames.back().Held());
    return replay;
}

// Compares the version first, because the fingerprint means reading every content file. Both must
// match exactly.
std::string ReplayRefusal(const Replay& replay, const std::string& assetDir) {
    if (replay.version != kReplayGameVersion)
        return fmt::format(
            "this replay was made by game version {}, and this is version {}; it would not play the "
            "same round",
            replay.version, kReplayGameVersion);
    const std::string digest = ContentDigest(assetDir);
    if (replay.content != digest)
        return fmt::format(
            "this replay was made with other content (fingerprint {}, the content in \"{}\" is {}); "
            "it would not play the same round",
            replay.content, assetDir, digest);
    return {};
}

// Asks the library for the patch that would turn expected into actual and reports its first step
// alone. {"rank": 2} against {"rank": 3} gives "/rank: recorded 2, replayed 3".
std::string FirstDifference(const json& expected, const json& actual) {
    if (expected == actual) return {};
    const json patch = json::diff(expected, actual);
    if (patch.empty()) return {};
    const json& first = patch[0];
    const std::string where = first.value("path", std::string("/"));
    // A side with no value at that path keeps "nothing". If a lookup throws, the exception is
    // swallowed so that the path is still reported.
    std::string was = "nothing", now = "nothing";
    try {
        const json::json_pointer pointer(where);
        if (expected.contains(pointer)) was = expected.at(pointer).dump();
        if (actual.contains(pointer)) now = actual.at(pointer).dump();
    } catch (const json::exception&) {
    }
    return fmt::format("{}: recorded {}, replayed {}", where, was, now);
}

}  // namespace app
