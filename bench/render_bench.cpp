// Frame time of an arena with 50 stick figures, blob shadows and particles at 1280 x 720 under
// Mesa's software renderer, and the cost of 200 widgets with and without the GPU. Without a
// display the window is drawn offscreen (SDL's offscreen driver), so it runs anywhere.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/stickman/StickFigureRig.h"

namespace {

using namespace ink;

// The window, the renderer's viewport and the input's screen size are all set from this pair, so
// they agree.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
// The simulated step is the same however long a frame takes to draw, so a slow machine does the
// same work per iteration as a fast one.
constexpr float FRAME = 1.0f / 60.0f;

// The first call opens the window and later calls return that same one until the process ends. A
// failed open is kept too: later calls return null without trying again, so each GPU benchmark
// checks the result and skips.
Window* SharedWindow() {
    static std::unique_ptr<Window> window = [] {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            // This has to come before the window opens. The last argument, 0, keeps a driver
            // already chosen in the environment, and an empty DISPLAY counts as none.
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        }
        Window::Config config;
        config.width = WIDTH;
        config.height = HEIGHT;
        std::string error;
        std::unique_ptr<Window> w = Window::Open(config, error);
        if (!w) {
            std::fprintf(stderr, "bench_render: no window (%s)\n", error.c_str());
        }
        return w;
    }();
    return window.get();
}

MaterialRef Colour(glm::vec4 color) {
    auto m = std::make_shared<Material>();
    m->SetColor(color);
    return m;
}

// The layout treats the position as the box's centre: a floor 1 high at y = -0.5 has its top at 0,
// where the figures stand. Boxes given the same material share one object, so changing it changes
// them all.
Entity* Box(World& world, const char* name, glm::vec3 position, glm::vec3 size, MaterialRef m) {
    Entity* e = world.CreateEntity(name);
    e->GetTransform().SetPosition(position);
    e->GetTransform().SetLocalScale(size);
    e->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
    return e;
}

void BuildArena(World& world) {
    Entity* camera = world.CreateEntity("Camera");
    camera->SetTag(Camera::MAIN_TAG);
    camera->GetTransform().SetPosition({0, 14, -26});
    camera->GetTransform().SetEulerAngles({28, 0, 0});
    camera->AddComponent<Camera>()->SetFarClipPlane(120.0f);
    world.CreateEntity("Sun")->AddComponent<Light>()->GetTransform().SetEulerAngles({50, 30, 0});
    // Fog is set through static calls, not on the world passed in.
    RenderSettings::SetFog(true);
    RenderSettings::SetFogStartDistance(30.0f);
    RenderSettings::SetFogEndDistance(90.0f);

    auto floor = Colour({0.55f, 0.2f, 0.12f, 1});
    floor->SetPattern(TexturePattern::Checks);
    floor->SetPatternScale({30, 30});
    Box(world, "Floor", {0, -0.5f, 0}, {60, 1, 60}, floor);
    auto wall = Colour({0.35f, 0.12f, 0.1f, 1});
    Box(world, "North", {0, 2, 30}, {60, 5, 1}, wall);
    Box(world, "South", {0, 2, -30}, {60, 5, 1}, wall);
    Box(world, "East", {30, 2, 0}, {1, 5, 60}, wall);
    Box(world, "West", {-30, 2, 0}, {1, 5, 60}, wall);
    auto crate = Colour({0.9f, 0.5f, 0.15f, 1});
    for (int i = 0; i < 20; ++i) {
        // Crates run along x from -22 to 21.7 while z cycles through -8, 0 and 8.
        Box(world, "Crate", {-22.0f + 2.3f * float(i), 0.75f, 8.0f * float(i % 3) - 8.0f},
            glm::vec3(1.5f), crate);
    }
    for (int i = 0; i < 50; ++i) {
        Entity* figure = world.CreateEntity("Stickman");
        // Ten figures to a row, five rows: i = 23 gives column 3, row 2, so x = -6 and z = -2. The
        // integer division picks the row.
        figure->GetTransform().SetPosition(
            {-18.0f + 4.0f * float(i % 10), 0, -12.0f + 5.0f * float(i / 10)});
        // 37 shares no factor with 360, so no two of the 50 figures face the same way.
        figure->GetTransform().SetEulerAngles({0, 37.0f * float(i), 0});
        figure->AddComponent<StickFigureRig>();
        figure->AddComponent<BlobShadow>();
    }
    for (int i = 0; i < 4; ++i) {
        Entity* fx = world.CreateEntity("Fire");
        fx->GetTransform().SetPosition({-15.0f + 10.0f * float(i), 0.5f, 5});
        fx->GetTransform().SetEulerAngles({-90, 0, 0});
        auto* p = fx->AddComponent<ParticleSystem>();
        p->SetRate(60.0f);
        p->SetStartColor({1, 0.6f, 0.1f, 1});
        p->SetEndColor({0.8f, 0.1f, 0.0f, 0});
    }
}

