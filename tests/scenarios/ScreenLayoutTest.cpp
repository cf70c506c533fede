#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/prefs/Settings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UISystem.h"
#include "game/menus/HowToPlay.h"
#include "game/menus/IAPPopupWindow.h"
#include "game/menus/NotificationWindow.h"
#include "game/menus/QuitPrompt.h"
#include "game/menus/SettingsPanel.h"
#include "game/model/GameModel.h"
#include "game/model/PlayerOptions.h"
#include "game/model/SoundCues.h"
#include "game/model/TouchLayout.h"
#include "game/services/PrivacyPolicy.h"
#include "game/ui/GameUIView.h"
#include "game/ui/GameUIViewLevels.h"
#include "game/ui/TouchLayoutView.h"
#include "tests/scenarios/GameFixture.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};
const Shape SHAPES[] = {{"4:3", 1024, 768},
                        {"16:10", 1280, 800},
                        {"16:9", 1280, 720},
                        {"20:9", 1600, 720},
                        {"21:9", 1680, 720}};
// The ends and the middle of the button size setting, and of the text size.
const float SCALES[] = {0.75f, 1.0f, 1.25f};
const float TEXT_SIZES[] = {0.85f, 1.0f, 1.4f};
// The smallest text a widget may show, in screen heights: 13 pixels on a 720-line screen, about
// 2 mm on a 6-inch phone.
constexpr float MIN_TEXT_FRACTION = 0.018f;

