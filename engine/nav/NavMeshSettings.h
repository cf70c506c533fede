#pragma once

#include "engine/core/Component.h"

namespace ink {

class TypeRegistry;

// What the navmesh of a scene is built for, placed in the scene's content: the size of the
// agents that walk it, the highest ledge they step up, the steepest slope they walk, and the
// voxel size the mesh is built from (smaller is finer and slower to build).
class NavMeshSettings : public Component {
public:
    float AgentRadius() const { return _agentRadius; }
    float AgentHeight() const { return _agentHeight; }
    float MaxClimb() const { return _maxClimb; }
    float MaxSlope() const { return _maxSlope; }
    float CellSize() const { return _cellSize; }
    float CellHeight() const { return _cellHeight; }
    void SetAgent(float radius, float height, float maxClimb, float maxSlope);
    void SetCells(float cellSize, float cellHeight);

    static void RegisterType(TypeRegistry& registry);

private:
    float _agentRadius = 0.4f;
    float _agentHeight = 1.8f;
    float _maxClimb = 0.4f;
    float _maxSlope = 45.0f;
    float _cellSize = 0.2f;
    float _cellHeight = 0.1f;
};

}  // namespace ink
