#pragma once
// Reads and checks assets/brawler.json. The level list is read first: every brawler template
// it names (monsters, environments, level content) must be authored here.
#include "core/BrawlerContent.h"
#include "core/ContentTypes.h"
#include "content/JsonReader.h"

namespace game {

BrawlerContent ParseBrawler(const JsonNode& root, const LevelList& levels);

}  // namespace game
