// Star, tier and prize changes killed at every sync in turn. A child process runs one change
// through the real game on a file store, and its file layer kills it with SIGKILL at the Nth
// sync, for N = 1, 2, ... until the change finishes without reaching it. Since a process that
// dies can only leave a store as it was after one of its commits, this visits every state a
// kill can leave. In each, the star bar's worth (tiers, stars and points) and the prizes must
// add up to the start plus exactly what was paid: no star lost, none paid twice, no prize
// without its claim.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ContentTypes.h"
#include "game/Game.h"
#include "economy/DailyRewardManager.h"
#include "economy/FortuneWheelScript.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "round/GameManagerScript.h"

namespace game {
namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.f / 60;
constexpr std::uint64_t kNoon = 639'000'000'000'000'000ull;

// --- a file layer that dies at the Nth sync --------------------------------------------------

sqlite3_vfs* gBase = nullptr;
int gSyncsLeft = 0;  // 0: never kill

struct KillFile {
    sqlite3_file base;
    sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<KillFile*>(f)->real; }

sqlite3_io_methods gMethods = {
    3,
    [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
    [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); },
    [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xWrite(Real(f), p, n, o); },
    [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
    [](sqlite3_file* f, int flags) {
        // Everything written so far is in the file (the kernel keeps it when the process
        // dies); this commit, and nothing after it, is what the next open finds.
        if (gSyncsLeft > 0 && --gSyncsLeft == 0) ::raise(SIGKILL);
        return Real(f)->pMethods->xSync(Real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
    [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), o, n, out); },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); },
};

sqlite3_vfs gKillVfs;

// Makes every store opened from now on go through the layer (in the child only).
void InstallKillLayer() {
    gBase = sqlite3_vfs_find(nullptr);
    gKillVfs = *gBase;
    gKillVfs.pNext = nullptr;
    gKillVfs.zName = "kill-at-sync";
    gKillVfs.szOsFile = static_cast<int>(sizeof(KillFile)) + gBase->szOsFile;
    gKillVfs.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out) {
        auto* k = reinterpret_cast<KillFile*>(file);
        k->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(KillFile));
        k->real->pMethods = nullptr;
        const int rc = gBase->xOpen(gBase, name, k->real, flags, out);
        if (k->real->pMethods) {
            gMethods.iVersion = std::min(k->real->pMethods->iVersion, 3);
            k->base.pMethods = &gMethods;
        } else {
            k->base.pMethods = nullptr;
        }
        return rc;
    };
    gKillVfs.xDelete = [](sqlite3_vfs*, const char* name, int sync) { return gBase->xDelete(gBase, name, sync); };
    gKillVfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
        return gBase->xAccess(gBase, name, flags, out);
    };
    gKillVfs.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
        return gBase->xFullPathname(gBase, name, n, out);
    };
    gKillVfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return gBase->xDlOpen(gBase, name); };
    gKillVfs.xDlError = [](sqlite3_vfs*, int n, char* out) { gBase->xDlError(gBase, n, out); };
    gKillVfs.xDlSym = [](sqlite3_vfs*, void* h, const char* sym) { return gBase->xDlSym(gBase, h, sym); };
    gKillVfs.xDlClose = [](sqlite3_vfs*, void* h) { gBase->xDlClose(gBase, h); };
    gKillVfs.xRandomness = [](sqlite3_vfs*, int n, char* out) { return gBase->xRandomness(gBase, n, out); };
    gKillVfs.xSleep = [](sqlite3_vfs*, int us) { return gBase->xSleep(gBase, us); };
    gKillVfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return gBase->xCurrentTime(gBase, out); };
    gKillVfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return gBase->xGetLastError(gBase, n, out); };
    gKillVfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) { return gBase->xCurrentTimeInt64(gBase, out); };
    gKillVfs.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p) {
        return gBase->xSetSystemCall(gBase, name, p);
    };
    gKillVfs.xGetSystemCall = [](sqlite3_vfs*, const char* name) { return gBase->xGetSystemCall(gBase, name); };
    gKillVfs.xNextSystemCall = [](sqlite3_vfs*, const char* name) { return gBase->xNextSystemCall(gBase, name); };
    if (sqlite3_vfs_register(&gKillVfs, 1) != SQLITE_OK) ::_exit(4);
}

// --- the changes -----------------------------------------------------------------------------

struct Saved {
    const char* key;
    int value;
};

struct Change {
    const char* name;
    std::vector<Saved> start;
    // Runs the change in the child, from a game just opened on the store.
    std::function<void(Game&)> run;
    // The points the change pays onto the star bar, and the cash, in the store it leaves
    // (0 where the change has not paid yet): what its own other keys say was paid. Points of
    // -1: no other key tells, so either none or `eitherPoints`.
    std::function<int(platform::PreferenceStore&)> pointsPaid;
    std::function<int(platform::PreferenceStore&)> cashPaid;
    // The store's state once the change has run to its end.
    std::vector<Saved> end;
    int eitherPoints = 0;
};

