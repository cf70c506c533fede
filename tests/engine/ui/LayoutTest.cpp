/*
 * Checks where widgets end up on screens of different shapes, and how the canvas derives its scale
 * from the screen size. A scene is loaded once and the screen is then resized under it. Rectangles
 * and scale are read back with no frame run in between, so a resize must take effect by the next
 * read. Expected edges are canvas units times the scale, in pixels.
 */
#include "UITestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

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

}  // namespace
}  // namespace ink::test
