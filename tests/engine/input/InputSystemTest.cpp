#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/BoundControls.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/input/InputTestSupport.h"

namespace ink {
namespace {

using test::InputWorld;
using test::ManualSource;

// Writes down what game code would see of "Fire1" and Escape at each fixed step and Update.
class ButtonProbe : public Component {
public:
    // One record per callback. The frame number groups several fixed steps with the Update of the
    // same frame, and fixed tells the two kinds apart.
    struct Seen {
        int frame;
        bool fixed;
        bool down, held, up;
        bool keyDown;
    };
    std::vector<Seen> seen;

protected:
    void FixedUpdate() override { Record(true); }
    void Update() override { Record(false); }

private:
    void Record(bool fixed) {
        // Seen is filled by position and down, held and up are all bools, so changing the order
        // here or in the struct would still compile and silently swap them.
        seen.push_back({GetWorld().Time().frameCount, fixed, Input::GetButtonDown("Fire1"),
                        Input::GetButton("Fire1"), Input::GetButtonUp("Fire1"),
                        Input::GetKeyDown(Key::Escape)});
    }
};

class InputSystemTest : public ::testing::Test {
protected:
    // 0.05 s frames run two fixed steps in most frames, so "each fixed step" means something.
    InputWorld w{0.05f};
};

// Four frames follow the warm-up: press, hold, release, idle. They are numbered 0 to 3, so down
// belongs to 0, held to 0 and 1, up to 2, and frame 3 must show nothing.
TEST_F(InputSystemTest, DownAndUpHoldForEveryFixedStepOfTheirFrameOnly) {
    auto* probe = w.GetWorld().CreateEntity("Probe")->AddComponent<ButtonProbe>();
    w.Frame();  // Start runs; nothing pressed yet
    probe->seen.clear();

    w.source.next.ButtonDown("Fire1");
    w.source.next.KeyDown(Key::Escape);
    w.Frame();
    w.Frame();
    w.source.next.ButtonUp("Fire1");
    w.Frame();
    w.Frame();

    // The count now belongs to the idle frame, so three less is the press frame. With the warm-up
    // as frame 1, the count is 5 and first is 2.
    const int first = w.GetWorld().Time().frameCount - 3;
    // Without this count the loop would also pass if the press frame had run a single fixed step
    // or none, and the rule about several steps would go unchecked.
    int fixedInPressFrame = 0;
    for (const auto& s : probe->seen) {
        const int frame = s.frame - first;
        SCOPED_TRACE("frame " + std::to_string(frame) + (s.fixed ? " fixed step" : " update"));
        EXPECT_EQ(s.down, frame == 0);
        // Escape is not released in this test, so this also shows that a key kept down reports no
        // new press in later frames.
        EXPECT_EQ(s.keyDown, frame == 0);
        // Held is already false in the release frame, because the queued events are applied before
        // the callbacks run.
        EXPECT_EQ(s.held, frame == 0 || frame == 1);
        EXPECT_EQ(s.up, frame == 2);
        fixedInPressFrame += (frame == 0 && s.fixed) ? 1 : 0;
    }
    EXPECT_GE(fixedInPressFrame, 2) << "the frame should have run several fixed steps";
}

// Taps three frames apart (down one frame, up the next) at frame rates where some frames run
// no fixed step, some one and some two. Fixed-step readers see every press and every release:
// in each fixed step of its own frame, or else in the one next fixed step. Frame readers see
// each once.
TEST(InputSystemFixedSteps, EveryTapReachesTheFixedStepsAtAnyFrameRate) {
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(std::to_string(int(fps)) + " fps");
        test::InputWorld w(1.0f / fps);
        auto* probe = w.GetWorld().CreateEntity("Probe")->AddComponent<ButtonProbe>();
        w.Frame();
        probe->seen.clear();
        // Forty taps of three frames are 120 frames: 4 s at 30 fps, 2 s at 60 and about 0.8 s at
        // 144. That lets presses fall at many different points between two fixed steps.
        constexpr int TAPS = 40;
        std::vector<int> pressFrames, releaseFrames;
        for (int tap = 0; tap < TAPS; ++tap) {
            w.source.next.ButtonDown("Fire1");
            w.Frame();
            // Read after Frame returns, the count is the number of the frame that has just run,
            // which is the one that delivered the press.
            pressFrames.push_back(w.GetWorld().Time().frameCount);
            w.source.next.ButtonUp("Fire1");
            w.Frame();
            releaseFrames.push_back(w.GetWorld().Time().frameCount);
            // An idle frame after each release gives a held-over release somewhere to arrive
            // before the next tap begins.
            w.Frame();
        }
        // The window checked for a release covers its own frame and the two after it. For the last
        // tap those are the idle frame above and this one.
        w.Frame();
        // Per tap: the frames whose fixed steps saw its press (release), and how many steps.
        std::map<int, int> fixedDownsIn, fixedUpsIn;
        int frameDowns = 0, frameUps = 0;
        for (const auto& s : probe->seen) {
            if (s.fixed) {
                // Adds 0 or 1 per fixed step. A frame that ran no fixed step gets no entry, while
                // one whose steps saw nothing gets a zero; seenOnce treats both as not seen.
                fixedDownsIn[s.frame] += s.down;
                fixedUpsIn[s.frame] += s.up;
            } else {
                frameDowns += s.down;
                frameUps += s.up;
            }
        }
        // True when exactly one frame in [from, to) had fixed steps that saw the event. With from
        // = 10, {10: 2} and {11: 1} pass. {11: 2} fails because a held-over event may reach one
        // step only, and {10: 1, 11: 1} fails because two frames saw it.
        const auto seenOnce = [](const std::map<int, int>& seenIn, int from, int to) {
            int frames = 0;
            for (int f = from; f < to; ++f) {
                auto it = seenIn.find(f);
                if (it != seenIn.end() && it->second > 0) {
                    // Held over to a later frame: one step only.
                    if (f != from && it->second != 1) {
                        return false;
                    }
                    ++frames;
                }
            }
            return frames == 1;
        };
        for (int tap = 0; tap < TAPS; ++tap) {
            // Three frames is the distance between two presses, so the window stops just before
            // the next tap's press. A press that arrived later than that would be missing here and
            // counted for the wrong tap.
            EXPECT_TRUE(seenOnce(fixedDownsIn, pressFrames[tap], pressFrames[tap] + 3))
                << "press " << tap;
            EXPECT_TRUE(seenOnce(fixedUpsIn, releaseFrames[tap], releaseFrames[tap] + 3))
                << "release " << tap;
        }
        // Update runs once per frame, so plain totals are enough here: a lost press would lower
        // the sum and a repeated one would raise it.
        EXPECT_EQ(frameDowns, TAPS);
        EXPECT_EQ(frameUps, TAPS);
    }
}

// The frames are short enough that some run no fixed step, which is the case where a press is held
// over for a later step. A press made at time scale 0 must not be held over that way.
TEST(InputSystemFixedSteps, APressWhileTimeStandsStillIsNotCarriedIntoPlay) {
    test::InputWorld w(1.0f / 144.0f);
    auto* probe = w.GetWorld().CreateEntity("Probe")->AddComponent<ButtonProbe>();
    w.Frame();
    w.GetWorld().SetTimeScale(0.0f);
    w.source.next.ButtonDown("Fire1");
    w.Frame();
    // Down stays readable after Frame returns, until the next frame begins.
    EXPECT_TRUE(w.Input().GetButtonDown("Fire1"));  // the pause menu sees it
    w.source.next.ButtonUp("Fire1");
    w.Frame();
    // Drops what Update recorded during the paused frames, where seeing the press is correct. The
    // loop below then judges the resumed frames alone.
    probe->seen.clear();
    w.GetWorld().SetTimeScale(1.0f);
    // Six frames add up to about 0.042 s of game time, enough for a fixed step to run and reveal a
    // press carried over from the pause.
    for (int i = 0; i < 6; ++i) {
        w.Frame();
    }
    for (const auto& s : probe->seen) {
        EXPECT_FALSE(s.down || s.up) << "frame " << s.frame << (s.fixed ? " fixed step" : "");
    }
}

// One press, one action: a reader that acts on a press takes it, and nobody else this frame,
// nor a fixed step of a later frame, sees it go down again. The next press is a press again.
TEST(InputSystemUse, APressTakenOnceReadsAsNotPressedForEveryoneElse) {
    test::InputWorld w(1.0f / 144.0f);  // most frames run no fixed step: presses are held over
    auto* probe = w.GetWorld().CreateEntity("Probe")->AddComponent<ButtonProbe>();
    w.Frame();
    // A frame with no fixed step of its own, whose press would be carried into the next one.
    bool pressFrameRanFixedStep = true;
    for (int tries = 0; tries < 6 && pressFrameRanFixedStep; ++tries) {
        probe->seen.clear();
        w.source.next.ButtonDown("Fire1");
        w.source.next.KeyDown(Key::Escape);
        w.Frame();
        pressFrameRanFixedStep = std::any_of(probe->seen.begin(), probe->seen.end(),
                                             [](const auto& s) { return s.fixed; });
        if (pressFrameRanFixedStep) {
            w.source.next.ButtonUp("Fire1");
            w.source.next.KeyUp(Key::Escape);
            w.Frame();
        }
    }
    ASSERT_FALSE(pressFrameRanFixedStep);
    EXPECT_TRUE(w.Input().UseButtonDown("Fire1"));
    EXPECT_FALSE(w.Input().UseButtonDown("Fire1")) << "taken twice";
    EXPECT_FALSE(w.Input().GetButtonDown("Fire1"));
    EXPECT_TRUE(w.Input().GetButton("Fire1")) << "still held";
    EXPECT_TRUE(w.Input().UseKeyDown(Key::Escape));
    EXPECT_FALSE(w.Input().GetKeyDown(Key::Escape));
    EXPECT_FALSE(w.Input().UseButtonDown("NoSuchButton"));
    probe->seen.clear();
    for (int i = 0; i < 4; ++i) {
        w.Frame();
    }
    for (const auto& s : probe->seen) {
        EXPECT_FALSE(s.down || s.keyDown) << "frame " << s.frame << (s.fixed ? " fixed step" : "");
    }
    w.source.next.ButtonUp("Fire1");
    w.Frame();
    w.source.next.ButtonDown("Fire1");
    w.Frame();
    EXPECT_TRUE(w.Input().GetButtonDown("Fire1"));
    EXPECT_TRUE(w.Input().UseButtonDown("Fire1"));
}

// One physical press, taken by whichever of its bindings acts first, is taken for all of them:
// the pad's Start that resumes through the pause panel's Submit must not also pause again.
TEST(InputSystemUse, TakingAPressTakesEveryBindingOfTheSamePhysicalInput) {
    InputBindings bindings;
    std::string error;
    ASSERT_TRUE(bindings.Parse(nlohmann::json::parse(R"({"buttons": {
        "Submit": {"keys": ["Return"], "gamepad": ["Start"]},
        "Pause": {"gamepad": ["Start"]},
        "Jump": {"keys": ["Space"], "gamepad": ["A"]}}})"),
                               "test", error))
        << error;
    using Control = BoundControls::Control;
    const Control start{false, Key::Unknown, GamepadButton::Start};
    const Control padA{false, Key::Unknown, GamepadButton::A};
    const Control enter{true, Key::Return, GamepadButton::A};
    const Control space{true, Key::Space, GamepadButton::A};
    struct Case {
        const char* name;
        std::vector<Control> pressed;  // in one frame
        std::string taken;             // a button, or "key" for the Return key
        std::set<std::string> stillDown;
        bool returnStillDown;
    };
    const Case cases[] = {
        {"Start taken as Submit", {start}, "Submit", {}, false},
        {"Start taken as Pause", {start}, "Pause", {}, false},
        {"Return taken as Submit", {enter}, "Submit", {}, false},
        {"Return taken as its key", {enter}, "key", {}, false},
        {"Start and A at once, Start taken", {start, padA}, "Pause", {"Jump"}, false},
        {"Return and Space at once, Return taken", {enter, space}, "key", {"Jump"}, false},
        {"Start and Return at once, Start taken", {start, enter}, "Pause", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::InputWorld w;
        BoundControls controls(bindings);
        for (const Control& control : c.pressed) {
            if (control.isKey) {
                controls.SetKey(control.key, true, w.source.next);
            } else {
                controls.SetPadButton(0, control.pad, true, w.source.next);
            }
        }
        w.Frame();
        if (c.taken == "key") {
            EXPECT_TRUE(w.Input().UseKeyDown(Key::Return));
        } else {
            EXPECT_TRUE(w.Input().UseButtonDown(c.taken));
        }
        for (const char* button : {"Submit", "Pause", "Jump"}) {
            EXPECT_EQ(w.Input().GetButtonDown(button), c.stillDown.contains(button)) << button;
        }
        EXPECT_EQ(w.Input().GetKeyDown(Key::Return), c.returnStillDown);
    }
}

