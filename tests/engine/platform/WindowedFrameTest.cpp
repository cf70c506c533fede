#include <gtest/gtest.h>
#include <stb_image.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/StandardWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TempFolder.h"

namespace ink::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* CHILD_MARK = "INKFIRE_TEST_UNDER_XVFB";

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Without a display the test runs again in a child process under xvfb-run. Returns why the
// test cannot run at all, or nothing once the child has run (its failures are reported here).
std::optional<std::string> RerunUnderXvfb() {
    if (std::getenv(CHILD_MARK)) {
        return "xvfb-run started the test without a display";
    }
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        return "xvfb-run is not installed (package xvfb), so there is no display to draw in";
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The display and driver libraries (D-Bus, Mesa) leave allocations behind at exit that the
    // leak checker cannot pin on anyone; memory errors are still caught in the child, and our
    // own leaks by the headless tests of the same code.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string sanitizer =
        "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' ";
    // Each child starts looking for a free display number at its own place: tests run side by
    // side, and xvfb-run's own search races with itself.
    const std::string display = std::to_string(100 + ::getpid() % 5000);
    const std::string command =
        sanitizer + CHILD_MARK + "=1 xvfb-run -a -n " + display + " -s '-screen 0 640x480x24' '" +
        self + "' --gtest_filter=" + info->test_suite_name() + "." + info->name() + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return "cannot start xvfb-run";
    }
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    return std::nullopt;
}

#define RUN_WITH_A_DISPLAY()                                           \
    if (!HasDisplay()) {                                               \
        if (const std::optional<std::string> why = RerunUnderXvfb()) { \
            GTEST_SKIP() << *why;                                      \
        }                                                              \
        return;                                                        \
    }

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    // From the top-left, as the file stores it.
    glm::ivec3 At(int x, int y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

Pixels ReadPng(const fs::path& path) {
    Pixels p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    if (data) {
        p.rgba.assign(data, data + size_t(p.width) * size_t(p.height) * 4);
        stbi_image_free(data);
    }
    return p;
}

void ExpectColour(const Pixels& p, int x, int y, glm::ivec3 expected, const char* what) {
    const glm::ivec3 got = p.At(x, y);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(got[c], expected[c], 6) << what << " at (" << x << ", " << y << "): got "
                                            << got.r << " " << got.g << " " << got.b;
    }
}

// A window with the 3D renderer and the widgets drawing into it, and a scene built in code:
// a camera at the origin looking along +Z over a black background.
class WindowedFrameTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 240;

    void Open() {
        Window::Config config;
        config.width = WIDTH;
        config.height = HEIGHT;
        std::string error;
        window = Window::Open(config, error);
        ASSERT_TRUE(window) << error;
        ASSERT_EQ(window->DrawableSize(), glm::ivec2(WIDTH, HEIGHT));
        WorldSystems systems = WorldSystems::None();
        systems.input = systems.render = systems.ui = true;
        engine = std::make_unique<StandardWorld>(systems);
        world = &engine->GetWorld();
        render = engine->Render();
        ui = engine->UI();
        ASSERT_TRUE(render->InitGraphics());
        ASSERT_TRUE(ui->InitGraphics());
        Entity* camera = world->CreateEntity("Camera");
        camera->SetTag(Camera::MAIN_TAG);
        camera->AddComponent<Camera>()->SetClearColor({0, 0, 0, 1});
        RenderSettings::Reset();
    }
    void TearDown() override {
        if (engine) {
            ui->ShutdownGraphics();
            render->ShutdownGraphics();
            engine.reset();
        }
        window.reset();
        RenderSettings::Reset();
        RenderSettings::SetSimpleShading(false);
    }
    Entity* Box(const char* name, glm::vec3 position, float size, glm::vec4 color) {
        Entity* e = world->CreateEntity(name);
        e->GetTransform().SetPosition(position);
        e->GetTransform().SetLocalScale(glm::vec3(size));
        auto material = std::make_shared<Material>();
        material->SetColor(color);
        material->SetUnlit(true);  // exact colours to compare
        e->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        return e;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<StandardWorld> engine;
    World* world = nullptr;
    RenderSystem* render = nullptr;
    UISystem* ui = nullptr;
    TempFolder folder;
};

