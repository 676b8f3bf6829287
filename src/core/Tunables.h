#pragma once
// The numbers each behaviour is tuned by, authored in assets/tunables.json as one object per
// behaviour:  { "slimeCharacter": { "SlimeScaleValue": 0.15, ... }, "Adverts": { ... } }
//
// Each behaviour has one typed section below, named after the behaviour. The loader reads every
// section once at start: every field must be present and inside its range, and a key or section
// that no code reads is rejected as a misspelling, as in every other content file.
//
// Adding a section for another behaviour:
//   1. Declare `struct FooTunables` with `static constexpr const char* kName = "Foo";`, one
//      member per key (named as the key) and a `Fields(f)` that lists each member with its
//      range: `f("bar", bar, 0.f, 10.f)` (float), `f("count", count, 1, 99)` (int) or
//      `f("enabled", enabled)` (bool).
//   2. Add a member `FooTunables Foo;` to `Tunables` and one `f(Foo);` line to `Tunables::Each`.
//   3. Author "Foo": { ... } in assets/tunables.json, and read `content.tunables.Foo.bar` where
//      the behaviour is built.
// Nothing else changes: the loader's checks and its messages follow from `Fields`.

namespace game {

struct SlimeCharacterTunables {
    static constexpr const char* kName = "slimeCharacter";
    float SlimeScaleValue = 0;       // growth per swallowed point
    float cameraDistMultiplyer = 0;  // camera pull-back per unit of scale
    float SpeedMultiplyer = 0;
    float initialScale = 0;  // the player's scale at the start of a round
    int IncrTime = 0;        // seconds added by the time pick-up
    float botAgentSpeed = 0;
    float botAgentAcceleration = 0;
    float botScale = 0;              // the bots' scale at the start of a round
    float botAgentRadius = 0;        // how much room a bot keeps from others in the crowd
    float speedPerUpgradeLevel = 0;  // move speed added per bought speed upgrade
    float growthPulse = 0;           // how far the body swells for a moment when a swallow lands
    float growthPulseSeconds = 0;
    float botLookMinColourDistance = 0;  // how far a rival's colour stays from the player's (L*a*b*)

    template <class F>
    void Fields(F& f) {
        f("SlimeScaleValue", SlimeScaleValue, 0.f, 10.f);
        f("cameraDistMultiplyer", cameraDistMultiplyer, 0.f, 100.f);
        f("SpeedMultiplyer", SpeedMultiplyer, 0.f, 100.f);
        f("initialScale", initialScale, 0.1f, 10.f);
        f("IncrTime", IncrTime, 0, 600);
        f("botAgentSpeed", botAgentSpeed, 0.f, 200.f);
        f("botAgentAcceleration", botAgentAcceleration, 0.f, 1000.f);
        f("botScale", botScale, 0.1f, 10.f);
        f("botAgentRadius", botAgentRadius, 0.05f, 20.f);
        f("speedPerUpgradeLevel", speedPerUpgradeLevel, 0.f, 10.f);
        f("growthPulse", growthPulse, 0.f, 1.f);
        f("growthPulseSeconds", growthPulseSeconds, 0.f, 5.f);
        f("botLookMinColourDistance", botLookMinColourDistance, 0.f, 200.f);
    }
};

struct JoystickPlayerControllerTunables {
    static constexpr const char* kName = "JoystickPlayerController";
    float JoystickTragThreshold = 0;  // stick travel below this is ignored
    float MoveSpeed = 0;
    float RotationSpeed = 0;

    template <class F>
    void Fields(F& f) {
        f("JoystickTragThreshold", JoystickTragThreshold, 0.f, 0.99f);
        f("MoveSpeed", MoveSpeed, 0.f, 200.f);
        f("RotationSpeed", RotationSpeed, 0.f, 360.f);
    }
};

struct PlayerFollowerTunables {
    static constexpr const char* kName = "playerFollower";
    float lerpValue = 0;
    float PresetOffsetY = 0;  // camera height above the slime at scale 1
    float PresetOffsetZ = 0;  // camera distance behind the slime at scale 1

    template <class F>
    void Fields(F& f) {
        f("lerpValue", lerpValue, 0.f, 1000.f);
        f("PresetOffsetY", PresetOffsetY, -1000.f, 1000.f);
        f("PresetOffsetZ", PresetOffsetZ, -1000.f, 1000.f);
    }
};

struct GameModeTunables {
    static constexpr const char* kName = "GameMode";
    int _playingMode = 0;       // 0 Classic, 1 Time, 2 Versus, before the home screen picks
    int TotalSwallowables = 0;  // the eaten share's divisor in a scene that holds nothing to eat;
                                // a play scene counts its own city's points instead

