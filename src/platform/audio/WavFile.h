#pragma once
// Reading the header of a PCM WAV file: enough to know a clip's length without playing it.
#include <optional>
#include <string>

namespace platform {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::size_t frames = 0;
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

// Null when the file is missing or not a PCM WAV file.
std::optional<WavInfo> ReadWavInfo(const std::string& path);

// The file of a clip in a sound folder: the clip's own name when it is a .wav file there,
// otherwise its name with the extension replaced by ".wav" (the generated clips are WAV).
// Empty when the name would reach outside the folder or no such file exists.
std::string ResolveClipPath(const std::string& soundFolder, const std::string& clipName);

}  // namespace platform
