#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Detour's default query filter skips polygons that have no flag set, so a polygon needs this bit
// to be found or crossed.
constexpr unsigned short kWalkableFlag = 1;
// Sizes the stack arrays in FindPath and so limits a route. One that needs more polygons does not
// reach its goal polygon and is reported as no path.
constexpr int kMaxPathPolygons = 1024;

// Recast's build steps allocate their own intermediate data; these free it on every path out.
struct Intermediates {
    rcHeightfield* heightfield = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    ~Intermediates() {
        rcFreeHeightField(heightfield);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
    }
};

// Whether tile data is laid out as Detour's builder lays out a tile without off-mesh links,
// every index in it pointing inside. Detour reads tiles unchecked, so a damaged one would
// have it read and write out of bounds.
bool TileHoldsTogether(const std::vector<unsigned char>& data) {
    if (data.size() < sizeof(dtMeshHeader) || data.size() > 0x7fffffffu) return false;
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                      h.bvNodeCount})
        if (count < 0 || count > (1 << 22)) return false;
    // Loading threads a free list through the links, and sizes the tile grid by the bounds.
    if (h.offMeshConCount != 0 || h.polyCount == 0 || h.vertCount < 3 || h.maxLinkCount < 1 ||
        h.detailMeshCount != h.polyCount)
        return false;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(h.bmin[k]) || !std::isfinite(h.bmax[k]) || !(h.bmin[k] <= h.bmax[k])) return false;
    if (!(h.bmin[0] < h.bmax[0]) || !(h.bmin[2] < h.bmax[2])) return false;
    // Where each part starts, as the builder lays them out one after another.
    auto align = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
    const std::size_t polysAt = align(sizeof(dtMeshHeader)) + align(sizeof(float) * 3 * std::size_t(h.vertCount));
    const std::size_t linksAt = polysAt + align(sizeof(dtPoly) * std::size_t(h.polyCount));
    const std::size_t detailsAt = linksAt + align(sizeof(dtLink) * std::size_t(h.maxLinkCount));
    const std::size_t detailVertsAt = detailsAt + align(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount));
    const std::size_t detailTrisAt = detailVertsAt + align(sizeof(float) * 3 * std::size_t(h.detailVertCount));
    const std::size_t bvTreeAt = detailTrisAt + align(4 * std::size_t(h.detailTriCount));
    if (bvTreeAt + align(sizeof(dtBVNode) * std::size_t(h.bvNodeCount)) != data.size()) return false;

    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly p;
        std::memcpy(&p, data.data() + polysAt + sizeof(dtPoly) * std::size_t(i), sizeof p);
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND) return false;
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return false;
            // Neighbours count from 1; 0 is an open edge, and the high bit a tile border.
            if (p.neis[j] != 0 && !(p.neis[j] & DT_EXT_LINK) && p.neis[j] > h.polyCount) return false;
        }
        dtPolyDetail d;
        std::memcpy(&d, data.data() + detailsAt + sizeof(dtPolyDetail) * std::size_t(i), sizeof d);
        if (std::size_t(d.vertBase) + d.vertCount > std::size_t(h.detailVertCount) ||
            std::size_t(d.triBase) + d.triCount > std::size_t(h.detailTriCount))
            return false;
        for (std::size_t t = d.triBase; t < std::size_t(d.triBase) + d.triCount; ++t)
            for (std::size_t k = 0; k < 3; ++k)
                if (data[detailTrisAt + 4 * t + k] >= p.vertCount + d.vertCount) return false;
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode n;
        std::memcpy(&n, data.data() + bvTreeAt + sizeof(dtBVNode) * std::size_t(i), sizeof n);
        if (n.i >= h.polyCount) return false;  // a leaf names a polygon; a negative value skips ahead
    }
    return true;
}

bool Fail(std::string* error, const char* what) {
    if (error) *error = std::string("navigation mesh: ") + what;
    return false;
}

}  // namespace