// A script or a replay says which downs are one press; without the word they are two.
TEST(InputSystemUse, ButtonsSentDownTogetherAreOnePressOnlyWhenTheSourceSaysSo) {
    test::InputWorld w;
    w.source.next.ButtonDown("Submit");
    w.source.next.ButtonDown("Pause");
    w.source.next.ButtonDown("Jump");
    w.source.next.ButtonDownAlso("Fire1");
    w.Frame();
    EXPECT_TRUE(w.Input().UseButtonDown("Submit"));
    EXPECT_TRUE(w.Input().GetButtonDown("Pause")) << "a press of its own";
    EXPECT_TRUE(w.Input().UseButtonDown("Fire1"));
    EXPECT_FALSE(w.Input().GetButtonDown("Jump")) << "went down with Fire1";
    EXPECT_TRUE(w.Input().GetButton("Jump"));
}

// Real time: a slowed or paused game must not hold back the script that will resume it.
TEST_F(InputSystemTest, SourcesArePolledWithTheUnscaledFrameStartTime) {
    w.Frame();
    EXPECT_DOUBLE_EQ(w.source.polledAt, 0.0);
    w.GetWorld().SetTimeScale(0.5f);
    w.Frame();
    // Frame times are floats, so their sum is near 0.05 but not exactly it, hence the tolerance.
    // The first poll is at exactly zero and needs none.
    EXPECT_NEAR(w.source.polledAt, 0.05, 1e-6);
    w.GetWorld().SetTimeScale(0.0f);
    w.Frame();
    // The second frame ran at half speed, so a clock that followed the time scale would stand at
    // 0.075 here instead of 0.10.
    EXPECT_NEAR(w.source.polledAt, 0.10, 1e-6);
    w.Frame();
    EXPECT_NEAR(w.source.polledAt, 0.15, 1e-6);
}

