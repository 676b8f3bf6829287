/*
 * Derives a 64-bit key from a bake's inputs and keeps baked tile data in a file marked with it. A
 * file is one Header followed by the raw payload. Loading tests size, format, key and payload hash
 * before it hands the bytes to NavMesh::FromTileData, and a file it turns down leaves a reason in
 * the caller's optional string. Saving fills the same header from the mesh, writes a temporary
 * neighbour and renames it over the target.
 */
#include "platform/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <dlfcn.h>
#include <unistd.h>

#include "platform/BitCast.h"
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/DataFolder.h"

namespace platform {

namespace {

constexpr char kMagic[8] = {'N', 'A', 'V', 'M', 'E', 'S', 'H', '\0'};
// Goes into both the header and the key. It has to change with the header's layout or the hash, or
// files written the old way would still pass the format test.
constexpr std::uint32_t kFormat = 1;
// Far beyond any scene's mesh: a file this big is not one of ours, and is not read whole.
constexpr std::uintmax_t kLargestFile = 64u << 20;

// Written and read as raw memory in the machine's own byte order. The two 32-bit fields sit side
// by side, so there is no padding and the payload starts at byte 40.
struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t reserved;
    std::uint64_t key;
    std::uint64_t payloadSize;
    std::uint64_t payloadHash;
};

// A quick 64-bit hash, eight bytes a step: it tells damaged or foreign data from ours.
struct Hash {
    std::uint64_t h = 0x243f6a8885a308d3ull;
    void word(std::uint64_t v) {
        h ^= v;
        h *= 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t v;
            std::memcpy(&v, p + i, 8);
            word(v);
        }
        // The last 0 to 7 bytes, padded with zeros, are mixed with the length in the top byte. For
        // 11 bytes that is one whole word, then a tail of 3 bytes with 11 above them. So "ab" and
        // "ab" plus a zero byte take different last words, and even an empty string takes a step.
        std::uint64_t tail = 0;
        std::memcpy(&tail, p + i, n - i);
        word(tail ^ (std::uint64_t(n) << 56));
    }
    void f(float v) { word(BitCast<std::uint32_t>(v)); }
    void str(const std::string& s) { bytes(s.data(), s.size()); }
};

// The file that holds the code at `address`, as path, size and change time: a rebuilt or
// updated program or library bakes differently for all we know.
void HashCodeFile(Hash& hash, const void* address) {
    Dl_info info{};
    std::string path;
    if (dladdr(address, &info) && info.dli_fname && info.dli_fname[0] == '/') path = info.dli_fname;
    if (path.empty()) path = ExecutablePath();  // the main program, maybe started by a relative name
    hash.str(path);
    hash.str(FileStamp(path));
}

bool Refuse(std::string* why, const std::string& what) {
    if (why) *why = what;
    return false;
}

std::unique_ptr<NavMesh> NoMesh(std::string* why, const std::string& what) {
    Refuse(why, what);
    return nullptr;
}

}  // namespace

std::uint64_t NavMeshBakeKey(const NavMeshBuildSettings& s, Vec2 areaMin, Vec2 areaMax, float groundY,
                             const std::vector<NavObstacle>& obstacles) {
    Hash hash;
    hash.word(kFormat);
    hash.word(DT_NAVMESH_VERSION);
    HashCodeFile(hash, reinterpret_cast<const void*>(&NavMeshBakeKey));
    HashCodeFile(hash, reinterpret_cast<const void*>(&rcBuildContours));
    HashCodeFile(hash, reinterpret_cast<const void*>(&dtCreateNavMeshData));
    // An input that shapes the bake must be hashed here, or a file made with its old value would
    // still match.
    for (float v : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.maxEdgeLength,
                    s.maxSimplificationError, s.minRegionSize, areaMin.x, areaMin.y, areaMax.x, areaMax.y, groundY})
        hash.f(v);
    // The order of the obstacles counts as well as their number: the same boxes listed differently
    // give another key and so a new bake.
    hash.word(obstacles.size());
    for (const auto& o : obstacles) {
        for (const auto& c : o.corners) hash.f(c.x), hash.f(c.y);
        hash.f(o.bottom), hash.f(o.top);
    }
    return hash.h;
}

std::unique_ptr<NavMesh> LoadNavMeshCache(const std::string& path, std::uint64_t key,
                                          const NavMeshBuildSettings& settings, std::string* why) {
    if (why) why->clear();
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) return nullptr;
    if (!fs::is_regular_file(status)) return NoMesh(why, "it is not a file");
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return NoMesh(why, "it cannot be read");
    if (size < sizeof(Header) || size > kLargestFile) return NoMesh(why, "it is not a kept mesh");

    std::ifstream in(path, std::ios::binary);
    Header header{};
    std::vector<unsigned char> payload;
    if (in.read(reinterpret_cast<char*>(&header), sizeof header)) {
        if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.format != kFormat)
            return NoMesh(why, "it is not a kept mesh of this version");
        if (header.key != key) return NoMesh(why, "it was made from other inputs");
        // A 1040-byte file must state a payload of 1000. This also bounds the resize by the real
        // file size, whatever a damaged header says.
        if (header.payloadSize != size - sizeof header) return NoMesh(why, "it is cut short or overlong");
        payload.resize(static_cast<std::size_t>(header.payloadSize));
        in.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
    }
    if (!in) return NoMesh(why, "it cannot be read");
    Hash check;
    check.bytes(payload.data(), payload.size());
    if (check.h != header.payloadHash) return NoMesh(why, "it is damaged");
    std::string refused;
    auto mesh = NavMesh::FromTileData(settings, std::move(payload), &refused);
    if (!mesh) Refuse(why, refused);
    return mesh;
}

bool SaveNavMeshCache(const std::string& path, std::uint64_t key, const NavMesh& mesh, std::string* why) {
    namespace fs = std::filesystem;
    const auto& payload = mesh.tileData();
    if (payload.empty()) return Refuse(why, "the mesh has no tile data to keep");
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.format = kFormat;
    header.key = key;
    header.payloadSize = payload.size();
    Hash hash;
    hash.bytes(payload.data(), payload.size());
    header.payloadHash = hash.h;

    std::error_code error;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    if (error) return Refuse(why, "cannot create the folder " + target.parent_path().string() + ": " + error.message());
    // Written aside and moved into place, so that a reader never sees half a file, even
    // when two copies of the game bake at once.
    const std::string aside = path + ".part" + std::to_string(::getpid());
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
        // Buffered bytes may be written out only now, so a full disk can first show in the test
        // after close.
        out.close();
        if (!out) {
            fs::remove(aside, error);
            return Refuse(why, "cannot write " + aside);
        }
    }
    // Both names are in the same folder, so the rename replaces the old file in one step.
    fs::rename(aside, target, error);
    if (error) {
        // A second code, so that the cleanup does not overwrite the rename's error before it is
        // reported.
        std::error_code ignored;
        fs::remove(aside, ignored);
        return Refuse(why, "cannot replace " + path + ": " + error.message());
    }
    return true;
}

}  // namespace platform