// The query works on the mesh, so it is freed first. Both calls accept null, which lets a partly
// built object be destroyed when FromTileData gives up.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::Bake(const NavMeshBuildSettings& s, Vec2 areaMin, Vec2 areaMax, float groundY,
                                       const std::vector<NavObstacle>& obstacles, std::string* error) {
    if (!(areaMax.x > areaMin.x) || !(areaMax.y > areaMin.y) || !(s.cellSize > 0) || !(s.cellHeight > 0)) {
        Fail(error, "the area is empty or the cell size is not positive");
        return nullptr;
    }
    float top = groundY + s.agentHeight;
    for (const auto& o : obstacles) top = std::max(top, o.top);

    rcContext context(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = 45.f;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = s.maxEdgeLength > 0 ? static_cast<int>(s.maxEdgeLength / cfg.cs) : 0;
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    const float bmin[3] = {areaMin.x, groundY - 1.f, areaMin.y};
    const float bmax[3] = {areaMax.x, top + 1.f, areaMax.y};
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    Intermediates work;
    work.heightfield = rcAllocHeightfield();
    if (!work.heightfield ||
        !rcCreateHeightfield(&context, *work.heightfield, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Fail(error, "could not allocate the height field");
        return nullptr;
    }
    // The ground: one walkable span per cell, laid directly. Rasterising two triangles the
    // size of the city clips them against every cell and costs several times as much.
    const auto groundCell = static_cast<unsigned short>(std::max(0.f, std::floor((groundY - cfg.bmin[1]) / cfg.ch)));
    for (int z = 0; z < cfg.height; ++z)
        for (int x = 0; x < cfg.width; ++x)
            if (!rcAddSpan(&context, *work.heightfield, x, z, groundCell, static_cast<unsigned short>(groundCell + 1),
                           RC_WALKABLE_AREA, cfg.walkableClimb)) {
                Fail(error, "could not lay the ground");
                return nullptr;
            }
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *work.heightfield);

    work.compact = rcAllocCompactHeightfield();
    if (!work.compact ||
        !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *work.heightfield, *work.compact)) {
        Fail(error, "could not build the compact height field");
        return nullptr;
    }
    // Cut the obstacles out first, so that the erosion below keeps the agent radius from them
    // as well as from the edge of the area.
    for (const auto& o : obstacles) {
        float verts[12];
        for (int k = 0; k < 4; ++k) {
            verts[k * 3 + 0] = o.corners[static_cast<std::size_t>(k)].x;
            verts[k * 3 + 1] = o.bottom;
            verts[k * 3 + 2] = o.corners[static_cast<std::size_t>(k)].y;
        }
        rcMarkConvexPolyArea(&context, verts, 4, std::min(o.bottom, groundY) - 1.f, o.top + 1.f, RC_NULL_AREA,
                             *work.compact);
    }
    // Watershed partitioning, slower to bake than monotone but with compact polygons. The path
    // search prices a step from polygon to polygon by the middles of the edges between them;
    // monotone partitioning cuts a city into strips as long as its streets, whose edge
    // middles lie far from where a path crosses them, and the search then took walks five
    // times as long as the way there.
    if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *work.compact) ||
        !rcBuildDistanceField(&context, *work.compact) ||
        !rcBuildRegions(&context, *work.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Fail(error, "could not partition the walkable area");
        return nullptr;
    }
    work.contours = rcAllocContourSet();
    if (!work.contours ||
        !rcBuildContours(&context, *work.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *work.contours)) {
        Fail(error, "could not trace the contours");
        return nullptr;
    }
    work.polys = rcAllocPolyMesh();
    if (!work.polys || !rcBuildPolyMesh(&context, *work.contours, cfg.maxVertsPerPoly, *work.polys)) {
        Fail(error, "could not build the polygons");
        return nullptr;
    }
    if (work.polys->nverts >= 0xffff) {
        Fail(error, "too many vertices for one tile; raise the cell size");
        return nullptr;
    }
    for (int i = 0; i < work.polys->npolys; ++i)
        work.polys->flags[i] = work.polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = work.polys->verts;
    params.vertCount = work.polys->nverts;
    params.polys = work.polys->polys;
    params.polyAreas = work.polys->areas;
    params.polyFlags = work.polys->flags;
    params.polyCount = work.polys->npolys;
    params.nvp = work.polys->nvp;
    // No detail mesh: the ground is flat, and Detour then uses the polygons as they are.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, work.polys->bmin);
    rcVcopy(params.bmax, work.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Fail(error, "Detour could not take the polygons (is the area free of walkable ground?)");
        return nullptr;
    }
    // A fresh bake and a kept copy load the same way, so they cannot come out different.
    std::vector<unsigned char> tile(data, data + dataSize);
    dtFree(data);
    return FromTileData(s, std::move(tile), error);
}

