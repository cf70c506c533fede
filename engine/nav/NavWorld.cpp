#include "engine/nav/NavWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/DiskCache.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshHole.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace ink {
namespace {

constexpr int MAX_AGENTS = 1024;
constexpr float MAX_AGENT_RADIUS = 2.0f;
constexpr int MAX_QUERY_NODES = 4096;
constexpr int MAX_PATH_POLYS = 512;
constexpr unsigned short WALKABLE = 1;
// An agent reads as arrived this close to the end of its path.
constexpr float ARRIVED = 0.05f;
// A destination moved no further than this from the end of an agent's path moves that end
// along the ground (a quarry's step), instead of a new path being looked for; the end must
// get within the slack of it.
constexpr float SLIDE_TARGET_REACH = 2.0f;
constexpr float SLIDE_TARGET_SLACK = 0.01f;
// Agents slower than this do not turn.
constexpr float TURN_SPEED = 0.05f;

// Turns a library's free function into a deleter, so early returns release what Recast and Detour
// allocated.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

using NavMeshPtr = Owned<dtNavMesh, dtFreeNavMesh>;
using QueryPtr = Owned<dtNavMeshQuery, dtFreeNavMeshQuery>;
using CrowdPtr = Owned<dtCrowd, dtFreeCrowd>;

// Views a vector as the float[3] that Recast and Detour take, relying on x, y and z lying side by
// side; an array of vectors reads as one flat float array the same way.
const float* Ptr(const glm::vec3& v) {
    return &v.x;
}

// Picks the colliders that shape the mesh. Anything with a Rigidbody or NavAgent found through its
// parents may move, and its surface would stay in the mesh after it had gone.
bool IsStaticGeometry(const Collider& c) {
    if (c.IsTrigger() || dynamic_cast<const CharacterMover*>(&c)) {
        return false;
    }
    const Entity& e = c.GetEntity();
    return !e.GetComponentInParent<Rigidbody>() && !e.GetComponentInParent<NavAgent>();
}

// Square metres of triangles facing up within `maxSlope` degrees; stacked floors count twice,
// which only makes this an upper bound of what an agent can stand on.
float WalkableArea(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                   float maxSlope) {
    // A unit normal's y is the cosine of the slope: 45 degrees gives 0.707, so a flat floor (1.0)
    // counts and a wall (0.0) does not.
    const float minUp = std::cos(glm::radians(maxSlope));
    float area = 0.0f;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = vertices[indices[i]];
        const glm::vec3 n = glm::cross(vertices[indices[i + 1]] - a, vertices[indices[i + 2]] - a);
        const float doubled = glm::length(n);
        if (doubled > 0.0f && n.y / doubled >= minUp) {
            area += 0.5f * doubled;
        }
    }
    return area;
}

// The least surface Recast can turn into a region it keeps: the smallest region, a square,
// plus the rim the agent's radius erodes all round.
float SmallestRegionFootprint(const rcConfig& cfg, const NavMeshSettings& s) {
    // With the default settings: sqrt(64) * 0.2 + 2 * 0.4 = 2.4 m a side, so 5.76 square metres.
    const float side = std::sqrt(float(cfg.minRegionArea)) * cfg.cs + 2.0f * s.AgentRadius();
    return side * side;
}

// The crowd is still looking for the agent's path.
bool Searching(const dtCrowdAgent& a) {
    return a.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Translates an agent's fields into crowd parameters. Zeroing leaves the filter and avoidance
// types at 0, the two slots Build sets up. The ranges grow with the radius: at 0.5 m they are 6 m
// for neighbours and 15 m for path shortcuts.
dtCrowdAgentParams ParamsFor(const NavAgent& agent) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = agent.Radius();
    p.height = agent.Height();
    p.maxAcceleration = agent.Acceleration();
    p.maxSpeed = agent.Speed();
    p.collisionQueryRange = agent.Radius() * 12.0f;
    p.pathOptimizationRange = agent.Radius() * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.separationWeight = 2.0f;
    return p;
}

// What Recast makes of a level: the Detour mesh data, ready to load.
struct MeshData {
    std::vector<unsigned char> data;
    int polygons = 0;
};

// Levels are loaded again and again with the same static geometry (every match of an arena,
// every restart), and Recast takes most of a match's start-up: meshes are kept by a hash of
// everything they are built from.
constexpr size_t MAX_CACHED_MESHES = 8;

struct MeshCacheEntry {
    uint64_t key;
    std::shared_ptr<const MeshData> mesh;
};

std::vector<MeshCacheEntry>& MeshCache() {
    static std::vector<MeshCacheEntry> cache;  // most recently used first
    return cache;
}

