/*
 * Stores the measurements a navmesh is built with and registers them as content fields. The
 * setters store values as given, without clamping; NavWorld::Build reads them, so a change shows
 * in the mesh only after the next build.
 */
#include "engine/nav/NavMeshSettings.h"

#include "engine/core/TypeRegistry.h"

namespace ink {

void NavMeshSettings::SetAgent(float radius, float height, float maxClimb, float maxSlope) {
    _agentRadius = radius;
    _agentHeight = height;
    _maxClimb = maxClimb;
    _maxSlope = maxSlope;
}

void NavMeshSettings::SetCells(float cellSize, float cellHeight) {
    _cellSize = cellSize;
    _cellHeight = cellHeight;
}

void NavMeshSettings::RegisterType(TypeRegistry& registry) {
    registry.Add<NavMeshSettings>("NavMeshSettings")
        .Field("agentRadius", &NavMeshSettings::_agentRadius)
        .Field("agentHeight", &NavMeshSettings::_agentHeight)
        .Field("maxClimb", &NavMeshSettings::_maxClimb)
        .Field("maxSlope", &NavMeshSettings::_maxSlope)
        .Field("cellSize", &NavMeshSettings::_cellSize)
        .Field("cellHeight", &NavMeshSettings::_cellHeight);
}

}  // namespace ink
