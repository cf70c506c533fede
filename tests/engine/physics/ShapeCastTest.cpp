/*
 * Checks ShapeCast's sphere, capsule and box casts against answers worked out independently from
 * signed distance functions. Each table row pairs a cast with a distance function for the same
 * geometry. Trace walks a ray along that distance to find the expected hit parameter, and Gradient
 * supplies the expected normal. The test gives random rays to both sides and skips comparisons
 * where rounding could tip the answer: starts on the surface, near misses and hits close to the
 * end of the ray.
 */
#include "engine/physics/ShapeCast.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Random.h"

namespace ink::test {
namespace {

using Distance = std::function<float(const glm::vec3&)>;

// Projects p onto the line through a and b, then clamps to the ends. For a = (0,0,0), b = (2,0,0),
// p = (3,1,0), s is 6 / 4 = 1.5, clamped to 1, so the distance is measured from b: sqrt(2). The
// ends must differ, or s is 0 / 0.
float SegmentDistance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float s = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + ab * s);
}

float RoundedBoxDistance(const glm::vec3& local, const glm::vec3& h, float r) {
    // Components of q are positive beyond a face and negative within it. With h = (1.2, 0.4, 0.8)
    // and r = 0.45, the point (2.2, 0, 0) gives 1.0 + 0 - 0.45 = 0.55. The centre gives 0 - 0.4 -
    // 0.45 = -0.85, so the nearest face decides the depth.
    const glm::vec3 q = glm::abs(local) - h;
    return glm::length(glm::max(q, glm::vec3(0.0f))) +
           std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f) - r;
}

struct Shape {
    const char* name;
    Distance distance;
    // Where the normal is not defined (a sharp edge), there is nothing to compare.
    std::function<bool(const glm::vec3&)> sharp;
    std::function<ShapeCast::Result(const glm::vec3&, const glm::vec3&, float, ShapeCast::Hit&)>
        cast;
};

// The first t at which the ray reaches the surface, found by sphere tracing the exact distance.
// Returns -1 for a miss; `grazing` tells that the ray came too close to the surface to be sure.
float Trace(const Distance& distance, const glm::vec3& o, const glm::vec3& d, float maxT,
            bool& grazing) {
    const float speed = glm::length(d);
    float t = 0.0f;
    float closest = 1e9f;
    for (int i = 0; i < 100000 && t <= maxT; ++i) {
        const float s = distance(o + d * t);
        closest = std::min(closest, s);
        if (s < 1e-5f) {
            grazing = false;
            return t;
        }
        // t counts multiples of d, not units of length. With |d| = 2 and 3 units of clearance, t
        // grows by 1.5, which cannot jump past the surface.
        t += s / speed;
    }
    grazing = closest < 2e-3f;
    return -1.0f;
}

glm::vec3 Gradient(const Distance& distance, const glm::vec3& p) {
    // Central differences along the three axes; normalising makes dividing by 2e unnecessary.
    const float e = 1e-3f;
    return glm::normalize(
        glm::vec3(distance(p + glm::vec3(e, 0, 0)) - distance(p - glm::vec3(e, 0, 0)),
                  distance(p + glm::vec3(0, e, 0)) - distance(p - glm::vec3(0, e, 0)),
                  distance(p + glm::vec3(0, 0, e)) - distance(p - glm::vec3(0, 0, e))));
}

