#include "content/ContentLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <tuple>

#include <fmt/format.h>

#include "content/BrawlerContentLoader.h"
#include "content/CityGenerator.h"
#include "content/JsonReader.h"
#include "platform/DataFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Lookup of an enum by its authored name.
template <class E, std::size_t N>
E EnumField(const JsonNode& parent, const std::string& key,
            const std::array<std::pair<const char*, E>, N>& names) {
    std::string list;
    for (const auto& [n, _] : names) list += (list.empty() ? "" : ", ") + std::string(n);
    JsonNode node = parent.Field(key, "one of " + list);
    if (node.Raw().is_string()) {
        const auto& s = node.Raw().get_ref<const std::string&>();
        for (const auto& [n, e] : names)
            if (s == n) return e;
    }
    node.Expected("one of " + list);
}

// A clip is a plain file name inside assets/sounds/: no folders, no way out of the folder.
bool IsPlainClipName(const std::string& s) {
    if (s.empty() || s.size() > 64 || s[0] == '.') return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    auto dot = s.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = s.substr(dot);
    return ext == ".wav" || ext == ".ogg";
}

bool IsAdUnitId(const std::string& s) {
    if (s.size() != 16) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Texts shown one word per line: words separated by single spaces.
void CheckSingleSpaced(const JsonNode& node, const std::string& s) {
    if (s.empty() || s.front() == ' ' || s.back() == ' ' || s.find("  ") != std::string::npos)
        node.Expected("words separated by single spaces");
}

// ------------------------------------------------------------------ levels

LevelList ParseLevels(const JsonNode& root) {
    root.OnlyFields({"Player", "Environment", "materials", "newItems", "levels"});
    LevelList list;
    list.Player = root.NonEmptyString("Player");
    list.Environment = root.NonEmptyString("Environment");

    std::set<std::string> seen;
    for (const JsonNode& m : root.Array("materials", 1)) {
        m.OnlyFields({"name", "color", "gloss"});
        BodyMaterial mat;
        mat.name = m.NonEmptyString("name");
        if (!seen.insert(mat.name).second)
            m.Field("name", "").Expected("a material name not used before");
        mat.color = m.Color("color");
        mat.gloss = m.FloatIn("gloss", 0.f, 1.f);
        list.materials.push_back(mat);
    }
    seen.clear();
    for (const JsonNode& n : root.Array("newItems")) {
        n.OnlyFields({"name", "Player", "Enviornment"});
        NewUnlockedItem item;
        item.name = n.NonEmptyString("name");
        if (!seen.insert(item.name).second)
            n.Field("name", "").Expected("an item name not used before");
        item.Player = n.String("Player");
        item.Enviornment = n.String("Enviornment");
        list.newItems.push_back(item);
    }
    for (const JsonNode& l : root.Array("levels", 1)) {
        l.OnlyFields({"EnemyAndCollectables", "NewItem", "SkinMat", "SkinColor", "AlwaysWin",
                      "Environment", "AutoGrowValue"});
        LevelRecord r;
        r.EnemyAndCollectables = l.String("EnemyAndCollectables");
        r.NewItem = l.String("NewItem");
        if (!r.NewItem.empty() && !list.FindNewItem(r.NewItem))
            l.Field("NewItem", "").Expected("empty or the name of an entry of newItems");
        r.SkinMat = l.String("SkinMat");
        if (!r.SkinMat.empty() && !list.FindMaterial(r.SkinMat))
            l.Field("SkinMat", "").Expected("empty or the name of an entry of materials");
        r.SkinColor = l.Color("SkinColor");
        r.AlwaysWin = l.Bool("AlwaysWin");
        r.Environment = l.String("Environment");
        r.AutoGrowValue = l.Float("AutoGrowValue");
        list.Levels.push_back(r);
    }
    return list;
}

// ------------------------------------------------------------------- skins

constexpr std::array<std::pair<const char*, EyeStyle>, 8> kEyeNames = {{
    {"Round", EyeStyle::Round}, {"Sleepy", EyeStyle::Sleepy}, {"Angry", EyeStyle::Angry},
    {"Happy", EyeStyle::Happy}, {"Cyclops", EyeStyle::Cyclops}, {"Star", EyeStyle::Star},
    {"Heart", EyeStyle::Heart}, {"Visor", EyeStyle::Visor}}};
constexpr std::array<std::pair<const char*, HatStyle>, 10> kHatNames = {{
    {"None", HatStyle::None}, {"Cap", HatStyle::Cap}, {"TopHat", HatStyle::TopHat},
    {"Bow", HatStyle::Bow}, {"Horns", HatStyle::Horns}, {"Halo", HatStyle::Halo},
    {"Antenna", HatStyle::Antenna}, {"Chef", HatStyle::Chef}, {"Viking", HatStyle::Viking},
    {"Flower", HatStyle::Flower}}};
constexpr std::array<std::pair<const char*, BodyPattern>, 8> kPatternNames = {{
    {"Plain", BodyPattern::Plain}, {"Spots", BodyPattern::Spots},
    {"Stripes", BodyPattern::Stripes}, {"Stars", BodyPattern::Stars},
    {"Gradient", BodyPattern::Gradient}, {"Glitter", BodyPattern::Glitter},
    {"Checker", BodyPattern::Checker}, {"Swirl", BodyPattern::Swirl}}};

SkinCatalogue ParseSkins(const JsonNode& root) {
    root.OnlyFields({"skins", "unlockOrder", "botDefaultBodyColor", "botDefaultTrailColor"});
    SkinCatalogue cat;
    std::set<int> ids;
    std::set<std::tuple<EyeStyle, HatStyle, BodyPattern>> looks;
    for (const JsonNode& s : root.Array("skins", 1)) {
        s.OnlyFields({"id", "name", "price", "bodyColor", "trailColor", "eyes", "hat", "hatColor",
                      "pattern", "patternColor", "crownColor"});
        SkinRecord r;
        r.id = s.IntAtLeast("id", 0);
        if (!ids.insert(r.id).second) s.Field("id", "").Expected("a skin id not used before");
        r.name = s.NonEmptyString("name");
        r.price = s.IntAtLeast("price", 0);
        r.bodyColor = s.Color("bodyColor");
        r.trailColor = s.Color("trailColor");
        r.eyes = EnumField(s, "eyes", kEyeNames);
        r.hat = EnumField(s, "hat", kHatNames);
        r.hatColor = s.Color("hatColor");
        r.pattern = EnumField(s, "pattern", kPatternNames);
        r.patternColor = s.Color("patternColor");
        if (!looks.insert({r.eyes, r.hat, r.pattern}).second)
            s.Fail("expected a look (eyes, hat, pattern) that no earlier skin has");
        r.crownColor = s.Color("crownColor");
        cat.skins.push_back(r);
    }
    if (!ids.count(0)) root.Field("skins", "").Expected("a skin with id 0 (the default skin)");

    std::set<int> inOrder;
    for (const JsonNode& u : root.Array("unlockOrder")) {
        int id = u.AsInt();
        if (!ids.count(id)) u.Expected("the id of a skin in skins");
        if (id == 0) u.Expected("a skin other than the default skin 0, which is always owned");
        if (!inOrder.insert(id).second) u.Expected("a skin id not listed before");
        cat.unlockOrder.push_back(id);
    }
    cat.botDefaultBodyColor = root.Color("botDefaultBodyColor");
    cat.botDefaultTrailColor = root.Color("botDefaultTrailColor");
    return cat;
}

// ----------------------------------------------------------------- economy

// Coins flying in one prize animation: each is a scene object of its own.
constexpr int kMaxCoinsPerBurst = 100;
// Largest cash or star prize: far above any authored one, and low enough that the biggest
// multiplier a video grants cannot overflow the balance arithmetic.
constexpr int kMaxPrize = 1'000'000;

Economy ParseEconomy(const JsonNode& root, const SkinCatalogue& skins) {
    root.OnlyFields({"costs", "daily", "wheel", "stars"});
    Economy e;
    for (const JsonNode& c : root.Array("costs", 1)) {
        int v = c.AsInt();
        if (v < 0) c.Expected("a price of 0 or more");
        e.costs.push_back(v);
    }

    auto checkSkin = [&](const JsonNode& n, int id) {
        if (!skins.Find(id)) n.Expected("the id of a skin in skins.json");
    };

    JsonNode d = root.Object("daily");
    d.OnlyFields({"msToWait", "coinsPerBurst", "days", "colors"});
    e.daily.msToWait = d.FloatAbove("msToWait", 0.f);
    e.daily.coinsPerBurst = d.IntIn("coinsPerBurst", 1, kMaxCoinsPerBurst);
    constexpr std::array<std::pair<const char*, DailyRewardType>, 3> kDaily = {
        {{"cash", DailyRewardType::cash}, {"skin", DailyRewardType::skin},
         {"stars", DailyRewardType::stars}}};
    for (const JsonNode& day : d.Array("days", 1)) {
        day.OnlyFields({"rewardType", "rewardAmount"});
        DailyRewardDay r;
        r.rewardType = EnumField(day, "rewardType", kDaily);
        JsonNode amount = day.Field("rewardAmount", "a whole number");
        r.rewardAmount = amount.AsInt();
        if (r.rewardType == DailyRewardType::skin)
            checkSkin(amount, r.rewardAmount);
        else if (r.rewardAmount <= 0 || r.rewardAmount > kMaxPrize)
            amount.Expected(fmt::format("an amount from 1 to {}", kMaxPrize));
        e.daily.days.push_back(r);
    }
    JsonNode dc = d.Object("colors");
    dc.OnlyFields({"bgImgClr", "bgShadowClr", "dayImgClr", "dayShadowClr", "brightBgClr",
                   "brightShadowClr"});
    e.daily.colors = {dc.Color("bgImgClr"),    dc.Color("bgShadowClr"), dc.Color("dayImgClr"),
                      dc.Color("dayShadowClr"), dc.Color("brightBgClr"),
                      dc.Color("brightShadowClr")};

    JsonNode w = root.Object("wheel");
    w.OnlyFields({"rotateSpeed", "deacceleration", "minRotateSpeed", "maxRotateSpeed", "loadAtLevel",
                  "coinsPerBurst", "segments"});
    e.wheel.rotateSpeed = w.FloatAbove("rotateSpeed", 0.f);
    e.wheel.deacceleration = w.FloatAbove("deacceleration", 0.f);
    e.wheel.minRotateSpeed = w.FloatAbove("minRotateSpeed", 2.f);
    e.wheel.maxRotateSpeed = w.FloatAbove("maxRotateSpeed", e.wheel.minRotateSpeed);
    if (e.wheel.rotateSpeed < e.wheel.minRotateSpeed || e.wheel.rotateSpeed > e.wheel.maxRotateSpeed)
        w.Field("rotateSpeed", "").Expected("a speed between minRotateSpeed and maxRotateSpeed");
    e.wheel.loadAtLevel = w.IntAtLeast("loadAtLevel", 0);
    e.wheel.coinsPerBurst = w.IntIn("coinsPerBurst", 1, kMaxCoinsPerBurst);
    JsonNode segs = w.Field("segments", "an array of six segments");
    auto segNodes = segs.AsArray();
    if (segNodes.size() != kWheelSegmentNames.size())
        segs.Expected("an array of six segments (yellow, red, green, blue, pink, lightBlue)");
    constexpr std::array<std::pair<const char*, WheelReward>, 3> kWheel = {
        {{"cash", WheelReward::cash}, {"skin", WheelReward::skin}, {"points", WheelReward::points}}};
    for (std::size_t i = 0; i < segNodes.size(); ++i) {
        const JsonNode& s = segNodes[i];
        s.OnlyFields({"color", "reward", "amount"});
        WheelSegment seg;
        seg.color = s.String("color");
        if (seg.color != kWheelSegmentNames[i])
            s.Field("color", "").Expected(fmt::format("\"{}\" (segments go yellow, red, green, "
                                                      "blue, pink, lightBlue)",
                                                      kWheelSegmentNames[i]));
        seg.reward = EnumField(s, "reward", kWheel);
        JsonNode amount = s.Field("amount", "a whole number");
        seg.amount = amount.AsInt();
        if (seg.reward == WheelReward::skin)
            checkSkin(amount, seg.amount);
        else if (seg.amount <= 0 || seg.amount > kMaxPrize)
            amount.Expected(fmt::format("an amount from 1 to {}", kMaxPrize));
        e.wheel.segments[i] = seg;
    }

    JsonNode st = root.Object("stars");
    st.OnlyFields({"MaxPoints", "EnabledColor", "DisableColor", "Bronze", "Silver", "Gold"});
    e.starMaxPoints = st.IntAtLeast("MaxPoints", 1);
    e.starColors = {st.Color("EnabledColor"), st.Color("DisableColor"), st.Color("Bronze"),
                    st.Color("Silver"), st.Color("Gold")};
    return e;
}

// ------------------------------------------------------------------ sounds

SoundTable ParseSounds(const JsonNode& root) {
    root.OnlyFields({"Music", "sounds"});
    SoundTable t;
    t.Music = root.Bool("Music");
    for (const JsonNode& s : root.Array("sounds", 1)) {
        s.OnlyFields({"name", "clip", "Volume", "pitch", "loop"});
        SoundEntry e;
        e.name = s.NonEmptyString("name");
        JsonNode clip = s.Field("clip", "a file name in assets/sounds ending in .wav or .ogg");
        e.clip = clip.AsString();
        if (!IsPlainClipName(e.clip))
            clip.Expected("a plain file name (letters, digits, _ - .) ending in .wav or .ogg");
        e.Volume = s.FloatIn("Volume", 0.f, 1.f);
        e.pitch = s.FloatIn("pitch", 0.1f, 3.f);
        e.loop = s.Bool("loop");
        t.sounds.push_back(e);
    }
    for (const char* name : kRequiredSoundNames)
        if (!t.Find(name))
            root.Field("sounds", "").Fail(fmt::format("expected an entry named \"{}\"", name));
    return t;
}

// --------------------------------------------------------------------- ads

AdUnits ParseAds(const JsonNode& root) {
    root.OnlyFields({"rewarded", "interstitial"});
    AdUnits ads;
    JsonNode rv = root.Object("rewarded");
    std::set<std::string> used;
    auto readUnit = [&](const JsonNode& n) {
        const char* what = "an ad unit of exactly 16 lowercase hexadecimal characters";
        if (!n.Raw().is_string() || !IsAdUnitId(n.Raw().get<std::string>())) n.Expected(what);
        std::string id = n.Raw().get<std::string>();
        if (!used.insert(id).second) n.Expected("an ad unit not used by another placement");
        return id;
    };
    for (std::size_t i = 0; i < kRewardedPlacements.size(); ++i)
        ads.rewarded[i] = readUnit(rv.Field(kRewardedPlacements[i], "an ad unit"));
    for (auto it = rv.Raw().begin(); it != rv.Raw().end(); ++it) {
        bool known = false;
        for (const char* p : kRewardedPlacements) known = known || it.key() == p;
        if (!known) rv.Field(it.key(), "").Fail("unexpected placement name");
    }
    ads.interstitial = readUnit(root.Field("interstitial", "an ad unit"));
    return ads;
}

// ------------------------------------------------------------------- texts

std::vector<std::string> NonEmptyStrings(const JsonNode& parent, const std::string& key,
                                         std::size_t minCount) {
    std::vector<std::string> out;
    for (const JsonNode& n : parent.Array(key, minCount)) out.push_back(n.AsNonEmptyString());
    return out;
}

HudTexts ParseHudTexts(const JsonNode& hud) {
    hud.OnlyFields({"playersLeftSuffix", "halftimeCountdownCaption", "halftimeTitle", "halftimeQuestion",
                    "halftimeVideoButton", "halftimeDeclineButton", "extraTimeTitle", "extraTimeQuestion",
                    "extraTimeVideoButton", "extraTimeDeclineButton"});
    HudTexts h;
    h.playersLeftSuffix = hud.NonEmptyString("playersLeftSuffix");
    h.halftimeCountdownCaption = hud.NonEmptyString("halftimeCountdownCaption");
    h.halftimeTitle = hud.NonEmptyString("halftimeTitle");
    h.halftimeQuestion = hud.NonEmptyString("halftimeQuestion");
    h.halftimeVideoButton = hud.NonEmptyString("halftimeVideoButton");
    h.halftimeDeclineButton = hud.NonEmptyString("halftimeDeclineButton");
    h.extraTimeTitle = hud.NonEmptyString("extraTimeTitle");
    h.extraTimeQuestion = hud.NonEmptyString("extraTimeQuestion");
    h.extraTimeVideoButton = hud.NonEmptyString("extraTimeVideoButton");
    h.extraTimeDeclineButton = hud.NonEmptyString("extraTimeDeclineButton");
    return h;
}

HomeTexts ParseHomeTexts(const JsonNode& home) {
    home.OnlyFields({"modesButton", "modePanelTitle", "modePopupTitle", "tryNow",
                     "shopButton", "shopTitle", "select", "selected", "shopCashVideo"});
    HomeTexts h;
    h.modesButton = home.NonEmptyString("modesButton");
    h.modePanelTitle = home.NonEmptyString("modePanelTitle");
    h.modePopupTitle = home.NonEmptyString("modePopupTitle");
    h.tryNow = home.NonEmptyString("tryNow");
    h.shopButton = home.NonEmptyString("shopButton");
    h.shopTitle = home.NonEmptyString("shopTitle");
    h.select = home.NonEmptyString("select");
    h.selected = home.NonEmptyString("selected");
    h.shopCashVideo = home.NonEmptyString("shopCashVideo");
    return h;
}

// A text with places for numbers ({} or {:02}): it must format with that many numbers.
std::string FormatText(const JsonNode& root, const char* field, int places, const char* what) {
    std::string s = root.NonEmptyString(field);
    try {
        if (places == 1) (void)fmt::format(fmt::runtime(s), 1);
        if (places == 3) (void)fmt::format(fmt::runtime(s), 1, 2, 3);
    } catch (const fmt::format_error&) {
        root.Field(field, "").Expected(what);
    }
    return s;
}

RewardTexts ParseRewardTexts(const JsonNode& r) {
    r.OnlyFields({"ChestReady", "ChestCountdown", "DailyTitle", "DayLabel", "OpenChest", "WheelTitle", "Spin",
                  "SpinAgain", "ClaimVideo", "NoThanks", "Equip", "Close"});
    RewardTexts t;
    t.ChestReady = r.NonEmptyString("ChestReady");
    t.ChestCountdown = FormatText(r, "ChestCountdown", 3, "a countdown with three places ({}) for hours, minutes and seconds");
    t.DailyTitle = r.NonEmptyString("DailyTitle");
    t.DayLabel = FormatText(r, "DayLabel", 1, "a label with one place ({}) for the day number");
    t.OpenChest = r.NonEmptyString("OpenChest");
    t.WheelTitle = r.NonEmptyString("WheelTitle");
    t.Spin = r.NonEmptyString("Spin");
    t.SpinAgain = r.NonEmptyString("SpinAgain");
    t.ClaimVideo = r.NonEmptyString("ClaimVideo");
    t.NoThanks = r.NonEmptyString("NoThanks");
    t.Equip = r.NonEmptyString("Equip");
    t.Close = r.NonEmptyString("Close");
    return t;
}

Texts ParseTexts(const JsonNode& root, const CityContent& city) {
    root.OnlyFields({"LevelCompleteText", "killComments", "botNames", "GoText", "LevelSucessMsg",
                     "LevelFaildMsg", "noAdNotice", "modeNames", "timeUnlockHint",
                     "versusUnlockHint", "brawlerWinMessages", "brawlerFailMessages", "labels", "hud", "home", "rewards", "adverts", "captions"});
    Texts t;
    for (const JsonNode& n : root.Array("LevelCompleteText", 1)) {
        std::string s = n.AsNonEmptyString();
        CheckSingleSpaced(n, s);
        t.LevelCompleteText.push_back(s);
    }
    // One for the first kill and at least one for every kill after it.
    t.killComments = NonEmptyStrings(root, "killComments", 2);

    int mostBots = 0;
    for (const auto& s : city.scenes) mostBots = std::max(mostBots, s.bots);
    JsonNode names = root.Field("botNames", "an array of names");
    std::set<std::string> seen;
    for (const JsonNode& n : names.AsArray()) {
        std::string s = n.AsNonEmptyString();
        if (!seen.insert(s).second) n.Expected("a name not listed before");
        t.botNames.push_back(s);
    }
    if (static_cast<int>(t.botNames.size()) < mostBots)
        names.Expected(fmt::format("at least {} names (the bots of the biggest scene in city.json)",
                                   mostBots));

    t.GoText = root.NonEmptyString("GoText");
    t.LevelSucessMsg = root.NonEmptyString("LevelSucessMsg");
    t.LevelFaildMsg = root.NonEmptyString("LevelFaildMsg");
    t.noAdNotice = root.NonEmptyString("noAdNotice");
    JsonNode modes = root.Field("modeNames", "three names, for the Classical, Time and VS modes");
    for (const JsonNode& n : modes.AsArray()) t.modeNames.push_back(n.AsNonEmptyString());
    if (t.modeNames.size() != 3) modes.Expected("three names, for the Classical, Time and VS modes");
    t.timeUnlockHint = root.NonEmptyString("timeUnlockHint");
    t.versusUnlockHint = root.NonEmptyString("versusUnlockHint");
    t.brawlerWinMessages = NonEmptyStrings(root, "brawlerWinMessages", 1);
    t.brawlerFailMessages = NonEmptyStrings(root, "brawlerFailMessages", 1);
    JsonNode labels = root.Object("labels");
    std::vector<std::string> labelNames;
    t.labels.Fields([&](const char* name, std::string&) { labelNames.emplace_back(name); });
    labels.OnlyFields(labelNames);
    t.labels.Fields([&](const char* name, std::string& text) { text = labels.NonEmptyString(name); });
    t.hud = ParseHudTexts(root.Object("hud"));
    t.home = ParseHomeTexts(root.Object("home"));
    t.rewards = ParseRewardTexts(root.Object("rewards"));
    JsonNode adverts = root.Object("adverts");
    std::vector<std::string> advertNames;
    t.adverts.Fields([&](const char* name, std::string&) { advertNames.emplace_back(name); });
    adverts.OnlyFields(advertNames);
    t.adverts.Fields([&](const char* name, std::string& text) {
        const std::string_view field(name);
        text = field == "rewardIn" || field == "adEndsIn"
                   ? FormatText(adverts, name, 1, "a countdown with one place ({}) for the seconds")
                   : adverts.NonEmptyString(name);
    });
    JsonNode captions = root.Object("captions");
    std::vector<std::string> captionNames;
    t.captions.Fields([&](const char* name, std::string&) { captionNames.emplace_back(name); });
    captions.OnlyFields(captionNames);
    t.captions.Fields([&](const char* name, std::string& text) {
        text = captions.NonEmptyString(name);
        try {
            if (fmt::format(fmt::runtime(text), "\x01").find('\x01') == std::string::npos) throw fmt::format_error("");
        } catch (const fmt::format_error&) {
            captions.Field(name, "").Expected("a caption with one place ({}) for its value");
        }
    });
    return t;
}

// ---------------------------------------------------------------- tunables

// Reads one tunables section through its Fields list: each field present, of its type and in
// its range.
class TunableReader {
public:
    explicit TunableReader(const JsonNode& section) : section_(section) {}

    void operator()(const char* name, float& value, float lo, float hi) {
        const std::string expected = fmt::format("a number from {} to {}", lo, hi);
        JsonNode n = section_.Field(name, expected);
        if (!n.Raw().is_number()) n.Expected(expected);
        value = n.AsFloat();
        if (!(value >= lo && value <= hi)) n.Expected(expected);
    }
    void operator()(const char* name, int& value, int lo, int hi) {
        const std::string expected = fmt::format("a whole number from {} to {}", lo, hi);
        JsonNode n = section_.Field(name, expected);
        if (!n.Raw().is_number_integer() &&
            !(n.Raw().is_number_float() && n.Raw().get<double>() == std::floor(n.Raw().get<double>())))
            n.Expected(expected);
        const double v = n.Raw().get<double>();
        if (!(v >= lo && v <= hi)) n.Expected(expected);
        value = static_cast<int>(v);
    }
    void operator()(const char* name, bool& value) { value = section_.Bool(name); }

private:
    const JsonNode& section_;
};

// Collects the names a section's Fields list declares.
struct TunableNames {
    std::vector<std::string> names;
    template <class T, class... Range> void operator()(const char* name, T&, Range...) {
        names.emplace_back(name);
    }
};

Tunables ParseTunables(const JsonNode& root) {
    root.RequireObject();
    Tunables t;
    std::vector<std::string> sections;
    t.Each([&](auto& section) { sections.emplace_back(section.kName); });
    root.OnlyFields(sections);
    t.Each([&](auto& section) {
        JsonNode node = root.Object(section.kName);
        TunableNames names;
        section.Fields(names);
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
constexpr int kMaxPedestrians = 1000;
constexpr int kMaxPaths = 200;
constexpr int kMaxWayPoints = 200;
constexpr int kMaxBots = 50;
constexpr int kMaxWindowLights = 64;
constexpr int kMaxArenaPieces = 500;

constexpr std::array<std::pair<const char*, PropPlacement>, 6> kPlacementNames = {
    {{"sidewalk", PropPlacement::sidewalk}, {"park", PropPlacement::park},
     {"plaza", PropPlacement::plaza}, {"yard", PropPlacement::yard},
     {"parking", PropPlacement::parking}, {"street", PropPlacement::street}}};

glm::vec3 PositiveSize(const JsonNode& parent, const std::string& key) {
    JsonNode n = parent.Field(key, "an array of three sizes above 0");
    glm::vec3 v = n.AsVec3();
    if (v.x <= 0.f || v.y <= 0.f || v.z <= 0.f) n.Expected("an array of three sizes above 0");
    return v;
}

std::vector<Rgba> Colors(const JsonNode& parent, const std::string& key) {
    std::vector<Rgba> out;
    for (const JsonNode& c : parent.Array(key, 1)) out.push_back(c.AsColor());
    return out;
}

SunLight ParseSun(const JsonNode& parent, const std::string& key) {
    JsonNode s = parent.Object(key);
    s.OnlyFields({"direction", "color", "intensity"});
    SunLight sun;
    JsonNode dir = s.Field("direction", "an array of three numbers");
    sun.direction = dir.AsVec3();
    if (sun.direction.y >= 0.f) dir.Expected("a direction pointing down (negative y)");
    sun.color = s.Color("color");
    sun.intensity = s.FloatIn("intensity", 0.f, 8.f);
    return sun;
}

MoverKind ParseMover(const JsonNode& m) {
    m.OnlyFields({"kind", "size", "colors", "weight", "minSpeed", "maxSpeed"});
    MoverKind k;
    k.kind = m.NonEmptyString("kind");
    k.size = PositiveSize(m, "size");
    k.colors = Colors(m, "colors");
    k.weight = m.FloatIn("weight", 0.f, 1000.f);
    k.minSpeed = m.FloatAbove("minSpeed", 0.f);
    k.maxSpeed = m.FloatAbove("maxSpeed", 0.f);
    if (k.maxSpeed < k.minSpeed) m.Field("maxSpeed", "").Expected("a speed of at least minSpeed");
    return k;
}

CitySceneParams ParseCityScene(const JsonNode& s) {
    s.OnlyFields({"buildIndex", "name", "seed", "halfExtentX", "halfExtentZ", "blockPitch",
                  "roadWidth", "sidewalkWidth", "blocks", "propDensity", "outerDensity",
                  "streetPropSpacing", "minBuildingHeight",
                  "maxBuildingHeight", "cars", "carPaths", "pedestrians", "pedestrianPaths",
                  "pedestrianXoffset", "wanderPoints", "wanderPointsNearStart", "PlayerWayPoints", "bots", "daySun",
                  "hasNightVariant", "nightSun", "nightAmbient", "windowLightChance", "maxWindowLightsPerBuilding",
                  "windowLightColor", "streetLightColor", "streetLightRange", "versusHalfSize",
                  "versusStartInset"});
    CitySceneParams p;
    JsonNode bi = s.Field("buildIndex", "1 or 2");
    p.buildIndex = bi.AsInt();
    if (p.buildIndex != 1 && p.buildIndex != 2) bi.Expected("1 or 2 (the play scenes)");
    p.name = s.NonEmptyString("name");
    p.seed = s.Field("seed", "a whole number of 0 or more").AsUInt64();
    p.roadWidth = s.FloatIn("roadWidth", 4.f, 30.f);
    p.sidewalkWidth = s.FloatIn("sidewalkWidth", 1.f, 10.f);
    const float street = p.roadWidth + 2.f * p.sidewalkWidth;
    JsonNode pitch = s.Field("blockPitch", "a number");
    p.blockPitch = pitch.AsFloat();
    if (p.blockPitch < street + 16.f)
        pitch.Expected(fmt::format("at least {} (road and sidewalks plus a 16 wide block)",
                                   street + 16.f));
    // The VS mode squeezes the wander points by (0.4, 1, 0.8) about the centre and keeps
    // the player inside its square; the city must fit that squeeze.
    p.versusHalfSize = s.FloatIn("versusHalfSize", p.blockPitch / 2.f, 1000.f);
    p.versusStartInset = s.FloatIn("versusStartInset", 0.f, p.versusHalfSize / 2.f);
    const float bound = p.versusHalfSize;
    p.halfExtentX = s.FloatIn("halfExtentX", p.blockPitch / 2.f, bound / kVersusWanderSqueezeX);
    p.halfExtentZ = s.FloatIn("halfExtentZ", p.blockPitch / 2.f, bound / kVersusWanderSqueezeZ);

    JsonNode b = s.Object("blocks");
    b.OnlyFields({"downtown", "residential", "park", "plaza", "parking"});
    p.blocks = {b.FloatIn("downtown", 0.f, 100.f), b.FloatIn("residential", 0.f, 100.f),
                b.FloatIn("park", 0.f, 100.f), b.FloatIn("plaza", 0.f, 100.f),
                b.FloatIn("parking", 0.f, 100.f)};
    if (p.blocks.downtown + p.blocks.residential + p.blocks.park + p.blocks.plaza +
            p.blocks.parking <= 0.f)
        b.Expected("at least one block weight above 0");
    p.propDensity = s.FloatIn("propDensity", 0.1f, 4.f);
    p.outerDensity = s.FloatIn("outerDensity", 0.f, 4.f);
    p.streetPropSpacing = s.FloatIn("streetPropSpacing", 0.f, 100.f);
    p.minBuildingHeight = s.FloatIn("minBuildingHeight", 3.f, 200.f);
    p.maxBuildingHeight = s.FloatIn("maxBuildingHeight", p.minBuildingHeight, 200.f);
    p.cars = s.IntIn("cars", 0, kMaxCars);
    p.carPaths = s.IntIn("carPaths", 1, kMaxPaths);
    p.pedestrians = s.IntIn("pedestrians", 0, kMaxPedestrians);
    p.pedestrianPaths = s.IntIn("pedestrianPaths", 1, kMaxPaths);
    p.pedestrianXoffset = s.FloatIn("pedestrianXoffset", 0.f, p.sidewalkWidth / 2.f);

    const int streetsX = std::max(1, static_cast<int>(2.f * p.halfExtentX / p.blockPitch + 0.5f));
    const int streetsZ = std::max(1, static_cast<int>(2.f * p.halfExtentZ / p.blockPitch + 0.5f));
    const int crossings = (streetsX + 1) * (streetsZ + 1);
    JsonNode wp = s.Field("wanderPoints", "a whole number");
    p.wanderPoints = wp.AsInt();
    if (p.wanderPoints < 20 || p.wanderPoints > crossings)
        wp.Expected(fmt::format("from 20 to {} (the street crossings of this city)", crossings));
    p.playerWayPoints = s.IntIn("PlayerWayPoints", 5, kMaxWayPoints);
    if (s.Has("wanderPointsNearStart")) p.wanderPointsNearStart = s.IntIn("wanderPointsNearStart", 0, 8);
    // Four bots are drawn to grow with the player from all but the last, so at least five.
    p.bots = s.IntIn("bots", 5, kMaxBots);
    if (p.playerWayPoints + p.bots > crossings)
        s.Field("bots", "").Expected(
            fmt::format("start points that fit the {} street crossings", crossings));
    p.daySun = ParseSun(s, "daySun");
    p.hasNightVariant = s.Bool("hasNightVariant");
    p.nightSun = ParseSun(s, "nightSun");
    {
        JsonNode a = s.Object("nightAmbient");
        a.OnlyFields({"sky", "ground", "intensity"});
        p.nightAmbient.sky = a.Color("sky");
        p.nightAmbient.ground = a.Color("ground");
        p.nightAmbient.intensity = a.FloatIn("intensity", 0.f, 4.f);
    }
    p.windowLightChance = s.FloatIn("windowLightChance", 0.f, 1.f);
    p.maxWindowLightsPerBuilding = s.IntIn("maxWindowLightsPerBuilding", 0, kMaxWindowLights);
    p.windowLightColor = s.Color("windowLightColor");
    p.streetLightColor = s.Color("streetLightColor");
    p.streetLightRange = s.FloatIn("streetLightRange", 1.f, 100.f);
    // Every start point lies well inside the Versus square, so the square must have room
    // for them on its streets.
    const std::string fit = CityGenerator::StartPointsFit(p);
    if (!fit.empty()) s.Field("versusStartInset", "").Fail("expected room for " + fit);
    // The wander points lie on streets that the Versus squeeze takes onto other streets well
    // inside its square; there are only so many such places.
    const int wanderRoom = static_cast<int>(CityGenerator::WanderRoomOf(p).size());
    if (p.wanderPoints > wanderRoom)
        wp.Expected(fmt::format("at most {} (the places on this city's streets that stay on a street well inside "
                                "the Versus square once squeezed into it)",
                                wanderRoom));
    return p;
}

VersusBorderLook ParseVersusBorder(const JsonNode& b) {
    b.OnlyFields({"dashLength", "gapLength", "width", "height", "color", "glow"});
    VersusBorderLook look;
    look.dashLength = b.FloatIn("dashLength", 0.1f, 100.f);
    look.gapLength = b.FloatIn("gapLength", 0.f, 100.f);
    look.width = b.FloatIn("width", 0.05f, 10.f);
    look.height = b.FloatIn("height", 0.01f, 10.f);
    look.color = b.Color("color");
    look.glow = b.FloatIn("glow", 0.f, 1.f);
    return look;
}

CityEdge ParseEdge(const JsonNode& e) {
    e.OnlyFields({"wallHeight", "wallThickness", "wallColor", "sceneryWidth", "treeSpacing", "treeSize", "treeColors",
                  "waterWidth", "waterColor", "hillSpacing", "minHillHeight", "maxHillHeight", "hillColors"});
    CityEdge edge;
    // Low enough to read as a kerb-high wall from the camera behind the slime, high enough to see.
    edge.wallHeight = e.FloatIn("wallHeight", 0.3f, 4.f);
    edge.wallThickness = e.FloatIn("wallThickness", 0.3f, 5.f);
    edge.wallColor = e.Color("wallColor");
    edge.treeSpacing = e.FloatIn("treeSpacing", 2.f, 100.f);
    edge.treeSize = PositiveSize(e, "treeSize");
    edge.treeColors = Colors(e, "treeColors");
    edge.waterWidth = e.FloatIn("waterWidth", 1.f, 200.f);
    edge.waterColor = e.Color("waterColor");
    edge.hillSpacing = e.FloatIn("hillSpacing", 5.f, 500.f);
    edge.minHillHeight = e.FloatIn("minHillHeight", 0.5f, 200.f);
    edge.maxHillHeight = e.FloatIn("maxHillHeight", edge.minHillHeight, 200.f);
    edge.hillColors = Colors(e, "hillColors");
    // Outwards from the wall: the tree row, the river, then at least 10 of hills.
    const float trees = 2.f * (std::max(edge.treeSize.x, edge.treeSize.z) / 2.f + 2.f) + 2.f;
    const float needed = trees + edge.waterWidth + 12.f;
    JsonNode width = e.Field("sceneryWidth", "a number");
    edge.sceneryWidth = width.AsFloat();
    if (!(edge.sceneryWidth >= needed) || edge.sceneryWidth > 1000.f)
        width.Expected(fmt::format("from {:g} to 1000 (the row of trees, the {:g} wide river and at least 10 of hills "
                                   "beyond the wall)",
                                   needed, edge.waterWidth));
    return edge;
}

CityContent ParseCity(const JsonNode& root) {
    root.OnlyFields({"props", "cars", "pedestrians", "buildingColors", "scenes", "home", "arena", "versusBorder", "edge"});
    CityContent c;
    std::set<std::string> kinds;
    bool band[7] = {};
    for (const JsonNode& p : root.Array("props", 1)) {
        p.OnlyFields({"kind", "size", "colors", "placement", "weight"});
        PropKind k;
        k.kind = p.NonEmptyString("kind");
        if (!kinds.insert(k.kind).second)
            p.Field("kind", "").Expected("a kind name not used before");
        k.size = PositiveSize(p, "size");
        k.colors = Colors(p, "colors");
        k.placement = EnumField(p, "placement", kPlacementNames);
        k.weight = p.FloatIn("weight", 0.f, 1000.f);
        band[SwallowPointsForSize(std::min(k.size.x, k.size.z))] = true;
        c.props.push_back(k);
    }
    // Props must come in every points band, from under 2 to 10 and over.
    constexpr const char* kBandNames[] = {"", "under 2", "2 to 4", "4 to 6", "", "6 to 10",
                                          "10 and over"};
    for (int pts : {1, 2, 3, 5, 6})
        if (!band[pts])
            root.Field("props", "").Fail(fmt::format(
                "expected a prop kind whose smaller side is {} (every points band)",
                kBandNames[pts]));
    for (auto pl : kPlacementNames) {
        bool any = false;
        for (const auto& k : c.props) any = any || (k.placement == pl.second && k.weight > 0.f);
        if (!any)
            root.Field("props", "").Fail(fmt::format(
                "expected a prop kind with placement \"{}\" and a weight above 0", pl.first));
    }
    for (const JsonNode& m : root.Array("cars", 1)) c.cars.push_back(ParseMover(m));
    for (const JsonNode& m : root.Array("pedestrians", 1)) c.pedestrians.push_back(ParseMover(m));
    c.buildingColors = Colors(root, "buildingColors");

    std::set<int> indices;
    for (const JsonNode& s : root.Array("scenes", 2)) {
        CitySceneParams p = ParseCityScene(s);
        if (!indices.insert(p.buildIndex).second)
            s.Field("buildIndex", "").Expected("a build index not used by an earlier scene");
        c.scenes.push_back(p);
    }

    JsonNode h = root.Object("home");
    h.OnlyFields({"seed", "plazaSize", "slimeStand", "sun"});
    c.home.seed = h.Field("seed", "a whole number of 0 or more").AsUInt64();
    c.home.plazaSize = h.FloatIn("plazaSize", 10.f, 200.f);
    c.home.slimeStand = h.Vec3("slimeStand");
    c.home.sun = ParseSun(h, "sun");

    JsonNode a = root.Object("arena");
    a.OnlyFields({"buildIndex", "seed", "width", "length", "wallHeight", "gateWidth", "orbs",
                  "breakables", "obstacles", "enemyWayPoints", "enemies", "sun"});
    JsonNode abi = a.Field("buildIndex", "a build index above 2");
    c.arena.buildIndex = abi.AsInt();
    if (c.arena.buildIndex <= 2) abi.Expected("a build index above 2 (0 to 2 are the slime game)");
    c.arena.seed = a.Field("seed", "a whole number of 0 or more").AsUInt64();
    c.arena.width = a.FloatIn("width", 16.f, 400.f);
    c.arena.length = a.FloatIn("length", 40.f, 800.f);
    c.arena.wallHeight = a.FloatIn("wallHeight", 1.f, 50.f);
    c.arena.gateWidth = a.FloatIn("gateWidth", 2.f, c.arena.width - 2.f);
    c.arena.orbs = a.IntIn("orbs", 1, kMaxArenaPieces);
    c.arena.breakables = a.IntIn("breakables", 0, kMaxArenaPieces);
    c.arena.obstacles = a.IntIn("obstacles", 0, kMaxArenaPieces);
    // Enemies never walk to the last waypoint, so two are the fewest that let them move.
    c.arena.enemyWayPoints = a.IntIn("enemyWayPoints", 2, kMaxWayPoints);
    c.arena.enemies = a.IntIn("enemies", 1, kMaxBots);
    c.arena.sun = ParseSun(a, "sun");
    c.versusBorder = ParseVersusBorder(root.Object("versusBorder"));
    c.edge = ParseEdge(root.Object("edge"));
    return c;
}

std::string ShownName(const fs::path& dir, const std::string& file) {
    fs::path d = dir;
    if (d.filename().empty()) d = d.parent_path();  // trailing slash
    std::string last = d.filename().string();
    return last.empty() ? file : last + "/" + file;
}

}  // namespace

std::string DefaultAssetDir() {
    const std::string found = platform::FindDataFolder("assets", kAppFolder);
    return found.empty() ? "assets" : found;  // else the working folder's, named in the error
}

std::string DefaultSoundDir() { return platform::FindDataFolder("sounds", kAppFolder); }

ContentResult LoadContent(const std::string& assetDir) {
    ContentResult result;
    try {
        const fs::path dir(assetDir);
        // Names must outlive the nodes that point at them.
        struct File {
            std::string shown;
            nlohmann::json json;
        };
        auto load = [&](const char* name) {
            File f{ShownName(dir, name), {}};
            f.json = ParseJsonFile((dir / name).string(), f.shown);
            return f;
        };
        Content c;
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
        result.content = std::move(c);
    } catch (const ContentError& e) {
        result.error = e.what();
    } catch (const std::exception& e) {
        result.error = fmt::format("{}: content could not be loaded: {}", assetDir, e.what());
    } catch (...) {
        result.error = fmt::format("{}: content could not be loaded", assetDir);
    }
    return result;
}

std::string FillCaption(const std::string& caption, const std::string& value) {
    try {
        return fmt::format(fmt::runtime(caption), value);
    } catch (const fmt::format_error&) {
        return value;
    }
}

}  // namespace game