TEST_F(WindowedFrameTest, ObjectsFogAndWidgetsShowInTheirColoursWhereTheyAre) {
    RUN_WITH_A_DISPLAY();
    Open();
    Box("Near", {0, 0, 5}, 1.0f, {1, 0, 0, 1});
    // 12 m right and 40 m ahead: past the fog's end, so drawn all in fog colour.
    Box("Far", {12, 0, 40}, 10.0f, {0, 0, 1, 1});
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(10.0f);
    RenderSettings::SetFogEndDistance(20.0f);
    RenderSettings::SetFogColor({0, 1, 0, 1});

    Entity* canvas = world->CreateEntity("Canvas");
    auto* c = canvas->AddComponent<Canvas>();
    c->SetReferenceResolution({WIDTH, HEIGHT});
    Entity* badge = world->CreateEntity("Badge", canvas);
    auto* rect = badge->AddComponent<UIRect>();
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetSize({80, 60});
    rect->SetOffset({10, -10});
    badge->AddComponent<Panel>()->SetColor({1, 1, 0, 1});

    const glm::ivec2 size = window->DrawableSize();
    render->SetViewport(size.x, size.y);
    world->GetSystem<InputSystem>()->SetScreenSize(size.x, size.y);
    world->Frame(1.0f / 60.0f);
    const fs::path file = folder.Path() / "frame.png";
    ASSERT_TRUE(ScreenCapture::WriteBackBuffer(file.string(), size.x, size.y));
    window->Present();

    const Pixels p = ReadPng(file);
    ASSERT_EQ(p.width, WIDTH);
    ASSERT_EQ(p.height, HEIGHT);
    ExpectColour(p, WIDTH / 2, HEIGHT / 2, {255, 0, 0}, "the near box");
    ExpectColour(p, int(0.72f * WIDTH), HEIGHT / 2, {0, 255, 0}, "the box beyond the fog");
    ExpectColour(p, 50, 40, {255, 255, 0}, "the panel");
    ExpectColour(p, WIDTH - 10, 10, {0, 0, 0}, "the background");
}

// Simple shading lights and fogs per vertex: on flat faces it must give the colours the full,
// per-pixel shading gives, lit, unlit and in fog, or the cheaper look is a different game.
TEST_F(WindowedFrameTest, SimpleShadingGivesTheColoursOfTheFullShading) {
    RUN_WITH_A_DISPLAY();
    Open();
    RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
    Entity* sun = world->CreateEntity("Sun");  // shining along +Z, onto the faces we see
    sun->AddComponent<Light>()->SetIntensity(0.5f);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(0.0f);
    RenderSettings::SetFogEndDistance(20.0f);
    RenderSettings::SetFogColor({0, 1, 0, 1});
    struct Sample {
        const char* what;
        glm::vec3 centre;
        bool unlit;
    };
    const Sample samples[] = {
        {"a near lit box", {-1.2f, 0.6f, 5.0f}, false},
        {"a lit box half in fog", {1.8f, 0.0f, 10.0f}, false},
        {"an unlit box", {-1.2f, -0.8f, 5.0f}, true},
    };
    for (const Sample& s : samples) {
        Box(s.what, s.centre, 1.0f, {1, 0, 0, 1})
            ->GetComponent<MeshRenderer>()
            ->SharedMaterial()
            ->SetUnlit(s.unlit);
    }
    const glm::ivec2 size = window->DrawableSize();
    render->SetViewport(size.x, size.y);
    const glm::mat4 viewProjection = Camera::Main()->ViewProjection(float(WIDTH) / HEIGHT);
    for (const bool simple : {false, true}) {
        SCOPED_TRACE(simple ? "simple shading" : "full shading");
        RenderSettings::SetSimpleShading(simple);
        world->Frame(1.0f / 60.0f);
        const fs::path file = folder.Path() / "shaded.png";
        ASSERT_TRUE(ScreenCapture::WriteBackBuffer(file.string(), size.x, size.y));
        window->Present();
        const Pixels p = ReadPng(file);
        ASSERT_EQ(p.width, WIDTH);
        for (const Sample& s : samples) {
            // Where the ray to the box's centre meets its front face, half a metre nearer.
            const glm::vec3 onFace = s.centre * ((s.centre.z - 0.5f) / s.centre.z);
            const glm::vec4 clip = viewProjection * glm::vec4(s.centre, 1.0f);
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            const float visibility = RenderSettings::FogVisibility(glm::length(onFace));
            const glm::vec3 lit = glm::vec3(1, 0, 0) * (s.unlit ? 1.0f : 0.2f + 0.5f);
            const glm::vec3 colour = glm::mix(glm::vec3(0, 1, 0), lit, visibility);
            ExpectColour(p, int((ndc.x * 0.5f + 0.5f) * WIDTH), int((0.5f - ndc.y * 0.5f) * HEIGHT),
                         glm::ivec3(glm::round(colour * 255.0f)), s.what);
        }
    }
}

TEST_F(WindowedFrameTest, ARunEndedByAFrameLimitSavesItsLastFrame) {
    RUN_WITH_A_DISPLAY();
    Open();
    Box("Near", {0, 0, 5}, 1.0f, {0, 0, 1, 1});
    MainLoop::Limits limits;
    limits.frames = 3;
    limits.screenshot = (folder.Path() / "shots" / "last.png").string();
    EXPECT_EQ(MainLoop::Run(*world, *window, nullptr, limits), 3);
    const Pixels p = ReadPng(limits.screenshot);
    ASSERT_EQ(p.width, WIDTH);
    ExpectColour(p, WIDTH / 2, HEIGHT / 2, {0, 0, 255}, "the box");
}

}  // namespace
}  // namespace ink::test
