// The balance report: the figures of each case as a table, as CSV and as an SVG chart that a
// designer can read without any other tool.
#include <algorithm>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "Balance.h"
#include "arena/slimeCharacter.h"

namespace app {

namespace {

// The list comes in by value because sorting reorders it, so the caller's vector keeps its order.
// The empty check must come first: size() - 1 is unsigned and would wrap round.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // The wanted place usually falls between two samples, and the result is interpolated there.
    // For {10, 20, 40, 80} and q = 0.5, at is 1.5, so lo is 1, hi is 2, and the result is 20 + 20
    // * 0.5 = 30.
    const double at = q * static_cast<double>(v.size() - 1);
    const std::size_t lo = static_cast<std::size_t>(std::floor(at));
    // At q = 1, or with a single sample, lo is already the last index; the clamp keeps hi inside
    // the list.
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

// An even count gives the mean of the two middle values. An empty list gives 0, which looks like a
// real figure, so callers that must tell the two apart check a count as well.
double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }

// Seconds that stand for "never" among times to a size; a median that takes it in is not one.
constexpr double kNever = 1e9;

// An empty list leaves every figure at 0. Each Quantile call sorts its own copy, so v stays as it
// was.
Spread SpreadOf(const std::vector<double>& v) {
    Spread s;
    if (v.empty()) return s;
    s.min = *std::min_element(v.begin(), v.end());
    s.max = *std::max_element(v.begin(), v.end());
    s.p10 = Quantile(v, 0.1);
    s.median = Quantile(v, 0.5);
    s.p90 = Quantile(v, 0.9);
    return s;
}

// The first case's floors label the columns and the legend for all cases, so the cases of one
// report must share the same floors. Summarise leaves bandFloors at zero; they have to be set
// before a report is made.
float BandFloor(const std::vector<BalanceSummary>& cases, int band) {
    return cases.empty() ? 0.f : cases.front().bandFloors[static_cast<std::size_t>(band)];
}
// {:g} drops trailing zeros, so a floor of 2.5 reads "size 2.5" and one of 4 reads "size 4".
std::string BandName(const std::vector<BalanceSummary>& cases, int band) {
    return fmt::format("size {:g}", BandFloor(cases, band));
}

// 100.0 makes the division a floating one: 1 of 3 gives "33 %". With no rounds there is nothing to
// divide by, and a dash stands in.
std::string Percent(int part, int whole) { return whole > 0 ? fmt::format("{:.0f} %", 100.0 * part / whole) : "-"; }

// Text for SVG: the few characters XML gives meaning to.
std::string Xml(const std::string& text) {
    // Each input character is looked at once and the result goes to a separate string, so the
    // ampersand of an escape just added is not escaped again.
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// A round step for an axis that shows about `ticks` labels up to at least `top`.
double NiceStep(double top, int ticks) {
    // Raising top to at least 1 keeps the logarithm below finite when there is nothing to show.
    const double raw = std::max(top, 1.0) / ticks;
    // The power of ten at or below raw. For top = 90 and 6 ticks, raw is 15 and magnitude 10; the
    // factor 1 gives 10, too small, and 2 gives 20, which is returned.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * magnitude >= raw) return m * magnitude;
    // raw is below ten times its magnitude, so the loop normally returns; this covers a rounding
    // error in the logarithm.
    return 10 * magnitude;
}

}  // namespace

// One pass sorts the rounds' figures into lists, and the medians are taken afterwards. Some lists
// leave out rounds that have no such figure, so the medians of one summary may rest on different
// numbers of rounds.
BalanceSummary Summarise(const BalanceCase& setup, const std::vector<BalanceRound>& rounds) {
    BalanceSummary s;
    s.setup = setup;
    s.rounds = static_cast<int>(rounds.size());
    // Returning here also protects the divisions by n further down.
    if (rounds.empty()) return s;
    std::vector<double> lengths, endedLengths, ranks, points, growth, spread, screen, at20, at45, at70, at90;
    std::vector<double> shareGo, share45, shareLate, toMiddle, gapLate, botsByBots;
    std::array<std::vector<double>, kSizeBands> bands;
    int bottom = 0, busyBots = 0;
    for (const auto& r : rounds) {
        lengths.push_back(r.seconds);
        if (r.finished) endedLengths.push_back(r.seconds);
        ranks.push_back(r.playerRank);
        points.push_back(r.playerPoints);
        // An eaten player's rank comes from the count of slimes alive just before, held to at
        // least 1, so rank 1 alone does not prove a win of the place; the player must also have
        // survived.
        if (r.playerRank == 1 && !r.playerEaten) ++s.firstPlaces;
        if (r.won) ++s.wins;
        if (r.playerEaten) ++s.deaths;
        if (!r.finished) ++s.unfinished;
        // A negative time means the band was never reached. Such rounds are left out, so a band's
        // median speaks only for the rounds that got there and has to be read together with
        // bandReached.
        for (int b = 0; b < kSizeBands; ++b)
            if (r.bandSeconds[b] >= 0) bands[b].push_back(r.bandSeconds[b]);
        const int field = r.playerEaten ? r.slimes : r.alive;
        // Being eaten counts as the bottom third outright. For a survivor the test is rank > 2/3
        // of the field, kept in integers: among 9 alive, rank 7 counts (21 > 18) and rank 6 does
        // not (18 > 18 is false).
        if (r.playerEaten || (field > 0 && 3 * r.playerRank > 2 * field)) ++bottom;
        // A round that ended before 70 s has scaleAt70 at 0. It enters the median as a growth of
        // 0, which avoids a division by zero.
        growth.push_back(r.scaleAt70 > 0 ? r.scaleAt90 / r.scaleAt70 : 0);
        at20.push_back(r.scaleAt20);
        at45.push_back(r.scaleAt45);
        at70.push_back(r.scaleAt70);
        at90.push_back(r.scaleAt90);
        if (!r.botPoints.empty()) {
            // The cast keeps the fraction, and max keeps the divisor at 1 or more: 7 points
            // against 2 give 3.5, and 12 against 0 give 12.
            const auto [lo, hi] = std::minmax_element(r.botPoints.begin(), r.botPoints.end());
            spread.push_back(static_cast<double>(*hi) / std::max(1, *lo));
        }
        // The field holds the slowest bot's wait, so one comparison covers them all. A bot eaten
        // before it scored waited only until it was eaten, so its early end does not make the
        // round an idle one.
        if (r.longestBotWaitForFirstPoint <= 30.f) ++busyBots;
        screen.push_back(r.screenWidthShareLate);
        s.mostBotsInsideBuildings = std::max(s.mostBotsInsideBuildings, r.botsInsideBuildings);
        s.maxScreenShare = std::max(s.maxScreenShare, static_cast<double>(r.screenWidthShareLate));
        shareGo.push_back(r.shareGo);
        // share45 stays at -1 when the round ended before 45 s; taking it in would drag the median
        // down.
        if (r.share45 >= 0) share45.push_back(r.share45);
        shareLate.push_back(r.shareLast20);
        // A round that never got there sorts after every one that did.
        toMiddle.push_back(r.secondsToScale2_5 >= 0 ? r.secondsToScale2_5 : kNever);
        gapLate.push_back(r.longestGapLast20);
        botsByBots.push_back(r.botsEatenByBots);
    }
    // Being a double, n makes the shares below fractions; dividing the integer counts by an
    // integer would cut them to 0 or 1.
    const double n = static_cast<double>(rounds.size());
    s.medianSeconds = Median(lengths);
    s.medianEndedSeconds = Median(endedLengths);
    s.rank = SpreadOf(ranks);
    s.points = SpreadOf(points);
    for (int b = 0; b < kSizeBands; ++b) {
        s.bandReached[b] = static_cast<int>(bands[b].size());
        s.bandMedianSeconds[b] = Median(bands[b]);
    }
    s.bottomThirdShare = bottom / n;
    s.medianGrowth70to90 = Median(growth);
    s.medianScaleAt20 = Median(at20);
    s.medianScaleAt45 = Median(at45);
    s.medianScaleAt70 = Median(at70);
    s.medianScaleAt90 = Median(at90);
    s.medianBestToWorstBot = Median(spread);
    s.shareNoBotIdle30 = busyBots / n;
    s.medianScreenShare = Median(screen);
    s.medianShareGo = Median(shareGo);
    s.medianShare45 = Median(share45);
    s.medianShareLast20 = Median(shareLate);
    const double middle = Median(toMiddle);
    s.medianSecondsToScale2_5 = middle < kNever ? middle : -1;
    s.medianLongestGapLast20 = Median(gapLate);
    s.eatenShare = s.deaths / n;
    s.medianBotsEatenByBots = Median(botsByBots);
    return s;
}

// The heading and the rows repeat the same column widths by hand, so a width or a column changed
// in one has to change in the other. Text longer than its width is not cut; it pushes the rest of
// its line to the right.
std::string BalanceTable(const std::vector<BalanceSummary>& cases) {
    std::string out;
    std::string head = fmt::format("{:>5}  {:<7}  {:<7}  {:>6}  {:>13}  {:>5}  {:>19}", "level", "mode", "player",
                                   "rounds", "rank lo/md/hi", "1st", "points md (p10-p90)");
    for (int b = 0; b < kSizeBands; ++b) head += fmt::format("  {:>15}", BandName(cases, b) + " s (n)");
    head += fmt::format("  {:>6}  {:>5}  {:>7}  {:>11}", "deaths", "wins", "ended", "ended md s");
    head += fmt::format("  {:>14}  {:>8}  {:>7}  {:>6}  {:>10}", "share go/45/20", "2.5 md s", "gap 20s", "eaten",
                        "bots eaten");
    out += head + "\n";
    for (const auto& s : cases) {
        // The inner format calls first join several figures into one text, which the outer call
        // then pads as a single cell.
        std::string row =
            fmt::format("{:>5}  {:<7}  {:<7}  {:>6}  {:>13}  {:>5}  {:>19}", s.setup.level, PlayModeName(s.setup.mode),
                        SteerName(s.setup.steer), s.rounds,
                        fmt::format("{:g}/{:g}/{:g}", s.rank.min, s.rank.median, s.rank.max),
                        Percent(s.firstPlaces, s.rounds),
                        fmt::format("{:.0f} ({:.0f}-{:.0f})", s.points.median, s.points.p10, s.points.p90));
        // The median of an unreached band is 0, which would read as reached at GO; a dash with the
        // count, such as "- (0/20)", is printed for it.
        for (int b = 0; b < kSizeBands; ++b)
            row += fmt::format("  {:>15}", s.bandReached[b] > 0 ? fmt::format("{:.1f} ({}/{})", s.bandMedianSeconds[b],
                                                                              s.bandReached[b], s.rounds)
                                                                : fmt::format("- (0/{})", s.rounds));
        const int ended = s.rounds - s.unfinished;
        row += fmt::format("  {:>6}  {:>5}  {:>7}  {:>11}", s.deaths, s.wins, fmt::format("{}/{}", ended, s.rounds),
                           ended > 0 ? fmt::format("{:.1f}", s.medianEndedSeconds) : std::string("-"));
        row += fmt::format("  {:>14}  {:>8}  {:>7}  {:>6}  {:>10}",
                           fmt::format("{:.2f}/{:.2f}/{:.2f}", s.medianShareGo, s.medianShare45, s.medianShareLast20),
                           s.medianSecondsToScale2_5 >= 0 ? fmt::format("{:.1f}", s.medianSecondsToScale2_5)
                                                          : std::string("-"),
                           fmt::format("{:.1f}", s.medianLongestGapLast20), Percent(s.deaths, s.rounds),
                           fmt::format("{:g}", s.medianBotsEatenByBots));
        // The note comes after the last column, so it cannot disturb the alignment.
        if (s.unfinished > 0) row += fmt::format("  ({} cut at the time limit)", s.unfinished);
        out += row + "\n";
    }
    return out;
}

// The heading is written apart from the values and nothing ties them together: a new column must
// be added at the same position in both.
std::string BalanceCsv(const std::vector<BalanceSummary>& cases) {
    std::string out =
        "level,mode,player,rounds,rank_min,rank_median,rank_max,first_place_pct,points_median,points_p10,points_p90";
    // Each band takes two columns, and the row loop below has to write two as well. A floor of 2.5
    // gives size_2.5_median_s and size_2.5_reached.
    for (int b = 0; b < kSizeBands; ++b) {
        const std::string name = fmt::format("size_{:g}", BandFloor(cases, b));
        out += "," + name + "_median_s," + name + "_reached";
    }
    out +=
        ",deaths,wins,unfinished,round_seconds_median,bottom_third_pct,scale_20,scale_45,scale_70,scale_90,growth_70_90,"
        "best_to_worst_bot,bots_scoring_by_30s_pct,screen_share_median,screen_share_max,bots_in_buildings_max,"
        "ended_seconds_median,share_go,share_45s,share_last20s,band2_5_s,gap_last20s,eaten_pct,bots_eaten\n";
    for (const auto& s : cases) {
        out += fmt::format("{},{},{},{},{:g},{:g},{:g},{:.1f},{:g},{:g},{:g}", s.setup.level,
                           PlayModeName(s.setup.mode), SteerName(s.setup.steer), s.rounds, s.rank.min, s.rank.median,
                           s.rank.max, s.rounds ? 100.0 * s.firstPlaces / s.rounds : 0.0, s.points.median, s.points.p10,
                           s.points.p90);
        // An unreached band still writes both its fields, an empty median and a count of 0, so
        // that the later columns stay in place.
        for (int b = 0; b < kSizeBands; ++b)
            out += s.bandReached[b] > 0 ? fmt::format(",{:.2f},{}", s.bandMedianSeconds[b], s.bandReached[b])
                                        : fmt::format(",,0");
        // The columns ending in _pct are scaled to percent here, while the screen shares stay
        // fractions of the screen's width.
        out += fmt::format(",{},{},{},{:.1f},{:.1f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.2f},{:.1f},{:.3f},{:.3f},{}",
                           s.deaths, s.wins, s.unfinished, s.medianSeconds, 100 * s.bottomThirdShare, s.medianScaleAt20,
                           s.medianScaleAt45, s.medianScaleAt70, s.medianScaleAt90, s.medianGrowth70to90,
                           s.medianBestToWorstBot, 100 * s.shareNoBotIdle30, s.medianScreenShare, s.maxScreenShare,
                           s.mostBotsInsideBuildings);
        // Empty when no round came to its end.
        out += s.rounds > s.unfinished ? fmt::format(",{:.1f}", s.medianEndedSeconds) : std::string(",");
        // The time to the middle size is empty when most rounds never got there.
        out += fmt::format(",{:.3f},{:.3f},{:.3f},{},{:.2f},{:.1f},{:g}\n", s.medianShareGo, s.medianShare45,
                           s.medianShareLast20,
                           s.medianSecondsToScale2_5 >= 0 ? fmt::format("{:.2f}", s.medianSecondsToScale2_5)
                                                          : std::string(),
                           s.medianLongestGapLast20, 100 * s.eatenShare, s.medianBotsEatenByBots);
    }
    return out;
}

namespace {

// The balance chart. One row per case, grouped by level; three panels side by side: when the
// slime reaches each size band, the points it scores, and how its rounds end.
struct SvgChart {
    // Sizes in pixels. Each panel starts from the end of the one before, which puts the panels at
    // x = 210, 680 and 1040. The last gets what remains, 1280 - 1040 - 100 = 140, and the 100 at
    // its right holds the first-place text.
    static constexpr int kWidth = 1280, kLabelW = 190, kRowH = 26, kLevelGap = 30, kTop = 150;
    static constexpr int kBandX = kLabelW + 20, kBandW = 430;
    static constexpr int kPointsX = kBandX + kBandW + 40, kPointsW = 300;
    static constexpr int kEndX = kPointsX + kPointsW + 60, kEndW = kWidth - kEndX - 100;
    // One colour per band. If kSizeBands grows, this list must grow too, or the added entries are
    // null pointers.
    const char* bandColours[kSizeBands] = {"#f2b705", "#e8590c", "#7b2cbf"};
    // Indexed by the value of Steer, so the order must follow the enum: passive, greedy, hunt.
    const char* steerMarks[3] = {"#868e96", "#1971c2", "#0b7285"};
    // The order of endColours and endNames must match the counts in EndPanel.
    const char* endColours[3] = {"#40c057", "#fa5252", "#ced4da"};
    const char* endNames[3] = {"won", "eaten", "cut at the time limit"};

