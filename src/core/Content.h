#pragma once
// Everything the game reads from assets/ at start.
#include "core/BrawlerContent.h"
#include "core/CityParams.h"
#include "core/ContentTypes.h"
#include "core/Tunables.h"

namespace game {

struct Content {
    LevelList levels;        // levels.json
    SkinCatalogue skins;     // skins.json
    Economy economy;         // economy.json
    SoundTable sounds;       // sounds.json
    AdUnits ads;             // ads.json
    Texts texts;             // texts.json
    Tunables tunables;       // tunables.json
    CityContent city;        // city.json
    BrawlerContent brawler;  // brawler.json
};

}  // namespace game
