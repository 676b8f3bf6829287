// `slime --balance N`: plans the cases, plays their rounds (several at once, on threads, each
// round in a game and engine of its own), and prints and writes the report.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "Balance.h"
#include "platform/OutputFile.h"
#include "game/Game.h"

namespace app {

namespace {

// Without --jobs a run takes at most this many processor cores: the machine is shared.
constexpr int kDefaultJobsMax = 4;

// Splits at each comma and keeps empty pieces: "classic,,time" gives "classic", "" and "time". An
// empty list still gives one empty word, so PlanBalance puts "all" in place of an empty option
// before calling.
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

// The match is exact, case and spaces included, so a word that none of the callers' lists hold
// selects nothing.
bool Has(const std::vector<std::string>& words, std::initializer_list<const char*> any) {
    for (const auto& w : words)
        for (const char* a : any)
            if (w == a) return true;
    return false;
}

// One round to play. A job's position in the job list is its identity: workers send that index
// back, and the parent uses it to find the case and seed again.
struct Job {
    std::size_t caseIndex = 0;
    std::uint64_t seed = 0;
};

std::string Describe(const BalanceCase& c, std::uint64_t seed) {
    return fmt::format("level {}, {} mode, {} player, seed {}", c.level, PlayModeName(c.mode), SteerName(c.steer),
                       seed);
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
            const int opens = m == PlayMode::Time     ? timeUnlock
                              : m == PlayMode::Versus ? std::max(timeUnlock, versusUnlock)
                                                      : 1;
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

namespace {

// A file named by mistake (saved progress, somebody's document) is refused before the rounds.
bool OutputsAllowed(const Options& options) {
    for (const auto& [path, what] : {std::pair{&options.csvPath, "CSV"}, std::pair{&options.svgPath, "chart"}})
        if (!path->empty())
            if (const std::string refusal = BalanceOutputRefusal(*path, what); !refusal.empty()) {
                std::fprintf(stderr, "slime: %s\n", refusal.c_str());
                return false;
            }
    return true;
}

// The content decides which levels there are, where the modes open and where the size bands
// begin.
bool PlanFromContent(const Options& options, std::vector<BalanceCase>* cases,
                     std::array<float, kSizeBands>* bandFloors) {
    std::vector<std::string> notes;
    std::string error;
    {
        game::GameOptions probe;
        probe.assetDir = options.assetDir;
        probe.storePath = ":memory:";
        probe.analyticsPath = ":memory:";
        auto game = game::Game::Create(probe, &error);
        if (!game) {
            std::fprintf(stderr, "slime: cannot start: %s\n", error.c_str());
            return false;
        }
        const auto& content = game->content();
        for (int b = 0; b < kSizeBands; ++b)
            (*bandFloors)[static_cast<std::size_t>(b)] = content.tunables.SlimeSizeBands.floor(b);
        if (!PlanBalance(options, static_cast<int>(content.levels.Levels.size()),
                         content.tunables.GameModesUIManager.timeUnlock,
                         content.tunables.GameModesUIManager.versusUnlock, cases, &notes, &error)) {
            for (const auto& note : notes) std::fprintf(stderr, "balance: %s\n", note.c_str());
            std::fprintf(stderr, "balance: %s\n", error.c_str());
            return false;
        }
    }
    for (const auto& note : notes) std::fprintf(stderr, "balance: %s\n", note.c_str());
    return true;
}

// Every case's rounds, one seed after another, in plan order.
std::vector<Job> PlanJobs(const Options& options, std::size_t caseCount) {
    std::vector<Job> jobs;
    for (std::size_t c = 0; c < caseCount; ++c)
        for (int k = 0; k < options.balanceRounds; ++k)
            jobs.push_back({c, options.seed + static_cast<std::uint64_t>(k)});
    return jobs;
}

int WorkerCount(const Options& options, std::size_t jobCount) {
    int workers = options.jobs > 0
                      ? options.jobs
                      : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kDefaultJobsMax);
    return std::min<int>(workers, static_cast<int>(jobCount));
}

// What the workers leave behind, one slot per job.
struct Played {
    std::vector<BalanceRound> rounds;
    std::vector<std::string> errors;
    std::vector<char> played;
    bool failed = false;
};

// Every worker thread plays every workers-th round, each in a game of its own: engines keep
// their games apart, so the figures do not depend on how many play at once or in what order
// they finish.
Played PlayJobs(const Options& options, const std::vector<BalanceCase>& cases, const std::vector<Job>& jobs,
                int workers) {
    std::vector<BalanceRound> rounds(jobs.size());
    std::vector<std::string> errors(jobs.size());
    std::vector<char> played(jobs.size(), 0);
    std::atomic<bool> failed{false};
    std::mutex progressLock;
    std::size_t received = 0, nextReport = 1;
    auto work = [&](std::size_t worker) {
        for (std::size_t i = worker; i < jobs.size() && !failed; i += static_cast<std::size_t>(workers)) {
            if (!PlayBalanceRound(options, cases[jobs[i].caseIndex], jobs[i].seed, &rounds[i], &errors[i])) {
                if (errors[i].empty()) errors[i] = "the round could not be played";
                failed = true;
                return;
            }
            played[i] = 1;
            // Progress now and then, for runs that take minutes.
            const std::lock_guard<std::mutex> lock(progressLock);
            ++received;
            if (received * 10 >= nextReport * jobs.size()) {
                std::fprintf(stderr, "balance: %zu of %zu rounds played\n", received, jobs.size());
                while (nextReport * jobs.size() <= received * 10) ++nextReport;
            }
        }
    };
    if (workers <= 1) {
        work(0);
    } else {
        std::vector<std::thread> pool;
        for (int w = 0; w < workers; ++w) pool.emplace_back(work, static_cast<std::size_t>(w));
        for (auto& t : pool) t.join();
    }
    return {std::move(rounds), std::move(errors), std::move(played), failed.load()};
}

// The played rounds grouped by case; false, after saying why, when a round failed.
bool Collect(const std::vector<BalanceCase>& cases, const std::vector<Job>& jobs, const Played& out,
             std::vector<std::vector<BalanceRound>>* results) {
    results->assign(cases.size(), {});
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        // The first failed round in plan order, whichever worker met it.
        if (!out.errors[i].empty()) {
            std::fprintf(stderr, "balance: %s: %s\n", Describe(cases[job.caseIndex], job.seed).c_str(),
                         out.errors[i].c_str());
            return false;
        }
        if (out.played[i]) (*results)[job.caseIndex].push_back(out.rounds[i]);
    }
    return !out.failed;
}

std::vector<BalanceSummary> Summaries(const std::vector<BalanceCase>& cases,
                                      std::vector<std::vector<BalanceRound>>& results,
                                      const std::array<float, kSizeBands>& bandFloors) {
    std::vector<BalanceSummary> summaries;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        // The rounds in seed order, however the workers finished them.
        std::sort(results[c].begin(), results[c].end(),
                  [](const BalanceRound& a, const BalanceRound& b) { return a.seed < b.seed; });
        summaries.push_back(Summarise(cases[c], results[c]));
        summaries.back().bandFloors = bandFloors;
    }
    return summaries;
}

// The table on standard output, then the files asked for; false when one could not be written.
bool Report(const Options& options, const std::vector<BalanceSummary>& summaries) {
    std::printf("balance: %d rounds per case, seeds %llu to %llu\n", options.balanceRounds,
                static_cast<unsigned long long>(options.seed),
                static_cast<unsigned long long>(options.seed + static_cast<std::uint64_t>(options.balanceRounds) - 1));
    std::fputs(BalanceTable(summaries).c_str(), stdout);
    std::fflush(stdout);
    bool written = true;
    if (!options.csvPath.empty()) written = WriteFile(options.csvPath, BalanceCsv(summaries), "CSV") && written;
    if (!options.svgPath.empty())
        written = WriteFile(options.svgPath, BalanceSvg(summaries, options.seed, options.balanceRounds), "chart") &&
                  written;
    return written;
}

}  // namespace

int RunBalance(const Options& options) {
    if (!OutputsAllowed(options)) return 2;
    std::vector<BalanceCase> cases;
    std::array<float, kSizeBands> bandFloors{};
    if (!PlanFromContent(options, &cases, &bandFloors)) return 2;

    const std::vector<Job> jobs = PlanJobs(options, cases.size());
    const int workers = WorkerCount(options, jobs.size());
    std::fprintf(stderr, "balance: %zu cases, %zu rounds, %d at once\n", cases.size(), jobs.size(), workers);

    const Played played = PlayJobs(options, cases, jobs, workers);
    std::vector<std::vector<BalanceRound>> results;
    if (!Collect(cases, jobs, played, &results)) return 2;
    return Report(options, Summaries(cases, results, bandFloors)) ? 0 : 2;
}

}  // namespace app