// Both edges are kept apart from the held state. If they were worked out by comparing held before
// and after the frame, a tap that starts and ends between two polls would vanish.
TEST_F(InputSystemTest, DownAndUpInOneFrameAreBothSeenAndNothingStaysHeld) {
    w.source.next.ButtonDown("Jump");
    w.source.next.ButtonUp("Jump");
    w.source.next.KeyDown(Key::Z);
    w.source.next.KeyUp(Key::Z);
    w.Frame();
    EXPECT_TRUE(w.Input().GetButtonDown("Jump"));
    EXPECT_TRUE(w.Input().GetButtonUp("Jump"));
    EXPECT_FALSE(w.Input().GetButton("Jump"));
    EXPECT_TRUE(w.Input().GetKeyDown(Key::Z));
    EXPECT_TRUE(w.Input().GetKeyUp(Key::Z));
    EXPECT_FALSE(w.Input().GetKey(Key::Z));
    w.Frame();
    EXPECT_FALSE(w.Input().GetButtonDown("Jump"));
    EXPECT_FALSE(w.Input().GetButtonUp("Jump"));
}

// A name that no source has sent reads as not pressed, or as zero for an axis, and is not an
// error.
TEST_F(InputSystemTest, UnknownNamesReadAsIdle) {
    w.Frame();
    EXPECT_FALSE(w.Input().GetButton("NoSuchButton"));
    EXPECT_FALSE(w.Input().GetButtonDown("NoSuchButton"));
    EXPECT_EQ(w.Input().GetAxis("NoSuchAxis"), 0.0f);
}

