#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Entity.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Vignette.h"
#include "game/model/GameModel.h"
#include "tests/scenarios/GameFixture.h"

namespace {

// What a place shows round the edges of the screen, from the darkest to the brightest.
struct Scene {
    const char* name;
    glm::vec3 color;
};
const Scene SCENES[] = {
    {"night", {0.04f, 0.05f, 0.09f}},
    {"Hell ground", {0.35f, 0.06f, 0.04f}},
    {"Hell lava", {0.92f, 0.22f, 0.05f}},
    {"refinery", {0.62f, 0.32f, 0.16f}},
    {"refinery sky", {0.95f, 0.55f, 0.25f}},
    {"water", {0.15f, 0.45f, 0.75f}},
    {"grey", {0.5f, 0.5f, 0.5f}},
    {"white sky", {0.95f, 0.95f, 1.0f}},
};
// The change in brightness a player notices at a glance on a phone.
constexpr float MIN_CONTRAST = 0.1f;

float Luminance(const glm::vec3& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

glm::vec3 Over(const glm::vec3& below, const glm::vec4& layer, float share) {
    const float a = std::clamp(layer.a * share, 0.0f, 1.0f);
    return glm::vec3(layer) * a + below * (1.0f - a);
}

// The damage tint of a match, just after a hit, seen on every kind of place: it has to stand
// out by brightness, not only by hue, somewhere between the clear middle and the rim.
class HitFeedbackTest : public GameFixture {
protected:
    void CheckTint(const std::string& match) {
        SCOPED_TRACE(match);
        ink::Entity* blood = Hud("Blood");
        ASSERT_TRUE(blood);
        const ink::Image* tint = blood->GetComponent<ink::Image>();
        ink::Entity* shadeEntity = Hud("Blood/Shade");
        const ink::Image* shade = shadeEntity ? shadeEntity->GetComponent<ink::Image>() : nullptr;
        GameModel::OnGetDamageInvoke();
        Frame();
        ASSERT_GT(tint->Color().a, 0.0f);
        // The middle of the screen, where the figure and the aim are, stays clear.
        for (const ink::Image* layer : {tint, shade}) {
            if (layer) {
                EXPECT_EQ(layer->Shape(), ink::ImageShape::Vignette);
                EXPECT_GE(layer->ClearRadius(), 0.4f);
            }
        }
        for (const Scene& scene : SCENES) {
            float best = 0.0f;
            for (float d = 0.0f; d <= 1.0f; d += 0.05f) {
                glm::vec3 seen = Over(scene.color, tint->Color(),
                                      tint->Shape() == ink::ImageShape::Vignette
                                          ? ink::Vignette::ShareAt(d, tint->ClearRadius())
                                          : 1.0f);
                if (shade) {
                    seen =
                        Over(seen, shade->Color(), ink::Vignette::ShareAt(d, shade->ClearRadius()));
                }
                best = std::max(best, std::abs(Luminance(seen) - Luminance(scene.color)));
            }
            EXPECT_GE(best, MIN_CONTRAST) << "the hit does not read on " << scene.name;
        }
    }
};

TEST_F(HitFeedbackTest, TheDamageTintReadsOnEveryPlaceAndLeavesTheMiddleClear) {
    ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
    ASSERT_TRUE(runtime->StartSurvival(3));
    Run(1.0f);
    GameModel::WaterLevel = false;
    CheckTint("survival, dry land");
    GameModel::WaterLevel = true;
    CheckTint("survival, water");
    ASSERT_TRUE(runtime->StartLevel(6));
    Run(1.0f);
    GameModel::WaterLevel = false;
    CheckTint("level, dry land");
}

}  // namespace