// Returns the mesh of `key`, or null, and moves a hit to the front: with A B C cached, asking for
// C leaves C A B, so the last entry is the one unused for longest.
std::shared_ptr<const MeshData> CachedMesh(uint64_t key) {
    std::vector<MeshCacheEntry>& cache = MeshCache();
    auto it = std::find_if(cache.begin(), cache.end(),
                           [&](const MeshCacheEntry& e) { return e.key == key; });
    if (it == cache.end()) {
        return nullptr;
    }
    std::rotate(cache.begin(), it, it + 1);
    return cache.front().mesh;
}

// Puts the mesh first, replacing an entry of the same key, so data that failed to load gives way
// to its rebuilt version. A ninth mesh pushes out the last.
void RememberMesh(uint64_t key, std::shared_ptr<const MeshData> mesh) {
    std::vector<MeshCacheEntry>& cache = MeshCache();
    std::erase_if(cache, [&](const MeshCacheEntry& e) { return e.key == key; });
    cache.insert(cache.begin(), MeshCacheEntry{key, std::move(mesh)});
    if (cache.size() > MAX_CACHED_MESHES) {
        cache.pop_back();
    }
}

// Meshes kept in files: baked into the content for the game's own levels, and kept in the data
// folder for whatever else a run builds. Goes up whenever the way meshes are built changes.
constexpr DiskCache::Kind MESH_FILES{"NavMeshes", 2};

// The file's bytes: the polygon count, then the Detour mesh data.
std::vector<unsigned char> MeshBytes(const MeshData& mesh) {
    std::vector<unsigned char> bytes(sizeof(int32_t) + mesh.data.size());
    const int32_t polygons = mesh.polygons;
    std::memcpy(bytes.data(), &polygons, sizeof(polygons));
    std::memcpy(bytes.data() + sizeof(polygons), mesh.data.data(), mesh.data.size());
    return bytes;
}