// One button, two sources (say the keyboard and the autopilot). Each row is one frame.
TEST(InputSystemSources, AButtonIsHeldWhileAnySourceHoldsIt) {
    InputWorld w;
    ManualSource other;
    w.Input().AddSource(&other);

    enum Who { A, B };
    // The source that acts, whether it presses or releases, and what must be read after that
    // frame.
    struct Step {
        Who who;
        bool press;
        bool held, down, up;
    };
    // The rows form one sequence, not separate cases: who holds the button carries over from row
    // to row, so moving or removing a row changes what the later ones should expect.
    const Step steps[] = {
        {A, true, true, true, false},    // first holder: down
        {B, true, true, false, false},   // second holder: no second down
        {A, true, true, false, false},   // a repeat from a holder changes nothing
        {A, false, true, false, false},  // one holder left: still held, no up
        {A, false, true, false, false},  // an up from a non-holder changes nothing
        {B, false, false, false, true},  // last holder lets go: up
        {B, true, true, true, false},    // and it can go down again
    };
    int row = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("row " + std::to_string(row++));
        // This has to be a reference. Events queued on a copy would not reach the object that was
        // registered with the system.
        ManualSource& src = s.who == A ? w.source : other;
        if (s.press) {
            src.next.ButtonDown("Fire1");
            src.next.KeyDown(Key::LeftCtrl);
        } else {
            src.next.ButtonUp("Fire1");
            src.next.KeyUp(Key::LeftCtrl);
        }
        w.Frame();
        EXPECT_EQ(w.Input().GetButton("Fire1"), s.held);
        EXPECT_EQ(w.Input().GetButtonDown("Fire1"), s.down);
        EXPECT_EQ(w.Input().GetButtonUp("Fire1"), s.up);
        EXPECT_EQ(w.Input().GetKey(Key::LeftCtrl), s.held);
        EXPECT_EQ(w.Input().GetKeyDown(Key::LeftCtrl), s.down);
        EXPECT_EQ(w.Input().GetKeyUp(Key::LeftCtrl), s.up);
    }
    // The system was given a pointer to other, which is declared after w and so is destroyed
    // before it. Removing it first means the system isn't left pointing at a dead object.
    w.Input().RemoveSource(&other);
}