// Every screen a player can reach, measured as laid out at every shape, button size and text
// size: what a touch can reach must lie on the screen, no two such widgets may overlap, and
// every text inside a widget must fit in it and stay large enough to read.
class ScreenLayoutTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        painter = ink::UIPainter::Create(ink::UIPainter::Mode::CpuOnly);
        ASSERT_TRUE(painter);
    }
    void TearDown() override {
        ink::Canvas::SetUserScale(1.0f);
        ink::Text::SetUserScale(1.0f);
        GameFixture::TearDown();
    }

    void OpenMenu(bool progressed) {
        ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
        ink::Settings::Current().SetInt("OptionHowToPlaySeen", 1);
        if (progressed) {
            // Fire Wars and the custom match shown in place of their locks.
            GameModel::SetStarsSurvivalLevel(0, 3);
            GameModel::SetStarsSurvivalLevel(3, 3);
            GameModel::SetLevelUnlocked(20);
        }
        ASSERT_TRUE(World().LoadSceneNow("Menu"));
        Run(1.5f);  // the main panel's opening slide has settled
    }

    template <typename T>
    T* Find() {
        return World().FindObjectOfType<T>();
    }
    // The settings screen, hidden until opened.
    SettingsPanel* Settings() {
        ink::Entity* e = Hud("Settings");
        return e ? e->GetComponent<SettingsPanel>() : nullptr;
    }

    // Sets every shape, button size and text size in turn and calls `check` with a name for it;
    // the screen is 1280 x 720 at sizes 1 again after.
    void ForEverySize(const std::function<void(const Shape&, float, const std::string&)>& check) {
        for (const Shape& shape : SHAPES) {
            for (float scale : SCALES) {
                for (float textSize : TEXT_SIZES) {
                    runtime->Input().SetScreenSize(shape.width, shape.height);
                    ink::Canvas::SetUserScale(scale);
                    ink::Text::SetUserScale(textSize);
                    std::ostringstream where;
                    where << shape.name << ", button size " << scale << ", text size " << textSize;
                    check(shape, scale, where.str());
                }
            }
        }
        runtime->Input().SetScreenSize(1280, 720);
        ink::Canvas::SetUserScale(1.0f);
        ink::Text::SetUserScale(1.0f);
    }

    // Measures the screen as it shows now at every shape, button size and text size; `what`
    // names it. With `panel` (a path under the canvas), also the words and badges that panel
    // draws.
    void Check(const std::string& what, const std::string& panel = "") {
        ForEverySize([&](const Shape& shape, float, const std::string& size) {
            const std::string where = what + " at " + size;
            const auto widgets = runtime->UI().ReachableNow(World());
            CheckLayout(widgets, shape, where);
            if (!panel.empty()) {
                const ink::Entity* root = Hud(panel);
                ASSERT_TRUE(root && root->ActiveInHierarchy()) << panel << " is not shown";
                CheckPanelArt(*root, widgets, shape, where);
            }
        });
    }

    static std::string PathOf(const ink::Component* c) {
        std::string path;
        for (const ink::Entity* e = &c->GetEntity(); e; e = e->Parent()) {
            path = e->Name() + (path.empty() ? "" : "/" + path);
        }
        return path;
    }

    void CheckLayout(const std::vector<ink::UISystem::Reachable>& widgets, const Shape& shape,
                     const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_FALSE(widgets.empty());
        const ink::ScreenRect screen{{0.0f, 0.0f}, {float(shape.width), float(shape.height)}};
        const float area = screen.Size().x * screen.Size().y;
        constexpr float SLACK = 1.0f;  // pixels of rounding
        // A touch area under the buttons (the turning half of the screen, a dialog's dim
        // backdrop) is meant to lie under them; a scroll view holds its list.
        auto isArea = [&](const ink::UISystem::Reachable& r) {
            const auto* selectable = dynamic_cast<const ink::Selectable*>(r.widget);
            const glm::vec2 size = r.rect.Size();
            return (!selectable || !selectable->Navigable()) && size.x * size.y > area / 4;
        };
        for (size_t i = 0; i < widgets.size(); ++i) {
            const auto& a = widgets[i];
            const std::string name = PathOf(a.widget);
            // A scrolled list runs past its view by design; the view itself must fit.
            if (!a.scroll) {
                EXPECT_TRUE(a.rect.min.x >= -SLACK && a.rect.min.y >= -SLACK &&
                            a.rect.max.x <= screen.max.x + SLACK &&
                            a.rect.max.y <= screen.max.y + SLACK)
                    << name << " leaves the screen: " << a.rect.min.x << "," << a.rect.min.y
                    << " to " << a.rect.max.x << "," << a.rect.max.y;
            }
            CheckTextFits(*a.widget, a.rect, name);
            if (const auto* slider = dynamic_cast<const ink::Slider*>(a.widget)) {
                CheckHandleClearsItsRow(*slider, a.rect, name);
            }
            if (isArea(a)) {
                continue;
            }
            for (size_t j = i + 1; j < widgets.size(); ++j) {
                const auto& b = widgets[j];
                if (isArea(b) || b.scroll == a.widget || a.scroll == b.widget) {
                    continue;
                }
                ink::ScreenRect both = a.rect.Intersect(b.rect);
                if (a.scroll || b.scroll) {
                    // Only what the view shows can be touched.
                    const ink::Component* view = a.scroll ? a.scroll : b.scroll;
                    both = both.Intersect(ink::UIRect::RectOf(view->GetEntity()));
                }
                const glm::vec2 overlap = both.Size();
                EXPECT_FALSE(overlap.x > SLACK && overlap.y > SLACK)
                    << name << " overlaps " << PathOf(b.widget) << " by " << overlap.x << " x "
                    << overlap.y;
            }
        }
    }

    // What a panel draws outside its buttons, its words and its badges (a plate with words of
    // its own), must lie on the screen, keep clear of every button's focus ring, of each other,
    // and of the edge of the card it stands on: a badge sits wholly on its card or wholly off it.
    void CheckPanelArt(const ink::Entity& panel,
                       const std::vector<ink::UISystem::Reachable>& widgets, const Shape& shape,
                       const std::string& where) {
        SCOPED_TRACE(where);
        struct Art {
            const ink::Entity* entity;
            ink::ScreenRect rect;
            bool badge;
        };
        std::vector<Art> art;
        std::function<void(const ink::Entity&)> walk = [&](const ink::Entity& e) {
            if (!e.ActiveInHierarchy() || e.GetComponent<ink::Selectable>()) {
                return;
            }
            if (const auto* text = e.GetComponent<ink::Text>();
                text && text->Enabled() && !text->GetText().empty()) {
                art.push_back({&e, DrawnText(*text), false});
            }
            if (&e != &panel && e.GetComponent<ink::Panel>() && !e.Children().empty() &&
                e.Parent() != &panel) {
                art.push_back({&e, ink::UIRect::RectOf(e), true});
                return;  // a badge's own words stand on it
            }
            for (const ink::Entity* child : e.Children()) {
                walk(*child);
            }
        };
        walk(panel);
        ASSERT_FALSE(art.empty());
        auto overlaps = [](const ink::ScreenRect& a, const ink::ScreenRect& b) {
            const glm::vec2 both = a.Intersect(b).Size();
            return both.x > 1.0f && both.y > 1.0f;
        };
        for (size_t i = 0; i < art.size(); ++i) {
            const Art& a = art[i];
            const std::string name = PathOf(a.entity->GetComponent<ink::UIRect>());
            EXPECT_TRUE(a.rect.min.x >= -1.0f && a.rect.min.y >= -1.0f &&
                        a.rect.max.x <= float(shape.width) + 1.0f &&
                        a.rect.max.y <= float(shape.height) + 1.0f)
                << name << " leaves the screen";
            for (const auto& w : widgets) {
                const auto* selectable = dynamic_cast<const ink::Selectable*>(w.widget);
                if (!selectable || !selectable->Navigable()) {
                    continue;
                }
                // A word that touches the ring reads as part of the button: a little air.
                constexpr float AIR = 4.0f;
                ink::ScreenRect ring = ink::UISystem::FocusRingBounds(
                    w.rect, ink::UIRect::ScaleOf(w.widget->GetEntity()));
                ring.min -= glm::vec2(AIR);
                ring.max += glm::vec2(AIR);
                EXPECT_FALSE(overlaps(a.rect, ring))
                    << name << " runs into the focus ring of " << PathOf(w.widget);
            }
            for (size_t j = i + 1; j < art.size(); ++j) {
                EXPECT_FALSE(overlaps(a.rect, art[j].rect))
                    << name << " overlaps " << PathOf(art[j].entity->GetComponent<ink::UIRect>());
            }
            if (a.badge) {
                const ink::Entity* card = a.entity->Parent();
                const ink::ScreenRect on = ink::UIRect::RectOf(*card);
                const ink::ScreenRect both = a.rect.Intersect(on);
                const bool inside = both.Size().x >= a.rect.Size().x - 1.0f &&
                                    both.Size().y >= a.rect.Size().y - 1.0f;
                EXPECT_TRUE(inside || !overlaps(a.rect, on))
                    << name << " sits over the edge of " << card->Name();
            }
        }
    }

    // Where a text's letters fall inside its rectangle, at the size it is drawn.
    ink::ScreenRect DrawnText(const ink::Text& text) {
        const ink::ScreenRect rect = ink::UIRect::RectOf(text.GetEntity());
        const float wrapWidth = text.Wraps() ? rect.Size().x : 0.0f;
        const glm::vec2 size = painter->MeasureText(text.GetText(), text.PixelSize(*painter, rect),
                                                    text.Bold(), wrapWidth);
        const int anchor = int(text.Alignment());
        ink::ScreenRect drawn = rect;
        switch (anchor % 3) {
            case 0:
                drawn.max.x = rect.min.x + size.x;
                break;
            case 1:
                drawn.min.x = rect.Centre().x - 0.5f * size.x;
                drawn.max.x = rect.Centre().x + 0.5f * size.x;
                break;
            default:
                drawn.min.x = rect.max.x - size.x;
                break;
        }
        if (anchor / 3 == 1) {
            drawn.min.y = rect.Centre().y - 0.5f * size.y;
            drawn.max.y = rect.Centre().y + 0.5f * size.y;
        }
        return drawn;
    }

    // A slider's handle, wherever along the bar it stands, stays off the words of its row
    // (the setting's name and its value).
    void CheckHandleClearsItsRow(const ink::Slider& slider, const ink::ScreenRect& rect,
                                 const std::string& name) {
        const ink::Entity* row = slider.GetEntity().Parent();
        if (!row) {
            return;
        }
        const ink::ScreenRect reach = slider.HandleReach(rect);
        std::function<void(const ink::Entity&)> walk = [&](const ink::Entity& e) {
            if (!e.ActiveInHierarchy() || &e == &slider.GetEntity()) {
                return;
            }
            if (const auto* text = e.GetComponent<ink::Text>();
                text && text->Enabled() && !text->GetText().empty()) {
                const glm::vec2 overlap = DrawnText(*text).Intersect(reach).Size();
                EXPECT_FALSE(overlap.x > 1.0f && overlap.y > 1.0f)
                    << "the handle of " << name << " runs over \"" << text->GetText() << "\" by "
                    << overlap.x << " px";
            }
            for (const ink::Entity* child : e.Children()) {
                walk(*child);
            }
        };
        walk(*row);
    }

    // Every text shown inside the widget (and not inside a widget of its own below it).
    void CheckTextFits(const ink::PointerTarget& widget, const ink::ScreenRect& rect,
                       const std::string& name) {
        std::function<void(const ink::Entity&)> walk = [&](const ink::Entity& e) {
            if (!e.ActiveInHierarchy()) {
                return;
            }
            if (&e != &widget.GetEntity() && e.GetComponent<ink::Selectable>()) {
                return;
            }
            if (const auto* text = e.GetComponent<ink::Text>();
                text && text->Enabled() && !text->GetText().empty()) {
                const ink::ScreenRect own = ink::UIRect::RectOf(e);
                const float pixels = text->PixelSize(*painter, own);
                const float wrapWidth = text->Wraps() ? own.Size().x : 0.0f;
                const glm::vec2 size =
                    painter->MeasureText(text->GetText(), pixels, text->Bold(), wrapWidth);
                EXPECT_GE(pixels, MIN_TEXT_FRACTION * float(ink::Input::ScreenHeight()))
                    << "\"" << text->GetText() << "\" in " << name << " is too small to read";
                EXPECT_TRUE(size.x <= rect.Size().x + 1.0f && size.y <= rect.Size().y + 1.0f)
                    << "\"" << text->GetText() << "\" (" << size.x << " x " << size.y
                    << ") does not fit " << name << " (" << rect.Size().x << " x " << rect.Size().y
                    << ")";
            }
            for (const ink::Entity* child : e.Children()) {
                walk(*child);
            }
        };
        walk(widget.GetEntity());
    }

    std::unique_ptr<ink::UIPainter> painter;
};