// Whether `data` is a single tile laid out as dtCreateNavMeshData writes one: every count of
// its header fits the size exactly, and every index in it points inside its tile. Detour's own
// init checks only the magic and version, and trusts the rest to the last byte: a checksum
// guards a file against accidents, not against a mesh of the wrong shape.
bool TileIsWhole(const unsigned char* data, size_t size) {
    dtMeshHeader header;
    if (size < sizeof(header)) {
        return false;
    }
    std::memcpy(&header, data, sizeof(header));
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
        return false;
    }
    // No tile of ours comes near this; it keeps the sums below far from overflowing.
    constexpr int MOST = 1 << 22;
    const int counts[] = {header.polyCount,       header.vertCount,       header.maxLinkCount,
                          header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                          header.bvNodeCount,     header.offMeshConCount, header.offMeshBase};
    for (int count : counts) {
        if (count < 0 || count > MOST) {
            return false;
        }
    }
    const auto align = [](uint64_t n) { return (n + 3) & ~uint64_t(3); };
    const uint64_t at[] = {
        align(sizeof(dtMeshHeader)),
        align(sizeof(float) * 3 * uint64_t(header.vertCount)),
        align(sizeof(dtPoly) * uint64_t(header.polyCount)),
        align(sizeof(dtLink) * uint64_t(header.maxLinkCount)),
        align(sizeof(dtPolyDetail) * uint64_t(header.detailMeshCount)),
        align(sizeof(float) * 3 * uint64_t(header.detailVertCount)),
        align(4 * uint64_t(header.detailTriCount)),
        align(sizeof(dtBVNode) * uint64_t(header.bvNodeCount)),
        align(sizeof(dtOffMeshConnection) * uint64_t(header.offMeshConCount)),
    };
    uint64_t total = 0;
    uint64_t start[std::size(at)];
    for (size_t i = 0; i < std::size(at); ++i) {
        start[i] = total;
        total += at[i];
    }
    // Every walkable polygon has its detail mesh (queries read it unchecked); the off-mesh
    // links come after them.
    if (total != size || header.detailMeshCount != header.offMeshBase ||
        header.offMeshBase > header.polyCount ||
        header.offMeshBase + header.offMeshConCount != header.polyCount) {
        return false;
    }
    // Queries keep the nearest of distances between points: a coordinate that is not a number,
    // or so large its square overflows, leaves them with none.
    constexpr float FARTHEST = 1e6f;
    const auto near = [](float x) { return std::isfinite(x) && std::abs(x) <= FARTHEST; };
    const auto allNear = [&near](const unsigned char* at, int floats) {
        for (int i = 0; i < floats; ++i) {
            float x = 0.0f;
            std::memcpy(&x, at + sizeof(float) * size_t(i), sizeof(x));
            if (!near(x)) {
                return false;
            }
        }
        return true;
    };
    if (!allNear(data + start[1], 3 * header.vertCount) ||
        !allNear(data + start[5], 3 * header.detailVertCount) ||
        !std::all_of(std::begin(header.bmin), std::end(header.bmin), near) ||
        !std::all_of(std::begin(header.bmax), std::end(header.bmax), near) ||
        !(header.bvQuantFactor > 0.0f && near(header.bvQuantFactor))) {
        return false;
    }
    for (int i = 0; i < header.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, data + start[2] + sizeof(dtPoly) * size_t(i), sizeof(poly));
        if (poly.vertCount > DT_VERTS_PER_POLYGON ||
            (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) != (i >= header.offMeshBase) ||
            (i >= header.offMeshBase && poly.vertCount != 2)) {
            return false;
        }
        for (int v = 0; v < poly.vertCount; ++v) {
            const unsigned short neighbour = poly.neis[v];
            if (poly.verts[v] >= header.vertCount ||
                (!(neighbour & DT_EXT_LINK) && neighbour > header.polyCount)) {
                return false;
            }
        }
        if (i >= header.detailMeshCount) {
            continue;
        }
        dtPolyDetail detail;
        std::memcpy(&detail, data + start[4] + sizeof(dtPolyDetail) * size_t(i), sizeof(detail));
        if (uint64_t(detail.vertBase) + detail.vertCount > uint64_t(header.detailVertCount) ||
            uint64_t(detail.triBase) + detail.triCount > uint64_t(header.detailTriCount)) {
            return false;
        }
        // Queries walk the outline of a polygon's triangles and take its nearest boundary edge:
        // a polygon with none (no triangles, or none on its edge) would give them nothing.
        bool boundary = false;
        for (int t = 0; t < detail.triCount; ++t) {
            const unsigned char* tri = data + start[6] + 4 * (size_t(detail.triBase) + size_t(t));
            for (int k = 0; k < 3; ++k) {
                if (tri[k] >= poly.vertCount + detail.vertCount) {
                    return false;
                }
                boundary =
                    boundary || (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY);
            }
        }
        if (!boundary) {
            return false;
        }
    }
    for (int i = 0; i < header.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, data + start[7] + sizeof(dtBVNode) * size_t(i), sizeof(node));
        if (node.i >= header.polyCount || (node.i < 0 && -int64_t(node.i) > header.bvNodeCount)) {
            return false;
        }
    }
    for (int i = 0; i < header.offMeshConCount; ++i) {
        dtOffMeshConnection link;
        std::memcpy(&link, data + start[8] + sizeof(dtOffMeshConnection) * size_t(i), sizeof(link));
        if (link.poly != header.offMeshBase + i) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<const MeshData> MeshFromBytes(const std::vector<unsigned char>& bytes) {
    int32_t polygons = 0;
    if (bytes.size() <= sizeof(polygons)) {
        return nullptr;
    }
    std::memcpy(&polygons, bytes.data(), sizeof(polygons));
    if (polygons <= 0 ||
        !TileIsWhole(bytes.data() + sizeof(polygons), bytes.size() - sizeof(polygons))) {
        return nullptr;
    }
    auto mesh = std::make_shared<MeshData>();
    mesh->polygons = polygons;
    mesh->data.assign(bytes.begin() + sizeof(polygons), bytes.end());
    return mesh;
}

NavMeshPtr LoadMesh(const MeshData& built) {
    NavMeshPtr mesh(dtAllocNavMesh());
    auto* data = static_cast<unsigned char*>(dtAlloc(int(built.data.size()), DT_ALLOC_PERM));
    std::memcpy(data, built.data.data(), built.data.size());
    if (dtStatusFailed(mesh->init(data, int(built.data.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return mesh;
}

// The mesh kept for `key` in `folder`; `where` names the folder in the line that says a file
// there is damaged (the mesh is then built as if there were none).
std::shared_ptr<const MeshData> ReadMeshFile(const std::filesystem::path& folder, uint64_t key,
                                             const char* where) {
    const DiskCache::Entry entry = DiskCache::Read(folder, MESH_FILES, key);
    std::shared_ptr<const MeshData> mesh =
        entry.status == DiskCache::Status::Found ? MeshFromBytes(entry.bytes) : nullptr;
    if (!mesh && entry.status != DiskCache::Status::Missing) {
        Log::Warning("The navmesh ", where, " ", DiskCache::File(folder, MESH_FILES, key).string(),
                     " is damaged or of an older recipe; building the mesh instead.");
    }
    return mesh;
}

constexpr float HOLE_REACH_BELOW = 0.5f;

// A box the mesh leaves out, world-aligned.
struct Hole {
    glm::vec3 min;
    glm::vec3 max;
};

// The holes of the world, each the bounds of its entity's collider; a hole without one is
// logged and leaves nothing out.
std::vector<Hole> FindHoles(World& world) {
    std::vector<Hole> holes;
    for (const NavMeshHole* hole : world.FindObjectsOfType<NavMeshHole>()) {
        const Collider* c = hole->GetComponent<Collider>();
        std::vector<glm::vec3> vertices;
        std::vector<int> indices;
        if (c) {
            c->AppendTriangles(vertices, indices);
        }
        if (vertices.empty()) {
            Log::Warning("NavMeshHole on \"", hole->GetEntity().Name(),
                         "\" has no collider to give its box; it leaves nothing out.");
            continue;
        }
        Hole h{vertices.front(), vertices.front()};
        for (const glm::vec3& v : vertices) {
            h.min = glm::min(h.min, v);
            h.max = glm::max(h.max, v);
        }
        // Down to the ground the box lies on, whose top is the box's floor.
        h.min.y -= HOLE_REACH_BELOW;
        holes.push_back(h);
    }
    return holes;
}

// A hash of the bytes of the triangles, of the holes and of every setting the build reads.
uint64_t GeometryKey(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                     const std::vector<Hole>& holes, const NavMeshSettings& s) {
    uint64_t hash = DiskCache::HASH_START;
    auto mix = [&](const void* bytes, size_t size) { hash = DiskCache::Hash(hash, bytes, size); };
    const float settings[] = {s.AgentRadius(), s.AgentHeight(), s.MaxClimb(),
                              s.MaxSlope(),    s.CellSize(),    s.CellHeight()};
    mix(settings, sizeof(settings));
    const size_t counts[] = {vertices.size(), indices.size()};
    mix(counts, sizeof(counts));
    mix(vertices.data(), vertices.size() * sizeof(glm::vec3));
    mix(indices.data(), indices.size() * sizeof(int));
    // Without holes the key is what it was before there were any, so baked meshes still serve.
    if (!holes.empty()) {
        mix(holes.data(), holes.size() * sizeof(Hole));
    }
    return hash;
}

// Marked before the walkable area is eroded, so agents keep their radius clear of a hole too.
bool MarkHoles(rcContext& ctx, const std::vector<Hole>& holes, rcCompactHeightfield& chf) {
    for (const Hole& h : holes) {
        rcMarkBoxArea(&ctx, Ptr(h.min), Ptr(h.max), RC_NULL_AREA, chf);
    }
    return true;
}

// Runs Recast over the triangles; false (logged) when no walkable mesh comes of them.
bool BuildMeshData(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                   const std::vector<Hole>& holes, const NavMeshSettings& s, MeshData& out) {
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = std::max(s.CellSize(), 0.01f);
    cfg.ch = std::max(s.CellHeight(), 0.01f);
    cfg.walkableSlopeAngle = s.MaxSlope();
    cfg.walkableHeight = int(std::ceil(s.AgentHeight() / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.MaxClimb() / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.AgentRadius() / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const int vertexCount = int(vertices.size());
    const int triangleCount = int(indices.size() / 3);
    const float* verts = Ptr(vertices[0]);
    rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
    // The grid's cells, counted before any is made: geometry kilometres apart (or a tiny
    // cell size) would take minutes and gigabytes to voxelise.
    const double cellsWide = std::ceil((double(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs);
    const double cellsLong = std::ceil((double(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs);
    if (!(cellsWide * cellsLong <= NavWorld::MAX_CELLS)) {
        Log::Error("No navmesh: the level spans ", cellsWide, " x ", cellsLong, " cells of ",
                   cfg.cs, " m, more than the ", NavWorld::MAX_CELLS, " a navmesh may have.");
        return false;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    if (WalkableArea(vertices, indices, s.MaxSlope()) < SmallestRegionFootprint(cfg, s)) {
        // A host scene waiting for its level holds little more than a box to stand on.
        Log::Debug("No navmesh: nothing in the loaded scenes is walkable yet.");
        return false;
    }

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch)) {
        Log::Error("No navmesh: a ", cfg.width, " x ", cfg.height,
                   " cell height field could not be made.");
        return false;
    }
    std::vector<unsigned char> areas(triangleCount, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertexCount, indices.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertexCount, indices.data(), areas.data(), triangleCount,
                              *solid, cfg.walkableClimb)) {
        Log::Error("No navmesh: the level geometry could not be rasterised.");
        return false;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    const bool built =
        rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
        MarkHoles(ctx, holes, *chf) && rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
        rcBuildDistanceField(&ctx, *chf) &&
        rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
        rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) &&
        rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys) &&
        rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                              *detail);
    if (!built || polys->npolys == 0) {
        Log::Warning("No navmesh: the level has no surface an agent of radius ", s.AgentRadius(),
                     " and height ", s.AgentHeight(), " can walk on.");
        return false;
    }
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? WALKABLE : 0;
    }

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.AgentHeight();
    params.walkableRadius = s.AgentRadius();
    params.walkableClimb = s.MaxClimb();
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("No navmesh: Detour refused the mesh (", polys->nverts, " vertices, ",
                   polys->npolys, " polygons).");
        return false;
    }
    out.data.assign(data, data + dataSize);
    dtFree(data);
    out.polygons = polys->npolys;
    return true;
}

}  // namespace

// The live navigation state behind NavWorld. The query and the crowd point into the mesh, so Reset
// drops them first, and the member order makes destruction do the same.
struct NavWorld::Detour {
    NavMeshPtr mesh;
    QueryPtr query;
    CrowdPtr crowd;
    dtQueryFilter filter;
    int polygons = 0;
    glm::vec3 placeExtents{1.0f};
    // The last destination put on the mesh: a crowd chasing the player asks for the same point
    // once per chaser.
    glm::vec3 lastDestination{0.0f};
    dtPolyRef lastDestinationRef = 0;
    glm::vec3 lastDestinationOnMesh{0.0f};

    void Reset() {
        crowd.reset();
        query.reset();
        mesh.reset();
        polygons = 0;
        // A polygon reference belongs to the mesh just dropped and means nothing in the next one.
        lastDestinationRef = 0;
    }
};

NavWorld::NavWorld() : _dt(std::make_unique<Detour>()) {
    _dt->filter.setIncludeFlags(WALKABLE);
    _dt->filter.setExcludeFlags(0);
}

NavWorld::~NavWorld() {
    // Goes through a copy, since RemoveAgent erases from `_agents`. Agents that outlive the
    // NavWorld are left with a null `_nav`.
    for (NavAgent* a : std::vector<NavAgent*>(_agents)) {
        RemoveAgent(*a);
    }
}

void NavWorld::SceneLoaded(World& world, const std::string& name, bool additive) {
    Build(world);
}

bool NavWorld::HasNavMesh() const {
    return _dt->mesh != nullptr;
}

int NavWorld::PolygonCount() const {
    return _dt->polygons;
}

// Empties the in-memory cache only: mesh files stay, and the mesh in use has its own copy of the
// data.
void NavWorld::ForgetMeshes() {
    MeshCache().clear();
}

bool NavWorld::MeshFileLoads(const std::vector<unsigned char>& bytes) {
    const std::shared_ptr<const MeshData> read = MeshFromBytes(bytes);
    const NavMeshPtr mesh = read ? LoadMesh(*read) : nullptr;
    QueryPtr query(dtAllocNavMeshQuery());
    if (!mesh || dtStatusFailed(query->init(mesh.get(), MAX_QUERY_NODES))) {
        return false;
    }
    // A walk across the tile, corner to corner, touches most of what a match would.
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh).getTile(0);
    const dtMeshHeader& header = *tile->header;
    const dtQueryFilter filter;
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef from = 0;
    dtPolyRef to = 0;
    float start[3];
    float end[3];
    query->findNearestPoly(header.bmin, extents, &filter, &from, start);
    query->findNearestPoly(header.bmax, extents, &filter, &to, end);
    dtPolyRef path[64];
    int count = 0;
    query->findPath(from, to, start, end, &filter, path, &count, 64);
    return true;
}

bool NavWorld::Build(World& world) {
    for (NavAgent* a : _agents) {
        Unplace(*a);
    }
    _dt->Reset();
    _lastBuildCached = false;

    NavMeshSettings defaults;
    const NavMeshSettings* found = world.FindObjectOfType<NavMeshSettings>();
    const NavMeshSettings& s = found ? *found : defaults;

    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    for (const Collider* c : world.FindObjectsOfType<Collider>()) {
        if (IsStaticGeometry(*c)) {
            c->AppendTriangles(vertices, indices);
        }
    }
    if (indices.size() < 3) {
        return false;
    }

    const std::vector<Hole> holes = FindHoles(world);
    const uint64_t key = GeometryKey(vertices, indices, holes, s);
    std::shared_ptr<const MeshData> built = CachedMesh(key);
    if (!built) {
        built = ReadMeshFile(Resources::Root(), key, "baked into the content");
    }
    if (!built) {
        built = ReadMeshFile(DiskCache::Folder(), key, "kept in");
    }
    NavMeshPtr mesh = built ? LoadMesh(*built) : nullptr;
    if (built && !mesh) {
        // Whole and checked, so made by a Detour whose mesh format this one does not read.
        Log::Warning("The navmesh ", DiskCache::File({}, MESH_FILES, key).filename().string(),
                     " does not load into this build's Detour; building the mesh instead.");
    }
    _lastBuildCached = mesh != nullptr;
    if (!mesh) {
        auto made = std::make_shared<MeshData>();
        if (!BuildMeshData(vertices, indices, holes, s, *made)) {
            return false;
        }
        mesh = LoadMesh(*made);
        if (!mesh) {
            Log::Error("No navmesh: Detour could not load the mesh it made.");
            return false;
        }
        Log::Info("Built the navmesh ", DiskCache::File({}, MESH_FILES, key).filename().string(),
                  ": no baked or kept mesh has this geometry.");
        if (!DiskCache::Folder().empty() &&
            !DiskCache::Write(DiskCache::Folder(), MESH_FILES, key, MeshBytes(*made))) {
            Log::Warning("The navmesh could not be kept in ", DiskCache::Folder().string(),
                         "; the next run builds it again.");
        }
        built = std::move(made);
    }
    RememberMesh(key, built);
    QueryPtr query(dtAllocNavMeshQuery());
    CrowdPtr crowd(dtAllocCrowd());
    if (dtStatusFailed(query->init(mesh.get(), MAX_QUERY_NODES)) ||
        !crowd->init(MAX_AGENTS, MAX_AGENT_RADIUS, mesh.get())) {
        Log::Error("No navmesh: out of memory for its queries.");
        return false;
    }
    // Medium-quality avoidance: good enough for a crowd of chasers, cheap enough for hundreds.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    crowd->getEditableFilter(0)->setIncludeFlags(WALKABLE);

    _dt->mesh = std::move(mesh);
    _dt->query = std::move(query);
    _dt->crowd = std::move(crowd);
    _dt->polygons = built->polygons;
    const float reach = std::max(2.0f * s.AgentRadius(), 2.0f * std::max(s.CellSize(), 0.01f));
    _dt->placeExtents = glm::vec3(reach, s.AgentHeight(), reach);
    for (NavAgent* a : _agents) {
        Place(*a);
    }
    return true;
}

// ---- queries ------------------------------------------------------------------------------

bool NavWorld::NearestPoint(const glm::vec3& point, glm::vec3& nearest,
                            const glm::vec3& searchExtents) const {
    const Profile::Scope profile(Profile::Part::Navigation);
    if (!_dt->query) {
        return false;
    }
    // Detour reports success with a reference of 0 when it finds no polygon, so both are checked;
    // `nearest` is written only on success.
    dtPolyRef ref = 0;
    glm::vec3 found;
    if (dtStatusFailed(_dt->query->findNearestPoly(Ptr(point), Ptr(searchExtents), &_dt->filter,
                                                   &ref, &found.x)) ||
        !ref) {
        return false;
    }
    nearest = found;
    return true;
}

bool NavWorld::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& onMesh) const {
    glm::vec3 nearest;
    // The search box reaches further at its corners than `maxDistance`: a point 1 m off on each
    // axis lies in a 1.5 m box but 1.73 m away, and the distance test turns it down.
    if (!NearestPoint(point, nearest, glm::vec3(maxDistance)) ||
        glm::distance(nearest, point) > maxDistance) {
        return false;
    }
    onMesh = nearest;
    return true;
}

bool NavWorld::FindPath(const glm::vec3& from, const glm::vec3& to,
                        std::vector<glm::vec3>& corners) const {
    const Profile::Scope profile(Profile::Part::Navigation);
    // Cleared first, so a false return leaves no corners of an earlier path.
    corners.clear();
    if (!_dt->query) {
        return false;
    }
    const glm::vec3 extents(2.0f, 4.0f, 2.0f);
    dtNavMeshQuery& q = *_dt->query;
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    glm::vec3 start;
    glm::vec3 end;
    q.findNearestPoly(Ptr(from), Ptr(extents), &_dt->filter, &startRef, &start.x);
    q.findNearestPoly(Ptr(to), Ptr(extents), &_dt->filter, &endRef, &end.x);
    if (!startRef || !endRef) {
        return false;
    }
    dtPolyRef path[MAX_PATH_POLYS];
    int pathCount = 0;
    if (dtStatusFailed(q.findPath(startRef, endRef, &start.x, &end.x, &_dt->filter, path,
                                  &pathCount, MAX_PATH_POLYS)) ||
        pathCount == 0) {
        return false;
    }
    // findPath also succeeds with a path that ends short of the goal, whether nothing connects or
    // the buffer is full.
    if (path[pathCount - 1] != endRef) {
        // Out of reach: walk to the closest point of the last polygon reached.
        q.closestPointOnPoly(path[pathCount - 1], &end.x, &end.x, nullptr);
    }
    glm::vec3 straight[MAX_PATH_POLYS];
    int straightCount = 0;
    if (dtStatusFailed(q.findStraightPath(&start.x, &end.x, path, pathCount, &straight[0].x,
                                          nullptr, nullptr, &straightCount, MAX_PATH_POLYS))) {
        return false;
    }
    corners.assign(straight, straight + straightCount);
    return !corners.empty();
}

// ---- agents -------------------------------------------------------------------------------

void NavWorld::AddAgent(NavAgent& agent) {
    // The agent is listed even if Place finds no mesh near it, so Build and FixedStep can try
    // again later.
    agent._nav = this;
    _agents.push_back(&agent);
    Place(agent);
}

void NavWorld::RemoveAgent(NavAgent& agent) {
    Unplace(agent);
    agent._nav = nullptr;
    std::erase(_agents, &agent);
}

void NavWorld::Place(NavAgent& agent) {
    Transform& t = agent.GetTransform();
    const glm::vec3 position = t.Position();
    // Recorded before the attempt, so after a failure FixedStep waits until the entity has moved
    // instead of searching every step.
    agent._triedAt = position;
    if (!_dt->crowd) {
        return;
    }
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    _dt->query->findNearestPoly(Ptr(position), Ptr(_dt->placeExtents), &_dt->filter, &ref,
                                &nearest.x);
    if (!ref) {
        return;
    }
    const dtCrowdAgentParams params = ParamsFor(agent);
    const int index = _dt->crowd->addAgent(Ptr(nearest), &params);
    if (index < 0) {
        Log::Warning("The agent on \"", agent.GetEntity().Name(),
                     "\" stays put: the crowd is full (", MAX_AGENTS, " agents).");
        return;
    }
    agent._crowdIndex = index;
    // The entity snaps onto the mesh and its position is read back, so FixedStep compares with
    // what the transform returns and does not take rounding for a move by game code.
    t.SetPosition(nearest);
    agent._placed = t.Position();
    if (agent._hasDestination && !agent._stopped) {
        RequestMove(agent);
    }
}

void NavWorld::Unplace(NavAgent& agent) {
    if (agent._crowdIndex >= 0 && _dt->crowd) {
        _dt->crowd->removeAgent(agent._crowdIndex);
    }
    agent._crowdIndex = -1;
    agent._moving = false;
    agent._retarget = false;
    agent._triedAt = glm::vec3(1e30f);
}

bool NavWorld::RequestMove(NavAgent& agent) {
    const Profile::Scope profile(Profile::Part::Navigation);
    if (agent._crowdIndex < 0) {
        return false;
    }
    if (!_dt->lastDestinationRef || agent._destination != _dt->lastDestination) {
        const glm::vec3 extents(2.0f, 4.0f, 2.0f);
        _dt->lastDestinationRef = 0;
        _dt->query->findNearestPoly(Ptr(agent._destination), Ptr(extents), &_dt->filter,
                                    &_dt->lastDestinationRef, &_dt->lastDestinationOnMesh.x);
        _dt->lastDestination = agent._destination;
    }
    const dtPolyRef ref = _dt->lastDestinationRef;
    const glm::vec3 target = _dt->lastDestinationOnMesh;
    if (!ref) {
        return false;
    }
    agent._retarget = false;
    if (agent._moving) {
        const dtCrowdAgent* a = _dt->crowd->getAgent(agent._crowdIndex);
        const glm::vec3 current(a->targetPos[0], a->targetPos[1], a->targetPos[2]);
        if (glm::distance(current, target) <= SLIDE_TARGET_REACH) {
            if (Searching(*a)) {
                // The path being looked for ends close by: it is slid there once found, rather
                // than the search started again and again as a quarry moves.
                agent._retarget = true;
                return true;
            }
            if (a->targetState == DT_CROWDAGENT_TARGET_VALID && SlideTarget(agent, target)) {
                return true;
            }
        }
    }
    if (!_dt->crowd->requestMoveTarget(agent._crowdIndex, ref, &target.x)) {
        return false;
    }
    agent._moving = true;
    return true;
}

bool NavWorld::SlideTarget(NavAgent& agent, const glm::vec3& target) {
    dtCrowdAgent* a = _dt->crowd->getEditableAgent(agent._crowdIndex);
    if (a->targetPos[0] == target.x && a->targetPos[1] == target.y && a->targetPos[2] == target.z) {
        return true;
    }
    // Walked along the surface from the old end to the new one: where that walk is stopped
    // short (a wall in between), the path is looked for afresh.
    if (!a->corridor.moveTargetPosition(&target.x, _dt->query.get(), &_dt->filter)) {
        return false;
    }
    const float* reached = a->corridor.getTarget();
    if (glm::distance(glm::vec2(reached[0], reached[2]), glm::vec2(target.x, target.z)) >
        SLIDE_TARGET_SLACK) {
        return false;
    }
    std::copy(reached, reached + 3, a->targetPos);
    a->targetRef = a->corridor.getLastPoly();
    return true;
}

void NavWorld::ResetMove(NavAgent& agent) {
    if (agent._crowdIndex >= 0) {
        _dt->crowd->resetMoveTarget(agent._crowdIndex);
    }
    agent._moving = false;
    agent._retarget = false;
}

void NavWorld::ApplyParameters(NavAgent& agent) {
    // An agent off the mesh needs nothing here: Place reads its current values when it joins.
    if (agent._crowdIndex >= 0) {
        const dtCrowdAgentParams params = ParamsFor(agent);
        _dt->crowd->updateAgentParameters(agent._crowdIndex, &params);
    }
}

float NavWorld::RemainingDistance(const NavAgent& agent) const {
    if (agent._crowdIndex < 0 || !agent._moving) {
        return 0.0f;
    }
    const dtCrowdAgent* a = _dt->crowd->getAgent(agent._crowdIndex);
    glm::vec3 previous(a->npos[0], a->npos[1], a->npos[2]);
    const glm::vec3 target(a->targetPos[0], a->targetPos[1], a->targetPos[2]);
    // Until the path is worked out there are no corners to follow, so the straight line stands in;
    // the real way may be longer.
    if (a->targetState != DT_CROWDAGENT_TARGET_VALID || a->ncorners == 0) {
        return glm::distance(previous, target);
    }
    float distance = 0.0f;
    // Adds up the legs between corners: from (0,0,0) over (3,0,0) to (3,0,4) is 3 + 4 = 7 m.
    for (int i = 0; i < a->ncorners; ++i) {
        const glm::vec3 corner(a->cornerVerts[i * 3], a->cornerVerts[i * 3 + 1],
                               a->cornerVerts[i * 3 + 2]);
        distance += glm::distance(previous, corner);
        previous = corner;
    }
    // The crowd holds only the next few corners. When the last is not the path's end, the rest is
    // taken as a straight line, which is too short on a winding path.
    if (!(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        distance += glm::distance(previous, target);
    }
    return distance;
}

glm::vec3 NavWorld::Velocity(const NavAgent& agent) const {
    if (agent._crowdIndex < 0) {
        return glm::vec3(0.0f);
    }
    const dtCrowdAgent* a = _dt->crowd->getAgent(agent._crowdIndex);
    return {a->vel[0], a->vel[1], a->vel[2]};
}

void NavWorld::FixedStep(World& world, float dt) {
    const Profile::Scope profile(Profile::Part::Navigation);
    if (!_dt->crowd) {
        return;
    }
    for (NavAgent* a : _agents) {
        const glm::vec3 position = a->GetTransform().Position();
        if (a->_crowdIndex < 0) {
            if (glm::distance(position, a->_triedAt) > 1e-3f) {
                Place(*a);
            }
        } else if (glm::distance(position, a->_placed) > 1e-3f) {
            // Game code put the entity somewhere else: the agent goes there.
            const bool moving = a->_moving;
            Unplace(*a);
            Place(*a);
            if (moving && a->_crowdIndex >= 0 && !a->_moving) {
                RequestMove(*a);
            }
        }
    }
    _dt->crowd->update(dt, nullptr);
    for (NavAgent* a : _agents) {
        if (a->_crowdIndex < 0) {
            continue;
        }
        if (a->_retarget && a->_moving && !Searching(*_dt->crowd->getAgent(a->_crowdIndex))) {
            // Its path has come: on to the destination it was given meanwhile.
            RequestMove(*a);
        }
        UpdateAgent(*a, dt);
    }
}

void NavWorld::UpdateAgent(NavAgent& agent, float dt) {
    const dtCrowdAgent* a = _dt->crowd->getAgent(agent._crowdIndex);
    Transform& t = agent.GetTransform();
    t.SetPosition({a->npos[0], a->npos[1], a->npos[2]});
    agent._placed = t.Position();

    // Only horizontal movement counts for the heading and the braking distance.
    const glm::vec3 velocity(a->vel[0], 0.0f, a->vel[2]);
    if (glm::length(velocity) > TURN_SPEED) {
        const glm::vec3 forward = t.Forward();
        // Yaw is measured from +z towards +x, the angle that angleAxis about y below turns back
        // into a rotation.
        const float current = std::atan2(forward.x, forward.z);
        const float wanted = std::atan2(velocity.x, velocity.z);
        // Wraps the difference to half a turn either way: from 170 to -170 degrees is -340, which
        // becomes 20, the short way round.
        float turn = std::remainder(wanted - current, 2.0f * float(M_PI));
        // The limit for this step: 120 degrees a second over 0.02 s allows 2.4 degrees.
        const float most = glm::radians(agent._angularSpeed) * dt;
        turn = std::clamp(turn, -most, most);
        // Rebuilt from yaw alone, so any pitch or roll of the entity is dropped.
        t.SetRotation(glm::angleAxis(current + turn, glm::vec3(0, 1, 0)));
    }

    // Arrival is judged only when the path's end is among the known corners; before that the
    // remaining distance is partly a straight-line guess and could stop the agent too early.
    if (!agent._moving || a->targetState != DT_CROWDAGENT_TARGET_VALID || a->ncorners == 0 ||
        !(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        return;
    }
    // The crowd slows agents down near the end of a path by itself; short of it, brake in time
    // to come to rest at the stopping distance.
    const float speed = glm::length(velocity);
    // Braking from speed v takes v * v / (2 * a): at 3.5 m/s and 8 m/s² that is 0.77 m, so a
    // stopping distance of 2 m drops the target at 2.77 m. The floor of 0.1 avoids a division by
    // zero.
    const float stopAt =
        agent._stoppingDistance > 0.0f
            ? agent._stoppingDistance + speed * speed / (2.0f * std::max(agent._acceleration, 0.1f))
            : ARRIVED;
    // From here HasPath is false, while the destination stays stored.
    if (RemainingDistance(agent) <= stopAt) {
        ResetMove(agent);
    }
}

}  // namespace ink
