/*
 * Checks the content loader from two sides: the shipped assets must load and hold plausible
 * values, and damaged assets must be refused with one line that names the file and the field.
 * Damage is done to a scratch copy of the assets, so the shipped files stay as they are.
 * Field-level faults come from a table of cases which one parameterised test runs through the same
 * steps: read a JSON file, alter it, write it back, load the folder, compare the message. Faults
 * of the files themselves, such as a missing file, bad syntax, excess size or deep nesting, are
 * written as raw text or made on disk in a separate test. The nesting counter is also tested
 * directly on short strings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"
#include "content/JsonReader.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The files every scratch copy receives. A content file the loader needs but this list lacks would
// make every damaged-file case fail on the absent file instead of on its own fault.
const char* const kFiles[] = {"levels.json", "skins.json",    "economy.json", "sounds.json", "ads.json",
                              "texts.json",  "tunables.json", "city.json",    "brawler.json"};

// A scratch copy of the shipped assets that a test may damage.
class AssetCopy {
public:
    // The random number in the folder name keeps tests that run at the same time apart. The
    // filesystem calls here throw on failure, and copy_file also refuses to overwrite, so a
    // missing asset or a reused folder stops the test before it loads anything.
    AssetCopy() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("content_test_" + std::to_string(rd()));
        fs::create_directories(dir_);
        for (const char* f : kFiles) fs::copy_file(fs::path(SLIME_ASSET_DIR) / f, dir_ / f);
    }
    // Uses the overload that takes an error code because an exception leaving a destructor would
    // end the whole test program. A folder that cannot be removed is left behind without failing
    // the test.
    ~AssetCopy() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Returns a parsed value detached from the disk: changes to it have no effect on a later load
    // until Write puts them back. Text that is not JSON makes parse throw.
    json Read(const std::string& file) const {
        std::ifstream in(dir_ / file);
        return json::parse(in);
    }
    // The JSON type keeps object keys sorted, so a file written back may have its fields in
    // another order and on other lines than the shipped one. Cases that go through here should
    // therefore expect field paths in the message, not line numbers.
    void Write(const std::string& file, const json& j) const { WriteText(file, j.dump(2)); }
    // Takes the text as it is, so a test can store something that is not JSON at all. The stream
    // closes on return, which puts the text on disk before the test calls LoadContent.
    void WriteText(const std::string& file, const std::string& text) const {
        std::ofstream out(dir_ / file, std::ios::trunc);
        out << text;
    }
    std::string Dir() const { return dir_.string(); }
    // Messages about a file as a whole start with the last part of the folder's path, not the full
    // path, so tests build the expected prefix from this.
    std::string Name() const { return dir_.filename().string(); }

private:
    // Owned by this object: the folder and everything in it go when the object does, so a load
    // from it must happen within the object's lifetime.
    fs::path dir_;
};

// Guards the shipped data rather than the loader's checks: mostly lower bounds and relations
// between files, so that content can grow without edits here.
TEST(ContentLoader, ShippedContentLoadsAndHoldsRealContent) {
    ContentResult r = LoadContent(SLIME_ASSET_DIR);
    ASSERT_TRUE(r.ok()) << r.error;
    // Valid only after the assertion above, which leaves the test when the load failed and there
    // may be no content to point to. The reference lives as long as r.
    const Content& c = *r.content;

    EXPECT_GE(c.levels.Levels.size(), 10u);
    EXPECT_TRUE(c.levels.Levels[0].AlwaysWin);
    EXPECT_FALSE(c.levels.Levels.back().AlwaysWin);
    // Both forms of SkinMat have to occur in the shipped levels: at least one empty, while the
    // first level names a material.
    int emptyMats = 0;
    for (const auto& l : c.levels.Levels) emptyMats += l.SkinMat.empty();
    EXPECT_GT(emptyMats, 0);
    EXPECT_FALSE(c.levels.Levels[0].SkinMat.empty());

    EXPECT_GE(c.skins.skins.size(), 8u);
    ASSERT_NE(c.skins.Find(0), nullptr);
    // Each colour is turned into one string so that a set can drop repeats. Two skins with the
    // same red, green and blue would leave the set smaller than the skin list.
    std::set<std::string> trails;
    for (const auto& s : c.skins.skins)
        trails.insert(std::to_string(s.trailColor.r) + std::to_string(s.trailColor.g) + std::to_string(s.trailColor.b));
    EXPECT_EQ(trails.size(), c.skins.skins.size()) << "every skin has its own trail colour";

    // Rewarded units and the interstitial go into one set, so a unit shared between any two of
    // them lowers the count from 13 to 12. An unknown placement yields an empty string, not a
    // failure.
    std::set<std::string> units(c.ads.rewarded.begin(), c.ads.rewarded.end());
    units.insert(c.ads.interstitial);
    EXPECT_EQ(units.size(), 13u);
    EXPECT_EQ(c.ads.ForPlacement("TimeIncreaseRV"), c.ads.rewarded[11]);
    EXPECT_EQ(c.ads.ForPlacement("NoSuchPlacement"), "");

    for (const char* name : kRequiredSoundNames) EXPECT_NE(c.sounds.Find(name), nullptr) << name;
    EXPECT_TRUE(c.sounds.Find("Birds")->loop);

    // The largest bot count of any city scene. The shipped name list must be strictly longer, so a
    // scene with 20 bots would need at least 21 names.
    int mostBots = 0;
    for (const auto& s : c.city.scenes) mostBots = std::max(mostBots, s.bots);
    EXPECT_GE(c.texts.botNames.size(), 20u);
    EXPECT_GT(static_cast<int>(c.texts.botNames.size()), mostBots);
    EXPECT_GT(c.tunables.GameMode.TotalSwallowables, 0);
    EXPECT_EQ(c.economy.wheel.segments[5].color, "lightBlue");
}

// Pins exact shipped values from several sections, to show that each number reaches the field of
// its own name. Retuning one of these in tunables.json means changing it here too.
TEST(ContentLoader, TunablesAreReadIntoTheirSections) {
    ContentResult r = LoadContent(SLIME_ASSET_DIR);
    ASSERT_TRUE(r.ok()) << r.error;
    const Tunables& t = r.content->tunables;
    EXPECT_FLOAT_EQ(t.JoystickPlayerController.MoveSpeed, 8.f);
    EXPECT_FLOAT_EQ(t.slimeCharacter.speedPerUpgradeLevel, 0.1f);
    EXPECT_FLOAT_EQ(t.GameManagerScript.waitbeforePanalShow, 0.8f);
    EXPECT_EQ(t.GameMode.TotalSwallowables, 5000);
    EXPECT_FLOAT_EQ(t.slimeCharacter.botAgentRadius, 0.8f);
    EXPECT_FALSE(t.GameManagerScript.AutoChangeLevel);
}

// One way to damage one file. The name also becomes part of the test's name, with every character
// other than a letter or digit turned into an underscore, so two names must still differ after
// that.
struct BrokenCase {
    const char* name;
    const char* file;
    // Gets the root of the parsed file and changes it in place. It should leave one fault only,
    // since the loader reports a single message and a second fault could be the one it names.
    std::function<void(json&)> damage;
    std::vector<std::string> expected;  // parts of the one error message
};

class ContentBrokenFile : public ::testing::TestWithParam<BrokenCase> {};

// Runs once for each entry of the table, with a fresh copy of the assets each time, so no case
// sees the damage of another.
TEST_P(ContentBrokenFile, IsRejectedNamingFileAndField) {
    const BrokenCase& c = GetParam();
    AssetCopy copy;
    json j = copy.Read(c.file);
    c.damage(j);
    copy.Write(c.file, j);
    ContentResult r = LoadContent(copy.Dir());
    // Has to stop here when the load succeeds, because the checks below read an error that would
    // then say nothing useful.
    ASSERT_FALSE(r.ok()) << c.name << " was accepted";
    // Each part is searched for on its own, anywhere in the message and in any order. A case can
    // thus pin the start and a later detail while leaving the words between them free.
    for (const auto& part : c.expected)
        EXPECT_NE(r.error.find(part), std::string::npos) << "message \"" << r.error << "\" lacks \"" << part << "\"";
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
}

// Finds a sound by name so that a case does not depend on its position in the list. The result
// refers into j, so assigning through it alters the document that will be written back. An unknown
// name throws, which fails the test instead of leaving the file undamaged.
json& SoundNamed(json& j, const std::string& name) {
    for (auto& s : j["sounds"])
        if (s["name"] == name) return s;
    throw std::logic_error("no sound " + name);
}

// The indices lean on the shipped files: levels[3] or skins[4] must exist there, and skins[4] must
// have a hat. Indexing past the end of a JSON array here would quietly add null entries and bring
// a different message. Entries that expect a number, such as 29 places or a width of 110, also
// depend on shipped values and change with them.
const BrokenCase kBroken[] = {
    {"level number is text",
     "levels.json",
     [](json& j) { j["levels"][3]["AutoGrowValue"] = "abc"; },
     {"levels.json: levels[3].AutoGrowValue: expected a number, found \"abc\""}},
    {"empty level list",
     "levels.json",
     [](json& j) { j["levels"] = json::array(); },
     {"levels.json: levels: expected a non-empty array"}},
    {"missing AlwaysWin",
     "levels.json",
     [](json& j) { j["levels"][2].erase("AlwaysWin"); },
     {"levels.json: levels[2].AlwaysWin: expected true or false, but the field is missing"}},
    {"misspelt field",
     "levels.json",
     [](json& j) { j["levels"][0]["AutoGrowVal"] = 1; },
     {"levels.json: levels[0].AutoGrowVal: unexpected field"}},
    // A renamed field is both unknown and missing: the unknown name is the one to report.
    {"renamed field",
     "city.json",
     [](json& j) {
         // A reference into j, without which the rename would be done on a copy and the file would
         // stay valid.
         auto& scene = j["scenes"][1];
         scene["roadWdith"] = scene["roadWidth"];
         // Erased only after its value was copied to the misspelt name. The field list in the
         // message is cut in two in the expected parts, so new fields between buildIndex and
         // roadWidth do not break the case.
         scene.erase("roadWidth");
     },
     {"city.json: scenes[1].roadWdith: unexpected field (known fields: buildIndex,", "roadWidth"}},
    {"unknown material",
     "levels.json",
     [](json& j) { j["levels"][1]["SkinMat"] = "Plaid"; },
     {"levels.json: levels[1].SkinMat:", "materials", "\"Plaid\""}},
    {"duplicate skin id",
     "skins.json",
     [](json& j) { j["skins"][1]["id"] = j["skins"][0]["id"]; },
     {"skins.json: skins[1].id: expected a skin id not used before"}},
    {"no default skin",
     "skins.json",
     [](json& j) {
         j["skins"].erase(0);
         // Emptied as well, so that no entry of the unlock order can still point at the removed
         // skin and become the reported fault instead.
         j["unlockOrder"] = json::array();
     },
     {"skins.json: skins:", "id 0"}},
    {"unknown eye style",
     "skins.json",
     [](json& j) { j["skins"][2]["eyes"] = "Squinty"; },
     {"skins.json: skins[2].eyes: expected one of Round", "\"Squinty\""}},
    {"hat without its colour",
     "skins.json",
     [](json& j) { j["skins"][4].erase("hatColor"); },
     {"skins.json: skins[4].hatColor: expected a colour", "missing"}},
    {"ad unit in capitals",
     "ads.json",
     [](json& j) { j["rewarded"]["CashRV"] = "ABCDEF0123456789"; },
     {"ads.json: rewarded.CashRV: expected an ad unit of exactly 16 lowercase hexadecimal"}},
    {"ad unit too short",
     "ads.json",
     [](json& j) { j["interstitial"] = "0123456789abcde"; },
     {"ads.json: interstitial:", "16 lowercase"}},
    {"duplicate ad unit",
     "ads.json",
     [](json& j) { j["rewarded"]["ShopCashRV"] = j["rewarded"]["SpinWheelRV"]; },
     {"ads.json: rewarded.ShopCashRV: expected an ad unit not used by another placement"}},
    {"missing placement",
     "ads.json",
     [](json& j) { j["rewarded"].erase("GetBiggerRV"); },
     {"ads.json: rewarded.GetBiggerRV:", "missing"}},
    {"volume above 1",
     "sounds.json",
     [](json& j) { j["sounds"][4]["Volume"] = 1.5; },
     {"sounds.json: sounds[4].Volume: expected a number from 0 to 1, found 1.5"}},
    {"required sound missing",
     "sounds.json",
     [](json& j) { SoundNamed(j, "Swallow")["name"] = "Gulp"; },
     {"sounds.json: sounds:", "\"Swallow\""}},
    {"clip outside the sound folder",
     "sounds.json",
     [](json& j) { j["sounds"][0]["clip"] = "../../etc/passwd"; },
     {"sounds.json: sounds[0].clip: expected a plain file name"}},
    {"four player start points",
     "city.json",
     [](json& j) { j["scenes"][0]["PlayerWayPoints"] = 4; },
     {"city.json: scenes[0].PlayerWayPoints: expected a whole number from 5 to 200, found 4"}},
    {"four bots",
     "city.json",
     [](json& j) { j["scenes"][1]["bots"] = 4; },
     {"city.json: scenes[1].bots: expected a whole number from 5 to 50"}},
    {"city too wide for the VS squeeze",
     "city.json",
     [](json& j) { j["scenes"][0]["halfExtentX"] = 260; },
     {"city.json: scenes[0].halfExtentX: expected a number from"}},
    // Checks across fields and across records still name the field to change.
    {"two scenes with one build index",
     "city.json",
     [](json& j) { j["scenes"][1]["buildIndex"] = j["scenes"][0]["buildIndex"]; },
     {"city.json: scenes[1].buildIndex: expected a build index not used by an earlier scene"}},
    {"wheel speed outside its own bounds",
     "economy.json",
     [](json& j) { j["wheel"]["rotateSpeed"] = j["wheel"]["maxRotateSpeed"].get<float>() + 1; },
     {"economy.json: wheel.rotateSpeed: expected a speed between minRotateSpeed and maxRotateSpeed"}},
    {"a mover slower at most than at least",
     "city.json",
     [](json& j) { j["cars"][0]["maxSpeed"] = j["cars"][0]["minSpeed"].get<float>() / 2; },
     {"city.json: cars[0].maxSpeed: expected a speed of at least minSpeed"}},
    {"start points that do not fit the VS square",
     "city.json",
     [](json& j) { j["scenes"][0]["versusStartInset"] = 40; },
     {"city.json: scenes[0].versusStartInset: expected room for 5 player start points on street crossings within 40 of the centre"}},
    {"no prop of 10 and over",
     "city.json",
     [](json& j) {
         // Drops every prop whose smaller horizontal side is 10 or more; the middle number of the
         // size plays no part. A size of 12, 30, 4 stays because its smaller side is 4, while 12,
         // 3, 11 goes because its smaller side is 11. The kept props are gathered apart, as the
         // list cannot be replaced while the loop walks it.
         json keep = json::array();
         for (auto& p : j["props"])
             if (std::min(p["size"][0].get<float>(), p["size"][2].get<float>()) < 10.f) keep.push_back(p);
         j["props"] = keep;
     },
     {"city.json: props:", "10 and over"}},
    {"more wander points than stay on streets once squeezed",
     "city.json",
     [](json& j) { j["scenes"][0]["wanderPoints"] = 40; },
     {"city.json: scenes[0].wanderPoints: expected at most 29 (the places on this city's streets"}},
    {"fewer bot names than bots",
     "city.json",
     [](json& j) { j["scenes"][1]["bots"] = 40; },
     {"texts.json: botNames: expected at least 40 names"}},
    {"night ambient without its strength",
     "city.json",
     [](json& j) { j["scenes"][1]["nightAmbient"].erase("intensity"); },
     {"city.json: scenes[1].nightAmbient.intensity: expected a number from 0 to 4, but the field is missing"}},
    {"city without an edge",
     "city.json",
     [](json& j) { j.erase("edge"); },
     {"city.json: edge: expected an object, but the field is missing"}},
    {"edge wall taller than a low wall",
     "city.json",
     [](json& j) { j["edge"]["wallHeight"] = 12; },
     {"city.json: edge.wallHeight: expected a number from 0.3 to 4, found 12"}},
    {"edge scenery too narrow for its river",
     "city.json",
     [](json& j) { j["edge"]["waterWidth"] = 200; },
     {"city.json: edge.sceneryWidth: expected from 222 to 1000", "the 200 wide river", "found 110"}},
    {"edge trees without colours",
     "city.json",
     [](json& j) { j["edge"]["treeColors"] = json::array(); },
     {"city.json: edge.treeColors: expected a non-empty array"}},
    {"bad colour",
     "city.json",
     [](json& j) { j["buildingColors"][2] = "teal"; },
     {"city.json: buildingColors[2]: expected a colour"}},
    {"no swallowable total",
     "tunables.json",
     [](json& j) { j["GameMode"]["TotalSwallowables"] = 0; },
     {"tunables.json: GameMode.TotalSwallowables: expected a whole number from 1 to", "found 0"}},
    {"a tunable a scene needs is missing",
     "tunables.json",
     [](json& j) { j["slimeCharacter"].erase("SpeedMultiplyer"); },
     {"tunables.json: slimeCharacter.SpeedMultiplyer: expected a number from 0 to 100"}},
    {"fill rate above one",
     "tunables.json",
     [](json& j) { j["Adverts"]["fillRate"] = 3; },
     {"tunables.json: Adverts.fillRate: expected a number from 0 to 1, found 3"}},
    {"tunable is text",
     "tunables.json",
     [](json& j) { j["JoystickPlayerController"]["MoveSpeed"] = "fast"; },
     {"tunables.json: JoystickPlayerController.MoveSpeed: expected a number from 0 to 200"}},
    {"whole tunable with a fraction",
     "tunables.json",
     [](json& j) { j["slimeCharacter"]["IncrTime"] = 2.5; },
     {"tunables.json: slimeCharacter.IncrTime: expected a whole number from 0 to 600, found 2.5"}},
    {"tunable no code reads",
     "tunables.json",
     [](json& j) { j["slimeCharacter"]["SlimeScaleVaule"] = 1; },
     {"tunables.json: slimeCharacter.SlimeScaleVaule: unexpected field", "SlimeScaleValue"}},
    {"section no behaviour reads",
     "tunables.json",
     [](json& j) { j["Slimecharacter"] = json::object(); },
     {"tunables.json: Slimecharacter: unexpected field"}},
    {"section missing", "tunables.json", [](json& j) { j.erase("Adverts"); }, {"tunables.json: Adverts:", "missing"}},
    {"daily skin that does not exist",
     "economy.json",
     [](json& j) {
         // The type is set along with the amount because it decides what the amount means: for a
         // skin, 99 is read as a skin id, and no shipped skin may have that id.
         j["daily"]["days"][3]["rewardType"] = "skin";
         j["daily"]["days"][3]["rewardAmount"] = 99;
     },
     {"economy.json: daily.days[3].rewardAmount: expected the id of a skin"}},
    {"five wheel segments",
     "economy.json",
     [](json& j) { j["wheel"]["segments"].erase(5); },
     {"economy.json: wheel.segments: expected an array of six segments"}},
    {"negative price",
     "economy.json",
     [](json& j) { j["costs"][2] = -50; },
     {"economy.json: costs[2]: expected a price of 0 or more"}},
    {"headline with a double space",
     "texts.json",
     [](json& j) { j["LevelCompleteText"][0] = "You  Win"; },
     {"texts.json: LevelCompleteText[0]: expected words separated by single spaces"}},
    {"misspelt caption",
     "texts.json",
     [](json& j) { j["labels"]["plya"] = "PLAY"; },
     {"texts.json: labels.plya: unexpected field"}},
    {"empty caption",
     "texts.json",
     [](json& j) { j["labels"]["retry"] = ""; },
     {"texts.json: labels.retry: expected a non-empty string"}},
    {"caption without a place for its value",
     "texts.json",
     [](json& j) { j["captions"]["kills"] = "Kills"; },
     {"texts.json: captions.kills: expected a caption with one place ({}) for its value"}},
    {"caption that does not format",
     "texts.json",
     [](json& j) { j["captions"]["score"] = "Score: {:d}"; },
     {"texts.json: captions.score: expected a caption with one place ({}) for its value"}},
    {"advert countdown without its seconds",
     "texts.json",
     [](json& j) { j["adverts"]["rewardIn"] = "Soon {} {}"; },
     {"texts.json: adverts.rewardIn: expected a countdown with one place ({}) for the seconds"}},
    {"duplicate bot name",
     "texts.json",
     [](json& j) { j["botNames"][5] = j["botNames"][0]; },
     {"texts.json: botNames[5]: expected a name not listed before"}},
    // Counts and texts past what the game can build or draw.
    {"pedestrians at the int limit",
     "city.json",
     [](json& j) { j["scenes"][0]["pedestrians"] = 2147483647; },
     {"city.json: scenes[0].pedestrians: expected a whole number from 0 to 1000, found 2147483647"}},
    {"twenty thousand cars",
     "city.json",
     [](json& j) { j["scenes"][1]["cars"] = 20000; },
     {"city.json: scenes[1].cars: expected a whole number from 0 to 500"}},
    {"an army of brawler enemies",
     "city.json",
     [](json& j) { j["arena"]["enemies"] = 100000; },
     {"city.json: arena.enemies: expected a whole number from 1 to 50"}},
    {"a go text of a page",
     "texts.json",
     [](json& j) { j["GoText"] = std::string(20000, 'G'); },
     {"texts.json: GoText: expected a text of at most 256 bytes, found one of 20000 bytes"}},
    {"a bot name of a page",
     "texts.json",
     [](json& j) { j["botNames"][3] = std::string(300, 'n'); },
     {"texts.json: botNames[3]: expected a text of at most 256 bytes"}},
    {"a coin burst of millions",
     "economy.json",
     [](json& j) { j["wheel"]["coinsPerBurst"] = 2147483647; },
     {"economy.json: wheel.coinsPerBurst: expected a whole number from 1 to 100, found 2147483647"}},
    {"a wheel prize at the int limit",
     "economy.json",
     [](json& j) {
         // Forces the segment to be a cash prize, so that the amount is judged as a sum of money
         // whatever the shipped segment gives.
         j["wheel"]["segments"][1]["reward"] = "cash";
         j["wheel"]["segments"][1]["amount"] = 2147483647;
     },
     {"economy.json: wheel.segments[1].amount: expected an amount from 1 to 1000000"}},
    {"a daily prize at the int limit",
     "economy.json",
     [](json& j) { j["daily"]["days"][0]["rewardAmount"] = 2147483647; },
     {"economy.json: daily.days[0].rewardAmount: expected an amount from 1 to 1000000"}},
    {"a list of thousands",
     "texts.json",
     [](json& j) { j["killComments"] = json(std::vector<std::string>(5000, "Yum")); },
     {"texts.json: killComments: expected an array of at most 1000, found an array of 5000"}},
};

// Turns each entry into a test of its own, which can be run and reported by name.
INSTANTIATE_TEST_SUITE_P(ContentLoader, ContentBrokenFile, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& test) {
                             // Test names may hold only letters, digits and underscores, so
                             // "volume above 1" becomes "volume_above_1". The cast to unsigned
                             // char is needed because isalnum is undefined for negative values,
                             // which a plain char can have.
                             std::string n = test.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Faults that concern a file as a whole, before any field is looked at. Each block has its own
// copy, so exactly one file is wrong at a time and the folder is gone before the next block
// starts.
TEST(ContentLoader, MissingFileAndBadJsonAreNamed) {
    {
        AssetCopy copy;
        fs::remove(fs::path(copy.Dir()) / "economy.json");
        ContentResult r = LoadContent(copy.Dir());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error, copy.Name() + "/economy.json: file missing or unreadable");
    }
    {
        AssetCopy copy;
        copy.WriteText("levels.json", "{\n  \"levels\": [\n    1,\n  ]\n}\n");
        ContentResult r = LoadContent(copy.Dir());
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.find(copy.Name() + "/levels.json: line 4, column 3: invalid JSON"), std::string::npos)
            << r.error;
    }
    {
        AssetCopy copy;
        // Valid JSON of the wrong shape. There is no field to name, so the message says top level
        // in its place.
        copy.WriteText("ads.json", "[1, 2, 3]");
        ContentResult r = LoadContent(copy.Dir());
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.find("ads.json: (top level): expected an object, found an array of 3"), std::string::npos)
            << r.error;
    }
    {
        // Too large for a double: named with the file, the line and what was expected.
        AssetCopy copy;
        copy.WriteText("levels.json", "{\n  \"levels\": [\n    1e400\n  ]\n}\n");
        ContentResult r = LoadContent(copy.Dir());
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.find(copy.Name() + "/levels.json: line 3, column 5: expected a number of at most"),
                  std::string::npos)
            << r.error;
        EXPECT_NE(r.error.find("found 1e400"), std::string::npos) << r.error;
    }
    {
        AssetCopy copy;
        fs::remove(fs::path(copy.Dir()) / "city.json");
        // The file has to be removed first, as a folder cannot be created under a name already
        // taken. The path then exists but cannot be read as a file, which must not be reported as
        // missing.
        fs::create_directory(fs::path(copy.Dir()) / "city.json");
        ContentResult r = LoadContent(copy.Dir());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error, copy.Name() + "/city.json: expected a JSON file, found a folder");
    }
    {
        AssetCopy copy;
        // Nine times 1048576 blanks, which is over the limit of 8 MB. Blanks alone are not valid
        // JSON either, so the expected message also shows that size is judged before syntax.
        copy.WriteText("sounds.json", std::string(9u << 20, ' '));
        ContentResult r = LoadContent(copy.Dir());
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.find("/sounds.json: expected a JSON file of at most 8 MB"), std::string::npos) << r.error;
    }
    {
        // Nested lists that would cost the parser hundreds of megabytes are turned away first.
        AssetCopy copy;
        const std::size_t deep = 4000000;  // just under the size limit
        // The two runs come to 8000000 bytes and must stay below the size limit, or the message
        // about size would come instead of the one about nesting.
        copy.WriteText("levels.json", "{\n  \"levels\": " + std::string(deep, '[') + std::string(deep, ']') + "\n}\n");
        ContentResult r = LoadContent(copy.Dir());
        ASSERT_FALSE(r.ok());
        // The outer object is level 1 and the first bracket stands at column 13, after two spaces,
        // the quoted name, a colon and a space. Brackets at columns 13 to 43 reach level 32, which
        // is still allowed; the one at column 44 opens level 33.
        EXPECT_EQ(r.error, copy.Name() + "/levels.json: line 2, column 44: lists and objects nested more than 32 deep");
    }
    {
        // With no folder at all, the message names levels.json, after the last part of the path
        // only.
        ContentResult r = LoadContent("/nonexistent/asset/folder");
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.find("folder/levels.json: file missing"), std::string::npos) << r.error;
    }
}

// Brackets inside strings (escaped quotes included) are text, not nesting.
TEST(ContentLoader, NestingIsCountedOutsideStrings) {
    // With a limit of 3, four brackets in a row are reported at offset 3, where the fourth opens.
    // An escaped quote does not end a string, but a quote after an escaped backslash does, so the
    // brackets behind that one count. Closing brackets with no partner must not upset the count:
    // three openings after four of them are still only three deep.
    const struct {
        std::string text;
        std::size_t past;  // where the 4th level opens, or npos
    } cases[] = {
        {"[[[]]]", std::string::npos},         {"[[[[1]]]]", 3},
        {"{\"a\":[{\"b\":[]}]}", 11},          {"[\"[[[[[[\"]", std::string::npos},
        {"[\"\\\"[[[[\"]", std::string::npos}, {"[\"\\\\\",[[[]]]]", 8},
        {"]]]][[[]]]", std::string::npos},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonNestingPast(c.text, 3), c.past) << c.text;
}

}  // namespace
}  // namespace game