// The star bar's whole worth in points: the tiers done, the stars of this tier and the points.
int BarWorth(platform::PreferenceStore& store, int maxPoints) {
    const int tier = store.GetInt("FullStars", 1);
    if (tier > 3) return 6 * maxPoints;  // every tier done
    return (tier - 1) * 2 * maxPoints + (store.GetInt("Star", 1) - 1) * maxPoints + store.GetInt("Progression", 0);
}

void StepSeconds(Game& game, float seconds) { game.Step(static_cast<int>(seconds / kFrame) + 1, kFrame); }

void Home(Game& game) {
    game.engine().scenes().LoadScene(kHomeScene);
    StepSeconds(game, 1.5f);  // the bar's fill, and a star or tier it completes
}

void ClaimChest(Game& game) {
    game.engine().clock().SetTicks(kNoon);
    game.engine().scenes().LoadScene(kHomeScene);
    game.Step(2, kFrame);
    auto* chest = DailyRewardManager::Instance.get();
    if (!chest || !chest->chestButton || !chest->chestButton->Click()) ::_exit(5);
    StepSeconds(game, 1.5f);
}

[[noreturn]] void RunChild(const Change& change, const std::string& path, int killAtSync) {
    platform::log::SetSink([](std::string_view) {});
    InstallKillLayer();
    GameOptions options;
    options.storePath = path;
    options.analyticsPath = ":memory:";
    std::string error;
    auto game = Game::Create(options, &error);
    if (!game) ::_exit(2);
    gSyncsLeft = killAtSync;
    change.run(*game);
    game.reset();
    ::_exit(0);
}

