#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Settings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameController.h"
#include "game/model/GameModel.h"
#include "game/ui/UiTypes.h"
#include "game/world/WorldTypes.h"
#include "tests/support/RunFor.h"
#include "tests/support/TempFolder.h"

// Presses keys and buttons on the frame after they are asked for, as a person would.
class PressSource : public ink::InputSource {
public:
    void PressKey(ink::Key key) { _keys.push_back(key); }
    void PressButton(const std::string& button) { _buttons.push_back(button); }

    void Poll(double, ink::InputEvents& events) override {
        for (ink::Key key : _held) {
            events.KeyUp(key);
        }
        for (const std::string& button : _heldButtons) {
            events.ButtonUp(button);
        }
        _held = std::move(_keys);
        _heldButtons = std::move(_buttons);
        _keys.clear();
        _buttons.clear();
        for (ink::Key key : _held) {
            events.KeyDown(key);
        }
        for (const std::string& button : _heldButtons) {
            events.ButtonDown(button);
        }
    }

private:
    std::vector<ink::Key> _keys, _held;
    std::vector<std::string> _buttons, _heldButtons;
};

// A world over the small survival host and locations under tests/game/flow/content, with a
// settings store in a throw-away folder.
class FlowFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        ink::TypeRegistry& registry = ink::TypeRegistry::Instance();
        ink::RegisterRenderTypes(registry);
        ink::RegisterUITypes(registry);
        RegisterWorldTypes(registry);
        RegisterFlowTypes(registry);
        RegisterUiTypes(registry);

        _previousRoot = ink::Resources::Root();
        ink::Resources::SetRoot(INKFIRE_FLOW_TEST_CONTENT);
        OpenStore();

        world.SetContent(&loader);
        input = &world.AddSystem(std::make_unique<ink::InputSystem>());
        input->AddSource(&keys);

        ink::Random::Seed(7);
        ink::RenderSettings::Reset();
        GameModel::Player = nullptr;
        GameModel::LevelIndexSurvival = 0;
        GameModel::LevelIndex = 1;
        GameModel::Kills = 0;
        GameModel::TimeSurvived = 0.0f;
        GameModel::NewHighScore = false;
        GameModel::SurvivalStarsCurrent = 0;
        GameModel::WaterLevel = true;
        GameModel::DamageToPlayerFactor = 1.0f;
        GameModel::EnemiesList = nullptr;
    }

    void TearDown() override {
        // Unload while this test's store and content are still current, so no OnDisable or
        // OnDestroy of the match runs against the next test's.
        world.LoadSceneNow("Menu");
        input->RemoveSource(&keys);
        ink::Settings::SetCurrent(nullptr);
        ink::Resources::SetRoot(_previousRoot);
    }

    std::string StorePath() const { return (_dataDir / "settings.sqlite3").string(); }
    void OpenStore() { ink::Settings::SetCurrent(ink::Settings::Open(StorePath())); }

    void Run(float seconds) { ink::test::RunFor(world, seconds, FRAME); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Frame(FRAME);
        }
    }

    // Opens the host for `location` and plays until the location's settings are applied.
    void StartSurvival(int location) {
        GameModel::LevelIndexSurvival = location;
        ASSERT_TRUE(world.LoadSceneNow("Survival"))
            << (loader.LastError() ? loader.LastError()->Text() : "");
        Run(0.6f);
    }

    GameController* Controller() const { return world.FindObjectOfType<GameController>(); }
    // The HUD panel on show: "Game", "Pause", "GameOver", none ("") or "several".
    std::string Panel() const {
        std::string shown;
        for (const char* panel : {"Game", "Pause", "GameOver"}) {
            if (world.Find("Canvas")->Find(panel)->ActiveSelf()) {
                shown = shown.empty() ? panel : "several";
            }
        }
        return shown;
    }

    ink::ContentLoader loader{ink::TypeRegistry::Instance()};
    ink::World world;
    ink::InputSystem* input = nullptr;
    PressSource keys;

private:
    std::filesystem::path _previousRoot;
    ink::test::TempFolder _folder;  // a fresh data folder per test, removed after it
    const std::filesystem::path& _dataDir = _folder.Path();
};