// One world with the renderer and widgets, drawing into the shared window.
struct Scene {
    World world;
    // Both pointers are borrowed: the world owns the systems and they are valid only as long as it
    // is.
    RenderSystem* render = nullptr;
    UISystem* ui = nullptr;

    // With gpu true a GL context must already be current, so callers get the shared window first.
    // With gpu false no graphics are set up, yet the render system is still added to the world.
    explicit Scene(bool gpu) {
        world.AddSystem(std::make_unique<InputSystem>()).SetScreenSize(WIDTH, HEIGHT);
        render = &world.AddSystem(std::make_unique<RenderSystem>());
        ui = &world.AddSystem(std::make_unique<UISystem>());
        if (gpu) {
            render->InitGraphics();
            render->SetViewport(WIDTH, HEIGHT);
            ui->InitGraphics();
        } else {
            ui->InitCpuDrawing();
        }
    }
    // The body runs before the members are destroyed, so the systems still exist here. It also
    // runs for a CPU scene, so both calls must accept a system whose InitGraphics was never
    // called.
    ~Scene() {
        ui->ShutdownGraphics();
        render->ShutdownGraphics();
    }
};

void BM_ArenaFrame(benchmark::State& state) {
    Window* window = SharedWindow();
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    Scene scene(true);
    BuildArena(scene.world);
    // Thirty steps of 1/60 s put half a second of simulated time outside the measurement.
    for (int i = 0; i < 30; ++i) {
        scene.world.Frame(FRAME);  // particles fill up
    }
    for (auto _ : state) {
        scene.world.Frame(FRAME);
        // GL may queue commands and return early; waiting here makes the iteration include the
        // drawing itself.
        glFinish();
        window->Present();
    }
    // These counters describe the last frame drawn, not an average over the run.
    const RenderSystem::Stats& s = scene.render->LastFrame();
    state.counters["draws"] = s.drawCalls;
    state.counters["particles"] = s.particles;
    state.counters["shadows"] = s.shadows;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BuildWidgets(World& world) {
    Entity* root = world.CreateEntity("Canvas");
    root->AddComponent<Canvas>();
    for (int i = 0; i < 200; ++i) {
        Entity* e = world.CreateEntity("Widget", root);
        auto* r = e->AddComponent<UIRect>();
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetSize({170, 90});
        // Columns are 190 apart for widgets 170 wide, leaving gaps of 20, but rows are 52 apart
        // for widgets 90 high, so neighbouring rows overlap by 38.
        r->SetOffset({20.0f + 190.0f * float(i % 10), 20.0f + 52.0f * float(i / 10)});
        // Each kind gets 50 of the 200 widgets. Buttons also add a label entity of their own,
        // making 250 entities below the canvas.
        switch (i % 4) {
            case 0: {
                e->AddComponent<Button>();
                Entity* label = world.CreateEntity("Label", e);
                label->AddComponent<Text>()->SetText("PLAY " + std::to_string(i));
                break;
            }
            case 1:
                // This case sees i = 1, 5, 9, 13 and so on, so i % 8 alternates between 1 and 5:
                // 25 stars and 25 rounded rectangles.
                e->AddComponent<Image>()->SetShape(i % 8 == 1 ? ImageShape::Star
                                                              : ImageShape::RoundedRectangle);
                break;
            case 2:
                e->AddComponent<Text>()->SetText("Best time 01:23");
                break;
            default:
                e->AddComponent<Slider>()->SetValueWithoutNotify(0.6f);
                break;
        }
    }
}

void BM_Widgets200Cpu(benchmark::State& state) {
    Scene scene(false);
    BuildWidgets(scene.world);
    // One untimed frame keeps first-frame setup out of the results.
    scene.world.Frame(FRAME);
    for (auto _ : state) {
        scene.world.Frame(FRAME);
    }
    state.counters["vertices"] = scene.ui->Painter()->LastVertexCount();
}
BENCHMARK(BM_Widgets200Cpu)->Unit(benchmark::kMicrosecond);

void BM_Widgets200Gpu(benchmark::State& state) {
    Window* window = SharedWindow();
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    Scene scene(true);
    BuildWidgets(scene.world);
    scene.world.Frame(FRAME);
    for (auto _ : state) {
        scene.world.Frame(FRAME);
        glFinish();
        window->Present();
    }
    state.counters["vertices"] = scene.ui->Painter()->LastVertexCount();
}
// Reported in milliseconds, while the CPU variant reports microseconds; convert before comparing
// the two.
BENCHMARK(BM_Widgets200Gpu)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
