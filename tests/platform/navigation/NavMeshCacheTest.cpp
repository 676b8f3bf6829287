// Baked navigation kept between launches: a kept copy is the bake itself, byte for byte, and
// any file that is not exactly that (damaged, cut short, from other inputs, not ours) is
// reported and replaced by a fresh bake.
#include <recastnavigation/DetourNavMesh.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path = fs::temp_directory_path() /
                    ("navmesh-cache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() { fs::remove_all(path); }
    ~Folder() { fs::remove_all(path); }
};

// Two blocks with a street between them, and an L of walkable ground around.
std::vector<NavObstacle> Blocks() {
    NavObstacle a, b;
    a.corners = {Vec2(-20, -20), Vec2(-4, -20), Vec2(-4, 10), Vec2(-20, 10)};
    b.corners = {Vec2(4, -10), Vec2(20, -10), Vec2(20, 20), Vec2(4, 20)};
    a.top = 12, b.top = 30;
    return {a, b};
}

std::unique_ptr<NavMesh> BakeBlocks(const std::vector<NavObstacle>& obstacles = Blocks()) {
    std::string error;
    auto mesh = NavMesh::Bake({}, {-30, -30}, {30, 30}, 0.f, obstacles, &error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

std::uint64_t BlocksKey(const std::vector<NavObstacle>& obstacles = Blocks()) {
    return NavMeshBakeKey({}, {-30, -30}, {30, 30}, 0.f, obstacles);
}

// The tile as Detour holds it once loaded and linked.
std::vector<unsigned char> LoadedTile(const NavMesh& mesh) {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh.detourMesh())->getTile(0);
    return {tile->data, tile->data + tile->dataSize};
}

std::vector<char> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& p, const std::vector<char>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(NavMeshCache, KeptCopyIsTheBakeByteForByteAndPathsTheSame) {
    Folder folder;
    const std::string file = (folder.path / "blocks.navmesh").string();
    auto fresh = BakeBlocks();
    ASSERT_TRUE(fresh);
    std::string why;
    ASSERT_TRUE(SaveNavMeshCache(file, BlocksKey(), *fresh, &why)) << why;  // the folder is made too
    auto kept = LoadNavMeshCache(file, BlocksKey(), {}, &why);
    ASSERT_TRUE(kept) << why;

    EXPECT_EQ(kept->tileData(), BakeBlocks()->tileData());
    EXPECT_EQ(kept->tileData(), fresh->tileData());
    EXPECT_EQ(LoadedTile(*kept), LoadedTile(*fresh));
    EXPECT_EQ(kept->polygonCount(), fresh->polygonCount());
    std::vector<Vec3> a, b;
    ASSERT_TRUE(fresh->FindPath({-25, 0, -25}, {25, 0, 25}, &a));
    ASSERT_TRUE(kept->FindPath({-25, 0, -25}, {25, 0, 25}, &b));
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)));

    // No file yet is not a fault.
    EXPECT_FALSE(LoadNavMeshCache((folder.path / "none.navmesh").string(), BlocksKey(), {}, &why));
    EXPECT_TRUE(why.empty());
}

TEST(NavMeshCache, KeyNamesEveryInput) {
    const std::uint64_t key = BlocksKey();
    EXPECT_EQ(key, BlocksKey());
    auto moved = Blocks();
    moved[1].corners[2].x += 0.001f;
    auto taller = Blocks();
    taller[0].top += 1;
    NavMeshBuildSettings coarser;
    coarser.cellSize = 1.f;
    EXPECT_NE(key, BlocksKey(moved));
    EXPECT_NE(key, BlocksKey(taller));
    EXPECT_NE(key, BlocksKey({Blocks()[0]}));
    EXPECT_NE(key, NavMeshBakeKey(coarser, {-30, -30}, {30, 30}, 0.f, Blocks()));
    EXPECT_NE(key, NavMeshBakeKey({}, {-30, -30}, {30, 31}, 0.f, Blocks()));
    EXPECT_NE(key, NavMeshBakeKey({}, {-30, -30}, {30, 30}, 0.5f, Blocks()));
}

