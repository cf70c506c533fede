#include "engine/ui/Vignette.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace ink {

namespace {

// Rings from the clear ellipse out to the rim, with the share of opacity each carries: the
// colour eases in, so the frame has no hard inner edge.
constexpr float RING_AT[] = {0.0f, 0.45f, 1.0f};
constexpr float RING_ALPHA[] = {0.0f, 0.35f, 1.0f};
constexpr int RINGS = 3;

}  // namespace

float Vignette::ShareAt(float distance, float clearRadius) {
    const float clear = std::clamp(clearRadius, 0.0f, 1.0f);
    if (distance <= clear) {
        return 0.0f;
    }
    const float t = clear < 1.0f ? std::min(1.0f, (distance - clear) / (1.0f - clear)) : 1.0f;
    for (int ring = 0; ring + 1 < RINGS; ++ring) {
        if (t <= RING_AT[ring + 1]) {
            const float k = (t - RING_AT[ring]) / (RING_AT[ring + 1] - RING_AT[ring]);
            return RING_ALPHA[ring] + k * (RING_ALPHA[ring + 1] - RING_ALPHA[ring]);
        }
    }
    return 1.0f;
}

std::vector<Vignette::Vertex> Vignette::Triangles(const ScreenRect& rect, float clearRadius) {
    const glm::vec2 centre = rect.Centre();
    const glm::vec2 half = 0.5f * rect.Size();
    const float clear = std::clamp(clearRadius, 0.0f, 1.0f);
    std::vector<glm::vec2> spokes(SEGMENTS + 1);
    for (int i = 0; i <= SEGMENTS; ++i) {
        const float angle = glm::two_pi<float>() * float(i % SEGMENTS) / float(SEGMENTS);
        spokes[i] = {std::cos(angle), std::sin(angle)};
    }
    // A point on ring `ring` along spoke `d`: from the ellipse to the rectangle's border.
    auto at = [&](const glm::vec2& d, int ring) {
        const glm::vec2 inner = d * clear;
        const glm::vec2 outer = d / std::max(std::abs(d.x), std::abs(d.y));
        return Vertex{centre + half * glm::mix(inner, outer, RING_AT[ring]), RING_ALPHA[ring]};
    };
    std::vector<Vertex> out;
    out.reserve(size_t(SEGMENTS) * (RINGS - 1) * 6);
    for (int i = 0; i < SEGMENTS; ++i) {
        for (int ring = 0; ring + 1 < RINGS; ++ring) {
            const Vertex a = at(spokes[i], ring), b = at(spokes[i + 1], ring);
            const Vertex c = at(spokes[i], ring + 1), d = at(spokes[i + 1], ring + 1);
            out.insert(out.end(), {a, c, d, a, d, b});
        }
    }
    return out;
}

}  // namespace ink
