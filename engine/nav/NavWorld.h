#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace ink {

class NavAgent;
class NavMeshSettings;

// The navigation mesh and the crowd of agents on it. The mesh is built with Recast from the
// static colliders of the loaded scenes (triggers, rigid bodies, character movers and agents
// are left out) each time a content scene arrives, with the first active NavMeshSettings of
// those scenes or the defaults. Agents move in each fixed step, before physics if the world
// has this system added first.
class NavWorld : public WorldSystem {
public:
    // The most cells (of NavMeshSettings' cell size, across the level) a navmesh is built from:
    // sixteen times what the largest arena needs.
    static constexpr double MAX_CELLS = 16.0 * 1024 * 1024;

    NavWorld();
    ~NavWorld() override;

    void SceneLoaded(World& world, const std::string& name, bool additive) override;
    void FixedStep(World& world, float dt) override;

    // Builds the mesh from the world's static colliders now. False (logged) when there is no
    // walkable surface; the old mesh is gone either way and the agents are placed again.
    // Static geometry and settings seen before get the mesh made then: kept in memory from
    // earlier in this run, baked into the content (NavMeshes/, see inkfire_bake_navmeshes), or
    // kept in the DiskCache folder by an earlier run. A mesh built here is kept in both.
    bool Build(World& world);
    // The last Build found its mesh made before.
    bool LastBuildCached() const { return _lastBuildCached; }
    // Drops the meshes kept in memory; the files stay.
    static void ForgetMeshes();
    // Whether the payload of a mesh file reads as a mesh this build loads, and a walk across
    // it can be asked for: the reader Build uses for baked and kept meshes, on its own.
    static bool MeshFileLoads(const std::vector<unsigned char>& bytes);
    bool HasNavMesh() const;
    int PolygonCount() const;

    // The point of the mesh nearest `point` within `searchExtents` (half sizes of a box).
    bool NearestPoint(const glm::vec3& point, glm::vec3& nearest,
                      const glm::vec3& searchExtents = glm::vec3(2.0f, 4.0f, 2.0f)) const;
    // The point of the mesh nearest `point` no further than `maxDistance` from it.
    bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& onMesh) const;
    // The corners of the shortest walk from `from` to `to` (both ends included, each end moved
    // onto the mesh). When `to` cannot be reached the walk ends at the nearest reachable point.
    // False, with no corners, when either end is off the mesh.
    bool FindPath(const glm::vec3& from, const glm::vec3& to,
                  std::vector<glm::vec3>& corners) const;

private:
    friend class NavAgent;
    struct Detour;

    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    // Puts the agent into the crowd where its entity stands, if that is on the mesh.
    void Place(NavAgent& agent);
    void Unplace(NavAgent& agent);
    bool RequestMove(NavAgent& agent);
    // Moves the end of the agent's path to `target`, near it; false when the ground between
    // does not lead there.
    bool SlideTarget(NavAgent& agent, const glm::vec3& target);
    void ResetMove(NavAgent& agent);
    void ApplyParameters(NavAgent& agent);
    float RemainingDistance(const NavAgent& agent) const;
    glm::vec3 Velocity(const NavAgent& agent) const;
    // Moves and turns the entity as the crowd moved the agent.
    void UpdateAgent(NavAgent& agent, float dt);

    std::unique_ptr<Detour> _dt;
    std::vector<NavAgent*> _agents;
    bool _lastBuildCached = false;
};

}  // namespace ink