TEST_F(ScreenLayoutTest, EveryMenuScreenHoldsAtEveryShapeButtonAndTextSize) {
    for (bool progressed : {false, true}) {
        SCOPED_TRACE(progressed ? "with progress" : "fresh");
        OpenMenu(progressed);
        Check("main panel");

        Tap("Screens/PanelMain/Levels");
        Run(0.5f);
        Check("level list");
        Tap("Screens/PanelLevels/Back");
        Run(0.5f);

        Tap("Screens/PanelMain/Customise");
        Run(0.5f);
        Check("store");
        NotificationWindow::Instance->SetNotificationCoinsIAP("Not enough coins :(");
        Run(0.1f);
        Check("not enough coins");
        NotificationWindow::Instance->OnButtonOk();
        IAPPopupWindow::Instance->ShowPopup();
        Run(0.1f);
        Check("coin packs");
        IAPPopupWindow::Instance->OnButtonOk();
        Tap("Screens/PanelStore/Back");
        Run(0.5f);

        if (progressed) {
            Tap("Screens/PanelMain/CustomMatch");
            Run(0.5f);
            Check("custom match");
            Tap("Screens/PanelCreateGame/Back");
            Run(0.5f);
        }

        Settings()->Open();
        Run(0.1f);
        Check("settings");
        Settings()->ShowHowToPlay();
        Run(0.1f);
        Check("how to play");
        Find<HowToPlay>()->Close();
        Settings()->ShowAccessibility();
        Run(0.1f);
        Check("accessibility");
        Hud("Settings/Accessibility")->GetComponent<SettingsPanel>()->Close();
        Settings()->Close();
        Run(0.1f);

        Find<QuitPrompt>()->Ask();
        Run(0.1f);
        Check("quit question");
        Find<QuitPrompt>()->Cancel();
        Run(0.1f);
    }
}