    struct Row {
        const BalanceSummary* s;
        int y;
    };

    explicit SvgChart(const std::vector<BalanceSummary>& c) : cases(c) {}

    // A reference, and the rows point into the same vector, so the caller's cases must outlive the
    // chart and must not be changed meanwhile.
    const std::vector<BalanceSummary>& cases;
    std::vector<Row> rows;
    std::vector<std::pair<int, int>> headings;  // level, y
    // LayOutRows sets these two and ChooseScales the four below. Until then the tops are 0, and
    // secondX and pointX would divide by zero.
    int bottom = 0, height = 0;
    double secondStep = 0, secondsTop = 0, pointStep = 0, pointsTop = 0;
    std::ostringstream svg;

    // With secondsTop at 100, a time of 90 s lands at 210 + 0.9 * 430 = 597.
    double secondX(double s) const { return kBandX + s / secondsTop * kBandW; }
    double pointX(double p) const { return kPointsX + p / pointsTop * kPointsW; }

    // Rows and level headings, top to bottom.
    void LayOutRows() {
        // A heading is added whenever the level differs from the row before, so the cases must
        // come grouped by level or a level gets several headings.
        int y = kTop;
        int level = -1;
        for (const auto& s : cases) {
            if (s.setup.level != level) {
                level = s.setup.level;
                // The first heading needs no space above it. With two rows in the first level, the
                // heading is at 150 and the rows at 180 and 206; the next heading then falls at
                // 232 + 15 = 247.
                y += level == cases.front().setup.level ? 0 : kLevelGap / 2;
                headings.push_back({level, y});
                y += kLevelGap;
            }
            rows.push_back({&s, y});
            y += kRowH;
        }
        bottom = y + 10;
        // The 70 pixels below the rows hold the tick labels and, under them, the axis captions.
        height = bottom + 70;
    }

