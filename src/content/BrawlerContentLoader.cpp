/*
 * Turns the brawler's JSON into a BrawlerContent and rejects values that break a range, repeat a
 * name or refer to something undefined. ParseBrawler walks the root and hands the player, enemy
 * and arena parts to their own parsers, with small helpers for elements, mesh names and whole
 * numbers. Order matters, because later limits come from values already read: the orb minimum
 * needs the player and stages, and enemy placements need the enemy kinds. The names in the level
 * list are checked last, once all lists are filled.
 */
#include "content/BrawlerContentLoader.h"

#include <set>

#include <fmt/format.h>

#include "content/Models.h"

namespace game {

// Adds up the orbs that all evolutions cost together. With four stages, evolutionPoint 5 and
// IncreaseEvolutionPoint 3, the thresholds are 5, 8 and 11, and the result is 5 + 7 + 10 = 22.
// Level checks rest on this number, so it has to stay in step with the way the monster counts its
// points.
int BrawlerContent::OrbsToLastStage() const {
    int orbs = 0;
    int needed = player.evolutionPoint;
    // There is one evolution fewer than there are stages, hence the start at 1; with a single
    // stage or none the loop does not run and the result is 0.
    for (std::size_t evolution = 1; evolution < stages.size(); ++evolution) {
        // After an evolution the bar restarts at 1, not 0.
        orbs += evolution == 1 ? needed : needed - 1;
        needed += player.IncreaseEvolutionPoint;
    }
    return orbs;
}

namespace {

// A name's position in kBrawlerElementNames becomes the enum value, so the names and the enum must
// keep the same order.
BrawlerElement Element(const JsonNode& parent, const std::string& key) {
    const std::string expected = "one of Fire, Water, Earth, Air";
    JsonNode node = parent.Field(key, expected);
    // The type is tested first because get_ref on a value that is not a string would throw the
    // JSON library's own error instead of the message with the allowed names.
    if (node.Raw().is_string()) {
        const auto& s = node.Raw().get_ref<const std::string&>();
        for (std::size_t k = 0; k < kBrawlerElementNames.size(); ++k)
            if (s == kBrawlerElementNames[k]) return static_cast<BrawlerElement>(k);
    }
    // A value of the wrong type and an unknown name both end here. Nothing is returned afterwards,
    // so this function depends on Expected not coming back.
    node.Expected(expected);
}

// Looks the name up in the model table while loading, so a misspelt mesh is reported at its own
// field and not when something tries to draw it.
std::string MeshName(const JsonNode& parent, const std::string& key) {
    std::string name = parent.NonEmptyString(key);
    if (!models::Find(name)) parent.Field(key, "").Expected("a mesh kind such as \"Sphere\", \"Cone\" or \"Box\"");
    return name;
}

// Both ends are allowed. If a caller computes a bound and lo ends up above hi, no number passes.
int IntIn(const JsonNode& parent, const std::string& key, int lo, int hi) {
    const std::string expected = fmt::format("a whole number from {} to {}", lo, hi);
    JsonNode node = parent.Field(key, expected);
    const int v = node.AsInt();
    if (v < lo || v > hi) node.Expected(expected);
    return v;
}

BrawlerPlayerTunables ParsePlayer(const JsonNode& p) {
    // This list and the reads below must name the same fields: a new setting has to be added to
    // both.
    p.OnlyFields({"evolutionPoint", "IncreaseEvolutionPoint", "L1_scaleLimit", "WholePlayerGrowValue",
                  "MaximumScaleLimit", "MoveDragValue", "MovementSpeed", "RotationSpeed", "health", "PlayerPower",
                  "camDistValue", "RayLength", "rayZoneDistance", "attackSeconds", "hitMoment"});
    BrawlerPlayerTunables t;
    t.evolutionPoint = IntIn(p, "evolutionPoint", 1, 100);
    t.IncreaseEvolutionPoint = IntIn(p, "IncreaseEvolutionPoint", 0, 100);
    t.L1_scaleLimit = p.FloatIn("L1_scaleLimit", 1.f, 5.f);
    t.WholePlayerGrowValue = p.FloatIn("WholePlayerGrowValue", 0.f, 2.f);
    t.MaximumScaleLimit = p.FloatIn("MaximumScaleLimit", 0.1f, 20.f);
    t.MoveDragValue = p.FloatIn("MoveDragValue", 0.f, 0.99f);
    t.MovementSpeed = p.FloatIn("MovementSpeed", 0.f, 100.f);
    t.RotationSpeed = p.FloatIn("RotationSpeed", 0.f, 360.f);
    t.health = IntIn(p, "health", 1, 100000);
    t.PlayerPower = IntIn(p, "PlayerPower", 0, 100000);
    t.camDistValue = p.FloatIn("camDistValue", 0.f, 50.f);
    t.RayLength = p.FloatIn("RayLength", 0.f, 50.f);
    t.rayZoneDistance = p.FloatAbove("rayZoneDistance", 0.f);
    t.attackSeconds = p.FloatIn("attackSeconds", 0.05f, 10.f);
    t.hitMoment = p.FloatIn("hitMoment", 0.f, 1.f);
    return t;
}

BrawlerEnemyTunables ParseEnemy(const JsonNode& e) {
    e.OnlyFields({"EnemyPowerForPlayer", "EnemyPowerForOtherEnemies", "MinDistance", "RayLength", "yOffset",
                  "FightingTime", "EnemyHelath", "agentSpeed", "attackSeconds", "hitMoment"});
    BrawlerEnemyTunables t;
    t.EnemyPowerForPlayer = IntIn(e, "EnemyPowerForPlayer", 0, 100000);
    t.EnemyPowerForOtherEnemies = IntIn(e, "EnemyPowerForOtherEnemies", 0, 100000);
    t.MinDistance = e.FloatIn("MinDistance", 0.f, 50.f);
    t.RayLength = e.FloatIn("RayLength", 0.f, 50.f);
    t.yOffset = e.FloatIn("yOffset", -10.f, 10.f);
    t.FightingTime = e.FloatIn("FightingTime", 0.f, 60.f);
    // Powers may be 0, but health starts at 1, so an enemy cannot begin with none left.
    t.EnemyHelath = IntIn(e, "EnemyHelath", 1, 100000);
    t.agentSpeed = e.FloatIn("agentSpeed", 0.f, 100.f);
    t.attackSeconds = e.FloatIn("attackSeconds", 0.05f, 10.f);
    t.hitMoment = e.FloatIn("hitMoment", 0.f, 1.f);
    return t;
}

BrawlerArena ParseArena(const JsonNode& a) {
    a.OnlyFields({"width",         "fieldLength", "fightLength",      "penLength",      "gateWidth",     "wallHeight",
                  "gateSeconds",   "playerStart", "firstCamPosition", "firstCamLookAt", "playCamOffset", "followLerp",
                  "wayPoints",     "sun",         "wallColor",        "gateColor",      "spikeColor",    "crateColor",
                  "elementColors", "neutralColor"});
    BrawlerArena r;
    // Width comes first because the limits of gateWidth, playerStart and wayPoints are all worked
    // out from it.
    r.width = a.FloatIn("width", 8.f, 200.f);
    r.fieldLength = a.FloatIn("fieldLength", 8.f, 400.f);
    r.fightLength = a.FloatIn("fightLength", 8.f, 400.f);
    r.penLength = a.FloatIn("penLength", 2.f, 100.f);
    // The least width of 8 keeps this range valid: there the gate may be 2 to 6 wide, and a wider
    // arena only raises the upper end.
    r.gateWidth = a.FloatIn("gateWidth", 2.f, r.width - 2.f);
    r.wallHeight = a.FloatIn("wallHeight", 0.5f, 50.f);
    r.gateSeconds = a.FloatIn("gateSeconds", 0.f, 10.f);
    // Reads a point and checks x against half the width and z against the given span, edges
    // included; y is left unchecked. It captures r by reference, so r.width must be set before the
    // first call.
    auto inField = [&](const std::string& key, float z0, float z1) {
        JsonNode n = a.Field(key, "an array of three numbers");
        glm::vec3 v = n.AsVec3();
        if (v.x < -r.width / 2 || v.x > r.width / 2 || v.z < z0 || v.z > z1)
            n.Expected(fmt::format("a point inside the arena (x within ±{}, z from {} to {})", r.width / 2, z0, z1));
        return v;
    };
    // The field takes up negative z and the fighting ground positive z, meeting at 0: with
    // fieldLength 40 the start may lie anywhere from -40 to 0.
    r.playerStart = inField("playerStart", -r.fieldLength, 0.f);
    r.firstCamPosition = a.Vec3("firstCamPosition");
    r.firstCamLookAt = a.Vec3("firstCamLookAt");
    r.playCamOffset = a.Vec3("playCamOffset");
    r.followLerp = a.FloatIn("followLerp", 0.f, 1000.f);
    const std::string inside =
        fmt::format("points on the fighting ground (x within ±{}, z from 0 to {})", r.width / 2, r.fightLength);
    for (const JsonNode& w : a.Array("wayPoints", 2)) {
        glm::vec3 v = w.AsVec3();
        // The error is raised on the single point, not on the array, so the message leads to the
        // entry that is out of bounds.
        if (v.x < -r.width / 2 || v.x > r.width / 2 || v.z < 0.f || v.z > r.fightLength) w.Expected(inside);
        r.wayPoints.push_back(v);
    }
    JsonNode sun = a.Object("sun");
    sun.OnlyFields({"direction", "color", "intensity"});
    r.sunDirection = sun.Vec3("direction");
    r.sunColor = sun.Color("color");
    r.sunIntensity = sun.FloatIn("intensity", 0.f, 10.f);
    r.wallColor = a.Color("wallColor");
    r.gateColor = a.Color("gateColor");
    r.spikeColor = a.Color("spikeColor");
    r.crateColor = a.Color("crateColor");
    JsonNode colors = a.Object("elementColors");
    colors.OnlyFields({"Fire", "Water", "Earth", "Air"});
    // Colours are stored by element number, in the same name order that Element uses, so a
    // BrawlerElement cast to an index finds its own colour.
    for (std::size_t k = 0; k < kBrawlerElementNames.size(); ++k)
        r.elementColors[k] = colors.Color(kBrawlerElementNames[k]);
    r.neutralColor = a.Color("neutralColor");
    return r;
}

}  // namespace

BrawlerContent ParseBrawler(const JsonNode& root, const LevelList& levels) {
    root.OnlyFields({"texts", "resultDelay", "Player", "EnemyScript", "Gameplay", "arena", "stages", "monsters",
                     "enemyKinds", "environments", "levels"});
    BrawlerContent c;
    JsonNode texts = root.Object("texts");
    texts.OnlyFields({"tutorial", "goal", "next", "retry", "homeButton"});
    c.texts.tutorial = texts.NonEmptyString("tutorial");
    c.texts.goal = texts.NonEmptyString("goal");
    c.texts.next = texts.NonEmptyString("next");
    c.texts.retry = texts.NonEmptyString("retry");
    c.texts.homeButton = texts.NonEmptyString("homeButton");
    c.resultDelay = root.FloatIn("resultDelay", 0.f, 10.f);
    c.player = ParsePlayer(root.Object("Player"));
    c.enemy = ParseEnemy(root.Object("EnemyScript"));
    JsonNode g = root.Object("Gameplay");
    g.OnlyFields({"autoSendEnemy", "numberOfEnemiesToSend"});
    c.gameplay.autoSendEnemy = g.Bool("autoSendEnemy");
    c.gameplay.numberOfEnemiesToSend = IntIn(g, "numberOfEnemiesToSend", 0, 1000);
    c.arena = ParseArena(root.Object("arena"));

    for (const JsonNode& s : root.Array("stages", 2)) {
        s.OnlyFields({"bodyScale", "crestCount", "crestScale", "horns", "arms"});
        BrawlerStageLook look;
        look.bodyScale = s.FloatIn("bodyScale", 0.1f, 10.f);
        look.crestCount = IntIn(s, "crestCount", 0, 12);
        look.crestScale = s.FloatIn("crestScale", 0.f, 5.f);
        look.horns = s.Bool("horns");
        look.arms = s.Bool("arms");
        c.stages.push_back(look);
    }

    JsonNode monsters = root.Field("monsters", "four monsters, one of each element");
    std::set<int> elements;
    std::set<std::string> names;
    for (const JsonNode& m : monsters.AsArray(4)) {
        m.OnlyFields({"name", "element", "body", "accent", "crestMesh"});
        BrawlerMonster r;
        r.name = m.NonEmptyString("name");
        // insert reports in second whether the name was new, so one call both records it and
        // detects a repeat.
        if (!names.insert(r.name).second) m.Field("name", "").Expected("a monster name not used before");
        r.element = Element(m, "element");
        if (!elements.insert(static_cast<int>(r.element)).second)
            m.Field("element", "").Expected("an element no other monster has");
        r.body = m.Color("body");
        r.accent = m.Color("accent");
        r.crestMesh = MeshName(m, "crestMesh");
        c.monsters.push_back(r);
    }
    // Repeated elements were refused in the loop and only four exist, so a fifth monster cannot
    // get this far; what is caught here is a list with too few.
    if (elements.size() != 4) monsters.Expected("four monsters, one of each element");

    // The set is emptied before each list, so names must be unique only within their own list: a
    // monster and an environment may share one.
    names.clear();
    for (const JsonNode& k : root.Array("enemyKinds", 1)) {
        k.OnlyFields({"name", "mesh", "color"});
        BrawlerEnemyKind r;
        r.name = k.NonEmptyString("name");
        if (!names.insert(r.name).second) k.Field("name", "").Expected("an enemy kind name not used before");
        r.mesh = MeshName(k, "mesh");
        r.color = k.Color("color");
        c.enemyKinds.push_back(r);
    }

    names.clear();
    for (const JsonNode& e : root.Array("environments", 1)) {
        e.OnlyFields({"name", "floorColor", "propMesh", "propColor", "props", "spinners", "seed"});
        BrawlerEnvironment r;
        r.name = e.NonEmptyString("name");
        if (!names.insert(r.name).second) e.Field("name", "").Expected("an environment name not used before");
        r.floorColor = e.Color("floorColor");
        r.propMesh = MeshName(e, "propMesh");
        r.propColor = e.Color("propColor");
        r.props = IntIn(e, "props", 0, 200);
        // Spinners cannot outnumber the props, so props has to be read first; with props 0 the
        // only accepted value is 0.
        r.spinners = IntIn(e, "spinners", 0, r.props);
        r.seed = e.Field("seed", "a whole number from 0").AsUInt64();
        c.environments.push_back(r);
    }

    // Valid only now that both the player settings and the stages are read. It becomes the lower
    // limit of trailOrbs, whose upper limit is 60, so settings that need more than 60 orbs make
    // every level fail.
    const int orbsNeeded = c.OrbsToLastStage();
    names.clear();
    for (const JsonNode& l : root.Array("levels", 1)) {
        l.OnlyFields({"name", "element", "seed", "trailX", "trailOrbs", "otherOrbs", "neutralOrbs", "obstacles",
                      "breakables", "enemies"});
        BrawlerLevelContent r;
        r.name = l.NonEmptyString("name");
        if (!names.insert(r.name).second) l.Field("name", "").Expected("a level name not used before");
        r.element = Element(l, "element");
        r.seed = l.Field("seed", "a whole number from 0").AsUInt64();
        // Keeps the trail at least 1 inside either edge of a gate centred on x 0: a gateWidth of 6
        // allows -2 to 2, and the smallest, 2, allows only 0.
        r.trailX = l.FloatIn("trailX", -c.arena.gateWidth / 2 + 1.f, c.arena.gateWidth / 2 - 1.f);
        // A level must hold the orbs that open its gate, or it cannot be won.
        r.trailOrbs = IntIn(l, "trailOrbs", orbsNeeded, 60);
        r.otherOrbs = IntIn(l, "otherOrbs", 0, 60);
        r.neutralOrbs = IntIn(l, "neutralOrbs", 0, 60);
        r.obstacles = IntIn(l, "obstacles", 0, 30);
        r.breakables = IntIn(l, "breakables", 0, 30);
        for (const JsonNode& e : l.Array("enemies", 1)) {
            e.OnlyFields({"kind", "scale"});
            BrawlerEnemyPlacement p;
            // Kinds are matched by name against the list read above, so enemyKinds has to be
            // parsed before the levels.
            p.kind = e.NonEmptyString("kind");
            if (!BrawlerContent::Named(c.enemyKinds, p.kind))
                e.Field("kind", "").Expected("the name of an entry of enemyKinds");
            p.scale = e.FloatIn("scale", 0.5f, 3.f);
            r.enemies.push_back(p);
        }
        // Counted after the loop, so a bad single entry is reported before an excess of entries;
        // exactly 8 still passes.
        if (r.enemies.size() > 8) l.Field("enemies", "").Expected("at most 8 enemies (the pen holds no more)");
        c.levels.push_back(r);
    }

    // Every brawler template the level list names must be here.
    auto isMonster = [&](const std::string& n) {
        for (const auto& m : c.monsters)
            if (m.name == n) return true;
        return false;
    };
    const std::string levelsFile = "levels.json";
    // This name is required: an empty one fails as well, since no monster can have an empty name.
    if (!isMonster(levels.Player))
        root.Fail(
            fmt::format("the brawler player \"{}\" that {} names is not one of monsters", levels.Player, levelsFile));
    if (!BrawlerContent::Named(c.environments, levels.Environment))
        root.Fail(fmt::format("the environment \"{}\" that {} names is not one of environments", levels.Environment,
                              levelsFile));
    for (const auto& item : levels.newItems) {
        // An item may leave the player, the environment or both empty, and an empty name skips its
        // check.
        if (!item.Player.empty() && !isMonster(item.Player))
            root.Fail(fmt::format("newItems \"{}\" in {} names the player \"{}\", which is not one of monsters",
                                  item.name, levelsFile, item.Player));
        if (!item.Enviornment.empty() && !BrawlerContent::Named(c.environments, item.Enviornment))
            root.Fail(
                fmt::format("newItems \"{}\" in {} names the environment \"{}\", which is not one of environments",
                            item.name, levelsFile, item.Enviornment));
    }
    // A level with an empty name here is accepted as having no brawler content. The index in the
    // message counts from 0, as in the JSON array.
    for (std::size_t k = 0; k < levels.Levels.size(); ++k) {
        const std::string& name = levels.Levels[k].EnemyAndCollectables;
        if (!name.empty() && !BrawlerContent::Named(c.levels, name))
            root.Fail(fmt::format("levels[{}] in {} names the brawler content \"{}\", which is not one of levels", k,
                                  levelsFile, name));
    }
    return c;
}

}  // namespace game
