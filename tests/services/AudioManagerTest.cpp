// The audio manager and the vibration gate, in the shipped scenes.
#include <algorithm>

#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "platform/audio/AudioSource.h"
#include "round/GameMode.h"
#include "services/AudioManager.h"

namespace game {
namespace {

class AudioManagerTest : public testing::GameFixture {
protected:
    // Passing an earlier log size as `from` limits the result to what happened after that moment,
    // which keeps sounds started by a scene load out of the count.
    std::vector<std::string> Names(const std::string& kind, std::size_t from = 0) {
        std::vector<std::string> out;
        const auto& entries = engine().activity().entries();
        for (std::size_t i = from; i < entries.size(); ++i)
            if (entries[i].value("kind", "") == kind) out.push_back(entries[i].value("name", ""));
        return out;
    }
    bool Playing(const std::string& name) {
        // The first entry with the name decides, as it does when playing, so a later duplicate is
        // never looked at. An entry with no source counts as not playing.
        for (const auto& s : AudioManager::instance->sounds)
            if (s.name == name) return s.source && s.source->isPlaying();
        return false;
    }
};

TEST_F(AudioManagerTest, SoundSettingGatesPlayingButNeverStopping) {
    Load(kHomeScene);
    StepFrames(1);
    auto& audio = *AudioManager::instance;
    const std::size_t mark = engine().activity().entries().size();
    // The setting changes while the scene is running, with no reload, so PlaySound has to pick it
    // up at the time of the call.
    prefs().SetInt("Sound", 0);
    audio.PlaySound("Swallow");
    EXPECT_TRUE(Names("sound.play", mark).empty());
    EXPECT_FALSE(audio.SFX);
    // Sounds already playing must still be stoppable with the setting off, or the birds would go
    // on after the player mutes the game.
    audio.StopSound("Birds");
    audio.StopAllSounds();
    EXPECT_FALSE(Names("sound.stop", mark).empty());
    EXPECT_FALSE(Playing("Birds"));

    prefs().SetInt("Sound", 1);
    audio.PlaySound("Swallow");
    EXPECT_EQ(Names("sound.play", mark), std::vector<std::string>{"Swallow"});
    audio.PlaySound("NoSuchSound");  // unknown names are ignored
    EXPECT_EQ(Names("sound.play", mark).size(), 1u);
}

TEST_F(AudioManagerTest, PlaySceneStartsTheAmbienceAndHomeSceneKeepsOnlyBirds) {
    Load(kPlaySceneSmall);
    StepFrames(2);
    EXPECT_TRUE(Playing("Birds"));
    EXPECT_TRUE(Playing("Ambient"));
    EXPECT_TRUE(Playing("Carhorns"));

    const std::size_t mark = engine().activity().entries().size();
    Load(kHomeScene);
    StepFrames(2);
    // The home scene starts Birds afresh, exactly once, and nothing else. The loop below then
    // shows that Ambient and Carhorns, left from the play scene, have been stopped.
    EXPECT_EQ(Names("sound.play", mark), std::vector<std::string>{"Birds"});
    for (const auto& s : AudioManager::instance->sounds) EXPECT_EQ(s.source->isPlaying(), s.name == "Birds") << s.name;
}

TEST_F(AudioManagerTest, ManagerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    Load(kHomeScene);
    StepFrames(1);
    AudioManager* first = AudioManager::instance;
    GameMode* mode = GameMode::i;
    Load(kPlaySceneSmall);
    StepFrames(1);
    EXPECT_EQ(AudioManager::instance, first);
    EXPECT_EQ(GameMode::i, mode);
    // An unchanged pointer alone would not show that the second scene's copy is gone, so the
    // number of live components is checked too.
    EXPECT_EQ(engine().FindObjectsOfType<AudioManager>().size(), 1u);
    EXPECT_EQ(engine().FindObjectsOfType<GameMode>().size(), 1u);
}

TEST_F(AudioManagerTest, FirstEntryOfADuplicatedNameWins) {
    Load(kHomeScene);
    StepFrames(1);
    auto& audio = *AudioManager::instance;
    // Silence first, so that whatever plays at the end was started by the PlaySound call below.
    audio.StopAllSounds();
    auto* second = audio.object().AddComponent<platform::AudioSource>();
    second->clip = "Tap.wav";
    // The duplicate goes in after the shipped Swallow and has a source of its own, so the test can
    // tell which entry was picked.
    audio.sounds.push_back(Sound{"Swallow", "Tap.wav", 1, 1, false, second});
    audio.PlaySound("Swallow");
    EXPECT_FALSE(second->isPlaying());
    EXPECT_TRUE(Playing("Swallow"));
}

TEST_F(AudioManagerTest, VibrationGuardAndSetting) {
    Load(kHomeScene);
    StepFrames(1);
    auto& mode = *GameMode::i;
    auto vibrations = [&] { return engine().activity().OfKind("vibrate").size(); };
    StepSeconds(1);  // let the home screen's own feedback settle
    const auto base = vibrations();

    mode.Vibrate(20);
    StepSeconds(0.1);
    mode.Vibrate(20);  // within 0.2 s: dropped
    EXPECT_EQ(vibrations(), base + 1);
    // A dropped call must not restart the guard. The calls come at 0, 0.1 and 0.25 s; counted from
    // the dropped one, the third would be only 0.15 s later and would be lost as well.
    StepSeconds(0.15);  // 0.25 s after the first
    mode.Vibrate(20);
    EXPECT_EQ(vibrations(), base + 2);

    // This setting runs opposite to Sound: 1 is off and 0 is on.
    prefs().SetInt("vibrations", 1);  // switched off
    // Lets the guard from the previous call run out, so the setting alone can be what blocks the
    // next one.
    StepSeconds(0.3);
    mode.Vibrate(20);
    EXPECT_EQ(vibrations(), base + 2);
    EXPECT_TRUE(mode.vibrationGuarded());  // the guard is armed all the same
    prefs().SetInt("vibrations", 0);
    // Vibration is on again, but the muted call armed the guard and no time has passed, so this
    // one is dropped too.
    mode.Vibrate(20);
    EXPECT_EQ(vibrations(), base + 2);
}

}  // namespace
}  // namespace game