    template <class F>
    void Fields(F& f) {
        f("_playingMode", _playingMode, 0, 2);
        f("TotalSwallowables", TotalSwallowables, 1, 1000000000);
    }
};

struct GameManagerScriptTunables {
    static constexpr const char* kName = "GameManagerScript";
    float waitbeforePanalShow = 0;  // seconds between a round's end and its result panel
    int Score = 0;
    bool AutoChangeLevel = false;

    template <class F>
    void Fields(F& f) {
        f("waitbeforePanalShow", waitbeforePanalShow, 0.f, 60.f);
        f("Score", Score, 0, 1000000);
        f("AutoChangeLevel", AutoChangeLevel);
    }
};

// The round's HUD: the kill comments, the halftime offer and the level timer.
struct ArenaHudTunables {
    static constexpr const char* kName = "ArenaHud";
    float commentPopSeconds = 0;
    float commentRiseDistance = 0;  // canvas units
    float commentShowSeconds = 0;
    float commentFadeSeconds = 0;
    bool halftimeDeclineShowsInterstitial = false;
    int levelTimeSeconds = 0;
    bool levelTimeAutoStart = false;

    template <class F>
    void Fields(F& f) {
        f("commentPopSeconds", commentPopSeconds, 0.f, 10.f);
        f("commentRiseDistance", commentRiseDistance, 0.f, 1920.f);
        f("commentShowSeconds", commentShowSeconds, 0.f, 30.f);
        f("commentFadeSeconds", commentFadeSeconds, 0.f, 10.f);
        f("halftimeDeclineShowsInterstitial", halftimeDeclineShowsInterstitial);
        f("levelTimeSeconds", levelTimeSeconds, 1, 3600);
        f("levelTimeAutoStart", levelTimeAutoStart);
    }
};

// The result screen's reward: its multiplier and whether a gift comes with it.
struct UnlockSystemTunables {
    static constexpr const char* kName = "UnlockSystem";
    int MultiPly = 0;
    bool GotGift = false;

    template <class F>
    void Fields(F& f) {
        f("MultiPly", MultiPly, 1, 100);
        f("GotGift", GotGift);
    }
};

struct StarSystemTunables {
    static constexpr const char* kName = "StarSystem";
    int manualVal = 0;  // star progress the development key adds

    template <class F>
    void Fields(F& f) {
        f("manualVal", manualVal, 0, 1000000);
    }
};

struct ButtonAnimationTunables {
    static constexpr const char* kName = "ButtonAnimation";
    float animateDistance = 0;
    float animateSpeed = 0;
    float buttonMoveSpeed = 0;
    float lerpSpeed = 0;
    float clickedSize = 0;  // the uniform scale a button sinks to while it is held

    template <class F>
    void Fields(F& f) {
        f("animateDistance", animateDistance, 0.f, 1.f);
        f("animateSpeed", animateSpeed, 0.f, 100.f);
        f("buttonMoveSpeed", buttonMoveSpeed, 0.f, 100.f);
        f("lerpSpeed", lerpSpeed, 0.f, 100.f);
        f("clickedSize", clickedSize, 0.5f, 1.f);
    }
};

struct UpgradeManagerTunables {
    static constexpr const char* kName = "UpgradeManager";
    float playButtonOffset = 0;   // canvas units the play button moves when the panel shows
    int cashPerUpgradeLevel = 0;  // cash added to a won round's reward per bought cash upgrade

    template <class F>
    void Fields(F& f) {
        f("playButtonOffset", playButtonOffset, -540.f, 540.f);
        f("cashPerUpgradeLevel", cashPerUpgradeLevel, 0, 100000);
    }
};

// The local advert stand-in: how long an advert takes to load, how often one is available,
// and how long the advert card stays up.
struct AdvertsTunables {
    static constexpr const char* kName = "Adverts";
    float loadSeconds = 0;
    float fillRate = 0;
    float cardSeconds = 0;

    template <class F>
    void Fields(F& f) {
        f("loadSeconds", loadSeconds, 0.f, 600.f);
        f("fillRate", fillRate, 0.f, 1.f);
        f("cardSeconds", cardSeconds, 0.f, 600.f);
    }
};

struct GameModesUIManagerTunables {
    static constexpr const char* kName = "GameModesUIManager";
    int timeUnlock = 0;    // the level that unlocks the Time mode
    int versusUnlock = 0;  // the level that unlocks the Versus mode

    template <class F>
    void Fields(F& f) {
        f("timeUnlock", timeUnlock, 1, 100000);
        f("versusUnlock", versusUnlock, 1, 100000);
    }
};

struct ModePopupControllerTunables {
    static constexpr const char* kName = "ModePopupController";
    float awardRotationSpeed = 0;  // degrees per second of the rays behind a new mode

    template <class F>
    void Fields(F& f) {
        f("awardRotationSpeed", awardRotationSpeed, -3600.f, 3600.f);
    }
};

// The "no video" notice: how long it stays and how far it rises, in canvas units.
struct AdNoticeTunables {
    static constexpr const char* kName = "AdNotice";
    float seconds = 0;
    float rise = 0;

