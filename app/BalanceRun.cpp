// `slime --balance N`: plans the cases, plays their rounds (several at once, each in a process
// of its own, since a game's state is process-wide), and prints and writes the report.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Balance.h"
#include "platform/OutputFile.h"
#include "game/Game.h"

namespace app {

using nlohmann::json;

namespace {

// Without --jobs a run takes at most this many processor cores: the machine is shared.
constexpr int kDefaultJobsMax = 4;

std::vector<std::string> Words(const std::string& list) {
    std::vector<std::string> words;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = list.find(',', at);
        words.push_back(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) return words;
        at = comma + 1;
    }
}

bool Has(const std::vector<std::string>& words, std::initializer_list<const char*> any) {
    for (const auto& w : words)
        for (const char* a : any)
            if (w == a) return true;
    return false;
}

json ToJson(const BalanceRound& r) {
    return {{"seed", r.seed},
            {"slimes", r.slimes},
            {"rank", r.playerRank},
            {"alive", r.alive},
            {"eaten", r.playerEaten},
            {"won", r.won},
            {"finished", r.finished},
            {"points", r.playerPoints},
            {"seconds", r.seconds},
            {"bands", r.bandSeconds},
            {"bots", r.botPoints},
            {"scales", {r.scaleAt20, r.scaleAt45, r.scaleAt70, r.scaleAt90}},
            {"onScreen", r.swallowableOnScreenAt90},
            {"botWait", r.longestBotWaitForFirstPoint},
            {"screen", r.screenWidthShareLate},
            {"inside", r.botsInsideBuildings},
            {"shares", {r.shareGo, r.share45, r.shareLast20}},
            {"toMiddle", r.secondsToScale2_5},
            {"gapLate", r.longestGapLast20},
            {"botsByBots", r.botsEatenByBots}};
}

BalanceRound FromJson(const json& j) {
    BalanceRound r;
    r.seed = j.at("seed").get<std::uint64_t>();
    r.slimes = j.at("slimes").get<int>();
    r.playerRank = j.at("rank").get<int>();
    r.alive = j.at("alive").get<int>();
    r.playerEaten = j.at("eaten").get<bool>();
    r.won = j.at("won").get<bool>();
    r.finished = j.at("finished").get<bool>();
    r.playerPoints = j.at("points").get<int>();
    r.seconds = j.at("seconds").get<double>();
    r.bandSeconds = j.at("bands").get<std::array<double, kSizeBands>>();
    r.botPoints = j.at("bots").get<std::vector<int>>();
    const auto scales = j.at("scales").get<std::array<float, 4>>();
    r.scaleAt20 = scales[0];
    r.scaleAt45 = scales[1];
    r.scaleAt70 = scales[2];
    r.scaleAt90 = scales[3];
    r.swallowableOnScreenAt90 = j.at("onScreen").get<int>();
    r.longestBotWaitForFirstPoint = j.at("botWait").get<float>();
    r.screenWidthShareLate = j.at("screen").get<float>();
    r.botsInsideBuildings = j.at("inside").get<int>();
    const auto shares = j.at("shares").get<std::array<float, 3>>();
    r.shareGo = shares[0];
    r.share45 = shares[1];
    r.shareLast20 = shares[2];
    r.secondsToScale2_5 = j.at("toMiddle").get<double>();
    r.longestGapLast20 = j.at("gapLate").get<double>();
    r.botsEatenByBots = j.at("botsByBots").get<int>();
    return r;
}

struct Job {
    std::size_t caseIndex = 0;
    std::uint64_t seed = 0;
};

std::string Describe(const BalanceCase& c, std::uint64_t seed) {
    return fmt::format("level {}, {} mode, {} player, seed {}", c.level, PlayModeName(c.mode), SteerName(c.steer), seed);
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// One worker's share of the jobs, each answered with a line of JSON.
void Work(const Options& options, const std::vector<BalanceCase>& cases, const std::vector<Job>& jobs, int worker,
          int workers, int fd) {
    for (std::size_t i = static_cast<std::size_t>(worker); i < jobs.size(); i += static_cast<std::size_t>(workers)) {
        BalanceRound r;
        std::string error;
        json line{{"job", i}};
        if (PlayBalanceRound(options, cases[jobs[i].caseIndex], jobs[i].seed, &r, &error))
            line["round"] = ToJson(r);
        else
            line["error"] = error;
        if (!WriteAll(fd, line.dump() + "\n")) return;
    }
}

bool WriteFile(const std::string& path, const std::string& text, const char* what) {
    // Checked again now: the rounds take a while, and the name may have been taken meanwhile.
    if (const std::string refusal = BalanceOutputRefusal(path, what); !refusal.empty()) {
        std::fprintf(stderr, "balance: %s\n", refusal.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "balance: could not write the %s to \"%s\"\n", what, path.c_str());
        return false;
    }
    std::fprintf(stderr, "balance: %s written to %s\n", what, path.c_str());
    return true;
}

}  // namespace

bool PlanBalance(const Options& options, int levelCount, int timeUnlock, int versusUnlock,
                 std::vector<BalanceCase>* cases, std::vector<std::string>* notes, std::string* error) {
    std::vector<int> levels = options.levels;
    if (levels.empty())
        for (int l = 1; l <= levelCount; ++l) levels.push_back(l);
    for (int l : levels)
        if (l > levelCount) {
            if (error) *error = fmt::format("--level {}: the content has levels 1 to {}", l, levelCount);
            return false;
        }
    const auto modeWords = Words(options.playMode.empty() ? "all" : options.playMode);
    const auto steerWords = Words(options.steer.empty() ? "all" : options.steer);
    std::vector<PlayMode> modes;
    if (Has(modeWords, {"classic", "all"})) modes.push_back(PlayMode::Classic);
    if (Has(modeWords, {"time", "all"})) modes.push_back(PlayMode::Time);
    if (Has(modeWords, {"versus", "all"})) modes.push_back(PlayMode::Versus);
    std::vector<Steer> steers;
    if (Has(steerWords, {"passive", "idle", "both", "all"})) steers.push_back(Steer::Passive);
    if (Has(steerWords, {"greedy", "both", "all"})) steers.push_back(Steer::Greedy);
    if (Has(steerWords, {"hunt", "all"})) steers.push_back(Steer::Hunt);
    cases->clear();
    for (int l : levels)
        for (PlayMode m : modes) {
            // A mode plays only from the level that opens it, as on the home screen's panel.
            const int opens = m == PlayMode::Time ? timeUnlock : m == PlayMode::Versus ? std::max(timeUnlock, versusUnlock) : 1;
            if (l < opens) {
                if (notes && (options.playMode.find(PlayModeName(m)) != std::string::npos))
                    notes->push_back(fmt::format("level {}: the {} mode opens at level {}", l, PlayModeName(m), opens));
                continue;
            }
            for (Steer s : steers) cases->push_back({l, m, s});
        }
    if (cases->empty()) {
        if (error) *error = "no case to play: the modes asked for do not open at the levels asked for";
        return false;
    }
    return true;
}

std::string BalanceOutputRefusal(const std::string& path, const std::string& what) {
    if (what == "CSV")
        return platform::OutputFileRefusal(path, "balance CSV", [](std::string_view head) {
            return head.rfind("level,mode,player,rounds,", 0) == 0;
        });
    return platform::OutputFileRefusal(path, "balance chart", [](std::string_view head) {
        return head.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0) == 0 &&
               head.find("Balance run: ") != std::string_view::npos;
    });
}

