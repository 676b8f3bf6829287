/*
 * Plays the game's clips through SDL2_mixer, using a voice's index as its mixer channel. Load adds
 * a voice and reads the clip, chunk keeps loaded clips and their resampled copies, and Play starts
 * what chunk returns on the voice's channel. Each voice stores its own volume, while the master
 * level and ducking are shared; applyVolume multiplies the three for one channel. Play, Stop and
 * SetVolume ignore a voice number that Load has not handed out.
 */
#include "platform/desktop/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/Log.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/WavFile.h"

namespace platform::desktop {

namespace {
constexpr int kRate = 44100;
// Every clip is mono and nothing is panned, so the mixer runs mono: loaded clips are kept as
// they are instead of at twice the size, and the device spreads the one channel to both sides.
constexpr int kChannels = 1;
}  // namespace

std::shared_ptr<AudioDevice> SdlAudioDevice::Open(const std::string& soundFolder, const TimeState& time) {
    bool ownsSubsystem = false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log::Line(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silently");
            return std::make_shared<HeadlessAudioDevice>(soundFolder, &time);
        }
        // Only a subsystem started here is shut down again, either below or in the destructor; one
        // that was already running is left running.
        ownsSubsystem = true;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024) != 0) {
        log::Line(std::string("Audio: cannot open the mixer (") + Mix_GetError() + "); playing silently");
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_shared<HeadlessAudioDevice>(soundFolder, &time);
    }
    Mix_AllocateChannels(16);
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<SdlAudioDevice> device(new SdlAudioDevice(soundFolder));
    device->ownsAudioSubsystem_ = ownsSubsystem;
    return device;
}

// Channels stop before their chunks are freed, and chunks are freed before the mixer closes. The
// resampled samples sit in a member, so they outlive this body and the chunks that point into
// them.
SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : pitched_)
        if (c) Mix_FreeChunk(c);
    for (auto& [key, c] : clips_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::chunk(const std::string& clipName, float pitch) {
    auto it = clips_.find(clipName);
    if (it == clips_.end()) {
        const std::string path = ResolveClipPath(soundFolder_, clipName);
        Mix_Chunk* loaded = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
        if (!loaded)
            log::Line("Audio: cannot load clip '" + clipName + "' from " + soundFolder_ +
                      (path.empty() ? std::string(": no such file") : std::string(": ") + Mix_GetError()));
        // A failed load is stored as null too, so a missing file is looked up and logged once, not
        // at each Play.
        it = clips_.emplace(clipName, loaded).first;
    }
    Mix_Chunk* base = it->second;
    // Written as !(pitch > 0) so that NaN, like zero and below, gets the unchanged clip.
    if (!base || !(pitch > 0) || std::abs(pitch - 1.f) < 0.01f) return base;

    // The cache key and the speed come from the same rounded number: 1.503 becomes 150, and 5 is
    // held to 400.
    const int cents = static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 4.f) * 100));
    const auto key = std::make_pair(clipName, cents);
    if (auto p = pitched_.find(key); p != pitched_.end()) return p->second;

    // Linear resampling of the interleaved 16-bit frames: speed up (or slow) by the pitch.
    const double speed = cents / 100.0;
    const auto* in = reinterpret_cast<const std::int16_t*>(base->abuf);
    const std::size_t inFrames = base->alen / (sizeof(std::int16_t) * kChannels);
    // At speed 1.5, 44100 frames become 29400. An empty clip still yields one frame, of silence.
    const std::size_t outFrames = std::max<std::size_t>(1, static_cast<std::size_t>(inFrames / speed));
    std::vector<unsigned char> data(outFrames * kChannels * sizeof(std::int16_t));
    auto* out = reinterpret_cast<std::int16_t*>(data.data());
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double at = f * speed;
        // At speed 1.5, output frame 3 reads position 4.5, halfway between frames 4 and 5. The
        // limits make the last input frame blend with itself instead of reading past the end.
        const std::size_t i = std::min(static_cast<std::size_t>(at), inFrames ? inFrames - 1 : 0);
        const std::size_t j = std::min(i + 1, inFrames ? inFrames - 1 : 0);
        const double t = at - static_cast<double>(i);
        for (int c = 0; c < kChannels; ++c) {
            const double a = inFrames ? in[i * kChannels + c] : 0, b = inFrames ? in[j * kChannels + c] : 0;
            out[f * kChannels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
    }
    Mix_Chunk* copy = Mix_QuickLoad_RAW(data.data(), static_cast<Uint32>(data.size()));
    // Moving keeps the samples at the same address, so the chunk's pointer stays valid.
    pitchedData_.push_back(std::move(data));  // the chunk points into this buffer
    pitched_[key] = copy;
    return copy;
}

// Returns a voice even when the clip cannot be loaded; Play on it then stays silent.
int SdlAudioDevice::Load(const std::string& clipName) {
    chunk(clipName, 1);
    voices_.push_back(Voice{});
    const int voice = static_cast<int>(voices_.size()) - 1;
    // Passing -1 only asks for the count. With 16 channels, voice 16 raises it to 24.
    if (Mix_AllocateChannels(-1) <= voice) Mix_AllocateChannels(voice + 8);
    return voice;
}

void SdlAudioDevice::Play(int voice, const std::string& clipName, float volume, float pitch, bool loop) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    voices_[voice].volume = std::clamp(volume, 0.f, 1.f);
    // Halting comes before the lookup, so a missing clip still silences what the voice was
    // playing.
    Mix_HaltChannel(voice);
    Mix_Chunk* c = chunk(clipName, pitch);
    if (!c) return;
    applyVolume(voice);
    if (Mix_PlayChannel(voice, c, loop ? -1 : 0) < 0) log::Line(std::string("Audio: cannot play: ") + Mix_GetError());
}

void SdlAudioDevice::Stop(int voice) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) Mix_HaltChannel(voice);
}

bool SdlAudioDevice::IsPlaying(int voice) const {
    return voice >= 0 && voice < static_cast<int>(voices_.size()) && Mix_Playing(voice) != 0;
}

// Needs a valid voice index. Voice 0.5, master 0.8 and ducking 0.2 give 0.08, which is 10 of the
// mixer's 128 steps.
void SdlAudioDevice::applyVolume(int voice) {
    const float level = voices_[voice].volume * master_ * (ducked_ ? kDuckedVolume : 1.f);
    Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(level, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    voices_[voice].volume = std::clamp(volume, 0.f, 1.f);
    applyVolume(voice);
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.f, 1.f);
    for (int v = 0; v < static_cast<int>(voices_.size()); ++v) applyVolume(v);
}

// The stored voice volumes are left alone, so ending the duck brings the old levels back.
void SdlAudioDevice::Duck(bool ducked) {
    ducked_ = ducked;
    for (int v = 0; v < static_cast<int>(voices_.size()); ++v) applyVolume(v);
}

}  // namespace platform::desktop
