#include "UITestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace ink::test {
namespace {

using LayoutTest = UIFixture;

struct Screen {
    const char* name;
    int width;
    int height;
};

const Screen SCREENS[] = {
    {"4:3", 1440, 1080}, {"16:9", 1920, 1080}, {"21:9", 2520, 1080}, {"small 4:3", 1024, 768}};

TEST_F(LayoutTest, PinnedWidgetsKeepTheirCornersAndStretchedOnesFillAtEveryAspect) {
    // A size on a stretched axis is added to the anchor span, so Bar's -40 leaves 20 units free on
    // each side: it runs from 20 to 1900 on a 1920 x 1080 screen.
    ASSERT_TRUE(Load(R"([
        {"name": "Corner", "components": [{"type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0],
            "pivot": [1, 0], "size": [300, 150], "offset": [-50, 40]}]},
        {"name": "Middle", "components": [{"type": "UIRect", "size": [600, 200]}]},
        {"name": "Bar", "components": [{"type": "UIRect", "anchorMin": [0, 1], "anchorMax": [1, 1],
            "pivot": [0.5, 1], "size": [-40, 100]}],
         "children": [{"name": "Half", "components": [{"type": "UIRect", "anchorMin": [0, 0],
            "anchorMax": [0.5, 1], "size": [0, 0]}]}]}])"))
        << LastError();
    for (const Screen& s : SCREENS) {
        SCOPED_TRACE(s.name);
        SetScreen(s.width, s.height);
        const float w = float(s.width), h = float(s.height);
        // On 1024 x 768 this is 0.711, so Corner's right edge lies 35.6 pixels in from the side.
        const float scale = h / 1080.0f;  // the canvas matches the height
        EXPECT_NEAR(world.Find("Canvas")->GetComponent<Canvas>()->ScaleFactor(), scale, 1e-5f);

        const ScreenRect corner = Widget<UIRect>("Canvas/Corner")->Rect();
        EXPECT_NEAR(corner.max.x, w - 50 * scale, 1e-3f);
        EXPECT_NEAR(corner.min.y, 40 * scale, 1e-3f);
        EXPECT_NEAR(corner.Size().x, 300 * scale, 1e-3f);

        const ScreenRect middle = Widget<UIRect>("Canvas/Middle")->Rect();
        EXPECT_NEAR(middle.Centre().x, w / 2, 1e-3f);
        EXPECT_NEAR(middle.Centre().y, h / 2, 1e-3f);

        const ScreenRect bar = Widget<UIRect>("Canvas/Bar")->Rect();
        EXPECT_NEAR(bar.min.x, 20 * scale, 1e-3f);
        EXPECT_NEAR(bar.max.x, w - 20 * scale, 1e-3f);
        EXPECT_NEAR(bar.max.y, h, 1e-3f);
        const ScreenRect half = Widget<UIRect>("Canvas/Bar/Half")->Rect();
        EXPECT_NEAR(half.Size().x, bar.Size().x / 2, 1e-3f);
        EXPECT_NEAR(half.min.y, bar.min.y, 1e-3f);
    }
}

TEST_F(LayoutTest, MatchingBlendsWidthAndHeightInLogSpace) {
    ASSERT_TRUE(Load("[]"));
    auto* canvas = world.Find("Canvas")->GetComponent<Canvas>();
    SetScreen(2520, 1080);  // 21:9: the width asks 1.3125, the height 1
    // At a match of 0.5 the two factors combine as powers, 1.3125^0.5 x 1^0.5 = 1.14564, where a
    // plain average would give 1.15625.
    const std::pair<float, float> cases[] = {{0.0f, 1.3125f}, {1.0f, 1.0f}, {0.5f, 1.14564f}};
    for (const auto& [match, scale] : cases) {
        canvas->SetMatchWidthOrHeight(match);
        EXPECT_NEAR(canvas->ScaleFactor(), scale, 1e-4f) << match;
    }
}

// The player's scale honoured only as far as the layout's room allows: a canvas that needs
// 1440 x 1080 units and spreads over at most 2520 x 1200.
struct UserScaleCase {
    const char* what;
    int width, height;
    float asked, applied;
};

TEST_F(LayoutTest, ThePlayersScaleStopsWhereTheLayoutNoLongerFits) {
    ASSERT_TRUE(Load("[]"));
    auto* canvas = world.Find("Canvas")->GetComponent<Canvas>();
    canvas->SetMatchWidthOrHeight(1.0f);
    canvas->SetSizeLimits({1440.0f, 1080.0f}, {2520.0f, 1200.0f});
    const UserScaleCase cases[] = {
        {"4:3 as laid out", 1024, 768, 1.0f, 1.0f},
        {"4:3 larger: the height has no room", 1024, 768, 1.25f, 1.0f},
        {"20:9 larger: the height has no room", 1600, 720, 1.25f, 1.0f},
        {"4:3 smaller: down to 1200 units tall", 1024, 768, 0.75f, 0.9f},
        {"5:4, narrower than the layout: shrinks to fit", 1280, 1024, 1.0f,
         1280.0f / 1024 * 1080 / 1440},
        {"5:4 larger still fits", 1280, 1024, 1.25f, 1280.0f / 1024 * 1080 / 1440},
        {"21:9 smaller: the width may not pass 2520", 2520, 1080, 0.75f, 1.0f},
    };
    for (const UserScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetScreen(c.width, c.height);
        Canvas::SetUserScale(c.asked);
        EXPECT_NEAR(canvas->AppliedUserScale(), c.applied, 1e-4f);
        EXPECT_NEAR(canvas->ScaleFactor(), c.height / 1080.0f * c.applied, 1e-4f);
    }
    // Without limits the player's scale is taken as it is.
    canvas->SetSizeLimits({0.0f, 0.0f}, {0.0f, 0.0f});
    SetScreen(1024, 768);
    Canvas::SetUserScale(1.25f);
    EXPECT_NEAR(canvas->AppliedUserScale(), 1.25f, 1e-5f);
    Canvas::SetUserScale(1.0f);
}

TEST_F(LayoutTest, ANestedCanvasLaysItsPanelOutAtItsOwnLimitAndTouchesFollowIt) {
    // A HUD whose corner button follows the player's scale, and a dialog that needs 1000 units
    // of height for itself.
    ASSERT_TRUE(Load(R"([
        {"name": "Corner", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "size": [200, 200]},
            {"type": "Button", "onClick": {"target": "@/Log", "handler": "Recorder.Hit"}}]},
        {"name": "Dialog", "components": [{"type": "Canvas", "matchWidthOrHeight": 1,
            "minimumSize": [0, 1000]}],
         "children": [{"name": "Ok", "components": [{"type": "UIRect", "anchorMin": [0.5, 0],
            "anchorMax": [0.5, 0], "pivot": [0.5, 0], "size": [400, 100], "offset": [0, 20]},
            {"type": "Button", "onClick": {"target": "@/Log", "handler": "Recorder.Say", "argument": "ok"}}]}]}])"))
        << LastError();
    SetScreen(1080, 1080);
    Canvas::SetUserScale(1.25f);
    EXPECT_NEAR(Widget<UIRect>("Canvas/Corner")->Rect().Size().x, 250.0f, 1e-3f);
    const ScreenRect ok = Widget<UIRect>("Canvas/Dialog/Ok")->Rect();
    EXPECT_NEAR(ok.Size().x, 400.0f * 1.08f, 1e-2f);
    EXPECT_NEAR(ok.min.y, 20.0f * 1.08f, 1e-2f);
    // What the touch system lays out is what RectOf says, and a tap there reaches it.
    bool found = false;
    for (const UISystem::Reachable& r : world.GetSystem<UISystem>()->ReachableNow(world)) {
        if (&r.widget->GetEntity() == world.Find("Canvas/Dialog/Ok")) {
            found = true;
            EXPECT_NEAR(r.rect.min.x, ok.min.x, 1e-3f);
            EXPECT_NEAR(r.rect.max.y, ok.max.y, 1e-3f);
        }
    }
    EXPECT_TRUE(found);
    Tap(ok.Centre());
    Canvas::SetUserScale(1.0f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Say ok"});
}