    template <class F>
    void Fields(F& f) {
        f("seconds", seconds, 0.1f, 30.f);
        f("rise", rise, 0.f, 1920.f);
    }
};

struct CoinsRewardTunables {
    static constexpr const char* kName = "CoinsReward";
    int amount = 0;  // coins in one burst
    float coinZPos = 0;
    float xYOffset = 0;  // how far the coins spring out, in canvas units

    template <class F>
    void Fields(F& f) {
        f("amount", amount, 0, 1000);
        f("coinZPos", coinZPos, -10000.f, 10000.f);
        f("xYOffset", xYOffset, 0.f, 1920.f);
    }
};

struct SimpleFlashTunables {
    static constexpr const char* kName = "SimpleFlash";
    float duration = 0;  // seconds of one material flash

    template <class F>
    void Fields(F& f) {
        f("duration", duration, 0.f, 10.f);
    }
};

// The floating "+N" over the player's slime.
struct ShowPointsAddingTunables {
    static constexpr const char* kName = "ShowPointsAdding";
    float Xoffset = 0;
    float OffsetY = 0;
    float riseUnits = 0;  // canvas units it rises
    float lifetime = 0;   // seconds
    float fontSize = 0;

    template <class F>
    void Fields(F& f) {
        f("Xoffset", Xoffset, -100.f, 100.f);
        f("OffsetY", OffsetY, -100.f, 100.f);
        f("riseUnits", riseUnits, 0.f, 1920.f);
        f("lifetime", lifetime, 0.01f, 60.f);
        f("fontSize", fontSize, 1.f, 500.f);
    }
};

struct CameraCollusionTunables {
    static constexpr const char* kName = "CameraCollusion";
    float radius = 0;  // the trigger volume around the camera

    template <class F>
    void Fields(F& f) {
        f("radius", radius, 0.01f, 100.f);
    }
};

struct MakeTransparentTunables {
    static constexpr const char* kName = "MakeTransparent";
    float minObstacleHeight = 0;  // props at least this tall and this wide turn see-through
    float minObstacleWidth = 0;

    template <class F>
    void Fields(F& f) {
        f("minObstacleHeight", minObstacleHeight, 0.f, 1000.f);
        f("minObstacleWidth", minObstacleWidth, 0.f, 1000.f);
    }
};

// The navigation mesh baked from the city, and the crowd that moves on it.
struct NavMeshTunables {
    static constexpr const char* kName = "NavMesh";
    float cellSize = 0;
    float agentRadius = 0;
    float agentHeight = 0;
    int maxAgents = 0;

    template <class F>
    void Fields(F& f) {
        f("cellSize", cellSize, 0.05f, 10.f);
        f("agentRadius", agentRadius, 0.f, 20.f);
        f("agentHeight", agentHeight, 0.1f, 50.f);
        f("maxAgents", maxAgents, 1, 4096);
    }
};

// How finely the window draws the 3D world against its own pixels (the UI is always sharp):
// the finest scale while frames keep the target rate, coarser when they do not.
struct RenderScaleTunables {
    static constexpr const char* kName = "RenderScale";
    float minScale = 0;   // the coarsest share of the window's pixels on each axis
    float maxScale = 0;   // the finest; 1 draws every pixel
    int minHeight = 0;    // the world is never drawn fewer pixels tall than this (small windows)
    float targetFps = 0;  // the frame rate the scale gives way to

    template <class F>
    void Fields(F& f) {
        f("minScale", minScale, 0.25f, 1.f);
        f("maxScale", maxScale, 0.25f, 1.f);
        f("minHeight", minHeight, 0, 8192);
        f("targetFps", targetFps, 10.f, 240.f);
    }
};

// How a slime draws what it swallows going into it, and how big its crown may look.
struct SlimeLookTunables {
    static constexpr const char* kName = "SlimeLook";
    float swallowReachSeconds = 0;  // from the first touch until the thing sits in the mouth
    float swallowSinkSeconds = 0;   // from the mouth until it is inside the body
    float swallowMouthFit = 0;      // its largest drawn radius in the mouth, a share of the body's radius
    float swallowInsideFit = 0;     // the same once inside
    float swallowStretch = 0;       // how far the body stretches up while the mouth is open
    float crownMaxScreenShare = 0;  // the crown's drawn height at most, a share of the screen height

