/*
 * Gives each services test a world with its own content, recording services and a settings file in
 * a temporary folder. Services, settings and run state are process-wide, so SetUp installs them
 * and TearDown takes them away again. NewRun and ReopenStore are separate so that a test can begin
 * a new run with the store still open, or call both to imitate a full restart.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Settings.h"
#include "engine/services/AdvertService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/UITypes.h"
#include "game/model/GameModel.h"
#include "game/services/AskForReviewUI.h"
#include "game/services/InterstitialIntegration.h"
#include "game/services/MerchButton.h"
#include "game/services/MoreAppsButton.h"
#include "game/services/ScreenShotMaker.h"
#include "game/services/ServicesTypes.h"
#include "tests/game/services/RecordingServices.h"
#include "tests/support/RunFor.h"
#include "tests/support/TempFolder.h"

// A world over the small scenes under tests/game/services/content, recording services and a
// settings store in a throw-away folder that each test can close and open again.
class ServicesFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        ink::TypeRegistry& registry = ink::TypeRegistry::Instance();
        ink::RegisterUITypes(registry);
        RegisterServicesTypes(registry);
        _previousRoot = ink::Resources::Root();
        ink::Resources::SetRoot(INKFIRE_SERVICES_TEST_CONTENT);
        ReopenStore();
        world.SetContent(&loader);
        ink::Random::Seed(3);
        // These are static and NewRun does not reset them, so values from an earlier test would
        // otherwise remain.
        GameModel::NoAds = false;
        GameModel::LevelIndex = 1;
        GameModel::GameLevelsShowedAdOnDeath = false;
        NewRun();
    }

    void TearDown() override {
        // The scene goes first, while the services and settings its objects may use still exist.
        world.LoadSceneNow("Empty");
        ink::AdvertService::SetCurrent(nullptr);
        ink::AnalyticsService::SetCurrent(nullptr);
        // Closes the store before the temporary folder is removed along with the fixture's
        // members.
        ink::Settings::SetCurrent(nullptr);
        ink::Application::SetEditor(false);
        ink::Application::SetPersistentDataPath("");
        AskForReviewUI::Today = nullptr;
        ink::Resources::SetRoot(_previousRoot);
    }

    // The app starts again: fresh services, run-wide state forgotten, the store read anew.
    void NewRun() {
        auto a = std::make_unique<RecordingAdverts>();
        // AdvertService owns the recorder; this pointer only observes it and is replaced on every
        // NewRun, so tests should not keep copies of it.
        adverts = a.get();
        ink::AdvertService::SetCurrent(std::move(a));
        auto b = std::make_unique<RecordingAnalytics>();
        analytics = b.get();
        ink::AnalyticsService::SetCurrent(std::move(b));
        InterstitialIntegration::ResetRun();
        AskForReviewUI::ResetRun();
        MoreAppsButton::ResetRun();
        MerchButton::ResetRun();
        ScreenShotMaker::ResetRun();
    }
    void ReopenStore() {
        // Lets go of the open store before the same file is opened again, so later reads come from
        // what was saved.
        ink::Settings::SetCurrent(nullptr);
        ink::Settings::SetCurrent(ink::Settings::Open((dataDir / "settings.sqlite3").string()));
    }
    int Stored(const std::string& key, int defaultValue = -99) const {
        return ink::Settings::Current().GetInt(key, defaultValue);
    }

    void Load(const std::string& scene) {
        // A failed assertion leaves only this helper, not the calling test, which continues in the
        // previous state.
        ASSERT_TRUE(world.LoadSceneNow(scene))
            << (loader.LastError() ? loader.LastError()->Text() : "");
        Frames(2);
    }
    void Run(float seconds) { ink::test::RunFor(world, seconds, FRAME); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Frame(FRAME);
        }
    }
    // The entity at `path` (root name first), active or not.
    ink::Entity* At(const std::string& path) const {
        // For "Card/Close" the world finds the root "Card" and the root then finds "Close".
        // Without a slash the root itself is the result, and a missing root gives null.
        const size_t cut = path.find('/');
        ink::Entity* root = world.Find(path.substr(0, cut));
        return !root || cut == std::string::npos ? root : root->Find(path.substr(cut + 1));
    }
    bool Active(const std::string& path) const {
        const ink::Entity* e = At(path);
        // A missing entity counts as inactive, so expecting false here also passes for a misspelt
        // path.
        return e && e->ActiveInHierarchy();
    }

    // Declared before `world` so that it is destroyed after it, as the world holds a pointer to
    // it.
    ink::ContentLoader loader{ink::TypeRegistry::Instance()};
    ink::World world;
    RecordingAdverts* adverts = nullptr;
    RecordingAnalytics* analytics = nullptr;
    ink::test::TempFolder _folder;  // a fresh data folder per test, removed after it
    // Refers to the path inside `_folder`, which therefore has to be declared first.
    const std::filesystem::path& dataDir = _folder.Path();

private:
    std::filesystem::path _previousRoot;
};
