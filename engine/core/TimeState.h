#pragma once

namespace ink {

// The world's clock as one frame sees it.
struct TimeState {
    float deltaTime = 0.0f;          // scaled; the fixed step inside FixedUpdate
    float unscaledDeltaTime = 0.0f;  // real frame time, clamped
    float timeScale = 1.0f;
    double time = 0.0;  // scaled time since the world started
    double unscaledTime = 0.0;
    double sceneLoadTime = 0.0;  // `time` at the last single scene load
    int frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace ink