    // Axes that take in the slowest band and the highest points of every case.
    void ChooseScales() {
        // These starting values also keep both axis tops above zero when there are no cases or
        // nobody scored.
        double longest = 90;
        double mostPoints = 1;
        for (const auto& s : cases) {
            for (int b = 0; b < kSizeBands; ++b)
                if (s.bandReached[b] > 0) longest = std::max(longest, s.bandMedianSeconds[b]);
            // p90 is enough here, since the points bar ends there and the maximum is not drawn.
            mostPoints = std::max(mostPoints, s.points.p90);
        }
        secondStep = NiceStep(longest, 6);
        secondsTop = std::ceil(longest / secondStep) * secondStep;
        // The top is rounded up to a whole number of steps so that the last grid line closes the
        // axis: 130 points give a step of 50 and a top of 150.
        pointStep = NiceStep(mostPoints, 4);
        pointsTop = std::ceil(mostPoints / pointStep) * pointStep;
    }

    // Opens the svg element that BalanceSvg closes, and needs the height from LayOutRows. The last
    // seed is counted in: 20 rounds from seed 1 read "1 to 20".
    void Title(std::uint64_t firstSeed, int roundsPerCase) {
        svg << fmt::format(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
            "font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"13\">\n",
            kWidth, height);
        svg << fmt::format("<rect width=\"{}\" height=\"{}\" fill=\"#ffffff\"/>\n", kWidth, height);
        svg << fmt::format(
            "<text x=\"20\" y=\"32\" font-size=\"20\" font-weight=\"bold\">Balance run: {} per level, mode and "
            "player (seeds {} to {})</text>\n",
            roundsPerCase == 1 ? std::string("1 round") : fmt::format("{} rounds", roundsPerCase), firstSeed,
            firstSeed + static_cast<std::uint64_t>(std::max(0, roundsPerCase - 1)));
    }