// A window opened over the menu must hide the menu's words under it, or its own text reads
// against theirs: at its middle, what it and the panels it stands on let through of the menu
// is at most 1 %.
TEST_F(ScreenLayoutTest, EveryMenuWindowHidesTheMenuUnderIt) {
    OpenMenu(false);
    struct Window {
        const char* what;
        std::function<void()> open, close;
    };
    const Window windows[] = {
        {"privacy", [&] { Find<PrivacyPolicy>()->ActivatePolicyGUI(); },
         [&] { Find<PrivacyPolicy>()->ClosePolicyGUI(); }},
        {"settings", [&] { Settings()->Open(); }, [&] { Settings()->Close(); }},
        {"how to play",
         [&] {
             Settings()->Open();
             Settings()->ShowHowToPlay();
         },
         [&] {
             Find<HowToPlay>()->Close();
             Settings()->Close();
         }},
        {"quit question", [&] { Find<QuitPrompt>()->Ask(); },
         [&] { Find<QuitPrompt>()->Cancel(); }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.what);
        w.open();
        Run(0.1f);
        int shown = 0;
        for (const ink::Panel* modal : World().FindObjectsOfType<ink::Panel>()) {
            if (!modal->Modal() || !modal->GetEntity().ActiveInHierarchy()) {
                continue;
            }
            ++shown;
            // Down from the dialog through whatever panel it holds at its middle (its card).
            const glm::vec2 middle = ink::UIRect::RectOf(modal->GetEntity()).Centre();
            float through = 1.0f - modal->Color().a;
            for (const ink::Entity* at = &modal->GetEntity(); at;) {
                const ink::Entity* inner = nullptr;
                for (const ink::Entity* child : at->Children()) {
                    const auto* panel = child->GetComponent<ink::Panel>();
                    if (panel && child->ActiveInHierarchy() &&
                        ink::UIRect::RectOf(*child).Contains(middle)) {
                        through *= 1.0f - panel->Color().a;
                        inner = child;
                        break;
                    }
                }
                at = inner;
            }
            EXPECT_LE(through, 0.01f) << PathOf(modal) << " lets the menu through";
        }
        EXPECT_GT(shown, 0) << "no dialog up";
        w.close();
        Run(0.1f);
    }
}