    template <class F>
    void Fields(F& f) {
        f("swallowReachSeconds", swallowReachSeconds, 0.f, 5.f);
        f("swallowSinkSeconds", swallowSinkSeconds, 0.f, 5.f);
        f("swallowMouthFit", swallowMouthFit, 0.f, 2.f);
        f("swallowInsideFit", swallowInsideFit, 0.f, 1.f);
        f("swallowStretch", swallowStretch, 0.f, 0.5f);
        f("crownMaxScreenShare", crownMaxScreenShare, 0.f, 1.f);
    }
};

// The loading screen's intro before the round starts loading, and how far the bar moves in it.
struct LoadingScreenTimelineTunables {
    static constexpr const char* kName = "LoadingScreenTimeline";
    float introSeconds = 0;
    float introBarShare = 0;  // of the bar's length, filled while the intro plays

    template <class F>
    void Fields(F& f) {
        f("introSeconds", introSeconds, 0.f, 10.f);
        f("introBarShare", introBarShare, 0.f, 1.f);
    }
};

// How a slime's growth per point and its speed change as it passes each size band, judged by
// its height scale. The third band grows by slimeCharacter.SlimeScaleValue and keeps its speed.
struct SlimeSizeBandsTunables {
    static constexpr const char* kName = "SlimeSizeBands";
    float smallFloor = 0, bigFloor = 0, hugeFloor = 0;  // where the second, third and top bands begin
    float tinyGrowth = 0;                               // below smallFloor
    float tinyPlayerSpeed = 0, tinyBotSpeed = 0;        // move speed set below smallFloor
    float smallGrowth = 0;
    float smallPlayerSpeedFactor = 0, smallBotSpeedFactor = 0;  // speed factors eased towards
    float hugeGrowth = 0;
    float hugePlayerSpeedFactor = 0, hugeBotSpeedFactor = 0;

    template <class F>
    void Fields(F& f) {
        f("smallFloor", smallFloor, 0.f, 1000.f);
        f("bigFloor", bigFloor, 0.f, 1000.f);
        f("hugeFloor", hugeFloor, 0.f, 1000.f);
        f("tinyGrowth", tinyGrowth, 0.f, 10.f);
        f("tinyPlayerSpeed", tinyPlayerSpeed, 0.f, 100.f);
        f("tinyBotSpeed", tinyBotSpeed, 0.f, 100.f);
        f("smallGrowth", smallGrowth, 0.f, 10.f);
        f("smallPlayerSpeedFactor", smallPlayerSpeedFactor, 0.f, 10.f);
        f("smallBotSpeedFactor", smallBotSpeedFactor, 0.f, 10.f);
        f("hugeGrowth", hugeGrowth, 0.f, 10.f);
        f("hugePlayerSpeedFactor", hugePlayerSpeedFactor, 0.f, 10.f);
        f("hugeBotSpeedFactor", hugeBotSpeedFactor, 0.f, 10.f);
    }
    // The floors in order, for tools that report growth by band.
    float floor(int band) const { return band == 0 ? smallFloor : band == 1 ? bigFloor : hugeFloor; }
};

struct Tunables {
    SlimeCharacterTunables slimeCharacter;
    JoystickPlayerControllerTunables JoystickPlayerController;
    PlayerFollowerTunables playerFollower;
    GameModeTunables GameMode;
    GameManagerScriptTunables GameManagerScript;
    ButtonAnimationTunables ButtonAnimation;
    UpgradeManagerTunables UpgradeManager;
    AdvertsTunables Adverts;
    GameModesUIManagerTunables GameModesUIManager;
    ModePopupControllerTunables ModePopupController;
    AdNoticeTunables AdNotice;
    CoinsRewardTunables CoinsReward;
    SimpleFlashTunables SimpleFlash;
    ShowPointsAddingTunables ShowPointsAdding;
    CameraCollusionTunables CameraCollusion;
    MakeTransparentTunables MakeTransparent;
    NavMeshTunables NavMesh;
    ArenaHudTunables ArenaHud;
    UnlockSystemTunables UnlockSystem;
    StarSystemTunables StarSystem;
    RenderScaleTunables RenderScale;
    SlimeLookTunables SlimeLook;
    LoadingScreenTimelineTunables LoadingScreenTimeline;
    SlimeSizeBandsTunables SlimeSizeBands;

    // Calls f(section) for every section, in file order.
    template <class F>
    void Each(F&& f) {
        f(slimeCharacter);
        f(JoystickPlayerController);
        f(playerFollower);
        f(GameMode);
        f(GameManagerScript);
        f(ButtonAnimation);
        f(UpgradeManager);
        f(Adverts);
        f(GameModesUIManager);
        f(ModePopupController);
        f(AdNotice);
        f(CoinsReward);
        f(SimpleFlash);
        f(ShowPointsAdding);
        f(CameraCollusion);
        f(MakeTransparent);
        f(NavMesh);
        f(ArenaHud);
        f(UnlockSystem);
        f(StarSystem);
        f(RenderScale);
        f(SlimeLook);
        f(LoadingScreenTimeline);
        f(SlimeSizeBands);
    }
};

}  // namespace game