    void Legend() {
        int lx = 20;
        const int ly = 62;
        for (int b = 0; b < kSizeBands; ++b) {
            svg << fmt::format("<circle cx=\"{}\" cy=\"{}\" r=\"6\" fill=\"{}\"/>", lx + 6, ly - 4, bandColours[b]);
            svg << fmt::format("<text x=\"{}\" y=\"{}\">reaches {}</text>\n", lx + 18, ly, Xml(BandName(cases, b)));
            lx += 150;
        }
        svg << fmt::format(
            "<circle cx=\"{}\" cy=\"{}\" r=\"6\" fill=\"#ffffff\" stroke=\"#495057\" stroke-width=\"2\"/>", lx + 6,
            ly - 4);
        svg << fmt::format("<text x=\"{}\" y=\"{}\">hollow: fewer than half the rounds got there</text>\n", lx + 18,
                           ly);
        lx = 20;
        const int ly2 = 86;
        for (int k = 0; k < 3; ++k) {
            svg << fmt::format("<rect x=\"{}\" y=\"{}\" width=\"12\" height=\"12\" fill=\"{}\"/>", lx, ly2 - 11,
                               steerMarks[k]);
            svg << fmt::format("<text x=\"{}\" y=\"{}\">{} player</text>\n", lx + 18, ly2,
                               SteerName(static_cast<Steer>(k)));
            lx += 150;
        }
        // lx carries on from the player marks, so these share their line, at x = 470, 550 and 640;
        // the wider step after the second leaves room between the entries.
        for (int k = 0; k < 3; ++k) {
            svg << fmt::format("<rect x=\"{}\" y=\"{}\" width=\"12\" height=\"12\" fill=\"{}\"/>", lx, ly2 - 11,
                               endColours[k]);
            svg << fmt::format("<text x=\"{}\" y=\"{}\">{}</text>\n", lx + 18, ly2, endNames[k]);
            lx += k == 1 ? 90 : 80;
        }
    }

