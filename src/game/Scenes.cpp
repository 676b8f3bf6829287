/*
 * Connects the game to its engine in two steps, both run by Game::Create once content is loaded.
 * ProvideDefaultServices installs audio, adverts and analytics from the options and the content's
 * tunables. RegisterScenes then files a builder under each build index, and the engine keeps these
 * for later scene loads.
 */
#include "game/Scenes.h"

#include "game/Game.h"
#include "scenes/BrawlerScene.h"
#include "scenes/HomeScene.h"
#include "scenes/PlayScene.h"
#include "platform/ads/AdvertTypes.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/analytics/AnalyticsService.h"
#include "services/MonetizationSetup.h"

namespace game {

void RegisterScenes(Game& game) {
    auto& scenes = game.engine().scenes();
    // The builders capture this pointer, not a copy. It stays valid because Game's destructor
    // resets the engine, and the builders with it, before the content goes.
    const Content* content = &game.content();
    scenes.Register(kHomeScene, "Home", [content](platform::Engine& e) { BuildHomeScene(e, *content); });
    scenes.Register(kPlaySceneSmall, "City",
                    [content](platform::Engine& e) { BuildPlayScene(e, *content, kPlaySceneSmall); });
    // Both city scenes share one builder, which tells them apart by the index passed in.
    scenes.Register(kPlaySceneLarge, "Big City",
                    [content](platform::Engine& e) { BuildPlayScene(e, *content, kPlaySceneLarge); });
    scenes.Register(kBrawlerScene, "Element Brawl", [content](platform::Engine& e) { BuildBrawlerScene(e, *content); });
}

void ProvideDefaultServices(Game& game) {
    auto& engine = game.engine();
    const auto& t = game.content().tunables;
    // Headless play still knows each clip's length; a window replaces this with real sound.
    engine.services().Provide<platform::AudioDevice>(
        std::make_shared<platform::HeadlessAudioDevice>(game.options().soundDir, &engine.time()));
    platform::AdvertSettings adverts;
    adverts.loadSeconds = t.Adverts.loadSeconds;
    adverts.fillRate = t.Adverts.fillRate;
    adverts.cardSeconds = t.Adverts.cardSeconds;
    adverts.seed = game.options().seed;
    const AdvertTexts& card = game.content().texts.adverts;
    // These texts are matched by position, so their order must follow the card's own.
    adverts.card = {card.rewardedKind, card.interstitialKind, card.rewardIn, card.adEndsIn,
                    card.rewardEarned, card.mayClose,         card.product,  card.pitch};
    InstallAdverts(engine, game.content().ads, adverts);
    platform::AnalyticsOptions analytics;
    const auto& options = game.options();
    // An explicit analytics path wins over the store's setting: with storePath ":memory:", an
    // empty analyticsPath clears the path, while "a.log" is still used.
    if (options.analyticsPath == ":memory:" || (options.analyticsPath.empty() && options.storePath == ":memory:"))
        analytics.path.clear();
    else
        analytics.path = options.analyticsPath.empty() ? platform::AnalyticsService::DefaultPath()
                                                       : options.analyticsPath;
    platform::AnalyticsService::Provide(engine, analytics);
}

}  // namespace game