TEST(ProgressKill, StarsTiersAndPrizesAddUpAfterAKillAtEverySync) {
    std::string error;
    GameOptions throwaway;
    throwaway.storePath = ":memory:";
    auto reference = Game::Create(throwaway, &error);
    ASSERT_TRUE(reference) << error;
    const int maxPoints = reference->content().economy.starMaxPoints;
    const auto days = reference->content().economy.daily.days;
    const int wheelLevel = reference->content().economy.wheel.loadAtLevel;
    reference.reset();
    ASSERT_GE(days.size(), 3u);
    ASSERT_EQ(days[1].rewardType, DailyRewardType::stars);
    ASSERT_EQ(days[2].rewardType, DailyRewardType::cash);
    const int dayStars = days[1].rewardAmount, dayCash = days[2].rewardAmount;
    ASSERT_EQ(maxPoints % 20, 0) << "the cases below fill whole bars with a level's 20 points";

    auto nothing = [](platform::PreferenceStore&) { return 0; };
    auto claimed = [](int day, int amount) {
        return [day, amount](platform::PreferenceStore& s) {
            return s.GetInt("LatestDailyUnlock", -1) == day ? amount : 0;
        };
    };
    const int m = maxPoints;
    const Change changes[] = {
        {"a star",
         {{"Progression", m + 20}, {"Star", 1}, {"FullStars", 1}},
         Home,
         nothing,
         nothing,
         {{"Progression", 20}, {"Star", 2}, {"FullStars", 1}}},
        {"a tier",
         {{"Progression", m}, {"Star", 2}, {"FullStars", 1}},
         Home,
         nothing,
         nothing,
         {{"Progression", 0}, {"Star", 1}, {"FullStars", 2}}},
        {"the last tier",
         {{"Progression", m}, {"Star", 2}, {"FullStars", 3}},
         Home,
         nothing,
         nothing,
         {{"FullStars", 4}}},
        {"a daily star prize that finishes a tier",
         {{"Progression", m - dayStars},
          {"Star", 2},
          {"FullStars", 1},
          {"LatestDailyUnlock", 0},
          {"FirstGamePlayed", 1}},
         ClaimChest,
         claimed(1, dayStars),
         nothing,
         {{"Progression", 0}, {"Star", 1}, {"FullStars", 2}, {"LatestDailyUnlock", 1}}},
        {"a daily cash prize",
         {{"Reward", 50}, {"LatestDailyUnlock", 1}, {"FirstGamePlayed", 1}},
         ClaimChest,
         nothing,
         claimed(2, dayCash),
         {{"Reward", 50 + dayCash}, {"LatestDailyUnlock", 2}}},
        {"a level's points that earn a star",
         {{"Progression", m - 20}, {"Star", 1}, {"FullStars", 1}, {"CurrentLevel", 0}},
         [](Game& game) {
             const int killAt = gSyncsLeft;
             gSyncsLeft = 0;  // the round's own start is not the change
             game.engine().scenes().LoadScene(kPlaySceneSmall);
             game.Step(2, kFrame);
             gSyncsLeft = killAt;
             auto* results = GameManagerScript::i.get();
             if (!results) ::_exit(5);
             results->levelComplete();
             results->ContinueBtn();
             StepSeconds(game, 1.5f);
         },
         // The points are paid before the level moves on, so a next level has them.
         [](platform::PreferenceStore& s) { return s.GetInt("CurrentLevel", 0) == 1 ? 20 : -1; },
         nothing,
         {{"Progression", 0}, {"Star", 2}, {"CurrentLevel", 1}},
         20},
        {"a wheel points prize that earns a star",
         {{"Progression", m - 20}, {"Star", 1}, {"FullStars", 1}, {"CurrentLevel", wheelLevel}},
         [](Game& game) {
             game.engine().scenes().LoadScene(kHomeScene);
             game.Step(2, kFrame);
             auto* wheel = game.engine().FindObjectOfType<FortuneWheelScript>();
             if (!wheel) ::_exit(5);
             using Rewards = FortuneWheelScript::Rewards;
             for (Rewards* r : {&wheel->yellowReward, &wheel->redReward, &wheel->greenReward, &wheel->blueReward,
                                &wheel->pinkReward, &wheel->lBlueReward})
                 *r = Rewards::points;
             for (int* a : {&wheel->yellowAmount, &wheel->redAmount, &wheel->greenAmount, &wheel->blueAmount,
                            &wheel->pinkAmount, &wheel->lBlueAmount})
                 *a = 40;
             wheel->SpinButton();
             for (int frame = 0; frame < 60 * 60 && wheel->spinning(); ++frame) game.Step(1, kFrame);
             game.Step(1, kFrame);
             wheel->NoThanksPointsBtn();
             StepSeconds(game, 1.5f);
         },
         [](platform::PreferenceStore&) { return -1; },
         nothing,
         {{"Progression", 20}, {"Star", 2}},
         40},
    };

    const fs::path dir = fs::temp_directory_path() / ("slime-progress-kill-" + std::to_string(::getpid()));
    const std::string path = (dir / "progress.db").string();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        int startWorth = 0, startCash = 0;
        bool finished = false;
        int kills = 0;
        for (int sync = 1; sync <= 400 && !finished; ++sync) {
            fs::remove_all(dir);
            {
                auto store = platform::PreferenceStore::Open(path);
                for (const Saved& s : change.start) store->SetInt(s.key, s.value);
                startWorth = BarWorth(*store, m);
                startCash = store->GetInt("Reward", 0);
            }
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) RunChild(change, path, sync);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
                << "kill at sync " << sync << ": the child failed, status " << status;
            finished = !killed;
            kills += killed ? 1 : 0;

            platform::log::Capture capture;
            auto store = platform::PreferenceStore::Open(path);
            SCOPED_TRACE(finished ? std::string("run to its end") : "killed at sync " + std::to_string(sync));
            // Where no other key records the payment, the points are either there or not.
            int points = change.pointsPaid(*store);
            const int worth = BarWorth(*store, m);
            if (points < 0) points = worth == startWorth ? 0 : change.eitherPoints;
            EXPECT_EQ(worth, startWorth + points)
                << "FullStars " << store->GetInt("FullStars", 1) << ", Star " << store->GetInt("Star", 1)
                << ", Progression " << store->GetInt("Progression", 0);
            EXPECT_EQ(store->GetInt("Reward", 0), startCash + change.cashPaid(*store));
            const int star = store->GetInt("Star", 1), tier = store->GetInt("FullStars", 1);
            EXPECT_TRUE(tier >= 1 && tier <= 4) << tier;
            EXPECT_TRUE(star >= 1 && star <= 3) << star;
            const int day = store->GetInt("LatestDailyUnlock", -1);
            if (day >= 0) {
                // A claimed day has its mark and its opening time, with it.
                const bool thisRun = std::none_of(change.start.begin(), change.start.end(), [day](const Saved& s) {
                    return std::string(s.key) == "LatestDailyUnlock" && s.value == day;
                });
                if (thisRun) {
                    EXPECT_EQ(store->GetInt("DailyRewardItem" + std::to_string(day), 0), 1);
                    EXPECT_EQ(store->GetString("LastChestOpen", "0"), std::to_string(kNoon));
                } else {
                    EXPECT_EQ(store->GetString("LastChestOpen", "0"), "0") << "an opening without its day";
                }
            }
            if (finished) {
                for (const Saved& s : change.end) {
                    EXPECT_EQ(store->GetInt(s.key, -99), s.value) << s.key;
                }
            }
            EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
        }
        EXPECT_TRUE(finished) << "the change never ran to its end";
        EXPECT_GT(kills, 0);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game