    // One grid line of a panel's axis at x, with its label beneath.
    void Tick(double x, const std::string& label) {
        // The line runs from just above the first row down to bottom, so the rows must be laid out
        // first. The label is written without escaping; callers pass only numbers and percentages.
        svg << fmt::format("<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"#dee2e6\"/>", x,
                           kTop - 12, bottom);
        svg << fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", x, bottom + 18, label);
    }

    // Panel titles, and the grid lines and labels of each panel's axis.
    void Axes() {
        const int titleY = kTop - 30;
        svg << fmt::format(
            "<text x=\"{}\" y=\"{}\" font-weight=\"bold\">Seconds after GO to reach each size band (median)</text>\n",
            kBandX, titleY);
        svg << fmt::format("<text x=\"{}\" y=\"{}\" font-weight=\"bold\">Points: median, bar from p10 to p90</text>\n",
                           kPointsX, titleY);
        svg << fmt::format("<text x=\"{}\" y=\"{}\" font-weight=\"bold\">How rounds end, first places</text>\n", kEndX,
                           titleY);
        // Adding the step repeatedly can drift slightly past the top; the small margin keeps the
        // last grid line from being lost.
        for (double s = 0; s <= secondsTop + 1e-9; s += secondStep) {
            const double x = secondX(s);
            Tick(x, fmt::format("{:g}", s));
        }
        svg << fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">seconds</text>\n", kBandX + kBandW / 2,
                           bottom + 38);
        // Where a Classic round ends on its timer, for scale.
        for (const auto& c : cases)
            if (c.setup.mode == PlayMode::Classic && c.unfinished == 0 && c.deaths == 0 && c.rounds > 0) {
                // Only a case with no deaths and no cut rounds is used, as either could shift its
                // median away from the timer. The first such case stands for all, and the loop
                // stops there.
                svg << fmt::format(
                    "<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"#495057\" "
                    "stroke-dasharray=\"4 4\"/><text x=\"{3:.1f}\" y=\"{4}\" font-size=\"11\" text-anchor=\"end\" "
                    "fill=\"#495057\">Classic round ends</text>\n",
                    secondX(c.medianSeconds), kTop - 12, bottom, secondX(c.medianSeconds) - 4, kTop - 14);
                break;
            }
        for (double p = 0; p <= pointsTop + 1e-9; p += pointStep) {
            const double x = pointX(p);
            Tick(x, fmt::format("{:g}", p));
        }
        svg << fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">points</text>\n", kPointsX + kPointsW / 2,
                           bottom + 38);
        for (int pct = 0; pct <= 100; pct += 50) {
            const double x = kEndX + pct / 100.0 * kEndW;
            Tick(x, fmt::format("{} %", pct));
        }
        svg << fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">share of rounds</text>\n", kEndX + kEndW / 2,
                           bottom + 38);
    }

    void LevelHeadings() {
        for (const auto& [lv, hy] : headings) {
            svg << fmt::format("<rect x=\"10\" y=\"{}\" width=\"{}\" height=\"22\" fill=\"#f1f3f5\"/>", hy - 2,
                               kWidth - 20);
            svg << fmt::format("<text x=\"20\" y=\"{}\" font-weight=\"bold\" font-size=\"15\">Level {}</text>\n",
                               hy + 15, lv);
        }
    }

    // One case: its label, then its mark in each of the three panels.
    void CaseRow(const Row& row) {
        const BalanceSummary& s = *row.s;
        const int mid = row.y + kRowH / 2;
        const char* mark = steerMarks[static_cast<int>(s.setup.steer)];
        svg << fmt::format("<g><title>level {}, {}, {} player</title>\n", s.setup.level, PlayModeName(s.setup.mode),
                           SteerName(s.setup.steer));
        svg << fmt::format("<rect x=\"20\" y=\"{}\" width=\"10\" height=\"14\" fill=\"{}\"/>", mid - 7, mark);
        svg << fmt::format("<text x=\"38\" y=\"{}\">{} mode, {}</text>\n", mid + 5, PlayModeName(s.setup.mode),
                           SteerName(s.setup.steer));
        BandPanel(s, mid, mark);
        PointsPanel(s, mid, mark);
        EndPanel(s, mid);
        svg << "</g>\n";
    }

    // A line through the bands reached, one dot per band.
    void BandPanel(const BalanceSummary& s, int mid, const char* mark) {
        // The line starts at GO, and an unreached band adds no segment. Each median covers only
        // the rounds that reached that band, so a later band reached by just the fast rounds can
        // lie to the left of an earlier one.
        double lastX = secondX(0);
        for (int b = 0; b < kSizeBands; ++b) {
            if (s.bandReached[b] == 0) continue;
            const double x = secondX(s.bandMedianSeconds[b]);
            svg << fmt::format(
                "<line x1=\"{:.1f}\" y1=\"{}\" x2=\"{:.1f}\" y2=\"{}\" stroke=\"{}\" stroke-width=\"3\"/>", lastX, mid,
                x, mid, mark);
            lastX = x;
        }
        // SVG paints in document order, so the dots get a loop of their own after all the
        // segments; otherwise the next segment would cross the dot before it.
        for (int b = 0; b < kSizeBands; ++b) {
            if (s.bandReached[b] == 0) continue;
            const double x = secondX(s.bandMedianSeconds[b]);
            // Exactly half still counts as filled: 5 of 10 is filled and 4 of 10 hollow. Doubling
            // the count avoids rounding when rounds is odd.
            const bool most = 2 * s.bandReached[b] >= s.rounds;
            svg << fmt::format("<circle cx=\"{:.1f}\" cy=\"{}\" r=\"7\" fill=\"{}\" stroke=\"{}\" stroke-width=\"2\"/>",
                               x, mid, most ? bandColours[b] : "#ffffff", bandColours[b]);
        }
        // Checking the first band is enough as long as the floors rise, since a slime at a higher
        // floor has passed the first one too.
        if (s.bandReached[0] == 0)
            svg << fmt::format("<text x=\"{}\" y=\"{}\" fill=\"#868e96\">stays in the starting band</text>", kBandX + 8,
                               mid + 5);
        svg << "\n";
    }

    void PointsPanel(const BalanceSummary& s, int mid, const char* mark) {
        // When p10 equals p90 the bar would have no width; it is drawn at least one pixel wide.
        svg << fmt::format("<rect x=\"{:.1f}\" y=\"{}\" width=\"{:.1f}\" height=\"8\" fill=\"{}\" opacity=\"0.35\"/>",
                           pointX(s.points.p10), mid - 4, std::max(1.0, pointX(s.points.p90) - pointX(s.points.p10)),
                           mark);
        svg << fmt::format("<circle cx=\"{:.1f}\" cy=\"{}\" r=\"5\" fill=\"{}\"/>", pointX(s.points.median), mid, mark);
        // The number shown is the median, though it stands beyond the p90 end of the bar, where it
        // is clear of the marks.
        svg << fmt::format("<text x=\"{:.1f}\" y=\"{}\" font-size=\"11\" fill=\"#495057\">{:.0f}</text>\n",
                           pointX(s.points.p90) + 8, mid + 4, s.points.median);
    }

    // Won, eaten, cut, as shares of the case's rounds; then the share of first places.
    void EndPanel(const BalanceSummary& s, int mid) {
        // PlayBalanceRound ends each round in just one of these ways: won with the player alive,
        // eaten with the player gone, or unfinished. The counts therefore add up to rounds, and
        // the pieces laid end to end fill the panel; 3 of 12 take 35 of its 140 pixels.
        const int counts[] = {s.wins, s.deaths, s.unfinished};
        double x = kEndX;
        for (int k = 0; k < 3; ++k) {
            if (counts[k] == 0 || s.rounds == 0) continue;
            const double w = static_cast<double>(counts[k]) / s.rounds * kEndW;
            svg << fmt::format("<rect x=\"{:.1f}\" y=\"{}\" width=\"{:.1f}\" height=\"16\" fill=\"{}\"/>", x, mid - 8,
                               w, endColours[k]);
            x += w;
        }
        svg << fmt::format("<text x=\"{}\" y=\"{}\" font-size=\"12\" fill=\"#212529\">1st {}</text>\n",
                           kEndX + kEndW + 10, mid + 4, Xml(Percent(s.firstPlaces, s.rounds)));
    }
};

}  // namespace

// The order matters: the layout and the scales give the positions that everything after them uses,
// and the axes come before the rows so that the grid lines lie beneath the marks.
std::string BalanceSvg(const std::vector<BalanceSummary>& cases, std::uint64_t firstSeed, int roundsPerCase) {
    SvgChart chart(cases);
    chart.LayOutRows();
    chart.ChooseScales();
    chart.Title(firstSeed, roundsPerCase);
    chart.Legend();
    chart.Axes();
    chart.LevelHeadings();
    for (const auto& row : chart.rows) chart.CaseRow(row);
    chart.svg << "</svg>\n";
    return chart.svg.str();
}

}  // namespace app
