/*
 * Tracks what would be sounding without producing any sound: a voice is an index into voices_,
 * handed out by Load, and Play, Stop and SetVolume change that entry. Whether a voice still plays
 * is worked out when asked, by comparing the clock with the end time Play stored, so no per-frame
 * update is needed.
 */
#include "platform/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <memory>

#include "platform/Engine.h"
#include "platform/audio/WavFile.h"

namespace platform {

AudioDevice& AudioDevice::Of(Engine& engine) {
    if (auto* device = engine.services().Get<AudioDevice>()) return *device;
    auto created = std::make_shared<HeadlessAudioDevice>(std::string(), &engine.time());
    engine.services().Provide<AudioDevice>(created);
    return *created;
}

HeadlessAudioDevice::HeadlessAudioDevice(std::string soundFolder, const TimeState* time)
    : soundFolder_(std::move(soundFolder)), time_(time) {}

double HeadlessAudioDevice::Now() const { return time_ ? time_->unscaledTime : 0.0; }

double HeadlessAudioDevice::ClipLength(const std::string& clipName) const {
    // A length set by SetClipLength or found earlier wins over the file, which is therefore looked
    // up at most once per name.
    if (auto it = lengths_.find(clipName); it != lengths_.end()) return it->second;
    double length = kDefaultLength;
    if (!soundFolder_.empty()) {
        const std::string path = ResolveClipPath(soundFolder_, clipName);
        if (auto info = path.empty() ? std::nullopt : ReadWavInfo(path); info && info->seconds() > 0)
            length = info->seconds();
    }
    lengths_[clipName] = length;
    return length;
}

int HeadlessAudioDevice::Load(const std::string& clipName) {
    ClipLength(clipName);
    // Voices are never removed, so an index stays valid for the device's whole life.
    voices_.push_back(Voice{clipName});
    return static_cast<int>(voices_.size()) - 1;
}

void HeadlessAudioDevice::Play(int voice, const std::string& clipName, float volume, float pitch, bool loop) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    Voice& v = voices_[voice];
    v.clip = clipName;
    v.playing = true;
    v.loop = loop;
    v.volume = volume;
    // A pitch of 0 or below would never end; treat it as a very slow playback.
    const double speed = std::max(static_cast<double>(pitch), 0.01);
    // At pitch 2 a 3 s clip ends 1.5 s from now; at pitch 0 the floor of 0.01 makes it 300 s.
    v.endsAt = Now() + ClipLength(clipName) / speed;
}

void HeadlessAudioDevice::Stop(int voice) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].playing = false;
}

bool HeadlessAudioDevice::IsPlaying(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
    const Voice& v = voices_[voice];
    // A looping voice ignores endsAt, so the passing of time never ends it.
    return v.playing && (v.loop || Now() < v.endsAt);
}

void HeadlessAudioDevice::SetVolume(int voice, float volume) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].volume = volume;
}

}  // namespace platform