TEST_F(ScreenLayoutTest, EveryMatchPanelHoldsAtEveryShapeButtonAndTextSize) {
    ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
    ASSERT_TRUE(runtime->StartSurvival(3));
    Run(1.0f);
    auto* hud = Find<GameUIView>();
    ASSERT_TRUE(hud);
    // Every button of the in-game panel shown at once: a gun in hand and grenades to throw.
    GameModel::CollectWeaponInvoke(WeaponTypes::Ak47);
    GameModel::GrenadeCount = 3;
    GameModel::OnGrenadeCountChangedInvoke();
    Run(0.1f);
    Check("survival HUD");
    hud->SetUIPause();
    Check("survival pause");
    Settings()->Open();
    Check("settings over the survival pause");
    Settings()->Close();
    hud->SetGameOverUI();
    Run(0.1f);
    Check("survival game over", "GameOver");

    ASSERT_TRUE(runtime->StartLevel(2));
    Run(1.0f);
    auto* levels = Find<GameUIViewLevels>();
    ASSERT_TRUE(levels);
    GameModel::CollectWeaponInvoke(WeaponTypes::Ak47);
    GameModel::GrenadeCount = 3;
    GameModel::OnGrenadeCountChangedInvoke();
    Run(0.1f);
    Check("level HUD");
    levels->SetUIPause();
    Check("level pause");
    Settings()->Open();
    Check("settings over the level pause");
    Settings()->Close();
    levels->SetGameWinUI();
    Check("level complete", "Win");
    levels->SetGameCompleteUI();
    Check("campaign complete", "Complete");
    levels->SetGameOverUI();
    Check("level game over", "GameOver");
}