TEST(ShapeCastTest, AgreesWithSphereTracingOverRandomRays) {
    const glm::vec3 centre(0.3f, -0.2f, 0.5f);
    const glm::quat turned = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0.5f)));
    const glm::vec3 a(-0.5f, -1.0f, 0.2f);
    const glm::vec3 b(0.4f, 1.2f, -0.3f);
    const glm::vec3 half(1.2f, 0.4f, 0.8f);
    const auto smooth = [](const glm::vec3&) { return false; };
    const Shape shapes[] = {
        {"sphere", [&](const glm::vec3& p) { return glm::distance(p, centre) - 1.1f; }, smooth,
         [&](auto o, auto d, float m, auto& h) {
             return ShapeCast::Sphere(o, d, m, centre, 1.1f, h);
         }},
        {"capsule", [&](const glm::vec3& p) { return SegmentDistance(p, a, b) - 0.6f; }, smooth,
         [&](auto o, auto d, float m, auto& h) {
             return ShapeCast::Capsule(o, d, m, a, b, 0.6f, h);
         }},
        {"box",
         [&](const glm::vec3& p) {
             return RoundedBoxDistance(glm::conjugate(turned) * (p - centre), half, 0.0f);
         },
         [&](const glm::vec3& p) {
             // A surface point counts as sharp when it lies within 3e-3 of two or more face
             // planes. In box space (1.2, 0.399, 0) passes the limits 1.197 and 0.397, so its
             // normal is not compared.
             const glm::vec3 near = glm::greaterThan(
                 glm::abs(glm::conjugate(turned) * (p - centre)), half - glm::vec3(3e-3f));
             return int(near.x) + int(near.y) + int(near.z) >= 2;
         },
         [&](auto o, auto d, float m, auto& h) {
             return ShapeCast::Box(o, d, m, centre, turned, half, 0.0f, h);
         }},
        {"rounded box",
         [&](const glm::vec3& p) {
             return RoundedBoxDistance(glm::conjugate(turned) * (p - centre), half, 0.45f);
         },
         smooth,
         [&](auto o, auto d, float m, auto& h) {
             return ShapeCast::Box(o, d, m, centre, turned, half, 0.45f, h);
         }},
    };
    // The fixed seed repeats the same rays on every run, so the index i printed by a failure
    // identifies the ray.
    RandomGenerator random(2024);
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        int hits = 0;
        int inside = 0;
        for (int i = 0; i < 4000; ++i) {
            const glm::vec3 o(random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f),
                              random.Range(-3.0f, 3.0f));
            // Aim near the shape half of the time, so most rays hit and many graze.
            const glm::vec3 aim =
                i % 2 ? centre + glm::vec3(random.Range(-1.5f, 1.5f), random.Range(-1.5f, 1.5f),
                                           random.Range(-1.5f, 1.5f))
                      : glm::vec3(random.Range(-3.0f, 3.0f));
            const glm::vec3 d = (aim - o) * random.Range(0.3f, 2.0f);
            const float maxT = random.Range(0.2f, 3.0f);
            ShapeCast::Hit hit;
            const ShapeCast::Result result = shape.cast(o, d, maxT, hit);
            if (shape.distance(o) < -1e-4f) {
                ++inside;
                ASSERT_EQ(result, ShapeCast::Result::Inside) << i;
                EXPECT_GT(glm::dot(hit.normal, Gradient(shape.distance, o)), 0.9f) << i;
                continue;
            }
            if (shape.distance(o) < 1e-4f) {
                continue;  // on the surface: either answer is right
            }
            bool grazing = false;
            const float traced = Trace(shape.distance, o, d, maxT, grazing);
            // Within 1e-3 of maxT the cast may report either a hit or a miss. A clear miss is
            // still checked, but a grazing one is not.
            if (traced < 0.0f || traced > maxT - 1e-3f) {
                if (traced < 0.0f && !grazing) {
                    EXPECT_EQ(result, ShapeCast::Result::Miss) << i << " t " << hit.t;
                }
                continue;
            }
            ++hits;
            ASSERT_EQ(result, ShapeCast::Result::Hit) << i << " traced " << traced;
            // Scaling by |d| turns the parameters into lengths, so the tolerance is the same for
            // short and long directions.
            EXPECT_NEAR(hit.t * glm::length(d), traced * glm::length(d), 2e-3f) << i;
            if (!shape.sharp(o + d * hit.t)) {
                EXPECT_GT(glm::dot(hit.normal, Gradient(shape.distance, o + d * hit.t)), 0.99f)
                    << i;
            }
        }
        // Guards against a run in which nearly all rays are skipped and the checks above prove
        // nothing.
        EXPECT_GT(hits, 500);
        EXPECT_GT(inside, 50);
    }
}

}  // namespace
}  // namespace ink::test