TEST(InputSystemSources, RemovingASourceReleasesWhatItHeldAtTheNextFrame) {
    InputWorld w;
    ManualSource other;
    w.Input().AddSource(&other);
    other.next.ButtonDown("Fire1");
    other.next.KeyDown(Key::G);
    other.next.SetAxis("Vertical", 0.5f);
    other.next.TouchBegin(3, {0.5f, 0.5f});
    w.source.next.ButtonDown("Jump");
    w.Frame();
    // Confirms that the button really was held, since the release checks below would mean little
    // otherwise.
    ASSERT_TRUE(w.Input().GetButton("Fire1"));

    w.Input().RemoveSource(&other);
    w.Frame();
    EXPECT_TRUE(w.Input().GetButtonUp("Fire1"));
    EXPECT_FALSE(w.Input().GetButton("Fire1"));
    EXPECT_TRUE(w.Input().GetKeyUp(Key::G));
    EXPECT_EQ(w.Input().GetAxis("Vertical"), 0.0f);
    // The orphaned touch stays listed for one more frame, so game code gets to see it end. Its
    // phase is Canceled, not Ended, because no finger was lifted.
    ASSERT_EQ(w.Input().TouchCount(), 1);
    EXPECT_EQ(w.Input().Touches()[0].phase, TouchPhase::Canceled);
    EXPECT_TRUE(w.Input().GetButton("Jump")) << "the other source's holdings stay";
    w.Frame();
    EXPECT_EQ(w.Input().TouchCount(), 0);
    EXPECT_FALSE(w.Input().GetButtonUp("Fire1"));
}

