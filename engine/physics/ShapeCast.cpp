/*
 * Finds where a ray first enters a sphere, a capsule or a box with optional rounded edges. Each
 * public cast first checks whether the origin is already in the solid and, if so, returns Inside
 * with t = 0 and an outward normal; only then does it call the Enter helpers, which rely on an
 * origin outside. Hit times are multiples of `direction`, so they are distances only when it has
 * unit length. On a Miss `hit` is left unwritten.
 */
#include "engine/physics/ShapeCast.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace ink {
namespace {

// Compared with squared lengths, where it means a length of 1e-6; EnterSlabs compares it with a
// single direction component.
constexpr float TINY = 1e-12f;

// Falls back to +Y when the vector is too short to have a usable direction, as when a ray starts
// at a sphere's centre, so the result is never a division by zero.
glm::vec3 AnyUnit(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0, 1, 0);
}

// Entry of a ray that starts outside the sphere.
bool EnterSphere(const glm::vec3& o, const glm::vec3& d, float maxT, const glm::vec3& c, float r,
                 float& t) {
    const glm::vec3 m = o - c;
    const float a = glm::dot(d, d);
    const float b = glm::dot(m, d);
    const float k = glm::dot(m, m) - r * r;
    // From outside, a ray heading away from the centre (b > 0) can't hit, and a ray of no length
    // has no direction to solve for.
    if (a < TINY || b > 0.0f) {
        return false;
    }
    // Solves a*t*t + 2*b*t + k = 0. From (-5, 0, 0) along (2, 0, 0) to a unit sphere at the
    // origin, a = 4, b = -10, k = 24 and disc = 4, so t = (10 - 2) / 4 = 2, at x = -1.
    const float disc = b * b - a * k;
    if (disc < 0.0f) {
        return false;
    }
    // Rounding can push the entry slightly below zero when the origin lies on the surface.
    t = std::max(0.0f, (-b - std::sqrt(disc)) / a);
    return t <= maxT;
}

// Entry of a ray that starts outside the capsule; `normal` is unnormalised.
bool EnterCapsule(const glm::vec3& o, const glm::vec3& d, float maxT, const glm::vec3& p,
                  const glm::vec3& q, float r, float& best, glm::vec3& normal) {
    // `best` is both input and output: the caller sets it, and only a hit that does not come later
    // replaces it and `normal`.
    bool found = false;
    const glm::vec3 axis = q - p;
    const float length = glm::length(axis);
    if (length > 1e-6f) {
        const glm::vec3 u = axis / length;
        const glm::vec3 m = o - p;
        // Removing the parts along the axis reduces the side of the capsule to a circle, solved as
        // in EnterSphere.
        const glm::vec3 dp = d - u * glm::dot(d, u);
        const glm::vec3 mp = m - u * glm::dot(m, u);
        const float a = glm::dot(dp, dp);
        const float b = glm::dot(mp, dp);
        const float k = glm::dot(mp, mp) - r * r;
        const float disc = b * b - a * k;
        // When `a` is close to zero the ray runs along the axis and can enter only through the
        // ends.
        if (a > TINY && disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float s = glm::dot(m + d * t, u);
            if (t >= 0.0f && t <= std::min(maxT, best) && s >= 0.0f && s <= length) {
                best = t;
                normal = mp + dp * t;
                found = true;
            }
        }
    }
    // Whole spheres are tested. Where one is buried in the cylinder, the ray has met the side
    // sooner, so `best` rules that hit out.
    for (const glm::vec3& end : {p, q}) {
        float t;
        if (EnterSphere(o, d, std::min(maxT, best), end, r, t) && t < best) {
            best = t;
            normal = o + d * t - end;
            found = true;
        }
    }
    return found;
}

// Entry of a ray that starts outside an axis-aligned box at the origin.
bool EnterSlabs(const glm::vec3& o, const glm::vec3& d, float maxT, const glm::vec3& h, float& t,
                glm::vec3& normal) {
    // The ray is in the box while it is between all three pairs of planes, from the latest entry
    // to the earliest exit. With h = (1, 1, 1), o = (-3, -2, 0) and d = (1, 1, 0), x gives 2 to 4
    // and y gives 1 to 3, so it enters at t = 2 through the x face.
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these planes either stays between them, and they set no limit, or
        // never gets there.
        if (std::abs(d[i]) < TINY) {
            if (std::abs(o[i]) > h[i]) {
                return false;
            }
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        exit = std::min(exit, t2);
        if (enter > exit) {
            return false;
        }
    }
    // No axis was set if the direction is zero; a negative entry means that the box is behind the
    // origin or around it.
    if (axis < 0 || enter < 0.0f || enter > maxT) {
        return false;
    }
    t = enter;
    normal = glm::vec3(0.0f);
    normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

}  // namespace

ShapeCast::Result ShapeCast::Sphere(const glm::vec3& origin, const glm::vec3& direction, float maxT,
                                    const glm::vec3& centre, float radius, Hit& hit) {
    const glm::vec3 m = origin - centre;
    if (glm::dot(m, m) < radius * radius) {
        hit = {0.0f, AnyUnit(m)};
        return Result::Inside;
    }
    float t;
    if (!EnterSphere(origin, direction, maxT, centre, radius, t)) {
        return Result::Miss;
    }
    hit = {t, AnyUnit(origin + direction * t - centre)};
    return Result::Hit;
}