// Captions stand where they can be read and cover nothing the player needs: with three lines of
// the longest words up, at every shape, button size and text size, on the HUD's own touch layout
// and on a mirrored one, each line lies on the screen, off the health and ammo bars, the HUD's
// panels and every touch control, and holds its words at a readable size.
TEST_F(ScreenLayoutTest, CaptionsKeepOffTheHudAndTheControlsAtEveryShapeAndSize) {
    ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
    ASSERT_TRUE(PlayerOptions::Set(PlayerOptions::Option::Captions, 1.0f));
    ASSERT_TRUE(runtime->StartSurvival(3));
    Run(1.0f);
    GameModel::CollectWeaponInvoke(WeaponTypes::Ak47);  // FIRE shows
    GameModel::GrenadeCount = 3;
    GameModel::OnGrenadeCountChangedInvoke();
    GameModel::GodMode = true;
    ink::Entity* hud = Hud("InGame");
    ASSERT_TRUE(hud);
    const auto* view = hud->GetComponent<TouchLayoutView>();
    const ink::Entity& box = *Hud("InGame/Captions");
    const ink::Transform& eye = ink::Camera::Main()->GetTransform();
    const glm::vec3 behind = eye.Position() - 20.0f * eye.Forward();
    auto speak = [&] {
        for (int i = 0; i < 12; ++i) {
            SoundCues::Heard.Raise(SoundCue::Gunfire, behind);
            SoundCues::Heard.Raise(SoundCue::SpiderLob, behind);
        }
        GameModel::SetHealth(1.0f);
        GameModel::SetHealth(0.1f);  // LOW HEALTH, told afresh
    };
    for (const bool mirrored : {false, true}) {
        TouchLayout::Reset();
        if (mirrored) {
            TouchLayout::Save(TouchLayout::Mirrored(TouchLayout::Defaults()));
        }
        ForEverySize([&](const Shape& shape, float scale, const std::string& where) {
            speak();
            Frame();
            Frame();  // placed in the frame after the controls
            SCOPED_TRACE((mirrored ? "mirrored, " : "") + where);
            // Never the bars or a control; the other panels too where there is room
            // (not at 4:3 with the largest buttons, where the controls fill the rest).
            std::vector<TouchLayout::Box> keepOff =
                scale <= 1.0f ? view->Reserved() : view->Covered({"HealthBar", "AmmoBar"});
            const auto controls = view->ShownControls();
            keepOff.insert(keepOff.end(), controls.begin(), controls.end());
            int lines = 0;
            for (const ink::Entity* line : box.Children()) {
                if (!line->ActiveInHierarchy()) {
                    continue;
                }
                ++lines;
                const ink::ScreenRect r = ink::UIRect::RectOf(*line);
                EXPECT_TRUE(r.min.x >= -1.0f && r.min.y >= -1.0f && r.max.x <= shape.width + 1.0f &&
                            r.max.y <= shape.height + 1.0f)
                    << line->Name() << " leaves the screen";
                for (const TouchLayout::Box& k : keepOff) {
                    const glm::vec2 overlap = r.Intersect(ink::ScreenRect{k.min, k.max}).Size();
                    EXPECT_FALSE(overlap.x > 1.0f && overlap.y > 1.0f)
                        << line->Name() << " covers a part of the HUD at " << k.min.x << ","
                        << k.min.y;
                }
                const ink::Text& text = *line->Find("Text")->GetComponent<ink::Text>();
                const ink::ScreenRect drawn = DrawnText(text);
                EXPECT_LE(drawn.Size().x, r.Size().x + 1.0f)
                    << "\"" << text.GetText() << "\" runs off its plate";
                EXPECT_GE(text.PixelSize(*painter, ink::UIRect::RectOf(text.GetEntity())),
                          MIN_TEXT_FRACTION * float(shape.height));
            }
            EXPECT_EQ(lines, 3);
        });
    }
    TouchLayout::Reset();
    GameModel::GodMode = false;
}

// Both match HUDs come from one template: each touch button names what it does, in a level as
// in survival (a level once showed the turn button as a bare arrow).
TEST_F(ScreenLayoutTest, EveryMatchHudNamesItsTouchButtons) {
    ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
    const struct {
        const char* what;
        std::function<bool()> start;
    } matches[] = {{"survival", [&] { return runtime->StartSurvival(3); }},
                   {"level", [&] { return runtime->StartLevel(2); }}};
    for (const auto& match : matches) {
        SCOPED_TRACE(match.what);
        ASSERT_TRUE(match.start());
        Run(1.0f);
        GameModel::CollectWeaponInvoke(WeaponTypes::Ak47);  // FIRE shows with a gun in hand
        Run(0.1f);
        for (const auto& [path, word] :
             {std::pair{"InGame/TurnAround/Label", "TURN"}, std::pair{"InGame/Jump/Label", "JUMP"},
              std::pair{"InGame/Fire/Label", "FIRE"}}) {
            ink::Entity* label = Hud(path);
            ASSERT_TRUE(label) << path;
            EXPECT_TRUE(label->ActiveInHierarchy()) << path;
            EXPECT_EQ(label->GetComponent<ink::Text>()->GetText(), word);
        }
    }
}