// Adds to an axis in Update the way the on-screen joystick does, and reads the axis after.
class AxisProbe : public Component {
public:
    // Zero means no call at all, so the probe can also stand for a joystick that is not being
    // touched.
    float add = 0.0f;
    std::vector<float> inFixedStep, afterAdding;

protected:
    void FixedUpdate() override { inFixedStep.push_back(Input::GetAxis("Horizontal")); }
    void Update() override {
        if (add != 0.0f) {
            InputSystem::Current()->AddAxisThisFrame("Horizontal", add);
        }
    }
    // LateUpdate runs after Update, so this reading includes the amount added in the same frame.
    // It makes one entry per frame.
    void LateUpdate() override { afterAdding.push_back(Input::GetAxis("Horizontal")); }
};

// The sum is clamped once, at the end. For 0.8 + 0.6 - 0.5 that gives 0.9; clamping the two
// sources to 1 first would give 0.5.
TEST(InputSystemAxes, SourceValuesAndFrameContributionsAddUpAndClamp) {
    struct Case {
        float a, b, frame;
        float expected;
    };
    const Case cases[] = {
        {0.3f, 0.2f, 0.0f, 0.5f},   {0.8f, 0.6f, 0.0f, 1.0f}, {-0.8f, -0.6f, 0.0f, -1.0f},
        {0.8f, 0.6f, -0.5f, 0.9f},  {0.0f, 0.0f, 1.7f, 1.0f}, {-1.0f, 0.0f, 0.4f, -0.6f},
        {1.0f, 1.0f, -3.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b << " + " << c.frame);
        InputWorld w(0.05f);
        ManualSource other;
        w.Input().AddSource(&other);
        auto* probe = w.GetWorld().CreateEntity("Joystick")->AddComponent<AxisProbe>();
        probe->add = c.frame;
        w.source.next.SetAxis("Horizontal", c.a);
        other.next.SetAxis("Horizontal", c.b);
        w.Frame();
        // The second frame adds the contribution again while the sources send nothing new. If
        // contributions piled up, the -1.0 and 0.4 case would end at -0.2 instead of -0.6.
        w.Frame();
        ASSERT_EQ(probe->afterAdding.size(), 2u);
        EXPECT_NEAR(probe->afterAdding.back(), c.expected, 1e-6);
        w.Input().RemoveSource(&other);
    }
}

TEST(InputSystemAxes, AFrameContributionEndsWithItsFrameAndSourceValuesStay) {
    InputWorld w(0.05f);
    auto* probe = w.GetWorld().CreateEntity("Joystick")->AddComponent<AxisProbe>();
    w.source.next.SetAxis("Horizontal", 0.25f);
    probe->add = 0.5f;
    w.Frame();
    w.Frame();
    probe->add = 0.0f;
    // Forgets the fixed steps of the first two frames, so the loop below looks at the third frame
    // alone.
    probe->inFixedStep.clear();
    w.Frame();  // the source sends nothing more; the joystick stops adding

    // The fixed steps of the frame after the contribution see only the source's value.
    ASSERT_FALSE(probe->inFixedStep.empty());
    for (float v : probe->inFixedStep) {
        EXPECT_FLOAT_EQ(v, 0.25f);
    }
    // The entry before the last is the second frame, where 0.25 from the source and 0.5 from the
    // probe gave 0.75.
    EXPECT_FLOAT_EQ(probe->afterAdding.end()[-2], 0.75f);
    EXPECT_FLOAT_EQ(probe->afterAdding.back(), 0.25f);
}

class TouchTest : public ::testing::Test {
protected:
    // Sources send touch and pointer positions as fractions of the screen, and the system reports
    // pixels. At this size 0.25 across is 200 and 0.5 up is 300.
    void SetUp() override { w.Input().SetScreenSize(800, 600); }

    // Checks that there is a single touch and returns it from the system's own list, so the tests
    // call it again after each Frame instead of keeping the reference.
    const Touch& Only() {
        EXPECT_EQ(w.Input().TouchCount(), 1);
        return w.Input().Touches().front();
    }

    InputWorld w;
};