ShapeCast::Result ShapeCast::Capsule(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxT, const glm::vec3& a, const glm::vec3& b,
                                     float radius, Hit& hit) {
    const glm::vec3 ab = b - a;
    const float ab2 = glm::dot(ab, ab);
    // Nearest point of the segment, as a fraction from a to b. With a = (0, 0, 0), b = (0, 4, 0)
    // and origin (3, 6, 0), 24 / 16 = 1.5 is clamped to 1, the end b. A segment of no length acts
    // as a sphere at a.
    const float s = ab2 > TINY ? glm::clamp(glm::dot(origin - a, ab) / ab2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 away = origin - (a + ab * s);
    if (glm::dot(away, away) < radius * radius) {
        hit = {0.0f, AnyUnit(away)};
        return Result::Inside;
    }
    // Must start at infinity, since EnterCapsule accepts only hits no later than this value.
    float t = std::numeric_limits<float>::infinity();
    glm::vec3 normal;
    if (!EnterCapsule(origin, direction, maxT, a, b, radius, t, normal)) {
        return Result::Miss;
    }
    hit = {t, AnyUnit(normal)};
    return Result::Hit;
}

ShapeCast::Result ShapeCast::Box(const glm::vec3& origin, const glm::vec3& direction, float maxT,
                                 const glm::vec3& centre, const glm::quat& rotation,
                                 const glm::vec3& halfExtents, float rounding, Hit& hit) {
    // The conjugate undoes the rotation only if the quaternion has unit length. Rotation keeps
    // lengths, so t is the same in both frames.
    const glm::quat toLocal = glm::conjugate(rotation);
    const glm::vec3 o = toLocal * (origin - centre);
    const glm::vec3 d = toLocal * direction;
    const glm::vec3& h = halfExtents;
    const float r = rounding;

    const glm::vec3 nearest = glm::clamp(o, -h, h);
    const glm::vec3 away = o - nearest;
    const bool inCore = glm::all(glm::lessThan(glm::abs(o), h));
    if (inCore || (r > 0.0f && glm::dot(away, away) < r * r)) {
        glm::vec3 normal;
        if (!inCore) {
            normal = AnyUnit(away);
        } else {
            // Out through the nearest face.
            const glm::vec3 depth = h - glm::abs(o);
            // Picks the axis with the least depth: h = (1, 1, 1) and o = (0.8, -0.5, 0) give
            // depths (0.2, 0.5, 1), so the normal is +x.
            const int axis =
                depth.x < depth.y ? (depth.x < depth.z ? 0 : 2) : (depth.y < depth.z ? 1 : 2);
            normal = glm::vec3(0.0f);
            normal[axis] = o[axis] < 0.0f ? -1.0f : 1.0f;
        }
        hit = {0.0f, rotation * normal};
        return Result::Inside;
    }

    float t = 0.0f;
    glm::vec3 normal(0.0f);
    const glm::vec3 bounds = h + glm::vec3(r);
    // Next to a rounded edge the origin may be within the bounds yet outside the solid.
    const bool inBounds = glm::all(glm::lessThan(glm::abs(o), bounds));
    // The bounds enclose the whole rounded box, so a ray that misses them misses it too. An origin
    // already within them leaves t and normal at zero for the search below to fill.
    if (!inBounds && !EnterSlabs(o, d, maxT, bounds, t, normal)) {
        return Result::Miss;
    }
    if (r > 0.0f) {
        // Within a face's extent the rounded box is flat; otherwise the ray may pass the
        // rounded edge by, or meet it later: take the first of the three face slabs and the
        // twelve edge capsules that make up the rounded box.
        bool onFace = !inBounds;
        if (onFace) {
            const glm::vec3 entry = o + d * t;
            const int faceAxis = normal.x != 0.0f ? 0 : (normal.y != 0.0f ? 1 : 2);
            for (int i = 0; i < 3; ++i) {
                // With h = (1, 1, 1) and r = 0.5, an entry at (-1.5, 0.2, 0.9) is on the flat
                // face, while (-1.5, 1.2, 0) lies beyond it, beside a rounded edge.
                onFace = onFace && (i == faceAxis || std::abs(entry[i]) <= h[i]);
            }
        }
        if (!onFace) {
            float best = std::numeric_limits<float>::infinity();
            bool found = false;
            for (int i = 0; i < 3; ++i) {
                glm::vec3 slab = h;
                // Each slab is the core grown along one axis only, which gives the two flat faces
                // on that axis.
                slab[i] += r;
                float ts;
                glm::vec3 ns;
                if (EnterSlabs(o, d, std::min(maxT, best), slab, ts, ns) && ts < best) {
                    best = ts;
                    normal = ns;
                    found = true;
                }
            }
            for (int axis = 0; axis < 3; ++axis) {
                const int j = (axis + 1) % 3;
                const int k = (axis + 2) % 3;
                // The two bits of `corner` choose the signs on the other two axes: for axis 0,
                // corner 1 is the edge at +h.y and -h.z. The capsules' round ends also form the
                // box's corners.
                for (int corner = 0; corner < 4; ++corner) {
                    glm::vec3 p;
                    p[j] = (corner & 1) ? h[j] : -h[j];
                    p[k] = (corner & 2) ? h[k] : -h[k];
                    p[axis] = -h[axis];
                    glm::vec3 q = p;
                    q[axis] = h[axis];
                    glm::vec3 nc;
                    if (EnterCapsule(o, d, maxT, p, q, r, best, nc)) {
                        normal = AnyUnit(nc);
                        found = true;
                    }
                }
            }
            // The ray crossed the bounds but slipped past the rounding.
            if (!found) {
                return Result::Miss;
            }
            t = best;
        }
    }
    hit = {t, rotation * normal};
    return Result::Hit;
}

}  // namespace ink