int RunBalance(const Options& options) {
    // A file named by mistake (saved progress, somebody's document) is refused before the rounds.
    for (const auto& [path, what] : {std::pair{&options.csvPath, "CSV"}, std::pair{&options.svgPath, "chart"}})
        if (!path->empty())
            if (const std::string refusal = BalanceOutputRefusal(*path, what); !refusal.empty()) {
                std::fprintf(stderr, "slime: %s\n", refusal.c_str());
                return 2;
            }
    std::vector<BalanceCase> cases;
    std::vector<std::string> notes;
    std::string error;
    std::array<float, kSizeBands> bandFloors{};
    {
        // The content decides which levels there are, where the modes open and where the size
        // bands begin.
        game::GameOptions probe;
        probe.assetDir = options.assetDir;
        probe.storePath = ":memory:";
        probe.analyticsPath = ":memory:";
        auto game = game::Game::Create(probe, &error);
        if (!game) {
            std::fprintf(stderr, "slime: cannot start: %s\n", error.c_str());
            return 2;
        }
        const auto& content = game->content();
        for (int b = 0; b < kSizeBands; ++b)
            bandFloors[static_cast<std::size_t>(b)] = content.tunables.SlimeSizeBands.floor(b);
        if (!PlanBalance(options, static_cast<int>(content.levels.Levels.size()),
                         content.tunables.GameModesUIManager.timeUnlock, content.tunables.GameModesUIManager.versusUnlock,
                         &cases, &notes, &error)) {
            for (const auto& note : notes) std::fprintf(stderr, "balance: %s\n", note.c_str());
            std::fprintf(stderr, "balance: %s\n", error.c_str());
            return 2;
        }
    }
    for (const auto& note : notes) std::fprintf(stderr, "balance: %s\n", note.c_str());

    std::vector<Job> jobs;
    for (std::size_t c = 0; c < cases.size(); ++c)
        for (int k = 0; k < options.balanceRounds; ++k) jobs.push_back({c, options.seed + static_cast<std::uint64_t>(k)});
    int workers = options.jobs > 0 ? options.jobs
                                   : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kDefaultJobsMax);
    workers = std::min<int>(workers, static_cast<int>(jobs.size()));
    std::fprintf(stderr, "balance: %zu cases, %zu rounds, %d at once\n", cases.size(), jobs.size(), workers);

    std::vector<std::vector<BalanceRound>> results(cases.size());
    std::vector<bool> answered(jobs.size(), false);
    std::size_t received = 0, nextReport = 1;
    auto take = [&](const std::string& text) -> bool {
        json line = json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.contains("job") || !line["job"].is_number_unsigned() ||
            line["job"].get<std::size_t>() >= jobs.size()) {
            std::fprintf(stderr, "balance: a worker sent a line that makes no sense: %.200s\n", text.c_str());
            return false;
        }
        const std::size_t i = line["job"].get<std::size_t>();
        const Job& job = jobs[i];
        if (line.contains("error")) {
            std::fprintf(stderr, "balance: %s: %s\n", Describe(cases[job.caseIndex], job.seed).c_str(),
                         line["error"].dump().c_str());
            return false;
        }
        try {
            results[job.caseIndex].push_back(FromJson(line.at("round")));
        } catch (const json::exception& e) {
            std::fprintf(stderr, "balance: %s: a malformed answer (%s)\n", Describe(cases[job.caseIndex], job.seed).c_str(),
                         e.what());
            return false;
        }
        answered[i] = true;
        ++received;
        // Progress now and then, for runs that take minutes.
        if (received * 10 >= nextReport * jobs.size()) {
            std::fprintf(stderr, "balance: %zu of %zu rounds played\n", received, jobs.size());
            while (nextReport * jobs.size() <= received * 10) ++nextReport;
        }
        return true;
    };

    bool ok = true;
    if (workers <= 1) {
        for (std::size_t i = 0; i < jobs.size() && ok; ++i) {
            BalanceRound r;
            if (!PlayBalanceRound(options, cases[jobs[i].caseIndex], jobs[i].seed, &r, &error)) {
                std::fprintf(stderr, "balance: %s: %s\n", Describe(cases[jobs[i].caseIndex], jobs[i].seed).c_str(),
                             error.c_str());
                return 2;
            }
            ok = take(json{{"job", i}, {"round", ToJson(r)}}.dump());
        }
    } else {
        std::fflush(stdout);
        std::fflush(stderr);
        struct Worker {
            pid_t pid = -1;
            int fd = -1;
            std::string pending;
        };
        std::vector<Worker> pool(static_cast<std::size_t>(workers));
        for (int w = 0; w < workers; ++w) {
            int fds[2];
            if (::pipe(fds) != 0) {
                std::perror("balance: pipe");
                ok = false;
                break;
            }
            const pid_t pid = ::fork();
            if (pid < 0) {
                std::perror("balance: fork");
                ::close(fds[0]);
                ::close(fds[1]);
                ok = false;
                break;
            }
            if (pid == 0) {
                ::close(fds[0]);
                for (int o = 0; o < w; ++o) ::close(pool[static_cast<std::size_t>(o)].fd);
                Work(options, cases, jobs, w, workers, fds[1]);
                ::close(fds[1]);
                std::fflush(stderr);
                ::_exit(0);
            }
            ::close(fds[1]);
            pool[static_cast<std::size_t>(w)] = {pid, fds[0], {}};
        }
        // Read every worker's answers as they come, so no pipe fills and stalls its writer.
        for (;;) {
            std::vector<pollfd> watch;
            std::vector<std::size_t> owner;
            for (std::size_t w = 0; w < pool.size(); ++w)
                if (pool[w].fd >= 0) {
                    watch.push_back({pool[w].fd, POLLIN, 0});
                    owner.push_back(w);
                }
            if (watch.empty()) break;
            if (::poll(watch.data(), watch.size(), -1) < 0) {
                if (errno == EINTR) continue;
                std::perror("balance: poll");
                ok = false;
                break;
            }
            for (std::size_t k = 0; k < watch.size(); ++k) {
                if (!(watch[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                Worker& worker = pool[owner[k]];
                char buffer[8192];
                const ssize_t n = ::read(worker.fd, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    ::close(worker.fd);
                    worker.fd = -1;
                    continue;
                }
                worker.pending.append(buffer, static_cast<std::size_t>(n));
                std::size_t newline;
                while ((newline = worker.pending.find('\n')) != std::string::npos) {
                    if (ok && !take(worker.pending.substr(0, newline))) ok = false;
                    worker.pending.erase(0, newline + 1);
                }
            }
            if (!ok) {
                for (auto& w : pool)
                    if (w.pid > 0) ::kill(w.pid, SIGTERM);
            }
        }
        for (std::size_t w = 0; w < pool.size(); ++w) {
            if (pool[w].fd >= 0) ::close(pool[w].fd);
            if (pool[w].pid <= 0) continue;
            int status = 0;
            while (::waitpid(pool[w].pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (ok && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
                std::fprintf(stderr, "balance: worker %zu stopped %s %d\n", w,
                             WIFSIGNALED(status) ? "by signal" : "with exit code",
                             WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
                ok = false;
            }
        }
        if (ok && received < jobs.size()) {
            for (std::size_t i = 0; i < jobs.size(); ++i)
                if (!answered[i]) {
                    std::fprintf(stderr, "balance: no answer for %s\n", Describe(cases[jobs[i].caseIndex], jobs[i].seed).c_str());
                    break;
                }
            ok = false;
        }
    }
    if (!ok) return 2;

    std::vector<BalanceSummary> summaries;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        // The rounds in seed order, however the workers finished them.
        std::sort(results[c].begin(), results[c].end(),
                  [](const BalanceRound& a, const BalanceRound& b) { return a.seed < b.seed; });
        summaries.push_back(Summarise(cases[c], results[c]));
        summaries.back().bandFloors = bandFloors;
    }
    std::printf("balance: %d rounds per case, seeds %llu to %llu\n", options.balanceRounds,
                static_cast<unsigned long long>(options.seed),
                static_cast<unsigned long long>(options.seed + static_cast<std::uint64_t>(options.balanceRounds) - 1));
    std::fputs(BalanceTable(summaries).c_str(), stdout);
    std::fflush(stdout);
    bool written = true;
    if (!options.csvPath.empty()) written = WriteFile(options.csvPath, BalanceCsv(summaries), "CSV") && written;
    if (!options.svgPath.empty())
        written = WriteFile(options.svgPath, BalanceSvg(summaries, options.seed, options.balanceRounds), "chart") && written;
    return written ? 0 : 2;
}

}  // namespace app