TEST_F(TouchTest, PhasesRunBeganStationaryMovedEndedThenGone) {
    w.source.next.TouchBegin(7, {0.25f, 0.5f});
    w.Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    EXPECT_EQ(Only().fingerId, 7);
    EXPECT_EQ(Only().position, glm::vec2(200.0f, 300.0f));

    w.Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);

    w.source.next.TouchMove(7, {0.3f, 0.5f});
    w.source.next.TouchMove(7, {0.5f, 0.75f});
    w.Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Moved);
    EXPECT_EQ(Only().position, glm::vec2(400.0f, 450.0f));
    // The delta is measured from last frame's position: (400, 450) less (200, 300). The stop at
    // 0.3 in between leaves no trace.
    EXPECT_EQ(Only().deltaPosition, glm::vec2(200.0f, 150.0f)) << "moves within a frame add up";

    w.Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);
    EXPECT_EQ(Only().deltaPosition, glm::vec2(0.0f));

    w.source.next.TouchEnd(7);
    w.Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    // The end event carries no position, so the touch keeps the last one it had.
    EXPECT_EQ(Only().position, glm::vec2(400.0f, 450.0f));

    w.Frame();
    EXPECT_EQ(w.Input().TouchCount(), 0);
}

// A touch has one phase per frame, so the end has to wait for the next frame. Buttons differ: they
// report down and up in the same frame.
TEST_F(TouchTest, ATapWithinOneFrameIsSeenAsBeganThenEnded) {
    w.source.next.TouchBegin(0, {0.1f, 0.1f});
    w.source.next.TouchEnd(0);
    w.Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    w.Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    w.Frame();
    EXPECT_EQ(w.Input().TouchCount(), 0);
}

TEST_F(TouchTest, FingersKeepTheirIdsAndOrderThroughTheFacade) {
    w.source.next.TouchBegin(4, {0.9f, 0.5f});
    w.source.next.TouchBegin(1, {0.1f, 0.5f});
    w.Frame();
    w.source.next.TouchEnd(4);
    w.source.next.TouchMove(1, {0.2f, 0.5f});
    w.Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // The list follows the order in which fingers arrived, not their ids, so finger 4 comes before
    // finger 1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    w.Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // With finger 4 gone, finger 1 has moved from index 1 to index 0. An index is good for one
    // frame; fingerId is what identifies a touch over time.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(160.0f, 300.0f));
}

// Fingers that lifted are dropped from the list; those still down must keep finding their own
// touch afterwards.
TEST_F(TouchTest, FingersStillDownFollowTheirTouchAfterOthersLeave) {
    for (int finger = 0; finger < 6; ++finger) {
        w.source.next.TouchBegin(finger, {0.1f * float(finger), 0.5f});
    }
    w.Frame();
    for (int finger : {0, 2, 3}) {
        w.source.next.TouchEnd(finger);
    }
    // Fingers 0, 2 and 3 are listed as Ended in this frame and dropped in the next, which leaves
    // 1, 4 and 5 at indices 0, 1 and 2.
    w.Frame();
    w.Frame();
    ASSERT_EQ(w.Input().TouchCount(), 3);
    // The moves come in a different order from the list, and each finger gets its own height (5
    // goes to 0.4, 1 to 0.8, 4 to 0.5), so a move applied to the wrong entry would show.
    for (int finger : {5, 1, 4}) {
        w.source.next.TouchMove(finger, {0.5f, 0.9f - 0.1f * float(finger)});
    }
    // Finger 1 moves and lifts in the same frame: the phase must be Ended, yet the position must
    // include the move.
    w.source.next.TouchEnd(1);
    w.Frame();
    const std::vector<Touch>& touches = w.Input().Touches();
    ASSERT_EQ(touches.size(), 3u);
    const int fingers[] = {1, 4, 5};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(fingers[i]);
        EXPECT_EQ(touches[i].fingerId, fingers[i]);
        EXPECT_EQ(touches[i].position,
                  glm::vec2(0.5f, 0.9f - 0.1f * float(fingers[i])) * glm::vec2(800.0f, 600.0f));
        EXPECT_EQ(touches[i].phase, fingers[i] == 1 ? TouchPhase::Ended : TouchPhase::Moved);
    }
}

