#pragma once

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include "engine/physics/ShapeCast.h"

namespace ink {

// Shapes the exact casts handle; bodies (compounds), meshes and empty shapes go to Bullet.
bool IsSimple(const btCollisionShape& shape);

bool IsUpright(const btTransform& t);
bool IsUpright(const btCollisionObject& object);

// A ray (radius 0) or an upright capsule of `radius` round a vertical segment of half length
// `halfSegment`, from `origin` along `direction` for t in [0, maxT], against a simple shape
// placed at `t`. The capsule case needs the target upright too (except spheres); Miss otherwise.
ShapeCast::Result CastSimple(const btCollisionShape& shape, const btTransform& t,
                             const glm::vec3& origin, const glm::vec3& direction, float maxT,
                             float radius, float halfSegment, ShapeCast::Hit& hit);
// The same against an object's own shape where the object is.
ShapeCast::Result CastSimple(const btCollisionObject& object, const glm::vec3& origin,
                             const glm::vec3& direction, float maxT, float radius,
                             float halfSegment, ShapeCast::Hit& hit);

// Where a swept capsule centred at `centre` touches the simple shape it met with `normal`.
glm::vec3 ContactPoint(const btCollisionObject& object, const glm::vec3& centre,
                       const glm::vec3& normal, float radius, float halfSegment);

}  // namespace ink
