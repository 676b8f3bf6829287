/*
 * Finds a clip's file and reads its length from the WAV header. ReadWavInfo walks the chunks in
 * file order, takes the sample layout from "fmt " and divides the size of "data" by it, without
 * reading any samples. ResolveClipPath supplies the path and returns an empty string when there is
 * none.
 */
#include "platform/audio/WavFile.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

// WAV numbers are little-endian: the bytes 44 AC 00 00 in hex give 44100. The top byte is widened
// first, because shifting it as a signed int could overflow.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::optional<WavInfo> ReadWavInfo(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavInfo info;
    bool haveFormat = false;
    unsigned char header[8];
    while (in.read(reinterpret_cast<char*>(header), 8)) {
        const std::uint32_t size = U32(header + 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size < 16) return std::nullopt;
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            if (U16(fmt) != 1) return std::nullopt;  // PCM only
            info.channels = U16(fmt + 2);
            info.sampleRate = static_cast<int>(U32(fmt + 4));
            info.bitsPerSample = U16(fmt + 14);
            haveFormat = info.channels > 0 && info.bitsPerSample > 0;
            // 16 bytes of the chunk are already read, and chunks of odd size are followed by a
            // padding byte. A size of 18 skips 2 more bytes.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(header, "data", 4) == 0) {
            // Without the sample layout the byte count cannot be turned into frames.
            if (!haveFormat) return std::nullopt;
            // Bits are rounded up to whole bytes, so 12 bits take 2. In 16-bit stereo a frame is 4
            // bytes, and 176400 bytes make 44100 frames.
            info.frames = size / (static_cast<std::size_t>(info.channels) * ((info.bitsPerSample + 7) / 8));
            return info;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return std::nullopt;
}

std::string ResolveClipPath(const std::string& soundFolder, const std::string& clipName) {
    namespace fs = std::filesystem;
    // Clip names are plain file names; anything with a folder part is not ours to open.
    if (clipName.empty() || clipName.find('/') != std::string::npos || clipName.find('\\') != std::string::npos ||
        clipName == "." || clipName == "..")
        return {};
    const fs::path folder(soundFolder);
    const fs::path named = folder / clipName;
    std::error_code ec;
    if (named.extension() == ".wav" && fs::is_regular_file(named, ec)) return named.string();
    fs::path wav = named;
    wav.replace_extension(".wav");
    if (fs::is_regular_file(wav, ec)) return wav.string();
    // Last resort: "a.ogg" gives way to "a.wav" and is returned itself only when that is absent.
    if (fs::is_regular_file(named, ec)) return named.string();
    return {};
}

}  // namespace platform
