/*
 * Turns the nine JSON files of an asset folder into one Content value, or into a single error
 * message. LoadContent runs the parsers in a fixed order, because later ones check ids, names and
 * counts against what earlier ones returned. Each parser fills a plain struct field by field,
 * usually through ReadFields, and a rule that joins several fields runs once those fields are
 * stored. A broken rule is reported on a JsonNode, which leaves the parser by an exception, so no
 * half-read struct gets out. LoadContent catches everything and hands over the content only when
 * the last file has passed.
 */
#include "content/ContentLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <tuple>

#include <fmt/format.h>

#include "content/BrawlerContentLoader.h"
#include "content/CityGenerator.h"
#include "content/FieldList.h"
#include "content/JsonReader.h"
#include "platform/DataFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Lookup of an enum by its authored name.
template <class E, std::size_t N>
E EnumField(const JsonNode& parent, const std::string& key, const std::array<std::pair<const char*, E>, N>& names) {
    // The list of names is built before the lookup because a missing field has to be reported with
    // the same text as a wrong value.
    std::string list;
    for (const auto& [n, _] : names) list += (list.empty() ? "" : ", ") + std::string(n);
    JsonNode node = parent.Field(key, "one of " + list);
    // The type is tested first so that a number or object falls through to the message below
    // instead of raising the JSON library's own type error from get_ref.
    if (node.Raw().is_string()) {
        const auto& s = node.Raw().get_ref<const std::string&>();
        // The comparison is exact, case included: "round" does not match "Round".
        for (const auto& [n, e] : names)
            if (s == n) return e;
    }
    // Reached for a value that is not a string and for an unknown name alike. The function has no
    // return after this, so it depends on Expected leaving by an exception.
    node.Expected("one of " + list);
}

// A clip is a plain file name inside assets/sounds/: no folders, no way out of the folder.
bool IsPlainClipName(const std::string& s) {
    // Refusing a leading dot rules out "..", hidden files and a bare ".wav", which would otherwise
    // pass the extension test below.
    if (s.empty() || s.size() > 64 || s[0] == '.') return false;
    // Slashes, backslashes, colons and spaces are outside the accepted set, so the name cannot
    // point into another folder. The cast is needed because isalnum is undefined for negative char
    // values, which bytes above 127 can be.
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    // The last dot decides, so "hit.v2.ogg" counts as ".ogg". The extension is compared as
    // written, and "hit.OGG" is refused.
    auto dot = s.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = s.substr(dot);
    return ext == ".wav" || ext == ".ogg";
}

