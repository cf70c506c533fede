#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Runtime.h"
#include "engine/core/Entity.h"
#include "engine/input/BoundControls.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputSource.h"
#include "engine/ui/UIRect.h"
#include "game/model/GameModel.h"
#include "tests/support/TempFolder.h"

// Input written by the test; whatever is queued arrives at the next frame start.
class QueuedSource : public ink::InputSource {
public:
    void Poll(double, ink::InputEvents& events) override { next.DeliverTo(events); }
    ink::InputEventQueue next;
};

// The real game, headless, on the real content, with a settings store in a throw-away folder
// that can be closed and opened again.
class GameFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 50.0f;

    void SetUp() override { Open(); }
    void TearDown() override { Close(); }

    void Open() {
        // The model outlives every world; nothing of an earlier world may be taken for this one's.
        GameModel::Player = nullptr;
        GameModel::EnemiesList = nullptr;
        GameModel::Kills = 0;
        RuntimeConfig config;
        config.contentDir = INKFIRE_CONTENT_DIR_FOR_TESTS;
        config.dataDir = _dataDir.Path().string();
        config.seed = 7;
        std::string error;
        runtime = Runtime::Create(config, error);
        ASSERT_TRUE(runtime) << error;
        runtime->Input().AddSource(&source);
    }
    void Close() {
        if (runtime) {
            runtime->Input().RemoveSource(&source);
            runtime.reset();
        }
    }

    ink::World& World() { return runtime->World(); }
    // As the game's loops run a frame: a replay the menu asked for plays in it.
    void Frame() { runtime->Frame(FRAME); }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += FRAME) {
            Frame();
        }
    }

    // An object by its path under the canvas, shown or hidden.
    ink::Entity* Hud(const std::string& path) {
        ink::Entity* canvas = World().Find("Canvas");
        return canvas ? canvas->Find(path) : nullptr;
    }
    bool IsShown(const std::string& path) {
        ink::Entity* e = Hud(path);
        return e && e->ActiveInHierarchy();
    }
    // A finger taps the middle of a widget, as a player would.
    void Tap(const std::string& path) {
        ink::Entity* e = Hud(path);
        ASSERT_TRUE(e && e->ActiveInHierarchy()) << path << " is not on the screen";
        const glm::vec2 screen(ink::Input::ScreenWidth(), ink::Input::ScreenHeight());
        source.next.TouchBegin(0, ink::UIRect::RectOf(*e).Centre() / screen);
        Frame();
        source.next.TouchEnd(0);
        Frame();
    }
    void PressKey(ink::Key key) {
        source.next.KeyDown(key);
        Frame();
        source.next.KeyUp(key);
        Frame();
    }
    void PressButton(const char* button) {
        source.next.ButtonDown(button);
        Frame();
        source.next.ButtonUp(button);
        Frame();
    }
    // A pad button, with everything the game's bindings give it (Start is Submit and Pause).
    void PressPad(ink::GamepadButton button) { Press({false, ink::Key::Unknown, button}); }
    // A key or pad button through the game's bindings, as the keyboard or a pad sends it.
    void Press(const ink::BoundControls::Control& control) {
        ink::BoundControls bound(runtime->Bindings());
        for (const bool down : {true, false}) {
            if (control.isKey) {
                bound.SetKey(control.key, down, source.next);
            } else {
                bound.SetPadButton(0, control.pad, down, source.next);
            }
            Frame();
        }
    }

    std::unique_ptr<Runtime> runtime;
    QueuedSource source;

private:
    const ink::test::TempFolder _dataDir;
};