// A list item that wraps hangs its next lines under its text, not under its mark ("•" or
// "-" and the spaces after it); other paragraphs, and a mark with nothing after it, start
// every line at the edge. Every line fits the width it is given.
TEST(TextLayoutTest, AWrappedListItemHangsUnderItsTextNotItsMark) {
    const std::unique_ptr<UIPainter> painter = UIPainter::Create(UIPainter::Mode::CpuOnly);
    ASSERT_TRUE(painter);
    constexpr float PIXELS = 40.0f;
    constexpr float WIDTH = 420.0f;
    const std::string words = "drag on the left half of the screen to turn round";
    struct Case {
        std::string text;
        std::string mark;  // what the wrapped lines hang under; empty: they do not
    };
    const Case cases[] = {
        {"\u2022  " + words, "\u2022  "}, {"- " + words, "- "}, {words, ""}, {"\u2022", ""},
        {"-5 coins for " + words, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<UIPainter::TextLine> lines =
            painter->LayOutText(c.text, PIXELS, true, WIDTH);
        ASSERT_FALSE(lines.empty());
        const float hang = c.mark.empty() ? 0.0f : painter->MeasureText(c.mark, PIXELS, true).x;
        EXPECT_EQ(lines[0].indent, 0.0f);
        if (!c.mark.empty()) {
            EXPECT_GT(lines.size(), 1u) << "the case must wrap";
        }
        for (size_t i = 1; i < lines.size(); ++i) {
            EXPECT_FLOAT_EQ(lines[i].indent, hang) << "line " << i;
        }
        for (const UIPainter::TextLine& line : lines) {
            EXPECT_LE(line.indent + line.width, WIDTH + 0.5f);
        }
        // Measured as drawn: as many lines as the layout, as wide as its widest.
        const glm::vec2 size = painter->MeasureText(c.text, PIXELS, true, WIDTH);
        EXPECT_FLOAT_EQ(size.y, PIXELS * float(lines.size()));
    }
}

}  // namespace
}  // namespace ink::test
