#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/UIRect.h"

namespace ink {

// A frame of colour round the edges of a rectangle that leaves an ellipse in the middle clear:
// what a player under fire sees, without losing sight of the figure and the aim in the centre.
// `clearRadius` is the clear ellipse's size as a share of the half width and half height.
class Vignette {
public:
    static constexpr int SEGMENTS = 64;  // a multiple of 8, so the corners are vertices

    struct Vertex {
        glm::vec2 position{0.0f};
        float alpha = 0.0f;  // share of the frame's opacity: 0 at the clear edge, 1 at the rim
    };

    // Triangles, three vertices each, covering the rectangle outside the clear ellipse.
    static std::vector<Vertex> Triangles(const ScreenRect& rect, float clearRadius);
    // The share of the frame's opacity at `distance` along a line from the centre (0) to the
    // rectangle's border (1), as the triangles lay it.
    static float ShareAt(float distance, float clearRadius);
};

}  // namespace ink