// A switch belongs to the name on its own row: another row's name on the same line stands well
// clear of it (TAP FIRE's switch once touched the word AUTO-FIRE beside it).
TEST_F(ScreenLayoutTest, EverySwitchStandsClearOfTheNextRowsName) {
    OpenMenu(false);
    Settings()->Open();
    Run(0.1f);
    const ink::Entity& panel = Settings()->GetEntity();
    const std::vector<ink::Toggle*> toggles = panel.GetComponentsInChildren<ink::Toggle>();
    ASSERT_FALSE(toggles.empty());
    const std::vector<ink::Text*> texts = panel.GetComponentsInChildren<ink::Text>();
    for (const Shape& shape : SHAPES) {
        for (float scale : SCALES) {
            runtime->Input().SetScreenSize(shape.width, shape.height);
            ink::Canvas::SetUserScale(scale);
            SCOPED_TRACE(std::string(shape.name) + ", button size " + std::to_string(scale));
            for (const ink::Toggle* toggle : toggles) {
                const ink::Entity* row = toggle->GetEntity().Parent();
                const ink::ScreenRect t = ink::UIRect::RectOf(toggle->GetEntity());
                for (const ink::Text* text : texts) {
                    const ink::Entity& e = text->GetEntity();
                    // Its own row's name, and the words on buttons, which their plates frame.
                    if (e.Parent() == row || e.GetComponentInParent<ink::Selectable>()) {
                        continue;
                    }
                    const ink::ScreenRect w = ink::UIRect::RectOf(e);
                    const float middle = w.Centre().y;
                    if (middle <= t.min.y || t.max.y <= middle) {
                        continue;  // another line
                    }
                    const float gap = std::max(w.min.x - t.max.x, t.min.x - w.max.x);
                    EXPECT_GE(gap, 0.03f * float(shape.height))
                        << PathOf(toggle) << " and \"" << text->GetText() << "\"";
                }
            }
        }
    }
    runtime->Input().SetScreenSize(1280, 720);
    ink::Canvas::SetUserScale(1.0f);
}

// A word of the match HUD stands over the moving scene, which may be any colour (sky, sand, lava):
// each needs a plate of its own under it, or a button or bar around it, to stay readable, at
// every text size.
TEST_F(ScreenLayoutTest, EveryWordOfTheMatchHudSitsOnAPlate) {
    ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
    ASSERT_TRUE(runtime->StartLevel(2));
    Run(1.0f);
    GameModel::CollectWeaponInvoke(WeaponTypes::Ak47);  // the ammunition bar shows
    Run(0.1f);
    ink::Entity* hud = Hud("InGame");
    ASSERT_TRUE(hud);
    // Something drawn mostly opaque (a touch area is drawn clear, and backs nothing).
    auto backs = [](const ink::Entity& e) {
        const auto* image = e.GetComponent<ink::Image>();
        const auto* button = e.GetComponent<ink::Button>();
        return (image && image->Enabled() && image->Color().a >= 0.5f) ||
               (button && button->Enabled() && button->Color().a >= 0.5f);
    };
    auto contains = [](const ink::ScreenRect& outer, const ink::ScreenRect& inner) {
        return inner.min.x >= outer.min.x - 1.0f && inner.min.y >= outer.min.y - 1.0f &&
               inner.max.x <= outer.max.x + 1.0f && inner.max.y <= outer.max.y + 1.0f;
    };
    auto under = [&](const ink::Entity& e) {
        for (const ink::Entity* at = &e; at; at = at->Parent()) {
            if (at == hud) {
                return true;
            }
        }
        return false;
    };
    for (float textSize : TEXT_SIZES) {
        ink::Text::SetUserScale(textSize);
        SCOPED_TRACE(textSize);
        for (ink::Text* text : World().FindObjectsOfType<ink::Text>()) {
            const ink::Entity& e = text->GetEntity();
            if (!e.ActiveInHierarchy() || text->GetText().empty() || !under(e)) {
                continue;
            }
            const ink::ScreenRect drawn = DrawnText(*text);
            bool onPlate = false;
            // The entity itself or one above it, or a sibling drawn before it, backs the word.
            for (const ink::Entity* at = &e; at && at != hud && !onPlate; at = at->Parent()) {
                onPlate = backs(*at) && contains(ink::UIRect::RectOf(*at), drawn);
                if (!at->Parent()) {
                    break;
                }
                for (const ink::Entity* sibling : at->Parent()->Children()) {
                    if (sibling == at) {
                        break;
                    }
                    onPlate = onPlate || (sibling->ActiveInHierarchy() && backs(*sibling) &&
                                          contains(ink::UIRect::RectOf(*sibling), drawn));
                }
            }
            EXPECT_TRUE(onPlate) << "\"" << text->GetText() << "\" in " << PathOf(text)
                                 << " stands on the bare scene";
        }
    }
}

}  // namespace
