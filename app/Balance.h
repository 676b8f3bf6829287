#pragma once
// Balance runs: many seeded rounds played headless by a stand-in player, measured the way a
// designer judges a round (rank, growth late in the round, how the bots spread out, how
// much of the screen the slime takes). The figures come back as data, so that a report can
// be built on them; RunBalance prints the standard summary.
#include <cstdint>
#include <string>
#include <vector>

#include "Options.h"

namespace app {

enum class Steer { Idle, Greedy };

struct BalanceCase {
    int level = 4;  // from 1, as the player counts levels
    Steer steer = Steer::Greedy;
};

// What one round showed.
struct BalanceRound {
    std::uint64_t seed = 0;
    int slimes = 0;             // at GO, the player included
    int playerRank = 0;         // at the end, among the slimes still alive
    int alive = 0;              // slimes alive at the end
    bool playerEaten = false;
    int playerPoints = 0;
    std::vector<int> botPoints;  // the last count of every bot, eaten or not
    float scaleAt20 = 0, scaleAt45 = 0, scaleAt70 = 0, scaleAt90 = 0;
    int swallowableOnScreenAt90 = 0;
    float longestBotWaitForFirstPoint = 0;  // seconds after GO, the slowest bot
    float screenWidthShareLate = 0;          // the slime's width over the screen's, after 80 s
    int botsInsideBuildings = 0;             // the most seen inside a footprint at one sample
};

struct BalanceSummary {
    BalanceCase setup;
    int rounds = 0;
    double bottomThirdShare = 0;      // rounds in which the player ended in the bottom third
    double medianScaleAt20 = 0, medianScaleAt45 = 0, medianScaleAt70 = 0, medianScaleAt90 = 0;
    double medianGrowth70to90 = 0;    // scale at 90 s over scale at 70 s
    double shareStillGrowing = 0;     // rounds with that ratio at least 1.2
    double medianSwallowableOnScreen = 0;
    double medianBestToWorstBot = 0;  // best bot's points over the worst's (worst counted as 1 if 0)
    double shareNoBotIdle30 = 0;      // rounds in which every bot scored within 30 s of GO
    double medianScreenShare = 0;
    double maxScreenShare = 0;
    double medianPlayerPoints = 0;
    int mostBotsInsideBuildings = 0;
};

// Plays one round of the case with this seed. Returns false (with a message) when the game
// cannot start.
bool PlayBalanceRound(const Options& options, const BalanceCase& setup, std::uint64_t seed, BalanceRound* out,
                      std::string* error);
BalanceSummary Summarise(const BalanceCase& setup, const std::vector<BalanceRound>& rounds);

// `slime --balance N`: N rounds per case, seeds from --seed on; prints the summary of each.
int RunBalance(const Options& options);

}  // namespace app