// A script or a replay may put down any number of fingers; a screen tracks ten or so, and the
// game sees no more than that: the rest, their moves and ends, are not there.
TEST_F(TouchTest, NoMoreFingersAreDownThanAScreenTracks) {
    const int many = 20000;
    for (int finger = 0; finger < many; ++finger) {
        w.source.next.TouchBegin(finger, {0.5f, 0.5f});
    }
    w.Frame();
    ASSERT_EQ(size_t(w.Input().TouchCount()), InputSystem::MAX_TOUCHES);
    for (int finger = 0; finger < many; ++finger) {
        w.source.next.TouchMove(finger, {0.25f, 0.5f});
        w.source.next.TouchEnd(finger);
    }
    w.Frame();
    for (const Touch& t : w.Input().Touches()) {
        EXPECT_LT(t.fingerId, int(InputSystem::MAX_TOUCHES));
        EXPECT_EQ(t.phase, TouchPhase::Ended);
    }
    w.Frame();
    EXPECT_EQ(w.Input().TouchCount(), 0);
    // Once they lift, new fingers are tracked again.
    w.source.next.TouchBegin(many, {0.5f, 0.5f});
    w.Frame();
    EXPECT_EQ(Only().fingerId, many);
}

// For one frame two entries share finger id 0. The old one keeps its place at (80, 60), and the
// later move goes to the new one: 0.7 of 800 and 0.6 of 600 give (560, 360).
TEST_F(TouchTest, AFingerIdCanBeginAgainInTheFrameItEnded) {
    w.source.next.TouchBegin(0, {0.1f, 0.1f});
    w.Frame();
    w.source.next.TouchEnd(0);
    w.source.next.TouchBegin(0, {0.6f, 0.6f});
    w.source.next.TouchMove(0, {0.7f, 0.6f});  // belongs to the new touch
    w.Frame();
    ASSERT_EQ(w.Input().TouchCount(), 2);
    EXPECT_EQ(w.Input().Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(w.Input().Touches()[0].position, glm::vec2(80.0f, 60.0f));
    // The new touch has already moved, but its first frame still reads Began.
    EXPECT_EQ(w.Input().Touches()[1].phase, TouchPhase::Began);
    EXPECT_EQ(w.Input().Touches()[1].position, glm::vec2(560.0f, 360.0f));
    w.Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);
}

TEST_F(TouchTest, PointerIsInPixelsFromTheBottomLeft) {
    w.source.next.PointerMove({0.5f, 0.25f});
    w.Frame();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(400.0f, 150.0f));
    EXPECT_EQ(Input::ScreenWidth(), 800);
    EXPECT_EQ(Input::ScreenHeight(), 600);
}

TEST(InputSystemCurrent, TheFacadeReadsTheNewestLiveSystem) {
    auto older = std::make_unique<InputSystem>();
    older->SetScreenSize(100, 50);
    {
        // The inner scope ends this system's life while the older one still exists, so Current has
        // to fall back to the older one.
        InputSystem newer;
        newer.SetScreenSize(300, 200);
        EXPECT_EQ(InputSystem::Current(), &newer);
        EXPECT_EQ(Input::ScreenWidth(), 300);
    }
    EXPECT_EQ(InputSystem::Current(), older.get());
    EXPECT_EQ(Input::ScreenWidth(), 100);
    // With no system left, the facade still answers: nothing is pressed, there are no touches, and
    // the screen has its default size.
    older.reset();
    EXPECT_EQ(InputSystem::Current(), nullptr);
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::ScreenWidth(), InputSystem::DEFAULT_SCREEN_WIDTH);
}

TEST(KeyNames, EveryKeyRoundTripsThroughItsName) {
    // Runs up to Count, so a key added to the enum is covered without a change here. One that was
    // given no name of its own would fail the round trip.
    for (int i = 1; i < int(Key::Count); ++i) {
        const Key key = Key(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    // The round trip would accept any set of distinct names, so these lines pin down a few actual
    // spellings.
    EXPECT_STREQ(KeyName(Key::LeftShift), "LeftShift");
    EXPECT_STREQ(KeyName(Key::Escape), "Escape");
    EXPECT_STREQ(KeyName(Key::Num0), "Num0");
    EXPECT_EQ(KeyFromName("Unknown"), Key::Unknown);
    EXPECT_EQ(KeyFromName("escape"), Key::Unknown) << "names are exact";
    EXPECT_EQ(KeyFromName(""), Key::Unknown);
}

}  // namespace
}  // namespace ink
