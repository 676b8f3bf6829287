/*
 * Plays one clip through a device voice that is requested only when first needed, and logs play
 * and stop calls as activity. Play obtains the voice through voice(), while the other methods act
 * on voice_ only if it exists, a negative value meaning none yet. Activation can start the sound
 * once; deactivation and detaching silence it without a log entry.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/audio/AudioDevice.h"

namespace platform {

const ClassInfo& AudioSource::StaticClass() {
    static const ClassInfo info = ClassBuilder<AudioSource>("AudioSource", &Component::StaticClass())
                                      .Field("clip", &AudioSource::clip)
                                      .Field("label", &AudioSource::label)
                                      .Field("volume", &AudioSource::volume)
                                      .Field("pitch", &AudioSource::pitch)
                                      .Field("loop", &AudioSource::loop)
                                      .Field("playOnAwake", &AudioSource::playOnAwake)
                                      .Computed("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
                                      .Build();
    return info;
}

// The old voice is stopped before its number is overwritten, as nothing could stop it afterwards.
int AudioSource::voice() {
    // A voice is bound to the clip it was loaded for; a new clip gets a new voice.
    if (voice_ < 0 || voiceClip_ != clip) {
        if (voice_ >= 0) AudioDevice::Of(object().engine()).Stop(voice_);
        voice_ = AudioDevice::Of(object().engine()).Load(clip);
        voiceClip_ = clip;
    }
    return voice_;
}

// The entry is added before the empty-clip test, so a source without a clip still logs its play.
// It also holds the volume as set: 1.5 is logged as 1.5 but played at 1.
void AudioSource::Play() {
    Engine& engine = object().engine();
    engine.activity().Add(
        "sound.play",
        {{"name", label.empty() ? clip : label}, {"clip", clip}, {"volume", volume}, {"pitch", pitch}, {"loop", loop}});
    if (clip.empty()) return;
    AudioDevice::Of(engine).Play(voice(), clip, std::clamp(volume, 0.f, 1.f), pitch, loop);
}

void AudioSource::Stop() {
    Engine& engine = object().engine();
    engine.activity().Add("sound.stop", {{"name", label.empty() ? clip : label}, {"clip", clip}});
    if (voice_ >= 0) AudioDevice::Of(engine).Stop(voice_);
}

bool AudioSource::isPlaying() const {
    if (voice_ < 0) return false;
    // Looks the device up with Get, because Of would put a headless one in place just to answer a
    // query.
    auto* device = object().engine().services().Get<AudioDevice>();
    return device && device->IsPlaying(voice_);
}

// The field keeps the unclamped value; without a voice, the next Play applies it.
void AudioSource::setVolume(float v) {
    volume = v;
    if (voice_ >= 0) AudioDevice::Of(object().engine()).SetVolume(voice_, std::clamp(v, 0.f, 1.f));
}

void AudioSource::onActiveChanged(bool activeAndEnabled) {
    // awoken_ is never reset, so playOnAwake acts on the first activation only and re-enabling
    // does not restart the sound.
    if (activeAndEnabled && !awoken_) {
        awoken_ = true;
        if (playOnAwake) Play();
    } else if (!activeAndEnabled && voice_ >= 0) {
        // A hidden or disabled source falls silent, quietly: this is not the game stopping it.
        if (auto* device = object().engine().services().Get<AudioDevice>()) device->Stop(voice_);
    }
}

// Detaching must stop the voice, or a looping clip would play on with no source to end it.
void AudioSource::onDetached() {
    if (voice_ >= 0)
        if (auto* device = object().engine().services().Get<AudioDevice>()) device->Stop(voice_);
}

}  // namespace platform