std::unique_ptr<NavMesh> NavMesh::FromTileData(const NavMeshBuildSettings& s, std::vector<unsigned char> tile,
                                               std::string* error) {
    if (!TileHoldsTogether(tile)) {
        Fail(error, "the tile data is damaged");
        return nullptr;
    }
    // Detour links the tile in place, so it gets a copy of its own and ours stays as baked.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) {
        Fail(error, "out of memory for the tile");
        return nullptr;
    }
    std::copy(tile.begin(), tile.end(), data);
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->settings_ = s;
    mesh->polygons_ = reinterpret_cast<const dtMeshHeader*>(tile.data())->polyCount;
    mesh->tileData_ = std::move(tile);
    mesh->mesh_ = dtAllocNavMesh();
    if (!mesh->mesh_ ||
        dtStatusFailed(mesh->mesh_->init(data, static_cast<int>(mesh->tileData_.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        Fail(error, "Detour could not load the mesh");
        return nullptr;
    }
    mesh->query_ = dtAllocNavMeshQuery();
    if (!mesh->query_ || dtStatusFailed(mesh->query_->init(mesh->mesh_, 4096))) {
        Fail(error, "Detour could not set up its query");
        return nullptr;
    }
    return mesh;
}

// Searches a box that extends reach to each side and twice the agent's height up and down. onMesh
// may be null to ask only whether the mesh is near, and it is written only on success.
bool NavMesh::ClosestPoint(const Vec3& point, float reach, Vec3* onMesh) const {
    dtQueryFilter filter;
    const float extents[3] = {reach, settings_.agentHeight * 2.f, reach};
    const float at[3] = {point.x, point.y, point.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, and only the zero reference
    // tells.
    if (dtStatusFailed(query_->findNearestPoly(at, extents, &filter, &ref, nearest)) || ref == 0) return false;
    if (onMesh) *onMesh = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

bool NavMesh::FindPath(const Vec3& start, const Vec3& end, std::vector<Vec3>* corners) const {
    dtQueryFilter filter;
    const float reach = std::max(settings_.agentRadius * 4.f, 4.f);
    const float extents[3] = {reach, settings_.agentHeight * 2.f, reach};
    const float a[3] = {start.x, start.y, start.z}, b[3] = {end.x, end.y, end.z};
    dtPolyRef from = 0, to = 0;
    float fromAt[3], toAt[3];
    if (dtStatusFailed(query_->findNearestPoly(a, extents, &filter, &from, fromAt)) || !from) return false;
    if (dtStatusFailed(query_->findNearestPoly(b, extents, &filter, &to, toAt)) || !to) return false;
    dtPolyRef path[kMaxPathPolygons];
    int count = 0;
    if (dtStatusFailed(query_->findPath(from, to, fromAt, toAt, &filter, path, &count, kMaxPathPolygons)) || !count)
        return false;
    if (path[count - 1] != to) return false;  // only part of the way
    float straight[kMaxPathPolygons * 3];
    int points = 0;
    if (dtStatusFailed(
            query_->findStraightPath(fromAt, toAt, path, count, straight, nullptr, nullptr, &points, kMaxPathPolygons)))
        return false;
    if (corners) {
        corners->clear();
        for (int i = 0; i < points; ++i)
            corners->emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    }
    return true;
}

}  // namespace platform
