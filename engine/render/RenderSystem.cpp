/*
 * Draws a world through OpenGL: instanced meshes first, opaque then transparent, then blob shadows
 * and particles as flat sprites. InitGraphics builds the shader programs and shared buffers into a
 * Gpu, and until it succeeds Render does nothing. For each frame Render picks the window or a
 * smaller off-screen picture as the target, and DrawScene has the Gpu's DrawList gather the scene
 * and issues its batches. Mesh buffers are made at a mesh's first draw. The GL calls need a
 * current context, so ShutdownGraphics has to run before that context goes away.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cctype>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/OpenGl.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace ink {

namespace {

// How many RenderSystems hold a Gpu. InitGraphics adds one, ShutdownGraphics or the destructor
// takes it back, and HasGraphics reads it.
int g_graphicsUsers = 0;

// Fog and the outline, shared by both stages: simple shading works them and the light out per
// vertex (a driver that shades on the CPU pays for every pixel), full shading per pixel. The
// fog mode's precision is given: GLSL ES wants a uniform of both stages alike in each.
const char* MESH_COMMON = R"(uniform highp int uFogMode;
uniform vec3 uFog;
float FogVisibility(float d) {
    if (uFogMode == 1) {
        return clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    }
    if (uFogMode == 2) {
        return clamp(exp(-uFog.z * d), 0.0, 1.0);
    }
    if (uFogMode == 3) {
        float x = uFog.z * d;
        return clamp(exp(-x * x), 0.0, 1.0);
    }
    return 1.0;
}
// Brightest where the surface turns away from the eye: an outline, even in fog.
float RimAmount(vec3 normal, vec3 toEye) {
    float facing = max(dot(normal, toEye), 0.0);
    return pow(1.0 - facing, 2.0);
}
)";

// A matrix attribute takes one location per column, so aModel fills 3 to 6 and aNormalMatrix 7 to
// 9; PointInstances must feed the same numbers. With SIMPLE_SHADING the light, fog and rim are
// finished here and only interpolated afterwards; without it the world position and normal go on
// to the fragment stage.
const char* MESH_VERTEX = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
out vec2 vUv;
#ifdef SIMPLE_SHADING
uniform bool uUnlit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec3 vLight;
out float vVisibility;
out float vRim;
#else
out vec3 vWorld;
out vec3 vNormal;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 normal = aNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
#ifdef SIMPLE_SHADING
    normal = normalize(normal);
    vec3 toEye = uEye - world.xyz;
    float eyeDistance = length(toEye);
    vLight = uUnlit ? vec3(1.0)
                    : uAmbient + uLightColor * max(dot(normal, -uLightDirection), 0.0);
    vVisibility = FogVisibility(eyeDistance);
    vRim = RimAmount(normal, toEye / max(eyeDistance, 1e-4));
#else
    vWorld = world.xyz;
    vNormal = normal;
#endif
}
)";

// The pattern number picks stripes (1), checks (2) or smooth noise (3), and anything else leaves
// the plain colour. The pattern colour's alpha sets how strongly it covers the base. For checks,
// uv (1.2, 0.7) gives floors 1 + 0 = 1, so the pattern colour shows, while (1.2, 1.7) gives 2,
// which wraps to 0 and shows the base. The rim is added after the fog mix, so fog doesn't dim it.
const char* MESH_FRAGMENT = R"(in vec2 vUv;
uniform vec4 uColor;
uniform int uPattern;
uniform vec4 uPatternColor;
uniform vec2 uPatternScale;
uniform vec2 uOffset;
uniform vec3 uFogColor;
uniform vec4 uRim;
#ifdef SIMPLE_SHADING
in vec3 vLight;
in float vVisibility;
in float vRim;
#else
in vec3 vWorld;
in vec3 vNormal;
uniform bool uUnlit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
#endif
out vec4 fragColor;

float Hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x),
               mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
void main() {
    vec2 uv = vUv * uPatternScale + uOffset;
    float amount = 0.0;
    if (uPattern == 1) {
        amount = step(0.5, fract(uv.x));
    } else if (uPattern == 2) {
        amount = mod(floor(uv.x) + floor(uv.y), 2.0);
    } else if (uPattern == 3) {
        amount = Noise(uv);
    }
    vec3 base = mix(uColor.rgb, uPatternColor.rgb, amount * uPatternColor.a);
#ifdef SIMPLE_SHADING
    vec3 color = mix(uFogColor, base * vLight, vVisibility) + uRim.rgb * uRim.a * vRim;
#else
    vec3 lit = base;
    if (!uUnlit) {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        lit = base * (uAmbient + uLightColor * diffuse);
    }
    vec3 color = mix(uFogColor, lit, FogVisibility(length(vWorld - uEye)));
    if (uRim.a > 0.0) {
        color += uRim.rgb * uRim.a * RimAmount(normalize(vNormal), normalize(uEye - vWorld));
    }
#endif
    fragColor = vec4(color, uColor.a);
}
)";

// Sprite corners arrive already in world space, so there is no model matrix here. aUv carries
// three numbers: the corner's place in the quad and the edge style the fragment stage reads.
const char* SPRITE_VERTEX = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uv.z picks the edge: 0 square, 1 round, 2 a soft disc (blob shadows).
const char* SPRITE_FRAGMENT = R"(in vec3 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUv.xy * 2.0 - 1.0);
    float alpha = vColor.a;
    if (vUv.z > 1.5) {
        alpha *= 1.0 - smoothstep(0.35, 1.0, r);
    } else if (vUv.z > 0.5) {
        alpha *= 1.0 - smoothstep(0.75, 1.0, r);
    }
    if (alpha <= 0.002) {
        discard;
    }
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// The sources after the version line: the defines that pick a variant, then the stage's own.
struct ShaderSource {
    const char* defines = "";
    const char* common = "";
    const char* vertex;
    const char* fragment;
};

// Returns the shader's name, or 0 with the driver's log in `error`. A failed shader is deleted
// here, so the caller has nothing to free.
GLuint Compile(GLenum stage, const ShaderSource& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    // GLSL wants the version line before anything else, and the defines must come before the code
    // that tests them. The array's length has to match the 4 passed to glShaderSource.
    const char* sources[] = {gl::SHADER_PRELUDE, source.defines, source.common,
                             stage == GL_VERTEX_SHADER ? source.vertex : source.fragment};
    glShaderSource(shader, 4, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds both stages and joins them into a program, or returns 0 with `error` filled. The fragment
// stage isn't compiled once the vertex stage has failed, so the log is that of the first failure.
GLuint Link(const ShaderSource& source, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, source, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, source, error) : 0;
    if (!fs) {
        // `vs` may be 0 here, which glDeleteShader ignores.
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: the driver frees it when the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        error = log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

const ShaderSource FULL_MESH{"", MESH_COMMON, MESH_VERTEX, MESH_FRAGMENT};
const ShaderSource SIMPLE_MESH{"#define SIMPLE_SHADING 1\n", MESH_COMMON, MESH_VERTEX,
                               MESH_FRAGMENT};
const ShaderSource SPRITE{"", "", SPRITE_VERTEX, SPRITE_FRAGMENT};

// Where each copy of a mesh goes: the model matrix's four columns, then the normal matrix's
// three, read once per instance from the frame's instance buffer.
constexpr GLuint INSTANCE_MODEL = 3;
// Four past INSTANCE_MODEL, since the model matrix uses a location for each of its four columns.
constexpr GLuint INSTANCE_NORMAL = 7;

// Aims the instance attributes at the batch that starts at instance `first`. Neither GL 3.3 nor ES
// 3.0 can give a draw call a base instance, so the start goes into the pointers instead: `first` =
// 5 begins 5 * sizeof(Instance) bytes in. It changes the bound vertex array and records the bound
// GL_ARRAY_BUFFER, so both must be bound before the call.
void PointInstances(size_t first) {
    using I = DrawList::Instance;
    const size_t base = first * sizeof(I);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(
            INSTANCE_MODEL + c, 4, GL_FLOAT, GL_FALSE, sizeof(I),
            reinterpret_cast<void*>(base + offsetof(I, model) + c * sizeof(glm::vec4)));
    }
    for (GLuint c = 0; c < 3; ++c) {
        glVertexAttribPointer(
            INSTANCE_NORMAL + c, 3, GL_FLOAT, GL_FALSE, sizeof(I),
            reinterpret_cast<void*>(base + offsetof(I, normal) + c * sizeof(glm::vec3)));
    }
}

// The numbers are those FogVisibility in MESH_COMMON compares uFogMode with. 0 matches none of its
// branches and gives full visibility, so turning fog off needs no separate shader.
int FogModeIndex() {
    if (!RenderSettings::Fog()) {
        return 0;
    }
    switch (RenderSettings::GetFogMode()) {
        case FogMode::Linear:
            return 1;
        case FogMode::Exponential:
            return 2;
        case FogMode::ExponentialSquared:
            return 3;
    }
    return 0;
}

}  // namespace

// The GL objects of one RenderSystem, along with the draw list and vertex storage reused between
// frames. It has no destructor that frees GL objects; that takes a call to Release with the
// context current.
struct RenderSystem::Gpu {
    struct MeshBuffers {
        std::shared_ptr<const Mesh> keepAlive;  // so the address is never reused for another
        GLuint vao = 0;
        GLuint vbo = 0;
        GLsizei count = 0;
    };

    // A mesh shader program and where its uniforms are, looked up once each.
    struct MeshProgram {
        GLuint id = 0;
        std::map<std::string, GLint, std::less<>> uniforms;

        // Looks the name up in the driver once and remembers the answer, including -1 for a
        // uniform the program doesn't use. glUniform calls ignore -1, so DrawScene can set the
        // same names on either mesh program. Locations belong to one program, hence a cache in
        // each.
        GLint Uniform(const char* name) {
            auto it = uniforms.find(name);
            if (it == uniforms.end()) {
                it = uniforms.emplace(name, glGetUniformLocation(id, name)).first;
            }
            return it->second;
        }
    };

    MeshProgram fullMesh;    // lit, fogged and outlined per pixel
    MeshProgram simpleMesh;  // per vertex, for drivers that shade on the CPU
    GLuint spriteProgram = 0;
    GLuint spriteVao = 0;
    GLuint spriteVbo = 0;
    GLuint instanceVbo = 0;
    std::map<const Mesh*, MeshBuffers> meshes;
    DrawList list;
    std::vector<DrawList::ParticleVertex> shadowVertices;
    // The lower-resolution picture: colour and depth render buffers.
    GLuint offscreen = 0;
    GLuint offscreenBuffers[2] = {0, 0};
    glm::ivec2 offscreenSize{0};

    // Finds the mesh's vertex array, or builds it and uploads the vertices at the first request.
    // Building ends with no vertex array bound, so drawBatch binds its own after this call.
    MeshBuffers& Buffers(const Mesh& mesh) {
        auto it = meshes.find(&mesh);
        if (it != meshes.end()) {
            return it->second;
        }
        MeshBuffers b;
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        const auto& v = mesh.Vertices();
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(Mesh::Vertex)), v.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                              reinterpret_cast<void*>(offsetof(Mesh::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                              reinterpret_cast<void*>(offsetof(Mesh::Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                              reinterpret_cast<void*>(offsetof(Mesh::Vertex, uv)));
        // glVertexAttribPointer records whichever buffer is bound at that moment. The three
        // attributes above therefore read the mesh's own vertices, and those set up from here on
        // read the shared instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint a = INSTANCE_MODEL; a < INSTANCE_NORMAL + 3; ++a) {
            glEnableVertexAttribArray(a);
            // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
            glVertexAttribDivisor(a, 1);
        }
        PointInstances(0);
        glBindVertexArray(0);
        b.count = GLsizei(v.size());
        return meshes.emplace(&mesh, b).first->second;
    }

    // Zeroing the size makes the next scaled Render see a mismatch and build the buffers again, as
    // its sizes are at least 1 by 1.
    void ReleaseOffscreen() {
        if (offscreen) {
            glDeleteFramebuffers(1, &offscreen);
            glDeleteRenderbuffers(2, offscreenBuffers);
        }
        offscreen = offscreenBuffers[0] = offscreenBuffers[1] = 0;
        offscreenSize = glm::ivec2(0);
    }

    // Needs the context current. Names that are still 0 are ignored by the glDelete calls.
    void Release() {
        ReleaseOffscreen();
        for (auto& [mesh, b] : meshes) {
            glDeleteBuffers(1, &b.vbo);
            glDeleteVertexArrays(1, &b.vao);
        }
        meshes.clear();
        glDeleteBuffers(1, &spriteVbo);
        glDeleteBuffers(1, &instanceVbo);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteProgram(fullMesh.id);
        glDeleteProgram(simpleMesh.id);
        glDeleteProgram(spriteProgram);
        // Clears the cached uniform locations together with the ids, since they mean nothing for
        // another program.
        fullMesh = simpleMesh = MeshProgram{};
        spriteProgram = spriteVao = spriteVbo = instanceVbo = 0;
    }
};

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    // Without a current context the driver frees everything with the context itself.
    if (_gpu) {
        // ShutdownGraphics empties `_gpu`, so a system shut down first isn't counted off twice.
        --g_graphicsUsers;
    }
}

bool RenderSystem::HasGraphics() {
    return g_graphicsUsers > 0;
}

// Needs a current context. A repeated call returns true and changes nothing; a failed one leaves
// `_gpu` empty, so Render keeps returning at once and InitGraphics can be called again.
bool RenderSystem::InitGraphics() {
    if (_gpu) {
        return true;
    }
    auto gpu = std::make_unique<Gpu>();
    std::string error;
    gpu->fullMesh.id = Link(FULL_MESH, error);
    if (gpu->fullMesh.id) {
        gpu->simpleMesh.id = Link(SIMPLE_MESH, error);
    }
    if (gpu->simpleMesh.id) {
        gpu->spriteProgram = Link(SPRITE, error);
    }
    // Each program is linked only if the one before it succeeded, so a missing sprite program
    // stands for a failure in any of the three. The ids deleted below may be 0, which GL ignores.
    if (!gpu->spriteProgram) {
        Log::Error("The renderer cannot start: a shader failed to build: ", error);
        glDeleteProgram(gpu->fullMesh.id);
        glDeleteProgram(gpu->simpleMesh.id);
        return false;
    }
    // Has to exist before the first call to Gpu::Buffers, which ties each mesh's instance
    // attributes to it.
    glGenBuffers(1, &gpu->instanceVbo);
    glGenVertexArrays(1, &gpu->spriteVao);
    glGenBuffers(1, &gpu->spriteVbo);
    glBindVertexArray(gpu->spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->spriteVbo);
    using V = DrawList::ParticleVertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<void*>(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<void*>(offsetof(V, color)));
    glBindVertexArray(0);
    _gpu = std::move(gpu);
    ++g_graphicsUsers;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, so the name is checked before it is searched or logged.
    _softwareDriver = renderer && IsSoftwareDriver(renderer);
    Log::Info("Renderer ready: ", renderer ? renderer : "unnamed", ", OpenGL ",
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              _softwareDriver ? " (drawn on the CPU)" : "");
    return true;
}

// Matches anywhere in the name and in any case: "LLVMpipe (256 bits)" becomes "llvmpipe (256
// bits)", which contains "llvmpipe".
bool RenderSystem::IsSoftwareDriver(std::string_view renderer) {
    std::string lower(renderer);
    // std::tolower is undefined for negative values, so the characters go through unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer"}) {
        if (lower.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Call it while the context is still current, because it deletes GL objects. With no Gpu, as on a
// second call, it returns at once.
void RenderSystem::ShutdownGraphics() {
    if (!_gpu) {
        return;
    }
    Texture::ReleaseGraphics();
    _gpu->Release();
    _gpu.reset();
    --g_graphicsUsers;
}

// Sizes below 1 become 1, as a minimised window may report 0. That keeps the width / height in
// DrawScene from dividing by zero.
void RenderSystem::SetViewport(int width, int height) {
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
    Camera::SetViewportSize(_width, _height);
}

void RenderSystem::Render(World& world) {
    if (!_gpu) {
        return;
    }
    const float scale = RenderSettings::RenderScale();
    if (scale >= 1.0f) {
        DrawScene(world, _width, _height);
        return;
    }
    // Drawn small off screen and stretched over the window; widgets then draw at full size.
    Gpu& gpu = *_gpu;
    // The conversion to whole pixels cuts fractions off: 1280 x 720 at 0.5 gives 640 x 360, and a
    // width of 3 at 0.25 gives 0.75, cut to 0 and raised to 1.
    const glm::ivec2 size = glm::max(glm::ivec2(glm::vec2(_width, _height) * scale), glm::ivec2(1));
    if (size != gpu.offscreenSize) {
        gpu.ReleaseOffscreen();
        glGenFramebuffers(1, &gpu.offscreen);
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.offscreen);
        glGenRenderbuffers(2, gpu.offscreenBuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.offscreenBuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  gpu.offscreenBuffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.offscreenBuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  gpu.offscreenBuffers[1]);
        gpu.offscreenSize = size;
        // Checked only when the buffers are rebuilt. On failure the render scale goes back to 1,
        // so later frames take the direct path above and don't retry or warn every frame.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("The graphics driver cannot draw at a lower resolution; drawing at full.");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            gpu.ReleaseOffscreen();
            RenderSettings::SetRenderScale(1.0f);
            DrawScene(world, _width, _height);
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.offscreen);
    DrawScene(world, size.x, size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.offscreen);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied: GL refuses to blit depth with linear filtering, and nothing here
    // reads the depth afterwards.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Whatever draws next expects the window and its full size, while DrawScene left the viewport
    // at the small one.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
}

// Draws into whichever framebuffer is bound, with `width` and `height` as its size in pixels.
// Render binds the target first.
void RenderSystem::DrawScene(World& world, int width, int height) {
    _stats = Stats{};
    glViewport(0, 0, width, height);
    Camera* camera = Camera::Main();
    const glm::vec4 clear = camera ? camera->ClearColor() : glm::vec4(0.05f, 0.05f, 0.06f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear obeys the depth mask, so with depth writes off the old depth would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the picture is just the fallback clear colour, and the statistics stay at
    // zero.
    if (!camera) {
        return;
    }

    Gpu& gpu = *_gpu;
    gpu.list.Build(world, *camera);
    // The aspect ratio comes from the target's own size, which rounding can shift slightly from
    // the window's.
    const glm::mat4 viewProjection = camera->ViewProjection(float(width) / float(height));
    const glm::vec3 eye = camera->GetTransform().Position();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    // Uniform values belong to a program, so everything below is set again each frame on the
    // chosen one, and switching simple shading leaves no stale values.
    Gpu::MeshProgram& mesh = RenderSettings::SimpleShading() ? gpu.simpleMesh : gpu.fullMesh;
    glUseProgram(mesh.id);
    glUniformMatrix4fv(mesh.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    const Light* light = Light::Main();
    // With no light the colour is black, so lit surfaces get ambient only. The fallback direction
    // just gives the shader a valid unit vector.
    const glm::vec3 lightDirection =
        light ? light->Direction() : glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
    const glm::vec3 lightColor =
        light ? glm::vec3(light->Color()) * light->Intensity() : glm::vec3(0.0f);
    glUniform3fv(mesh.Uniform("uLightDirection"), 1, glm::value_ptr(lightDirection));
    glUniform3fv(mesh.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(mesh.Uniform("uAmbient"), 1,
                 glm::value_ptr(glm::vec3(RenderSettings::AmbientLight())));
    glUniform3fv(mesh.Uniform("uEye"), 1, glm::value_ptr(eye));
    glUniform1i(mesh.Uniform("uFogMode"), FogModeIndex());
    glUniform3fv(mesh.Uniform("uFogColor"), 1,
                 glm::value_ptr(glm::vec3(RenderSettings::FogColor())));
    glUniform3f(mesh.Uniform("uFog"), RenderSettings::FogStartDistance(),
                RenderSettings::FogEndDistance(), RenderSettings::FogDensity());

    const std::vector<DrawList::Instance>& instances = gpu.list.Instances();
    glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceVbo);
    // One upload holds the instances of all batches, and each batch then draws its own range of
    // it. Replacing the whole store each frame lets the driver keep the old one for draws still
    // under way.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(DrawList::Instance)),
                 instances.data(), GL_STREAM_DRAW);
    // Draws one batch, meaning a mesh with a material, for `b.count` instances starting at
    // `b.first`. It sets each material uniform every time, so nothing carries over from the batch
    // before.
    auto drawBatch = [&](const DrawList::Batch& b) {
        const Material& m = *b.material;
        Gpu::MeshBuffers& buffers = gpu.Buffers(*b.mesh);
        // Mirroring reverses the order of a triangle's corners. Without the switch, back-face
        // culling would remove the outside of mirrored meshes and show their inside.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        glUniform4fv(mesh.Uniform("uColor"), 1, glm::value_ptr(m.Color()));
        glUniform1i(mesh.Uniform("uPattern"), int(m.Pattern()));
        glUniform4fv(mesh.Uniform("uPatternColor"), 1, glm::value_ptr(m.PatternColor()));
        glUniform2fv(mesh.Uniform("uPatternScale"), 1, glm::value_ptr(m.PatternScale()));
        glUniform2fv(mesh.Uniform("uOffset"), 1, glm::value_ptr(m.MainTextureOffset()));
        glUniform1i(mesh.Uniform("uUnlit"), m.Unlit() ? 1 : 0);
        glUniform4fv(mesh.Uniform("uRim"), 1, glm::value_ptr(b.rim));
        glBindVertexArray(buffers.vao);
        // Binding a vertex array doesn't change GL_ARRAY_BUFFER, so the instance buffer is bound
        // explicitly before PointInstances records it.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceVbo);
        PointInstances(b.first);
        glDrawArraysInstanced(GL_TRIANGLES, 0, buffers.count, GLsizei(b.count));
        ++_stats.drawCalls;
    };
    for (const DrawList::Batch& b : gpu.list.OpaqueBatches()) {
        drawBatch(b);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones, but they write no depth and so can't
    // cut out what is drawn behind them later. They blend in the order the list gives.
    glDepthMask(GL_FALSE);
    for (const DrawList::Batch& b : gpu.list.TransparentBatches()) {
        drawBatch(b);
    }
    // Counts list entries, while `drawCalls` counts batches: ten entries drawn as one batch add 10
    // here and 1 there.
    _stats.meshes = int(gpu.list.Opaque().size() + gpu.list.Transparent().size());
    glFrontFace(GL_CW);

    // Shadows, then particles: flat sprites that never write depth.
    glDisable(GL_CULL_FACE);
    glUseProgram(gpu.spriteProgram);
    glUniformMatrix4fv(glGetUniformLocation(gpu.spriteProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glBindVertexArray(gpu.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.spriteVbo);
    // Sends one group of triangles in a single draw. The groups share one buffer, each replacing
    // the last one's contents, so a group has to be drawn before the next is uploaded.
    auto drawSprites = [&](const std::vector<DrawList::ParticleVertex>& vertices) {
        if (vertices.empty()) {
            return;
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(vertices[0])),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        ++_stats.drawCalls;
    };
    // Clearing keeps the vector's capacity, so later frames can usually fill it without
    // allocating.
    gpu.shadowVertices.clear();
    for (const DrawList::ShadowDraw& s : gpu.list.Shadows()) {
        // Each shadow is a level square reaching `radius` to either side of its centre, cut into
        // the triangles a b c and a c d. A radius of 0.5 at (2, 0, 3) puts a at (1.5, 0, 2.5) and
        // c at (2.5, 0, 3.5). The 2 in the third uv slot picks the soft disc edge.
        const glm::vec3 x(s.radius, 0, 0), z(0, 0, s.radius);
        const glm::vec4 color(0, 0, 0, s.opacity);
        const DrawList::ParticleVertex a{s.centre - x - z, {0, 0, 2}, color};
        const DrawList::ParticleVertex b{s.centre + x - z, {1, 0, 2}, color};
        const DrawList::ParticleVertex c{s.centre + x + z, {1, 1, 2}, color};
        const DrawList::ParticleVertex d{s.centre - x + z, {0, 1, 2}, color};
        gpu.shadowVertices.insert(gpu.shadowVertices.end(), {a, b, c, a, c, d});
    }
    drawSprites(gpu.shadowVertices);
    drawSprites(gpu.list.BlendedParticles());
    // Additive particles only add light, scaled by alpha, so their order among themselves doesn't
    // matter. They come last because the two groups before them need the ordinary blend set
    // earlier.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawSprites(gpu.list.AdditiveParticles());
    _stats.shadows = int(gpu.list.Shadows().size());
    _stats.particles = int(gpu.list.ParticleCount());

    // Later drawing in the same context starts with depth writes on and with blending, depth
    // testing and culling off.
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace ink