// Accepts exactly 16 characters from 0-9 and a-f. Uppercase digits are refused, so one unit cannot
// be written in two ways and slip past the duplicate test in ParseAds, which compares plain text.
bool IsAdUnitId(const std::string& s) {
    if (s.size() != 16) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Texts shown one word per line: words separated by single spaces.
void CheckSingleSpaced(const JsonNode& node, const std::string& s) {
    // The empty test comes first because front and back are undefined on an empty string. "Well
    // done" passes; "Well  done", " Well" and "Well " do not.
    if (s.empty() || s.front() == ' ' || s.back() == ' ' || s.find("  ") != std::string::npos)
        node.Expected("words separated by single spaces");
}

// Readers for FieldReader::Value, for the kinds of member JsonNode has no reader of its own for.

// An enum by its authored name.
template <class E, std::size_t N>
auto EnumOf(const std::array<std::pair<const char*, E>, N>& names) {
    // The table is captured by reference, so it must outlive the returned reader. The callers pass
    // constexpr tables and use the reader within the same call, which keeps that true.
    return [&names](const JsonNode& parent, const std::string& key) { return EnumField(parent, key, names); };
}

// A whole number whose message says what it stands for.
auto WholeNumber(std::string what) {
    // The text is moved into the closure, so the reader owns it and does not depend on the
    // caller's string.
    return [what = std::move(what)](const JsonNode& parent, const std::string& key) {
        return parent.Field(key, what).AsInt();
    };
}

// Seeds use the full unsigned 64-bit range, so they are read with AsUInt64; going through AsInt or
// a floating type would lose large values.
std::uint64_t Seed(const JsonNode& parent, const std::string& key) {
    return parent.Field(key, "a whole number of 0 or more").AsUInt64();
}

// ------------------------------------------------------------------ levels

LevelList ParseLevels(const JsonNode& root) {
    // The calls below run in code order, and that order matters: materials and newItems must be in
    // the list before levels, whose entries are looked up in them by name.
    LevelList list;
    // The two name sets are separate, so a material and an item may share a name; only a repeat
    // within one list is refused.
    std::set<std::string> materialNames, itemNames;
    ReadFields(root, [&](auto& f) {
        f.NonEmptyString("Player", list.Player);
        f.NonEmptyString("Environment", list.Environment);
        f.Array("materials", 1, [&](const JsonNode& m) {
            BodyMaterial mat;
            ReadFields(m, [&](auto& g) {
                g.NonEmptyString("name", mat.name, [&](const JsonNode& name) {
                    // The member is already stored when its check runs, so the check can use
                    // mat.name. insert reports false for a repeat, and the error lands on the
                    // second entry, not the first.
                    if (!materialNames.insert(mat.name).second) name.Expected("a material name not used before");
                });
                g.Color("color", mat.color);
                g.FloatIn("gloss", mat.gloss, 0.f, 1.f);
            });
            list.materials.push_back(mat);
        });
        f.Array("newItems", 0, [&](const JsonNode& n) {
            NewUnlockedItem item;
            ReadFields(n, [&](auto& g) {
                g.NonEmptyString("name", item.name, [&](const JsonNode& name) {
                    if (!itemNames.insert(item.name).second) name.Expected("an item name not used before");
                });
                g.String("Player", item.Player);
                g.String("Enviornment", item.Enviornment);
            });
            list.newItems.push_back(item);
        });
        f.Array("levels", 1, [&](const JsonNode& l) {
            LevelRecord r;
            ReadFields(l, [&](auto& g) {
                g.String("EnemyAndCollectables", r.EnemyAndCollectables);
                // An empty string means the level names no new item. Any other text must match an
                // entry of newItems, so later lookups by this name find something.
                g.String("NewItem", r.NewItem, [&](const JsonNode& item) {
                    if (!r.NewItem.empty() && !list.FindNewItem(r.NewItem))
                        item.Expected("empty or the name of an entry of newItems");
                });
                // The same rule as NewItem, against materials: empty is allowed, an unknown name
                // is not.
                g.String("SkinMat", r.SkinMat, [&](const JsonNode& mat) {
                    if (!r.SkinMat.empty() && !list.FindMaterial(r.SkinMat))
                        mat.Expected("empty or the name of an entry of materials");
                });
                g.Color("SkinColor", r.SkinColor);
                g.Bool("AlwaysWin", r.AlwaysWin);
                g.String("Environment", r.Environment);
                g.Float("AutoGrowValue", r.AutoGrowValue);
            });
            list.Levels.push_back(r);
        });
    });
    return list;
}

// ------------------------------------------------------------------- skins

constexpr std::array<std::pair<const char*, EyeStyle>, 8> kEyeNames = {{{"Round", EyeStyle::Round},
                                                                        {"Sleepy", EyeStyle::Sleepy},
                                                                        {"Angry", EyeStyle::Angry},
                                                                        {"Happy", EyeStyle::Happy},
                                                                        {"Cyclops", EyeStyle::Cyclops},
                                                                        {"Star", EyeStyle::Star},
                                                                        {"Heart", EyeStyle::Heart},
                                                                        {"Visor", EyeStyle::Visor}}};
// A name here is what skins.json must contain, letter for letter, so changing one breaks the files
// that use it. The array size is part of the type and has to grow with each added row.
constexpr std::array<std::pair<const char*, HatStyle>, 10> kHatNames = {{{"None", HatStyle::None},
                                                                         {"Cap", HatStyle::Cap},
                                                                         {"TopHat", HatStyle::TopHat},
                                                                         {"Bow", HatStyle::Bow},
                                                                         {"Horns", HatStyle::Horns},
                                                                         {"Halo", HatStyle::Halo},
                                                                         {"Antenna", HatStyle::Antenna},
                                                                         {"Chef", HatStyle::Chef},
                                                                         {"Viking", HatStyle::Viking},
                                                                         {"Flower", HatStyle::Flower}}};
constexpr std::array<std::pair<const char*, BodyPattern>, 8> kPatternNames = {{{"Plain", BodyPattern::Plain},
                                                                               {"Spots", BodyPattern::Spots},
                                                                               {"Stripes", BodyPattern::Stripes},
                                                                               {"Stars", BodyPattern::Stars},
                                                                               {"Gradient", BodyPattern::Gradient},
                                                                               {"Glitter", BodyPattern::Glitter},
                                                                               {"Checker", BodyPattern::Checker},
                                                                               {"Swirl", BodyPattern::Swirl}}};

// Reads the skins first and collects their ids, then checks the default skin and unlockOrder
// against those ids. The three sets live only during parsing and exist to catch repeats.
SkinCatalogue ParseSkins(const JsonNode& root) {
    SkinCatalogue cat;
    std::set<int> ids;
    std::set<std::tuple<EyeStyle, HatStyle, BodyPattern>> looks;
    std::set<int> inOrder;
    ReadFields(root, [&](auto& f) {
        f.Array(
            "skins", 1,
            [&](const JsonNode& s) {
                SkinRecord r;
                ReadFields(s, [&](auto& g) {
                    // Ids need not be consecutive or sorted; they only have to be 0 or more and
                    // unique.
                    g.IntAtLeast("id", r.id, 0, [&](const JsonNode& id) {
                        if (!ids.insert(r.id).second) id.Expected("a skin id not used before");
                    });
                    g.NonEmptyString("name", r.name);
                    g.IntAtLeast("price", r.price, 0);
                    g.Color("bodyColor", r.bodyColor);
                    g.Color("trailColor", r.trailColor);
                    g.Value("eyes", r.eyes, EnumOf(kEyeNames));
                    g.Value("hat", r.hat, EnumOf(kHatNames));
                    g.Color("hatColor", r.hatColor);
                    g.Value("pattern", r.pattern, EnumOf(kPatternNames));
                    g.Color("patternColor", r.patternColor);
                    // Placed after eyes, hat and pattern because it needs the three of them.
                    // Colours are not part of the look: two round-eyed, capped, spotted skins are
                    // refused even when one is red and the other blue.
                    g.Check([&](const auto&) {
                        if (!looks.insert({r.eyes, r.hat, r.pattern}).second)
                            s.Fail("expected a look (eyes, hat, pattern) that no earlier skin has");
                    });
                    g.Color("crownColor", r.crownColor);
                });
                cat.skins.push_back(r);
            },
            [&](const JsonNode& skins) {
                // Runs once the array has been read, when ids is complete. The rest of the loader
                // counts on skin 0 existing, and unlockOrder below treats it as owned from the
                // start.
                if (!ids.count(0)) skins.Expected("a skin with id 0 (the default skin)");
            });
        // The list may be empty, and a skin left out of it is not an error. With skins 0, 1 and 2,
        // [2, 1] passes, [2, 2] fails at its second entry, [0] fails as the default skin and [5]
        // fails as unknown.
        f.Array("unlockOrder", 0, [&](const JsonNode& u) {
            int id = u.AsInt();
            if (!ids.count(id)) u.Expected("the id of a skin in skins");
            if (id == 0) u.Expected("a skin other than the default skin 0, which is always owned");
            if (!inOrder.insert(id).second) u.Expected("a skin id not listed before");
            cat.unlockOrder.push_back(id);
        });
        f.Color("botDefaultBodyColor", cat.botDefaultBodyColor);
        f.Color("botDefaultTrailColor", cat.botDefaultTrailColor);
    });
    return cat;
}

// ----------------------------------------------------------------- economy

// Coins flying in one prize animation: each is a scene object of its own.
constexpr int kMaxCoinsPerBurst = 100;
// Largest cash or star prize: far above any authored one, and low enough that the biggest
// multiplier a video grants cannot overflow the balance arithmetic.
constexpr int kMaxPrize = 1'000'000;

// Needs the finished skin catalogue, since costs aside, a prize in either the daily list or the
// wheel may be a skin id. ParseSkins therefore has to run first.
Economy ParseEconomy(const JsonNode& root, const SkinCatalogue& skins) {
    Economy e;
    auto checkSkin = [&](const JsonNode& n, int id) {
        if (!skins.Find(id)) n.Expected("the id of a skin in skins.json");
    };
    // A prize is a skin's id or an amount, as its kind says.
    auto checkPrize = [&](const JsonNode& amount, bool isSkin, int value) {
        // The same number is judged in two ways. A value of 0 passes as a skin, because skin 0 is
        // required to exist, but fails as cash, where the range is 1 to kMaxPrize with both ends
        // allowed.
        if (isSkin)
            checkSkin(amount, value);
        else if (value <= 0 || value > kMaxPrize)
            amount.Expected(fmt::format("an amount from 1 to {}", kMaxPrize));
    };
    // The daily rewards and the wheel have separate tables because their third kind differs:
    // "stars" here and "points" on the wheel. Either word in the wrong section is refused.
    constexpr std::array<std::pair<const char*, DailyRewardType>, 3> kDaily = {
        {{"cash", DailyRewardType::cash}, {"skin", DailyRewardType::skin}, {"stars", DailyRewardType::stars}}};
    constexpr std::array<std::pair<const char*, WheelReward>, 3> kWheel = {
        {{"cash", WheelReward::cash}, {"skin", WheelReward::skin}, {"points", WheelReward::points}}};

    ReadFields(root, [&](auto& f) {
        f.Array("costs", 1, [&](const JsonNode& c) {
            int v = c.AsInt();
            if (v < 0) c.Expected("a price of 0 or more");
            e.costs.push_back(v);
        });
        f.Object("daily", [&](const JsonNode& d) {
            ReadFields(d, [&](auto& g) {
                g.FloatAbove("msToWait", e.daily.msToWait, 0.f);
                g.IntIn("coinsPerBurst", e.daily.coinsPerBurst, 1, kMaxCoinsPerBurst);
                g.Array("days", 1, [&](const JsonNode& day) {
                    DailyRewardDay r;
                    ReadFields(day, [&](auto& h) {
                        // The kind must be read before the amount, because the check of
                        // rewardAmount uses rewardType to choose between a skin id and a quantity.
                        h.Value("rewardType", r.rewardType, EnumOf(kDaily));
                        h.Int("rewardAmount", r.rewardAmount, [&](const JsonNode& amount) {
                            checkPrize(amount, r.rewardType == DailyRewardType::skin, r.rewardAmount);
                        });
                    });
                    e.daily.days.push_back(r);
                });
                g.Object("colors", [&](const JsonNode& dc) {
                    ReadFields(dc, [&](auto& h) {
                        h.Color("bgImgClr", e.daily.colors.bgImgClr);
                        h.Color("bgShadowClr", e.daily.colors.bgShadowClr);
                        h.Color("dayImgClr", e.daily.colors.dayImgClr);
                        h.Color("dayShadowClr", e.daily.colors.dayShadowClr);
                        h.Color("brightBgClr", e.daily.colors.brightBgClr);
                        h.Color("brightShadowClr", e.daily.colors.brightShadowClr);
                    });
                });
            });
        });
        f.Object("wheel", [&](const JsonNode& w) {
            ReadFields(w, [&](auto& g) {
                g.FloatAbove("rotateSpeed", e.wheel.rotateSpeed, 0.f);
                g.FloatAbove("deacceleration", e.wheel.deacceleration, 0.f);
                // The minimum is read before the maximum, which takes it as its own lower bound.
                // FloatAbove is strict, so the two can never be equal.
                g.FloatAbove("minRotateSpeed", e.wheel.minRotateSpeed, 2.f);
                g.FloatAbove("maxRotateSpeed", e.wheel.maxRotateSpeed, e.wheel.minRotateSpeed);
                // rotateSpeed is read before its limits are known, so it is compared only here.
                // Both limits are allowed: with 200 and 400, 200, 300 and 400 pass and 401 fails.
                // NodeOf puts the error on rotateSpeed itself.
                g.Check([&](const auto& read) {
                    if (e.wheel.rotateSpeed < e.wheel.minRotateSpeed || e.wheel.rotateSpeed > e.wheel.maxRotateSpeed)
                        read.NodeOf(e.wheel.rotateSpeed).Expected("a speed between minRotateSpeed and maxRotateSpeed");
                });
                g.IntAtLeast("loadAtLevel", e.wheel.loadAtLevel, 0);
                g.IntIn("coinsPerBurst", e.wheel.coinsPerBurst, 1, kMaxCoinsPerBurst);
                // The segments are identified by position, so the array has a fixed length and
                // order. The length is tested before the loop, which uses i to index
                // kWheelSegmentNames.
                g.Field("segments", "an array of six segments", [&](const JsonNode& segs) {
                    auto segNodes = segs.AsArray();
                    if (segNodes.size() != kWheelSegmentNames.size())
                        segs.Expected("an array of six segments (yellow, red, green, blue, pink, lightBlue)");
                    for (std::size_t i = 0; i < segNodes.size(); ++i) {
                        WheelSegment seg;
                        ReadFields(segNodes[i], [&](auto& h) {
                            // The colour carries no choice: it must repeat the name that belongs
                            // to position i. This catches a reordered list, where a prize would
                            // land on a segment of another colour.
                            h.String("color", seg.color, [&](const JsonNode& color) {
                                if (seg.color != kWheelSegmentNames[i])
                                    color.Expected(
                                        fmt::format("\"{}\" (segments go yellow, red, green, "
                                                    "blue, pink, lightBlue)",
                                                    kWheelSegmentNames[i]));
                            });
                            // Read before amount for the same reason as in the daily rewards: the
                            // check below it depends on the kind.
                            h.Value("reward", seg.reward, EnumOf(kWheel));
                            h.Int("amount", seg.amount, [&](const JsonNode& amount) {
                                checkPrize(amount, seg.reward == WheelReward::skin, seg.amount);
                            });
                        });
                        // Stored by index rather than appended, so the position in the file is the
                        // position on the wheel.
                        e.wheel.segments[i] = seg;
                    }
                });
            });
        });
        f.Object("stars", [&](const JsonNode& st) {
            ReadFields(st, [&](auto& g) {
                // A maximum of 0 is refused, so later code may divide by it.
                g.IntAtLeast("MaxPoints", e.starMaxPoints, 1);
                g.Color("EnabledColor", e.starColors.EnabledColor);
                g.Color("DisableColor", e.starColors.DisableColor);
                g.Color("Bronze", e.starColors.Bronze);
                g.Color("Silver", e.starColors.Silver);
                g.Color("Gold", e.starColors.Gold);
            });
        });
    });
    return e;
}

// ------------------------------------------------------------------ sounds

SoundTable ParseSounds(const JsonNode& root) {
    // Only the form of each entry is checked here. Whether the clip exists or can be decoded is
    // not looked at, so a well-formed name of an absent file passes.
    SoundTable t;
    ReadFields(root, [&](auto& f) {
        f.Bool("Music", t.Music);
        f.Array(
            "sounds", 1,
            [&](const JsonNode& s) {
                SoundEntry e;
                ReadFields(s, [&](auto& g) {
                    g.NonEmptyString("name", e.name);
                    // The clip goes through Field so that a missing value gets a text that names
                    // the folder and the endings, while a badly formed one gets the list of
                    // allowed characters.
                    g.Field("clip", "a file name in assets/sounds ending in .wav or .ogg", [&](const JsonNode& clip) {
                        e.clip = clip.AsString();
                        if (!IsPlainClipName(e.clip))
                            clip.Expected("a plain file name (letters, digits, _ - .) ending in .wav or .ogg");
                    });
                    g.FloatIn("Volume", e.Volume, 0.f, 1.f);
                    // The lower bound stays above 0, so a pitch can never stop a clip or play it
                    // backwards.
                    g.FloatIn("pitch", e.pitch, 0.1f, 3.f);
                    g.Bool("loop", e.loop);
                });
                t.sounds.push_back(e);
            },
            [&](const JsonNode& sounds) {
                // Runs after the array is read, when Find can see every entry. A name added to
                // kRequiredSoundNames makes existing sounds.json files fail until they have an
                // entry for it; further names in the file are allowed.
                for (const char* name : kRequiredSoundNames)
                    if (!t.Find(name)) sounds.Fail(fmt::format("expected an entry named \"{}\"", name));
            });
    });
    return t;
}

// --------------------------------------------------------------------- ads

AdUnits ParseAds(const JsonNode& root) {
    AdUnits ads;
    // Shared by the rewarded placements and the interstitial, so one unit cannot serve two
    // placements even across the two groups.
    std::set<std::string> used;
    auto readUnit = [&](const JsonNode& n) {
        const char* what = "an ad unit of exactly 16 lowercase hexadecimal characters";
        // is_string comes first because get<std::string> on another type would raise the JSON
        // library's error instead of this message. The || stops there, so the conversion never
        // runs on a number.
        if (!n.Raw().is_string() || !IsAdUnitId(n.Raw().get<std::string>())) n.Expected(what);
        std::string id = n.Raw().get<std::string>();
        if (!used.insert(id).second) n.Expected("an ad unit not used by another placement");
        return id;
    };
    ReadFields(root, [&](auto& f) {
        // One member per rewarded placement, named as the placement.
        f.Object("rewarded", [&](const JsonNode& rv) {
            // Index i ties the unit to its placement: rewarded[i] belongs to
            // kRewardedPlacements[i]. Code that reads the array has to use the same order.
            for (std::size_t i = 0; i < kRewardedPlacements.size(); ++i)
                ads.rewarded[i] = readUnit(rv.Field(kRewardedPlacements[i], "an ad unit"));
            // The members of this object are read by hand, not through ReadFields, so unknown
            // names have to be refused here. Without this loop a misspelt extra placement would go
            // unnoticed.
            for (auto it = rv.Raw().begin(); it != rv.Raw().end(); ++it) {
                bool known = false;
                for (const char* p : kRewardedPlacements) known = known || it.key() == p;
                // The key is known to exist at this point, so the empty description is not shown;
                // Field only supplies a node on which the error can be placed.
                if (!known) rv.Field(it.key(), "").Fail("unexpected placement name");
            }
        });
        f.Field("interstitial", "an ad unit", [&](const JsonNode& n) { ads.interstitial = readUnit(n); });
    });
    return ads;
}

// ------------------------------------------------------------------- texts

std::vector<std::string> NonEmptyStrings(const JsonNode& parent, const std::string& key, std::size_t minCount) {
    // Each element must be a non-empty string, and the list must hold at least minCount of them.
    // Repeats are kept.
    std::vector<std::string> out;
    for (const JsonNode& n : parent.Array(key, minCount)) out.push_back(n.AsNonEmptyString());
    return out;
}

// A list of at least `minCount` texts.
auto StringsOf(std::size_t minCount) {
    // minCount is captured by value because the reader is used after StringsOf has returned.
    return
        [minCount](const JsonNode& parent, const std::string& key) { return NonEmptyStrings(parent, key, minCount); };
}

// Takes the already opened "hud" object, not the root. These texts are shown as written, so being
// non-empty is the only demand on them.
HudTexts ParseHudTexts(const JsonNode& hud) {
    HudTexts h;
    ReadFields(hud, [&](auto& f) {
        f.NonEmptyString("playersLeftSuffix", h.playersLeftSuffix);
        f.NonEmptyString("halftimeCountdownCaption", h.halftimeCountdownCaption);
        f.NonEmptyString("halftimeTitle", h.halftimeTitle);
        f.NonEmptyString("halftimeQuestion", h.halftimeQuestion);
        f.NonEmptyString("halftimeVideoButton", h.halftimeVideoButton);
        f.NonEmptyString("halftimeDeclineButton", h.halftimeDeclineButton);
        f.NonEmptyString("extraTimeTitle", h.extraTimeTitle);
        f.NonEmptyString("extraTimeQuestion", h.extraTimeQuestion);
        f.NonEmptyString("extraTimeVideoButton", h.extraTimeVideoButton);
        f.NonEmptyString("extraTimeDeclineButton", h.extraTimeDeclineButton);
    });
    return h;
}

// Works like ParseHudTexts for the "home" object: no text here has a place for a number.
HomeTexts ParseHomeTexts(const JsonNode& home) {
    HomeTexts h;
    ReadFields(home, [&](auto& f) {
        f.NonEmptyString("modesButton", h.modesButton);
        f.NonEmptyString("modePanelTitle", h.modePanelTitle);
        f.NonEmptyString("modePopupTitle", h.modePopupTitle);
        f.NonEmptyString("tryNow", h.tryNow);
        f.NonEmptyString("shopButton", h.shopButton);
        f.NonEmptyString("shopTitle", h.shopTitle);
        f.NonEmptyString("select", h.select);
        f.NonEmptyString("selected", h.selected);
        f.NonEmptyString("shopCashVideo", h.shopCashVideo);
    });
    return h;
}

// A text with places for numbers ({} or {:02}): it must format with that many numbers.
std::string FormatText(const JsonNode& root, const std::string& field, int places, const char* what) {
    // The text is tried out with sample integers at load time, so a bad format shows up here with
    // its field name and not later on screen. "{:02}:{:02}:{:02}" with 1, 2, 3 gives "01:02:03"
    // and passes; "Day {} of {}" with one number throws.
    std::string s = root.NonEmptyString(field);
    try {
        // fmt::runtime is needed because the format comes from a file and cannot be checked while
        // compiling. Only counts of 1 and 3 are tried; a caller that needs another count has to
        // add a line for it.
        if (places == 1) (void)fmt::format(fmt::runtime(s), 1);
        if (places == 3) (void)fmt::format(fmt::runtime(s), 1, 2, 3);
    } catch (const fmt::format_error&) {
        root.Field(field, "").Expected(what);
    }
    return s;
}

// Only the pointer to the message is captured, so it must stay valid as long as the reader; the
// callers pass string literals.
auto FormatOf(int places, const char* what) {
    return [places, what](const JsonNode& parent, const std::string& key) {
        return FormatText(parent, key, places, what);
    };
}

RewardTexts ParseRewardTexts(const JsonNode& r) {
    RewardTexts t;
    ReadFields(r, [&](auto& f) {
        f.NonEmptyString("ChestReady", t.ChestReady);
        // The order of the three places is fixed as hours, minutes, seconds. A translation may
        // change the words around them and the padding, but numbers are handed over in that order.
        f.Value("ChestCountdown", t.ChestCountdown,
                FormatOf(3, "a countdown with three places ({}) for hours, minutes and seconds"));
        f.NonEmptyString("DailyTitle", t.DailyTitle);
        f.Value("DayLabel", t.DayLabel, FormatOf(1, "a label with one place ({}) for the day number"));
        f.NonEmptyString("OpenChest", t.OpenChest);
        f.NonEmptyString("WheelTitle", t.WheelTitle);
        f.NonEmptyString("Spin", t.Spin);
        f.NonEmptyString("SpinAgain", t.SpinAgain);
        f.NonEmptyString("ClaimVideo", t.ClaimVideo);
        f.NonEmptyString("NoThanks", t.NoThanks);
        f.NonEmptyString("Equip", t.Equip);
        f.NonEmptyString("Close", t.Close);
    });
    return t;
}

// Needs the parsed city, because the number of bot names required depends on its scenes. ParseCity
// therefore has to run before this.
Texts ParseTexts(const JsonNode& root, const CityContent& city) {
    Texts t;
    int mostBots = 0;
    // The largest scene sets the demand: with scenes of 12 and 20 bots, 20 names are needed, so
    // that each bot of one round can have its own.
    for (const auto& s : city.scenes) mostBots = std::max(mostBots, s.bots);
    std::set<std::string> seen;
    ReadFields(root, [&](auto& f) {
        f.Array("LevelCompleteText", 1, [&](const JsonNode& n) {
            std::string s = n.AsNonEmptyString();
            // Words are split onto lines at the spaces, and a doubled, leading or trailing space
            // would make an empty line.
            CheckSingleSpaced(n, s);
            t.LevelCompleteText.push_back(s);
        });
        // One for the first kill and at least one for every kill after it.
        f.Value("killComments", t.killComments, StringsOf(2));
        f.Field("botNames", "an array of names", [&](const JsonNode& names) {
            for (const JsonNode& n : names.AsArray()) {
                std::string s = n.AsNonEmptyString();
                // A repeat is refused at its own entry, so the count tested below is a count of
                // different names.
                if (!seen.insert(s).second) n.Expected("a name not listed before");
                t.botNames.push_back(s);
            }
            if (static_cast<int>(t.botNames.size()) < mostBots)
                names.Expected(fmt::format("at least {} names (the bots of the biggest scene in city.json)", mostBots));
        });
        f.NonEmptyString("GoText", t.GoText);
        f.NonEmptyString("LevelSucessMsg", t.LevelSucessMsg);
        f.NonEmptyString("LevelFaildMsg", t.LevelFaildMsg);
        f.NonEmptyString("noAdNotice", t.noAdNotice);
        f.Field("modeNames", "three names, for the Classical, Time and VS modes", [&](const JsonNode& modes) {
            // The names are appended first and counted afterwards, so too few and too many are
            // caught by the same test. Their order is the only link to the modes.
            for (const JsonNode& n : modes.AsArray()) t.modeNames.push_back(n.AsNonEmptyString());
            if (t.modeNames.size() != 3) modes.Expected("three names, for the Classical, Time and VS modes");
        });
        f.NonEmptyString("timeUnlockHint", t.timeUnlockHint);
        f.NonEmptyString("versusUnlockHint", t.versusUnlockHint);
        f.Value("brawlerWinMessages", t.brawlerWinMessages, StringsOf(1));
        f.Value("brawlerFailMessages", t.brawlerFailMessages, StringsOf(1));
        // The labels, adverts and captions list their own fields.
        f.Object("labels", [&](const JsonNode& labels) {
            ReadFields(labels, [&](auto& g) {
                // The struct lists its own names and members, so a label added to that list is
                // read and required here without a change to this code. The adverts and captions
                // below work the same way.
                t.labels.Fields([&](const char* name, std::string& text) { g.NonEmptyString(name, text); });
            });
        });
        f.Object("hud", [&](const JsonNode& hud) { t.hud = ParseHudTexts(hud); });
        f.Object("home", [&](const JsonNode& home) { t.home = ParseHomeTexts(home); });
        f.Object("rewards", [&](const JsonNode& rewards) { t.rewards = ParseRewardTexts(rewards); });
        f.Object("adverts", [&](const JsonNode& adverts) {
            ReadFields(adverts, [&](auto& g) {
                t.adverts.Fields([&](const char* name, std::string& text) {
                    // A string_view makes == compare the characters; comparing the two const char
                    // pointers would compare addresses.
                    const std::string_view field(name);
                    // Only these two adverts carry a countdown and so go through the trial format.
                    // Another advert text that gains a number has to be added to this test.
                    if (field == "rewardIn" || field == "adEndsIn")
                        g.Value(name, text, FormatOf(1, "a countdown with one place ({}) for the seconds"));
                    else
                        g.NonEmptyString(name, text);
                });
            });
        });
        f.Object("captions", [&](const JsonNode& captions) {
            ReadFields(captions, [&](auto& g) {
                t.captions.Fields([&](const char* name, std::string& text) {
                    g.NonEmptyString(name, text, [&](const JsonNode& caption) {
                        try {
                            // A marker character is formatted in and then looked for. "Level {}"
                            // contains it and passes; "Level" formats without complaint but lacks
                            // it, so it is thrown into the same catch as a malformed text. The
                            // trial value is a string because FillCaption also fills in a string,
                            // so a number format such as {:d} is refused too.
                            if (fmt::format(fmt::runtime(text), "\x01").find('\x01') == std::string::npos)
                                throw fmt::format_error("");
                        } catch (const fmt::format_error&) {
                            caption.Expected("a caption with one place ({}) for its value");
                        }
                    });
                });
            });
        });
    });
    return t;
}

// ---------------------------------------------------------------- tunables

// Reads one tunables section through its Fields list: each field present, of its type and in
// its range.
class TunableReader {
public:
    // Keeps a reference to the section, so the node must outlive the reader. ParseTunables holds
    // both in the same loop step.
    explicit TunableReader(const JsonNode& section) : section_(section) {}

    // The three overloads let one Fields list serve floats, integers and flags: the type of the
    // member picks the reader. The limits come from the list, and both ends are allowed.
    void operator()(const char* name, float& value, float lo, float hi) {
        const std::string expected = fmt::format("a number from {} to {}", lo, hi);
        JsonNode n = section_.Field(name, expected);
        // Tested here so that a string or null gets the message with the range in it.
        if (!n.Raw().is_number()) n.Expected(expected);
        value = n.AsFloat();
        // Written as a negated test so that a NaN, for which both comparisons are false, is
        // refused as well.
        if (!(value >= lo && value <= hi)) n.Expected(expected);
    }
    void operator()(const char* name, int& value, int lo, int hi) {
        const std::string expected = fmt::format("a whole number from {} to {}", lo, hi);
        JsonNode n = section_.Field(name, expected);
        // A whole value written with a decimal point is accepted: 5 and 5.0 both pass, 5.5 does
        // not.
        if (!n.Raw().is_number_integer() &&
            !(n.Raw().is_number_float() && n.Raw().get<double>() == std::floor(n.Raw().get<double>())))
            n.Expected(expected);
        // The range is tested on the double, before the cast. A value such as 1e12 does not fit an
        // int, and converting it first would be undefined; this way it simply fails the test. A
        // double holds each int exactly, so nothing is lost.
        const double v = n.Raw().get<double>();
        if (!(v >= lo && v <= hi)) n.Expected(expected);
        value = static_cast<int>(v);
    }
    // Flags have no range, so their entries in a Fields list give just a name and a member.
    void operator()(const char* name, bool& value) { value = section_.Bool(name); }

private:
    const JsonNode& section_;
};

// Collects the names a section's Fields list declares.
struct TunableNames {
    // Filled by passing this object to the same Fields list that TunableReader later walks, so the
    // accepted names and the read names cannot drift apart.
    std::vector<std::string> names;
    // The template takes any member type and any number of limits, two for numbers and none for
    // flags, and ignores them. The member is not touched, so this pass leaves the defaults alone.
    template <class T, class... Range>
    void operator()(const char* name, T&, Range...) {
        names.emplace_back(name);
    }
};

// Makes two passes over the sections. The first gathers their names so that unknown ones are
// refused at the top level; the second does the same for the fields of each section and then reads
// them. A new section or tunable needs no change here.
Tunables ParseTunables(const JsonNode& root) {
    // Comes first so that a root that is an array or number is reported as such before anything
    // looks for members in it.
    root.RequireObject();
    Tunables t;
    std::vector<std::string> sections;
    t.Each([&](auto& section) { sections.emplace_back(section.kName); });
    root.OnlyFields(sections);
    t.Each([&](auto& section) {
        JsonNode node = root.Object(section.kName);
        TunableNames names;
        section.Fields(names);
        // Unknown fields are refused before values are read, so a misspelt name is reported as the
        // stray one and not as a missing field.
        node.OnlyFields(names.names);
        TunableReader reader(node);
        section.Fields(reader);
    });
    return t;
}

// -------------------------------------------------------------------- city

// Upper bounds of the counts in city.json: several times what a phone-sized city plays with,
// far below what would take minutes to build or all of memory.
constexpr int kMaxCars = 500;
// This and the car limit apply to one scene, not to the whole file.
constexpr int kMaxPedestrians = 1000;
// Used for car paths and for pedestrian paths separately, so a scene may have up to this many of
// each.
constexpr int kMaxPaths = 200;
// Bounds both the player's way points in a city scene and the enemies' way points in the arena.
constexpr int kMaxWayPoints = 200;
// Also the limit on enemies in the arena, so raising it for the city raises both.
constexpr int kMaxBots = 50;
constexpr int kMaxWindowLights = 64;
// Applies to orbs, breakables and obstacles one by one; together they may reach 1500.
constexpr int kMaxArenaPieces = 500;

// Used twice: to read a prop's placement, and in ParseCity as the list of placements that must
// each have a usable prop. Adding a row therefore makes city.json need a prop for it.
constexpr std::array<std::pair<const char*, PropPlacement>, 6> kPlacementNames = {
    {{"sidewalk", PropPlacement::sidewalk},
     {"park", PropPlacement::park},
     {"plaza", PropPlacement::plaza},
     {"yard", PropPlacement::yard},
     {"parking", PropPlacement::parking},
     {"street", PropPlacement::street}}};

// A side of 0 is refused along with negative ones. The error is placed on the whole array, not on
// the side at fault.
glm::vec3 PositiveSize(const JsonNode& parent, const std::string& key) {
    JsonNode n = parent.Field(key, "an array of three sizes above 0");
    glm::vec3 v = n.AsVec3();
    if (v.x <= 0.f || v.y <= 0.f || v.z <= 0.f) n.Expected("an array of three sizes above 0");
    return v;
}

// At least one colour is required, so code that picks from the list never meets an empty one.
std::vector<Rgba> Colors(const JsonNode& parent, const std::string& key) {
    std::vector<Rgba> out;
    for (const JsonNode& c : parent.Array(key, 1)) out.push_back(c.AsColor());
    return out;
}

SunLight ParseSun(const JsonNode& parent, const std::string& key) {
    SunLight sun;
    ReadFields(parent.Object(key), [&](auto& f) {
        // A level direction (y of 0) is refused too, since such a sun never reaches the ground.
        // The length is not checked: (0, -2, 0) passes as well as (0, -1, 0).
        f.Vec3("direction", sun.direction, [&](const JsonNode& dir) {
            if (sun.direction.y >= 0.f) dir.Expected("a direction pointing down (negative y)");
        });
        f.Color("color", sun.color);
        f.FloatIn("intensity", sun.intensity, 0.f, 8.f);
    });
    return sun;
}

// Serves both cars and pedestrians. A weight of 0 is allowed for a single kind.
MoverKind ParseMover(const JsonNode& m) {
    MoverKind k;
    ReadFields(m, [&](auto& f) {
        f.NonEmptyString("kind", k.kind);
        f.Value("size", k.size, PositiveSize);
        f.Value("colors", k.colors, Colors);
        f.FloatIn("weight", k.weight, 0.f, 1000.f);
        f.FloatAbove("minSpeed", k.minSpeed, 0.f);
        // minSpeed must already be stored when this check runs. Equal speeds are allowed and give
        // a kind with one fixed speed.
        f.FloatAbove("maxSpeed", k.maxSpeed, 0.f, [&](const JsonNode& maxSpeed) {
            if (k.maxSpeed < k.minSpeed) maxSpeed.Expected("a speed of at least minSpeed");
        });
    });
    return k;
}

// `earlier` holds the build indices of the scenes before this one.
CitySceneParams ParseCityScene(const JsonNode& s, std::set<int>& earlier) {
    // Many limits below are computed from members of p, so a field has to be read before the ones
    // that depend on it. Moving a line up can make it compare against a default value.
    CitySceneParams p;
    // The street crossings of the city, where its wander points, start points and bots stand.
    auto crossings = [&p] {
        // The number of blocks along an axis is rounded to the nearest whole, and there is one
        // more street line than blocks. With half extents 120 and 100 and a pitch of 48: 240/48 is
        // 5, 200/48 is 4.17 and rounds to 4, so there are 6 x 5 = 30 crossings. p is captured by
        // reference, so this is valid only after the pitch and both extents are read.
        const int streetsX = std::max(1, static_cast<int>(2.f * p.halfExtentX / p.blockPitch + 0.5f));
        const int streetsZ = std::max(1, static_cast<int>(2.f * p.halfExtentZ / p.blockPitch + 0.5f));
        return (streetsX + 1) * (streetsZ + 1);
    };
    ReadFields(s, [&](auto& f) {
        f.Value("buildIndex", p.buildIndex, WholeNumber("1 or 2"), [&](const JsonNode& bi) {
            if (p.buildIndex != 1 && p.buildIndex != 2) bi.Expected("1 or 2 (the play scenes)");
        });
        f.NonEmptyString("name", p.name);
        f.Value("seed", p.seed, Seed);
        f.FloatIn("roadWidth", p.roadWidth, 4.f, 30.f);
        f.FloatIn("sidewalkWidth", p.sidewalkWidth, 1.f, 10.f);
        // With a road of 12 and sidewalks of 4 the street takes 20, so the pitch must be at least
        // 36. This is why the two widths are read first.
        f.Float("blockPitch", p.blockPitch, [&](const JsonNode& pitch) {
            const float street = p.roadWidth + 2.f * p.sidewalkWidth;
            if (p.blockPitch < street + 16.f)
                pitch.Expected(fmt::format("at least {} (road and sidewalks plus a 16 wide block)", street + 16.f));
        });
        // The VS mode squeezes the wander points by (0.4, 1, 0.8) about the centre and keeps
        // the player inside its square; the city must fit that squeeze.
        f.FloatIn("versusHalfSize", p.versusHalfSize, p.blockPitch / 2.f, 1000.f);
        // At most half the half size, so the area left for starting is at least half as wide as
        // the square: a half size of 60 allows an inset up to 30.
        f.FloatIn("versusStartInset", p.versusStartInset, 0.f, p.versusHalfSize / 2.f);
        // The limit is the largest extent that still lands inside the square after squeezing. With
        // the factor 0.4 named above and a half size of 60, 150 is allowed, as 150 x 0.4 = 60.
        f.FloatIn("halfExtentX", p.halfExtentX, p.blockPitch / 2.f, p.versusHalfSize / kVersusWanderSqueezeX);
        // The Z axis is squeezed less, so its limit is tighter: with 0.8 the same half size of 60
        // allows 75.
        f.FloatIn("halfExtentZ", p.halfExtentZ, p.blockPitch / 2.f, p.versusHalfSize / kVersusWanderSqueezeZ);

        f.Object("blocks", [&](const JsonNode& b) {
            ReadFields(b, [&](auto& g) {
                g.FloatIn("downtown", p.blocks.downtown, 0.f, 100.f);
                g.FloatIn("residential", p.blocks.residential, 0.f, 100.f);
                g.FloatIn("park", p.blocks.park, 0.f, 100.f);
                g.FloatIn("plaza", p.blocks.plaza, 0.f, 100.f);
                g.FloatIn("parking", p.blocks.parking, 0.f, 100.f);
            });
            // A kind of block can be switched off with a weight of 0, but not all five at once, as
            // a draw by weight would then have nothing to pick.
            if (p.blocks.downtown + p.blocks.residential + p.blocks.park + p.blocks.plaza + p.blocks.parking <= 0.f)
                b.Expected("at least one block weight above 0");
        });
        f.FloatIn("propDensity", p.propDensity, 0.1f, 4.f);
        f.FloatIn("outerDensity", p.outerDensity, 0.f, 4.f);
        f.FloatIn("streetPropSpacing", p.streetPropSpacing, 0.f, 100.f);
        f.FloatIn("minBuildingHeight", p.minBuildingHeight, 3.f, 200.f);
        // The lower bound is the minimum just read, so the pair always forms a valid range; equal
        // heights are allowed.
        f.FloatIn("maxBuildingHeight", p.maxBuildingHeight, p.minBuildingHeight, 200.f);
        f.IntIn("cars", p.cars, 0, kMaxCars);
        f.IntIn("carPaths", p.carPaths, 1, kMaxPaths);
        f.IntIn("pedestrians", p.pedestrians, 0, kMaxPedestrians);
        f.IntIn("pedestrianPaths", p.pedestrianPaths, 1, kMaxPaths);
        // Depends on sidewalkWidth: a sidewalk 4 wide allows an offset of at most 2.
        f.FloatIn("pedestrianXoffset", p.pedestrianXoffset, 0.f, p.sidewalkWidth / 2.f);

        // The upper limit is worked out inside the check, when the city's size is known. A grid of
        // 30 crossings allows 20 to 30; a city with fewer than 20 crossings has no valid value, so
        // it must be made larger.
        f.Int("wanderPoints", p.wanderPoints, [&](const JsonNode& wp) {
            if (p.wanderPoints < 20 || p.wanderPoints > crossings())
                wp.Expected(fmt::format("from 20 to {} (the street crossings of this city)", crossings()));
        });
        f.IntIn("PlayerWayPoints", p.playerWayPoints, 5, kMaxWayPoints);
        // An optional field. Read passes the scene and the key instead of a value, so the code can
        // test for presence and keep the struct's default when the field is absent.
        f.Read("wanderPointsNearStart", [&](const JsonNode& scene, const std::string& key) {
            if (scene.Has(key)) p.wanderPointsNearStart = scene.IntIn(key, 0, 8);
        });
        // Four bots are drawn to grow with the player from all but the last, so at least five.
        f.IntIn("bots", p.bots, 5, kMaxBots, [&](const JsonNode& bots) {
            // The player's start points and the bots share the crossings. With 30 crossings and 10
            // way points, 20 bots fit and 21 do not. This is a quick count over the whole city;
            // the final check below also takes the Versus square into account.
            if (p.playerWayPoints + p.bots > crossings())
                bots.Expected(fmt::format("start points that fit the {} street crossings", crossings()));
        });
        f.Value("daySun", p.daySun, ParseSun);
        // The flag does not make the night fields optional: nightSun, nightAmbient and the light
        // settings are read and checked whatever it says.
        f.Bool("hasNightVariant", p.hasNightVariant);
        f.Value("nightSun", p.nightSun, ParseSun);
        f.Object("nightAmbient", [&](const JsonNode& a) {
            ReadFields(a, [&](auto& g) {
                g.Color("sky", p.nightAmbient.sky);
                g.Color("ground", p.nightAmbient.ground);
                g.FloatIn("intensity", p.nightAmbient.intensity, 0.f, 4.f);
            });
        });
        f.FloatIn("windowLightChance", p.windowLightChance, 0.f, 1.f);
        f.IntIn("maxWindowLightsPerBuilding", p.maxWindowLightsPerBuilding, 0, kMaxWindowLights);
        f.Color("windowLightColor", p.windowLightColor);
        f.Color("streetLightColor", p.streetLightColor);
        f.FloatIn("streetLightRange", p.streetLightRange, 1.f, 100.f);
        // Stays last because StartPointsFit and WanderRoomOf take the whole of p and would judge
        // default values if a field were still unread.
        f.Check([&](const auto& read) {
            // Every start point lies well inside the Versus square, so the square must have room
            // for them on its streets.
            const std::string fit = CityGenerator::StartPointsFit(p);
            // An empty string means that everything fits. The error is placed on versusStartInset,
            // the margin that narrows the room.
            if (!fit.empty()) read.NodeOf(p.versusStartInset).Fail("expected room for " + fit);
            // The wander points lie on streets that the Versus squeeze takes onto other streets
            // well inside its square; there are only so many such places.
            const int wanderRoom = static_cast<int>(CityGenerator::WanderRoomOf(p).size());
            // This limit can be lower than the crossing count tested earlier, because only places
            // that stay on a street after the squeeze are counted. Both tests have to pass.
            if (p.wanderPoints > wanderRoom)
                read.NodeOf(p.wanderPoints)
                    .Expected(fmt::format("at most {} (the places on this city's streets that stay on a street well "
                                          "inside the Versus square once squeezed into it)",
                                          wanderRoom));
            // Indices are limited to 1 and 2, and ParseCity asks for at least two scenes, so this
            // makes the file hold exactly one scene for each: a third would repeat an index.
            if (!earlier.insert(p.buildIndex).second)
                read.NodeOf(p.buildIndex).Expected("a build index not used by an earlier scene");
        });
    });
    return p;
}

// dashLength has a lower bound above 0, so a dash and its gap always cover some distance, even
// with a gap of 0, which gives an unbroken line.
VersusBorderLook ParseVersusBorder(const JsonNode& b) {
    VersusBorderLook look;
    ReadFields(b, [&](auto& f) {
        f.FloatIn("dashLength", look.dashLength, 0.1f, 100.f);
        f.FloatIn("gapLength", look.gapLength, 0.f, 100.f);
        f.FloatIn("width", look.width, 0.05f, 10.f);
        f.FloatIn("height", look.height, 0.01f, 10.f);
        f.Color("color", look.color);
        f.FloatIn("glow", look.glow, 0.f, 1.f);
    });
    return look;
}

// Reads the wall, trees, water and hills first, then the total width, which is checked against
// what those parts need.
CityEdge ParseEdge(const JsonNode& e) {
    CityEdge edge;
    ReadFields(e, [&](auto& f) {
        // Low enough to read as a kerb-high wall from the camera behind the slime, high enough to see.
        f.FloatIn("wallHeight", edge.wallHeight, 0.3f, 4.f);
        f.FloatIn("wallThickness", edge.wallThickness, 0.3f, 5.f);
        f.Color("wallColor", edge.wallColor);
        f.FloatIn("treeSpacing", edge.treeSpacing, 2.f, 100.f);
        f.Value("treeSize", edge.treeSize, PositiveSize);
        f.Value("treeColors", edge.treeColors, Colors);
        f.FloatIn("waterWidth", edge.waterWidth, 1.f, 200.f);
        f.Color("waterColor", edge.waterColor);
        f.FloatIn("hillSpacing", edge.hillSpacing, 5.f, 500.f);
        f.FloatIn("minHillHeight", edge.minHillHeight, 0.5f, 200.f);
        f.FloatIn("maxHillHeight", edge.maxHillHeight, edge.minHillHeight, 200.f);
        f.Value("hillColors", edge.hillColors, Colors);
        // Last because its lower limit depends on treeSize and waterWidth. For trees 4 x 6 x 3 the
        // row takes 2 x (4/2 + 2) + 2 = 10; with a river 20 wide, 10 + 20 + 12 = 42 is the least
        // width.
        f.Float("sceneryWidth", edge.sceneryWidth, [&](const JsonNode& width) {
            // Outwards from the wall: the tree row, the river, then at least 10 of hills.
            const float trees = 2.f * (std::max(edge.treeSize.x, edge.treeSize.z) / 2.f + 2.f) + 2.f;
            const float needed = trees + edge.waterWidth + 12.f;
            // The first half is negated so that a NaN fails it too. 1000 itself is allowed.
            if (!(edge.sceneryWidth >= needed) || edge.sceneryWidth > 1000.f)
                width.Expected(
                    fmt::format("from {:g} to 1000 (the row of trees, the {:g} wide river and at least 10 of "
                                "hills beyond the wall)",
                                needed, edge.waterWidth));
        });
    });
    return edge;
}

// Collects facts about the props while reading them, in kinds and band, and judges the set as a
// whole once the array is complete. The set of build indices is shared by the scenes in the same
// way.
CityContent ParseCity(const JsonNode& root) {
    CityContent c;
    std::set<std::string> kinds;
    // Indexed by the result of SwallowPointsForSize, so it needs a slot for each value up to 6.
    bool band[7] = {};
    std::set<int> indices;
    ReadFields(root, [&](auto& f) {
        f.Array(
            "props", 1,
            [&](const JsonNode& p) {
                PropKind k;
                ReadFields(p, [&](auto& g) {
                    g.NonEmptyString("kind", k.kind, [&](const JsonNode& kind) {
                        if (!kinds.insert(k.kind).second) kind.Expected("a kind name not used before");
                    });
                    g.Value("size", k.size, PositiveSize);
                    g.Value("colors", k.colors, Colors);
                    g.Value("placement", k.placement, EnumOf(kPlacementNames));
                    g.FloatIn("weight", k.weight, 0.f, 1000.f);
                });
                // Only the two horizontal sides count, and the smaller one decides; height plays
                // no part. A prop of 3 x 10 x 5 is judged as 3, in the band the message below
                // calls "2 to 4".
                band[SwallowPointsForSize(std::min(k.size.x, k.size.z))] = true;
                c.props.push_back(k);
            },
            [&](const JsonNode& props) {
                // Props must come in every points band, from under 2 to 10 and over.
                constexpr const char* kBandNames[] = {"", "under 2", "2 to 4", "4 to 6", "", "6 to 10", "10 and over"};
                // Slots 0 and 4 are skipped, and their names are empty, because no prop is
                // required for them. The numbers here must stay in step with kBandNames and with
                // what SwallowPointsForSize returns.
                for (int pts : {1, 2, 3, 5, 6})
                    if (!band[pts])
                        props.Fail(fmt::format("expected a prop kind whose smaller side is {} (every points band)",
                                               kBandNames[pts]));
                for (auto pl : kPlacementNames) {
                    bool any = false;
                    // A kind of weight 0 does not count, since a draw by weight would never choose
                    // it and the placement would stay empty.
                    for (const auto& k : c.props) any = any || (k.placement == pl.second && k.weight > 0.f);
                    if (!any)
                        props.Fail(
                            fmt::format("expected a prop kind with placement \"{}\" and a weight above 0", pl.first));
                }
            });
        f.Array("cars", 1, [&](const JsonNode& m) { c.cars.push_back(ParseMover(m)); });
        f.Array("pedestrians", 1, [&](const JsonNode& m) { c.pedestrians.push_back(ParseMover(m)); });
        f.Value("buildingColors", c.buildingColors, Colors);
        // The same set is passed to each scene in turn, which is how a scene learns the indices
        // used before it.
        f.Array("scenes", 2, [&](const JsonNode& s) { c.scenes.push_back(ParseCityScene(s, indices)); });
        f.Object("home", [&](const JsonNode& h) {
            ReadFields(h, [&](auto& g) {
                g.Value("seed", c.home.seed, Seed);
                g.FloatIn("plazaSize", c.home.plazaSize, 10.f, 200.f);
                // Any position is accepted; it is not compared with plazaSize.
                g.Vec3("slimeStand", c.home.slimeStand);
                g.Value("sun", c.home.sun, ParseSun);
            });
        });
        f.Object("arena", [&](const JsonNode& a) {
            ReadFields(a, [&](auto& g) {
                g.Value("buildIndex", c.arena.buildIndex, WholeNumber("a build index above 2"),
                        [&](const JsonNode& abi) {
                            if (c.arena.buildIndex <= 2)
                                abi.Expected("a build index above 2 (0 to 2 are the slime game)");
                        });
                g.Value("seed", c.arena.seed, Seed);
                g.FloatIn("width", c.arena.width, 16.f, 400.f);
                g.FloatIn("length", c.arena.length, 40.f, 800.f);
                g.FloatIn("wallHeight", c.arena.wallHeight, 1.f, 50.f);
                // Leaves at least 2 of the width outside the gate: an arena 16 wide allows a gate
                // up to 14. The width must be read first.
                g.FloatIn("gateWidth", c.arena.gateWidth, 2.f, c.arena.width - 2.f);
                g.IntIn("orbs", c.arena.orbs, 1, kMaxArenaPieces);
                g.IntIn("breakables", c.arena.breakables, 0, kMaxArenaPieces);
                g.IntIn("obstacles", c.arena.obstacles, 0, kMaxArenaPieces);
                // Enemies never walk to the last waypoint, so two are the fewest that let them move.
                g.IntIn("enemyWayPoints", c.arena.enemyWayPoints, 2, kMaxWayPoints);
                g.IntIn("enemies", c.arena.enemies, 1, kMaxBots);
                g.Value("sun", c.arena.sun, ParseSun);
            });
        });
        f.Object("versusBorder", [&](const JsonNode& b) { c.versusBorder = ParseVersusBorder(b); });
        f.Object("edge", [&](const JsonNode& e) { c.edge = ParseEdge(e); });
    });
    return c;
}

// Builds the short name used in error messages, so they show the last folder and not a full path.
// "data/assets/" and "data/assets" both give "assets/levels.json"; an empty folder gives just
// "levels.json".
std::string ShownName(const fs::path& dir, const std::string& file) {
    fs::path d = dir;
    // A path that ends in a slash has an empty filename, and its parent is the same path without
    // the slash.
    if (d.filename().empty()) d = d.parent_path();  // trailing slash
    std::string last = d.filename().string();
    return last.empty() ? file : last + "/" + file;
}

}  // namespace

