// Points and ranking: what a swallowed thing is worth, the score row and the crown.
#include "arena/slimeCharacter.h"

#include <algorithm>
#include <vector>
#include <fmt/format.h>

#include "arena/ShowPointsAdding.h"
#include "arena/slimeCharacterHelpers.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Color;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;
using namespace slime_detail;

// Turns the size of a swallowed thing into points, adds them to the eater's total and spreads the
// news to the score row, score bar, crown and leaderboard. showPoint drives the chain: the total
// changes first, then writeScoreRow publishes it, then UpdateRank runs on the player's slime,
// whose slimeCharacters list is the one ranked.
int slimeCharacter::PointsForSize(float s) {
    if (s <= 0) return 0;
    // Each upper bound belongs to the next band: 1.9 pays 1, exactly 2 pays 2, and 10 or more pays
    // 6.
    if (s < 2) return 1;
    if (s < 4) return 2;
    if (s < 6) return 3;
    if (s < 10) return 5;
    return 6;
}

void slimeCharacter::writeScoreRow() {
    auto* label = TotalPointText.get();
    if (!label) return;
    // Pads to two digits: 7 points read "07 - " and the name, while 120 prints in full.
    label->text = fmt::format("{:02} - {}", TotalPoints, PlayerName);
    if (auto* bar = scoreBar.get()) OnBarScore->Invoke(bar, TotalPoints);
}

void slimeCharacter::showPoint(float Scale) {
    const int pts = PointsForSize(Scale);
    slimeCharacter* player = Player.get();
    if (isEnemy) {
        if (player && player->alwaysWin) {
            // A gain that would reach the player's total is dropped whole, not trimmed: against
            // 20, a bot on 17 may take 2 but not 3.
            if (TotalPoints + pts < player->TotalPoints) TotalPoints += pts;
        } else {
            TotalPoints += pts;
        }
    } else {
        if (Scale > 0) {
            ShowPointsAdding* label = nullptr;
            if (PointObj) label = engine().Instantiate(PointObj, PointParent.get()).GetComponent<ShowPointsAdding>();
            if (PlayingMode() == PlayingModes::Time) {
                float percent = 0;
                // Raised even without a label, since the round counts the points from this signal.
                OnEatenInTimeRound->Invoke(pts, percent);
                if (label) label->ShowPercentage(percent);
            } else if (label) {
                label->ShowPoint(pts);
            }
        }
        TotalPoints += pts;
    }
    writeScoreRow();
    if (TotalPoints > 0 && player) player->UpdateRank();
    if (player)
        if (auto* board = player->leaderboard.get()) OnRankingChanged->Invoke(board);
}

// Takes points, not a size, and leaves the label text, Rank and crown untouched.
void slimeCharacter::addPoints(int p) {
    TotalPoints += p;
    if (auto* bar = scoreBar.get()) OnBarScore->Invoke(bar, TotalPoints);
    if (auto* board = leaderboard.get()) OnRankingChanged->Invoke(board);
}

void slimeCharacter::UpdateRank() {
    // Places by points, the leader first; ties keep registration order.
    std::vector<slimeCharacter*> order;
    for (const auto& ref : slimeCharacters)
        if (auto* s = ref.get()) order.push_back(s);
    std::stable_sort(order.begin(), order.end(),
                     [](const slimeCharacter* a, const slimeCharacter* b) { return a->TotalPoints > b->TotalPoints; });
    // Equal totals still get separate places: 5, 9, 5 rank as 2, 1, 3.
    for (std::size_t n = 0; n < order.size(); ++n) {
        order[n]->Rank = static_cast<int>(n) + 1;
        SetActive(order[n]->CrownObj, false);
    }
    // The leader wears the crown, except in the solo Time mode.
    if (PlayingMode() == PlayingModes::Time) return;
    if (!order.empty()) SetActive(order.front()->CrownObj, true);
}

}  // namespace game
