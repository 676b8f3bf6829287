#pragma once
// Balance runs: many seeded rounds played headless by scripted players, measured the way a
// designer judges a round (the place reached, points, how soon the slime grows through its
// size bands, how often it is eaten), per level, mode and player. The figures come back as
// data; the report turns them into a table, a CSV file and an SVG chart.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Options.h"

namespace app {

// The scripted players: one that never touches the stick, one that heads for the nearest
// thing it can swallow, and one that also chases the smaller slimes and flees the larger.
enum class Steer { Passive, Greedy, Hunt };
enum class PlayMode { Classic, Time, Versus };

const char* SteerName(Steer steer);
const char* PlayModeName(PlayMode mode);

struct BalanceCase {
    int level = 4;  // from 1, as the player counts levels
    PlayMode mode = PlayMode::Classic;
    Steer steer = Steer::Greedy;
};

inline constexpr int kSizeBands = 3;  // the bands after the starting one

// What one round showed.
struct BalanceRound {
    std::uint64_t seed = 0;
    int slimes = 0;      // at GO, the player included
    int playerRank = 0;  // the place: at the end among those alive, or when eaten
    int alive = 0;       // slimes alive at the end
    bool playerEaten = false;
    bool won = false;       // the round ended with the level complete
    bool finished = false;  // the round came to its end before the run's time limit
    int playerPoints = 0;
    double seconds = 0;  // from GO to the end
    // Seconds from GO until the slime first stood in each size band; negative when it never did.
    std::array<double, kSizeBands> bandSeconds{-1, -1, -1};
    std::vector<int> botPoints;  // the last count of every bot, eaten or not
    float scaleAt20 = 0, scaleAt45 = 0, scaleAt70 = 0, scaleAt90 = 0;
    int swallowableOnScreenAt90 = 0;
    float longestBotWaitForFirstPoint = 0;  // seconds after GO, the slowest bot
    float screenWidthShareLate = 0;         // the slime's width over the screen's, after 80 s
    int botsInsideBuildings = 0;            // the most seen inside a footprint at one sample
    // The slime's width over the screen's at GO, at 45 s (negative if the round ended sooner),
    // and the median of the samples taken through the round's last 20 s.
    float shareGo = 0, share45 = -1, shareLast20 = 0;
    double secondsToScale2_5 = -1;  // from GO to height scale 2.5; negative when never
    double longestGapLast20 = 0;    // the longest wait between swallows in the round's last 20 s
    int botsEatenByBots = 0;        // rivals gone, other than those the player ate
};

struct Spread {
    double min = 0, p10 = 0, median = 0, p90 = 0, max = 0;
};

struct BalanceSummary {
    BalanceCase setup;
    std::array<float, kSizeBands> bandFloors{};  // the height scales the bands begin at, from the content
    int rounds = 0;
    Spread rank, points;
    int firstPlaces = 0;  // rounds ended in first place
    int wins = 0;
    int deaths = 0;
    int unfinished = 0;
    double medianSeconds = 0;       // from GO to the round's end
    double medianEndedSeconds = 0;  // the same, over the rounds that came to their end
    std::array<double, kSizeBands> bandMedianSeconds{0, 0, 0};
    std::array<int, kSizeBands> bandReached{0, 0, 0};
    double bottomThirdShare = 0;  // rounds in which the player ended in the bottom third
    double medianScaleAt20 = 0, medianScaleAt45 = 0, medianScaleAt70 = 0, medianScaleAt90 = 0;
    double medianGrowth70to90 = 0;    // scale at 90 s over scale at 70 s
    double medianBestToWorstBot = 0;  // best bot's points over the worst's (worst counted as 1 if 0)
    double shareNoBotIdle30 = 0;      // rounds in which every bot scored within 30 s of GO
    double medianScreenShare = 0;
    double maxScreenShare = 0;
    int mostBotsInsideBuildings = 0;
    double medianShareGo = 0, medianShare45 = 0, medianShareLast20 = 0;
    // Median seconds to height scale 2.5 over all rounds; negative when most never got there.
    double medianSecondsToScale2_5 = -1;
    double medianLongestGapLast20 = 0;
    double eatenShare = 0;  // rounds in which the player was eaten
    double medianBotsEatenByBots = 0;
};

// Plays one round of the case with this seed. Returns false (with a message) when the game
// cannot start.
bool PlayBalanceRound(const Options& options, const BalanceCase& setup, std::uint64_t seed, BalanceRound* out,
                      std::string* error);
BalanceSummary Summarise(const BalanceCase& setup, const std::vector<BalanceRound>& rounds);

// The report of a run: a table for the terminal, CSV with one row per case, and a chart.
// firstSeed and roundsPerCase only label the outputs.
std::string BalanceTable(const std::vector<BalanceSummary>& cases);
std::string BalanceCsv(const std::vector<BalanceSummary>& cases);
std::string BalanceSvg(const std::vector<BalanceSummary>& cases, std::uint64_t firstSeed, int roundsPerCase);

// The cases a run plays: every level named (all by default) × the modes open at that level ×
// the players asked for. False with a message for a level past the content or a case list
// that comes out empty.
bool PlanBalance(const Options& options, int levelCount, int timeUnlock, int versusUnlock,
                 std::vector<BalanceCase>* cases, std::vector<std::string>* notes, std::string* error);

// Why the balance run must not write its "CSV" or "chart" to path (a file that is not an earlier one
// of its kind, a pipe, a device...), or empty.
std::string BalanceOutputRefusal(const std::string& path, const std::string& what);
// `slime --balance N`: N rounds per case, seeds from --seed on, several at once; prints the
// table and writes --csv and --svg.
int RunBalance(const Options& options);

}  // namespace app
