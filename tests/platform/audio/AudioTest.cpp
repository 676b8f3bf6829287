/*
 * Plays AudioSource components on a HeadlessAudioDevice, which works out from the engine's clock
 * whether a clip has ended. A source finds its device through the engine's services, so SetUp
 * provides it before a test plays anything. The tests then step frames and ask isPlaying, or read
 * the activity log, where vibrations are recorded too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/VibrationDevice.h"

using namespace platform;

namespace {

class AudioTest : public ::testing::Test {
protected:
    // Has to stay the first member: the device takes the address of its clock, and manager refers
    // to an object created by it.
    Engine engine;
    std::shared_ptr<HeadlessAudioDevice> device = std::make_shared<HeadlessAudioDevice>(std::string(), &engine.time());
    SceneObject& manager = engine.CreateObject("AudioManager");

    void SetUp() override {
        engine.services().Provide<AudioDevice>(device);
        // Set by hand so that no sound file is needed; the run times in the tests are chosen
        // around these 0.4 s.
        device->SetClipLength("swallow.wav", 0.4);
    }
    // Each source is added to the one manager object, so several can play side by side and hiding
    // it affects them together.
    AudioSource& Source(const std::string& clip, bool loop = false) {
        auto* s = manager.AddComponent<AudioSource>();
        s->clip = clip;
        s->label = clip;
        s->loop = loop;
        return *s;
    }
    void Run(float seconds) {
        // The 1e-4 slack keeps float rounding from adding a frame: Run(0.3f) is six frames of 0.05
        // s.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) engine.Frame(0.05f);
    }
};

TEST_F(AudioTest, OneShotsEndWithTheirClipAndLoopsPlayUntilStopped) {
    AudioSource& swallow = Source("swallow.wav");
    AudioSource& birds = Source("birds.wav", true);
    swallow.Play();
    birds.Play();
    EXPECT_TRUE(swallow.isPlaying());
    EXPECT_TRUE(birds.isPlaying());  // several at once
    Run(0.3f);
    EXPECT_TRUE(swallow.isPlaying());
    // 0.5 s in total, past the 0.4 s clip.
    Run(0.2f);
    EXPECT_FALSE(swallow.isPlaying());
    Run(5);
    EXPECT_TRUE(birds.isPlaying());
    birds.Stop();
    EXPECT_FALSE(birds.isPlaying());

    // Sound runs on real time: a slowed game does not stretch it.
    engine.time().timeScale = 0.1f;
    swallow.Play();
    // At a tenth of the speed this is only 0.05 s of game time, so a clip timed on the scaled
    // clock would still be playing.
    Run(0.5f);
    EXPECT_FALSE(swallow.isPlaying());
}

TEST_F(AudioTest, PlayRestartsAndEveryPlayAndStopIsLogged) {
    AudioSource& swallow = Source("swallow.wav");
    swallow.label = "Swallow";
    swallow.volume = 0.75f;
    swallow.Play();
    Run(0.3f);
    swallow.Play();  // restart: a full clip length from now
    // 0.6 s after the first Play but 0.3 s after the second, so the clip is still on only because
    // it restarted.
    Run(0.3f);
    EXPECT_TRUE(swallow.isPlaying());
    swallow.Stop();
    const auto plays = engine.activity().OfKind("sound.play");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0]["name"], "Swallow");
    EXPECT_EQ(plays[0]["clip"], "swallow.wav");
    EXPECT_FLOAT_EQ(plays[0]["volume"].get<float>(), 0.75f);
    EXPECT_EQ(plays[0]["loop"], false);
    // Two plays but one stop: the restart does not log a stop for the sound it cuts off.
    EXPECT_EQ(engine.activity().OfKind("sound.stop").size(), 1u);
}

TEST_F(AudioTest, HidingASourceSilencesItAndWorksWithoutAProvidedDevice) {
    AudioSource& birds = Source("birds.wav", true);
    birds.Play();
    manager.SetActive(false);
    EXPECT_FALSE(birds.isPlaying());

    // No device provided: a headless one stands in, and nothing crashes.
    engine.services().Clear();
    SceneObject& other = engine.CreateObject("Other");
    auto* s = other.AddComponent<AudioSource>();
    s->clip = "tap.wav";
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NE(engine.services().Get<AudioDevice>(), nullptr);

    // A source that plays on awake starts when its object first becomes active.
    SceneObject& later = engine.CreateObject("Later");
    // Made inactive before the component is added, so the clip and playOnAwake are set by the time
    // it awakes.
    later.SetActive(false);
    auto* awake = later.AddComponent<AudioSource>();
    awake->clip = "theme.wav";
    awake->loop = true;
    awake->playOnAwake = true;
    EXPECT_FALSE(awake->isPlaying());
    later.SetActive(true);
    EXPECT_TRUE(awake->isPlaying());
}

TEST_F(AudioTest, ClipLengthsComeFromTheGeneratedWavFiles) {
#ifdef SLIME_SOUND_DIR
    HeadlessAudioDevice fromFolder(SLIME_SOUND_DIR);
    // The synthesised swallow is well under a second, the theme loop many seconds.
    EXPECT_GT(fromFolder.ClipLength("swallow.wav"), 0.1);
    EXPECT_LT(fromFolder.ClipLength("swallow.wav"), 1.0);
    EXPECT_GT(fromFolder.ClipLength("theme.ogg"), 5.0);  // the table's name, found as theme.wav
    // A name that leads out of the folder is treated like a missing file and gets the default
    // length.
    EXPECT_DOUBLE_EQ(fromFolder.ClipLength("../CMakeCache.txt"), HeadlessAudioDevice::kDefaultLength);
#endif
    EXPECT_DOUBLE_EQ(HeadlessAudioDevice().ClipLength("missing.wav"), HeadlessAudioDevice::kDefaultLength);
}

TEST_F(AudioTest, VibrationIsLoggedWhicheverDeviceRuns) {
    // Overrides only Buzz, while callers use Vibrate. The logging sits in Vibrate, so a
    // replacement device cannot lose it.
    struct Counting : VibrationDevice {
        int buzzes = 0, last = 0;
        void Buzz(int ms) override {
            ++buzzes;
            last = ms;
        }
    };
    // SetUp provides audio only, so no vibration device is registered yet.
    VibrationDevice::Of(engine).Vibrate(20);  // the headless stand-in
    auto counting = std::make_shared<Counting>();
    engine.services().Provide<VibrationDevice>(counting);
    VibrationDevice::Of(engine).Vibrate(25);
    EXPECT_EQ(counting->buzzes, 1);
    EXPECT_EQ(counting->last, 25);
    const auto log = engine.activity().OfKind("vibrate");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["milliseconds"], 20);
    EXPECT_EQ(log[1]["milliseconds"], 25);
}

}  // namespace