// Never returns an empty string. When the search finds nothing, the plain relative name is
// returned, and the failure surfaces in LoadContent when the first file is opened.
std::string DefaultAssetDir() {
    const std::string found = platform::FindDataFolder("assets", kAppFolder);
    return found.empty() ? "assets" : found;  // else the working folder's, named in the error
}

// Unlike DefaultAssetDir this has no fallback, so callers have to handle an empty result.
std::string DefaultSoundDir() { return platform::FindDataFolder("sounds", kAppFolder); }

// Exceptions do not leave this function: the caller gets either content or an error text. The
// first problem ends the load, so a folder with several mistakes reports them one at a time.
ContentResult LoadContent(const std::string& assetDir) {
    ContentResult result;
    try {
        // Inside the try because building a path can itself throw.
        const fs::path dir(assetDir);
        // Names must outlive the nodes that point at them.
        struct File {
            std::string shown;
            nlohmann::json json;
        };
        // The read and the parsing of the JSON text happen here, so a missing file or broken
        // syntax is reported before the matching parser runs.
        auto load = [&](const char* name) {
            File f{ShownName(dir, name), {}};
            f.json = ParseJsonFile((dir / name).string(), f.shown);
            return f;
        };
        Content c;
        // Each File is a named local so that it is still alive while the parser walks its nodes.
        // The order is free except where a parser takes an earlier result: skins before economy,
        // city before texts, levels before brawler.
        File levels = load("levels.json");
        c.levels = ParseLevels(JsonNode(levels.json, "", levels.shown));
        File skins = load("skins.json");
        c.skins = ParseSkins(JsonNode(skins.json, "", skins.shown));
        File economy = load("economy.json");
        c.economy = ParseEconomy(JsonNode(economy.json, "", economy.shown), c.skins);
        File sounds = load("sounds.json");
        c.sounds = ParseSounds(JsonNode(sounds.json, "", sounds.shown));
        File ads = load("ads.json");
        c.ads = ParseAds(JsonNode(ads.json, "", ads.shown));
        File city = load("city.json");
        c.city = ParseCity(JsonNode(city.json, "", city.shown));
        File texts = load("texts.json");
        c.texts = ParseTexts(JsonNode(texts.json, "", texts.shown), c.city);
        File tunables = load("tunables.json");
        c.tunables = ParseTunables(JsonNode(tunables.json, "", tunables.shown));
        File brawler = load("brawler.json");
        c.brawler = ParseBrawler(JsonNode(brawler.json, "", brawler.shown), c.levels);
        // The only place where the result receives content. A failure above leaves it unset, so
        // partly loaded content is never visible.
        result.content = std::move(c);
    } catch (const ContentError& e) {
        // The message is passed on unchanged. The handlers below deal with exceptions that say
        // nothing about where they happened, so they put the asset folder in front.
        result.error = e.what();
    } catch (const std::exception& e) {
        result.error = fmt::format("{}: content could not be loaded: {}", assetDir, e.what());
    } catch (...) {
        result.error = fmt::format("{}: content could not be loaded", assetDir);
    }
    return result;
}

// Puts a value into a caption checked by ParseTexts: "Level {}" with "7" gives "Level 7".
std::string FillCaption(const std::string& caption, const std::string& value) {
    try {
        return fmt::format(fmt::runtime(caption), value);
    } catch (const fmt::format_error&) {
        // A caption that cannot be formatted shows the bare value, so the player still sees the
        // number and drawing a caption never throws a format error.
        return value;
    }
}

}  // namespace game
