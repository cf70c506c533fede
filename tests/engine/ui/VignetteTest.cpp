#include "engine/ui/Vignette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ink {
namespace {

// The opacity share the triangles lay on point `p`, as the rasteriser would blend it.
float CoverageAt(const std::vector<Vignette::Vertex>& triangles, const glm::vec2& p) {
    float coverage = 0.0f;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i].position, b = triangles[i + 1].position,
                        c = triangles[i + 2].position;
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(area) < 1e-6f) {
            continue;
        }
        const float u = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
        const float v = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
        const float w = 1.0f - u - v;
        if (u >= -1e-5f && v >= -1e-5f && w >= -1e-5f) {
            coverage = std::max(coverage, u * triangles[i].alpha + v * triangles[i + 1].alpha +
                                              w * triangles[i + 2].alpha);
        }
    }
    return coverage;
}

// Phone, 16:9 and 4:3 screens, offset from the origin as a canvas may be.
TEST(Vignette, LeavesTheMiddleClearAndFramesTheWholeRim) {
    const ScreenRect screens[] = {
        {{0, 0}, {2400, 1080}}, {{0, 0}, {1280, 720}}, {{100, 50}, {1124, 818}}};
    const float clearRadius = 0.6f;
    for (const ScreenRect& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.Size().x) + " x " + std::to_string(screen.Size().y));
        const std::vector<Vignette::Vertex> triangles = Vignette::Triangles(screen, clearRadius);
        ASSERT_FALSE(triangles.empty());
        const glm::vec2 centre = screen.Centre(), half = 0.5f * screen.Size();
        // A grid over the whole screen: nothing inside the clear ellipse, full colour at the rim.
        const int steps = 40;
        for (int ix = 0; ix <= steps; ++ix) {
            for (int iy = 0; iy <= steps; ++iy) {
                const glm::vec2 share(float(ix) / steps, float(iy) / steps);
                const glm::vec2 p = screen.min + share * screen.Size();
                const glm::vec2 d = (p - centre) / half;
                const float coverage = CoverageAt(triangles, p);
                if (glm::length(d) < clearRadius * 0.999f) {
                    ASSERT_EQ(coverage, 0.0f) << "covered at " << share.x << ", " << share.y;
                } else if (glm::length(d) > clearRadius * 1.01f) {
                    EXPECT_GT(coverage, 0.0f) << "uncovered at " << share.x << ", " << share.y;
                }
            }
        }
        for (const glm::vec2& corner :
             {screen.min, screen.max, glm::vec2(screen.min.x, screen.max.y)}) {
            EXPECT_NEAR(CoverageAt(triangles, corner), 1.0f, 1e-4f);
        }
        // The middle third stays clear, where the figure and its aim are.
        for (const glm::vec2& p :
             {centre, centre + glm::vec2(half.x / 3, 0), centre - glm::vec2(0, half.y / 3)}) {
            EXPECT_EQ(CoverageAt(triangles, p), 0.0f);
        }
    }
}

}  // namespace
}  // namespace ink
