#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "tests/support/WorldFixture.h"

namespace ink::test {

// What widget handlers call in these tests: it writes down every call.
class Recorder : public Component {
public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Pick(int n) { calls.push_back("Pick " + std::to_string(n)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    void Set(bool on) { calls.push_back(on ? "Set on" : "Set off"); }
    void Level(float v) { calls.push_back("Level " + std::to_string(int(v * 100 + 0.5f))); }
};

// Input that the test writes: whatever is queued arrives at the next frame start.
class QueuedSource : public InputSource {
public:
    void Poll(double, InputEvents& events) override { next.DeliverTo(events); }
    InputEventQueue next;
};

// A headless world with input and widgets, a screen of the size asked for, and a content
// folder of the test's own. Positions the tests touch are pixels, bottom-left origin.
class UIFixture : public WorldFixture {
protected:
    explicit UIFixture(const WorldSystems& systems = Systems()) : WorldFixture(systems) {}
    static WorldSystems Systems() {
        WorldSystems systems = WorldSystems::None();
        systems.input = systems.ui = true;
        return systems;
    }

    void SetUp() override {
        TypeRegistry& r = TypeRegistry::Instance();
        RegisterRenderTypes(r);
        RegisterUITypes(r);
        r.Add<Recorder>("Recorder")
            .Method("Hit", &Recorder::Hit)
            .Method("Pick", &Recorder::Pick)
            .Method("Say", &Recorder::Say)
            .Method("Set", &Recorder::Set)
            .Method("Level", &Recorder::Level);
        input->AddSource(&source);
        SetScreen(1280, 720);
    }
    void TearDown() override { input->RemoveSource(&source); }

    void SetScreen(int width, int height) {
        screen = {float(width), float(height)};
        input->SetScreenSize(width, height);
    }
    // Loads a scene whose entities are `entities` plus a "Log" entity with a Recorder; the
    // widgets go under a canvas named "Canvas" that fits a 1920 x 1080 layout by height.
    bool Load(const std::string& widgets, const std::string& extra = "") {
        const std::string scene = R"({"entities": [
            {"name": "Log", "components": [{"type": "Recorder"}]},
            {"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": 1}],
             "children": )" + widgets +
                                  "}" + (extra.empty() ? "" : ", " + extra) + "]}";
        Write("scenes/Test", scene);
        const bool ok = world.LoadSceneNow("Test");
        if (ok) {
            world.Frame(FRAME);  // Starts run, nothing touched yet
        }
        return ok;
    }
    std::string LastError() const {
        return loader.LastError() ? loader.LastError()->Text() : std::string();
    }
    const std::vector<std::string>& Calls() {
        return world.Find("Log")->GetComponent<Recorder>()->calls;
    }

    glm::vec2 Normalized(glm::vec2 pixels) const { return pixels / screen; }
    // A tap: down in one frame, up in the next (released where it went down unless `to`).
    void Tap(glm::vec2 at, std::optional<glm::vec2> to = std::nullopt, int finger = 0) {
        source.next.TouchBegin(finger, Normalized(at));
        world.Frame(FRAME);
        if (to) {
            source.next.TouchMove(finger, Normalized(*to));
            world.Frame(FRAME);
        }
        source.next.TouchEnd(finger);
        world.Frame(FRAME);
    }
    void Press(Key key) {
        source.next.KeyDown(key);
        world.Frame(FRAME);
        source.next.KeyUp(key);
        world.Frame(FRAME);
    }
    void PressButton(const std::string& button) {
        source.next.ButtonDown(button);
        world.Frame(FRAME);
        source.next.ButtonUp(button);
        world.Frame(FRAME);
    }
    void Nudge(const std::string& axis, float value) {
        source.next.SetAxis(axis, value);
        world.Frame(FRAME);
        source.next.SetAxis(axis, 0.0f);
        world.Frame(FRAME);
    }
    template <class T>
    T* Widget(const std::string& path) {
        Entity* e = world.Find(path);
        EXPECT_TRUE(e) << path;
        return e ? e->GetComponent<T>() : nullptr;
    }

    InputSystem* input = engine.Input();
    UISystem* ui = engine.UI();
    QueuedSource source;
    glm::vec2 screen{1280, 720};
};

}  // namespace ink::test
