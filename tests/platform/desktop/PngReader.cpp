/*
 * Turns a PNG file into tightly packed RGB rows. The chunk walk gathers the size, the channel
 * count and the compressed bytes; a single zlib call inflates them, and the row loop then undoes
 * the filters from the top down, because a row may be predicted from the finished row above it.
 * Alpha, if present, is dropped in the last copy.
 */
#include "PngReader.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <zlib.h>

namespace testing_support {

namespace {
std::uint32_t BigEndian(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
// Returns the neighbour closest to a + b - c. With a = 10, b = 20, c = 12 the estimate is 18, the
// distances are 8, 2 and 6, and b wins. Ties go to a, then b; PNG fixes that order, so changing it
// would corrupt pixels.
int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}
}  // namespace

bool ReadPng(const std::string& path, Image& out, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    static const std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0) return fail("not a PNG file");
    std::vector<std::uint8_t> compressed;
    int channels = 0;
    // The 12 bytes beyond the body are the chunk's length, type and checksum.
    for (std::size_t at = 8; at + 12 <= data.size();) {
        const std::uint32_t length = BigEndian(&data[at]);
        if (at + 12 + length > data.size()) return fail("truncated chunk");
        const std::string type(reinterpret_cast<const char*>(&data[at + 4]), 4);
        const std::uint8_t* body = &data[at + 8];
        if (type == "IHDR") {
            out.width = static_cast<int>(BigEndian(body));
            out.height = static_cast<int>(BigEndian(body + 4));
            if (body[8] != 8 || body[12] != 0) return fail("only 8-bit, non-interlaced images");
            // Zero stands for an unsupported colour type here and, after the loop, for a header
            // that never came.
            channels = body[9] == 6 ? 4 : body[9] == 2 ? 3 : 0;
            if (!channels) return fail("only RGB or RGBA images");
        } else if (type == "IDAT") {
            // One zlib stream may be split across several IDAT chunks at any byte, so the pieces
            // are joined before inflating.
            compressed.insert(compressed.end(), body, body + length);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    if (!channels || out.width <= 0 || out.height <= 0) return fail("no image header");
    const std::size_t stride = static_cast<std::size_t>(out.width) * channels;
    // Each row starts with its filter byte: 540 RGBA pixels take 2161 bytes.
    std::vector<std::uint8_t> raw((stride + 1) * out.height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
        rawSize != raw.size())
        return fail("damaged image data");
    std::vector<std::uint8_t> pixels(stride * out.height);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* row = &pixels[y * stride];
        const std::uint8_t* up = y > 0 ? &pixels[(y - 1) * stride] : nullptr;
        for (std::size_t x = 0; x < stride; ++x) {
            // The left neighbour is the same channel one pixel back, and neighbours outside the
            // picture count as 0.
            const int a = x >= static_cast<std::size_t>(channels) ? row[x - channels] : 0;
            const int b = up ? up[x] : 0;
            const int c = (up && x >= static_cast<std::size_t>(channels)) ? up[x - channels] : 0;
            int v = in[x];
            switch (filter) {
                case 0: break;
                case 1: v += a; break;
                case 2: v += b; break;
                case 3: v += (a + b) / 2; break;
                case 4: v += Paeth(a, b, c); break;
                default: return fail("unknown row filter");
            }
            // The cast keeps the sum modulo 256, as the filters require: 300 becomes 44.
            row[x] = static_cast<std::uint8_t>(v);
        }
    }
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(out.width) * out.height; i < n; ++i)
        std::memcpy(&out.rgb[i * 3], &pixels[i * channels], 3);
    return true;
}

}  // namespace testing_support