// What a damaged or foreign tile would make Detour read out of bounds is refused before it
// gets there, whether or not the file around it looked right.
TEST(NavMeshCache, TileThatDoesNotHoldTogetherIsRefused) {
    const std::vector<unsigned char> good = BakeBlocks()->tileData();
    const auto* header = reinterpret_cast<const dtMeshHeader*>(good.data());
    const std::size_t polysAt = ((sizeof(dtMeshHeader) + 3) & ~std::size_t(3)) + 12 * std::size_t(header->vertCount);
    const struct {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
    } cases[] = {
        {"cut short", [](auto& t) { t.resize(t.size() - 4); }},
        {"only a header", [](auto& t) { t.resize(sizeof(dtMeshHeader)); }},
        {"empty", [](auto& t) { t.clear(); }},
        {"other magic", [](auto& t) { t[0] ^= 0xff; }},
        {"more polygons than there is room for",
         [](auto& t) { reinterpret_cast<dtMeshHeader*>(t.data())->polyCount += 1; }},
        {"a corner past the vertices",
         [&](auto& t) { reinterpret_cast<dtPoly*>(t.data() + polysAt)->verts[1] = 0xfff0; }},
        {"a neighbour past the polygons",
         [&](auto& t) { reinterpret_cast<dtPoly*>(t.data() + polysAt)->neis[0] = 0x7ff0; }},
        {"too many corners", [&](auto& t) { reinterpret_cast<dtPoly*>(t.data() + polysAt)->vertCount = 9; }},
        {"no room for links", [](auto& t) { reinterpret_cast<dtMeshHeader*>(t.data())->maxLinkCount = 0; }},
        {"no width",
         [](auto& t) {
             auto* h = reinterpret_cast<dtMeshHeader*>(t.data());
             h->bmax[0] = h->bmin[0];
         }},
    };
    for (const auto& c : cases) {
        auto tile = good;
        c.damage(tile);
        std::string error;
        EXPECT_FALSE(NavMesh::FromTileData({}, tile, &error)) << c.what;
        EXPECT_NE(error.find("damaged"), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_TRUE(NavMesh::FromTileData({}, good, &error)) << error;
}

// The scene's surface: the first build bakes and keeps the mesh, the next loads it; a kept
// file that is not usable is reported, baked afresh and replaced.
TEST(NavMeshCache, SurfaceKeepsItsBakeAndReplacesABadCopy) {
    Folder folder;
    Engine engine;
    engine.services().Provide(std::make_shared<NavMeshCacheFolder>(folder.path.string()));
    auto& block = engine.CreateObject("Block");
    block.AddComponent<BoxCollider>(Vec3(0, 4, 0), Vec3(20, 8, 10));
    auto* surface = engine.CreateObject("Navigation").AddComponent<NavMeshSurface>();
    surface->areaMin = {-30, -30};
    surface->areaMax = {30, 30};
    surface->cacheName = "test.navmesh";
    const fs::path file = folder.path / "test.navmesh";

    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_FALSE(surface->loadedFromCache());
    const std::vector<unsigned char> baked = surface->navMesh()->tileData();
    ASSERT_TRUE(fs::exists(file));
    const std::vector<char> good = ReadAll(file);

    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(surface->loadedFromCache());
    EXPECT_EQ(surface->navMesh()->tileData(), baked);

    const struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"damaged",
         [&] {
             auto b = good;
             b[b.size() / 2] ^= 0x10;
             WriteAll(file, b);
         }},
        {"cut short",
         [&] {
             WriteAll(file, {good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)});
         }},
        {"empty", [&] { WriteAll(file, {}); }},
        {"not ours", [&] { WriteAll(file, std::vector<char>(4096, 'x')); }},
        {"other inputs",
         [&] {
             block.transform().setPosition({1, 0, 0});
         }},
    };
    for (const auto& c : cases) {
        WriteAll(file, good);
        block.transform().setPosition({0, 0, 0});
        c.spoil();
        log::Capture log;
        ASSERT_TRUE(surface->BuildNavMesh()) << c.what;
        EXPECT_FALSE(surface->loadedFromCache()) << c.what;
        EXPECT_TRUE(log.Contains("baking it afresh")) << c.what;
        // Replaced by the fresh bake, which the next build loads.
        ASSERT_TRUE(surface->BuildNavMesh()) << c.what;
        EXPECT_TRUE(surface->loadedFromCache()) << c.what;
    }
    block.transform().setPosition({0, 0, 0});
    {
        log::Capture quiet;
        ASSERT_TRUE(surface->BuildNavMesh());
        EXPECT_EQ(surface->navMesh()->tileData(), baked);
    }

    // A folder where the file should be: reported, and the scene still gets its mesh.
    fs::remove(file);
    fs::create_directories(file);
    log::Capture log;
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(log.Contains("is not used"));
    EXPECT_TRUE(log.Contains("could not keep a copy"));
    EXPECT_EQ(surface->navMesh()->tileData(), baked);
}

}  // namespace
}  // namespace platform
