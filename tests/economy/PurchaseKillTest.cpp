// Purchases killed at any moment: a child process buys upgrades and skins through the home
// screen as fast as it can, on a file store, and is killed with SIGKILL at a random moment.
// Whatever the moment, the store it leaves has spent exactly what the levels and skins it holds
// cost: never the cash without the level (or the skin), never the level without the cash.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "core/ContentTypes.h"
#include "game/Game.h"
#include "economy/ShopItemScript.h"
#include "economy/UpgradeManager.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/ads/AdvertService.h"

namespace game {
namespace {

namespace fs = std::filesystem;
constexpr int kStartCash = 100000000;
constexpr float kFrame = 1.f / 60;
const char* const kLevels[] = {"SpeedLevel", "ScoreLevel", "CashLevel"};

// The child: buys everything, starts over in one unit, and again, until it is killed. Each
// finished purchase is reported through `report`.
[[noreturn]] void BuyForever(const std::string& path, int report) {
    platform::log::SetSink([](std::string_view) {});
    GameOptions options;
    options.storePath = path;
    options.analyticsPath = ":memory:";
    std::string error;
    auto game = Game::Create(options, &error);
    if (!game) ::_exit(2);
    auto& engine = game->engine();
    auto* adverts = engine.services().Get<platform::AdvertService>();
    for (const auto& unit : game->content().ads.rewarded) adverts->ForceReady(unit, false);
    auto& prefs = game->prefs();
    if (prefs.GetInt("Reward", -1) < 0) prefs.SetInt("Reward", kStartCash);
    const char ready = 'r';
    if (::write(report, &ready, 1) != 1) ::_exit(3);
    for (;;) {
        engine.scenes().LoadScene(kHomeScene);
        game->Step(2, kFrame);
        auto* home = engine.FindObjectOfType<UpgradeManager>();
        engine.FindByPath("HomeCanvas/ShopPanel")->SetActive(true);
        game->Step(1, kFrame);
        const char bought = 'b';
        for (std::size_t level = 0; level < home->costs.size(); ++level) {
            home->SpeedButton();
            home->ScoreButton();
            home->CashButton();
            if (::write(report, &bought, 1) != 1) ::_exit(3);
        }
        for (auto* item : engine.FindObjectsOfType<ShopItemScript>()) {
            item->PurchasedButton();
            if (::write(report, &bought, 1) != 1) ::_exit(3);
        }
        auto unit = prefs.BeginTransaction();  // start over: everything back, in one unit
        for (const char* key : kLevels) prefs.SetInt(key, 0);
        for (const auto& skin : game->content().skins.skins)
            if (skin.id != 0) prefs.DeleteKey("ShopItemPurchased" + std::to_string(skin.id));
        prefs.SetInt("LastSelectID", 0);
        prefs.SetInt("Reward", kStartCash);
        unit.Commit();
    }
}

TEST(PurchaseKill, CashAndWhatItBoughtLandTogether) {
    const fs::path dir = fs::temp_directory_path() / ("slime-purchase-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string path = (dir / "progress.db").string();
    std::string error;
    GameOptions throwaway;
    throwaway.storePath = ":memory:";
    auto reference = Game::Create(throwaway, &error);
    ASSERT_TRUE(reference) << error;
    const auto costs = reference->content().economy.costs;
    const auto skins = reference->content().skins.skins;
    reference.reset();

    std::mt19937 random(20261223);
    // The kill comes after a drawn number of finished purchases, then a short drawn delay, so
    // every round buys something and the kill lands anywhere inside the next purchase, whatever
    // the machine's load.
    std::uniform_int_distribution<int> purchasesFirst(1, 40);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    for (int round = 0; round < 16; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            BuyForever(path, fds[1]);
        }
        ::close(fds[1]);
        char first = 0;
        ASSERT_EQ(::read(fds[0], &first, 1), 1) << "round " << round << ": the child did not start";
        const int before = purchasesFirst(random);
        int purchases = 0;
        char byte = 0;
        while (purchases < before && ::read(fds[0], &byte, 1) == 1) ++purchases;
        ASSERT_EQ(purchases, before) << "round " << round << ": the child stopped buying";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(fds[0], &byte, 1) == 1) ++purchases;
        ::close(fds[0]);

        platform::log::Capture capture;
        auto store = platform::PreferenceStore::Open(path);
        long long spent = 0;
        for (const char* key : kLevels) {
            const int level = store->GetInt(key, 0);
            ASSERT_GE(level, 0);
            ASSERT_LE(level, static_cast<int>(costs.size())) << key;
            for (int l = 0; l < level; ++l) spent += costs[static_cast<std::size_t>(l)];
        }
        for (const auto& skin : skins)
            if (skin.id != 0 && store->GetInt("ShopItemPurchased" + std::to_string(skin.id), 0) == 1)
                spent += skin.price;
        EXPECT_EQ(store->GetInt("Reward", kStartCash), kStartCash - spent)
            << "round " << round << ": cash and purchases disagree";
        const int worn = store->GetInt("LastSelectID", 0);
        EXPECT_TRUE(worn == 0 || store->GetInt("ShopItemPurchased" + std::to_string(worn), 0) == 1)
            << "round " << round << ": wearing skin " << worn << " that is not owned";
        EXPECT_TRUE(capture.lines().empty()) << "round " << round << ": " << capture.lines()[0];
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game
