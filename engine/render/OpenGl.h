#pragma once

// The OpenGL the engine draws with: 3.3 core through epoxy on the desktop, OpenGL ES 3.0 (the
// browser's WebGL 2) on the web. The engine uses only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace ink::gl {

// The version line every shader starts with; the sources after it are one GLSL for both.
#ifdef __EMSCRIPTEN__
inline constexpr const char* GLSL_VERSION = "#version 300 es";
inline constexpr const char* SHADER_PRELUDE = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* GLSL_VERSION = "#version 330 core";
inline constexpr const char* SHADER_PRELUDE = "#version 330 core\n";
#endif

}  // namespace ink::gl
