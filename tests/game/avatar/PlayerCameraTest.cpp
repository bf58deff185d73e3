/*
 * Drives the first-person camera with fed mouse and key events and reads the result from the
 * view's angles, the captured cursor and the stored sensitivity. The fixture fixes the sensitivity
 * at 0.5, on which the expected angles depend, and its helpers run frames after their events so
 * that the camera handles them. The mouse turns the view only while the cursor is captured, so the
 * tests of turning build on the capture that the set-up leaves behind.
 */
#include "game/avatar/PlayerCamera.h"

#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "game/avatar/PlayerState.h"
#include "game/core/GameController.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

struct PlayerCameraTest : testing::Test {
    // Declared first, because the references below are taken from this world, and Camera in turn
    // from View.
    TestWorld World{OpenTestContent()};
    input::Input& Input = World.Get<input::Input>();
    input::Device& Device = World.Get<input::Device>();
    GameController& Root = GameController::Instance();
    Node& View = World.Make(R"(<node name="view"><PlayerCamera/></node>)");
    PlayerCamera& Camera = View.Require<PlayerCamera>();

    void SetUp() override {
        GameController::IsInit = true;
        Root.Settings.Sensitivity = 0.5f;
        World.RunFrames();
    }

    /// Moves the mouse by that many pixels, spread evenly over the frames of that time.
    void MoveMouse(Vector2 pixels, double seconds) {
        // The movement is divided by the rounded number of frames, not by the time. A quarter of a
        // second at 30 frames per second is 7.5 frames, yet the pixels still add up to the full
        // distance.
        const int frames = Round(seconds / World.FrameSeconds);
        for (int frame = 0; frame < frames; ++frame) {
            Input.Feed(input::MouseMoveEvent{Vector2(300), pixels / static_cast<float>(frames)});
            World.RunFrames();
        }
        World.RunFrames();
    }
    void Press(input::Key key) {
        Input.Feed(input::KeyEvent{key, true});
        World.RunFrames();
        Input.Feed(input::KeyEvent{key, false});
        World.RunFrames();
    }
    void Click() {
        // A move of zero length puts the cursor at a point in the window before the button goes
        // down.
        Input.Feed(input::MouseMoveEvent{Vector2(300), Vector2(0)});
        Input.Feed(input::ButtonEvent{input::MouseButton::Left, true});
        World.RunFrames();
        Input.Feed(input::ButtonEvent{input::MouseButton::Left, false});
        World.RunFrames();
    }
    float Yaw() const {
        // Folds 0 to 360 into -180 to 180, so that a turn to the left reads as -10 and not as 350.
        const float yaw = View.LocalEulerAngles().y;
        return yaw > 180 ? yaw - 360 : yaw;
    }
    float Pitch() const {
        const float pitch = View.LocalEulerAngles().x;
        return pitch > 180 ? pitch - 360 : pitch;
    }
};

TEST(PlayerCameraAngles, ClampAngleWrapsAndClamps) {
    struct Case {
        float Angle, Min, Max, Expected;
    };
    // Angles are wrapped before they are clamped: 200 becomes -160 and ends at -85, not at 85.
    // With limits of 0 to 360 the angle 350 has to stay, as folding it to -10 would clamp it to 0.
    for (const Case& c :
         {Case{10, -85, 85, 10}, Case{350, -85, 85, -10}, Case{200, -85, 85, -85}, Case{100, -85, 85, 85},
          Case{-370, -85, 85, -10}, Case{725, -85, 85, 5}, Case{350, 0, 360, 350}}) {
        EXPECT_FLOAT_EQ(PlayerCamera::ClampAngle(c.Angle, c.Min, c.Max), c.Expected) << c.Angle;
    }
}

TEST_F(PlayerCameraTest, TheSameHandMovementTurnsTheSameAngleAtAnyFrameRate) {
    // 100 pixels at lookSpeed 2, a 60 degree view and sensitivity 0.5: 100 x 0.1 / 60 x 2 x 90 x 0.5 x 2 degrees.
    for (const double rate : {30.0, 60.0, 144.0}) {
        World.FrameSeconds = 1 / rate;
        World.RunFor(1);  // The smoothed frame time settles.
        // The view goes back to zero for each rate, otherwise the turns would add up.
        View.SetLocalEulerAngles(Vector3(0));
        MoveMouse({100, 0}, 0.25);
        EXPECT_NEAR(Yaw(), 30, 0.05f) << rate;
        EXPECT_NEAR(Pitch(), 0, 1e-3f) << rate;
    }
    EXPECT_TRUE(Device.IsCursorCaptured);
}

TEST_F(PlayerCameraTest, MouseUpLooksUpAndThePitchStopsAtEightyFiveDegrees) {
    // The window's y grows upward, and a positive pitch looks down.
    MoveMouse({0, 50}, 0.1);
    EXPECT_NEAR(Pitch(), -15, 0.05f);
    // At 0.3 degrees a pixel this would be 300 degrees downward; the clamp holds it at 85.
    MoveMouse({0, -1000}, 0.5);
    EXPECT_NEAR(Pitch(), 85, 0.01f);
}

TEST_F(PlayerCameraTest, InTheAirTheViewTurnsHalfAsFast) {
    // The fixture's camera has no player state and turns at full speed. One that is off the ground
    // halves the 30 degrees to 15.
    auto& state = View.AddComponent<PlayerState>();
    Camera.PlayerState = state;
    state.Grounded = false;
    MoveMouse({100, 0}, 0.25);
    EXPECT_NEAR(Yaw(), 15, 0.05f);
}

TEST_F(PlayerCameraTest, EscapeFreesTheCursorAndAClickOnTheWorldTakesItBack) {
    ASSERT_TRUE(Device.IsCursorCaptured);
    Press(input::Key::Escape);
    EXPECT_FALSE(Device.IsCursorCaptured);
    // With the cursor free, the same movement that turns the view by 30 degrees below must do
    // nothing.
    MoveMouse({100, 0}, 0.25);
    EXPECT_NEAR(Yaw(), 0, 1e-3f);

    Click();
    EXPECT_TRUE(Device.IsCursorCaptured);
    MoveMouse({100, 0}, 0.25);
    EXPECT_NEAR(Yaw(), 30, 0.05f);

    // The flag is static and outlives the test, so it has to be false again at the end. Setting it
    // frees the cursor; clearing it does not take the cursor back, which needs another click.
    PlayerCamera::DisableMouseGrab = true;
    World.RunFrames();
    EXPECT_FALSE(Device.IsCursorCaptured);
    PlayerCamera::DisableMouseGrab = false;
    World.RunFrames();
    EXPECT_FALSE(Device.IsCursorCaptured);
    Click();
    EXPECT_TRUE(Device.IsCursorCaptured);
}

TEST_F(PlayerCameraTest, BracketKeysChangeTheStoredSensitivityWithinItsLimits) {
    constexpr auto kLess = static_cast<input::Key>(47), kMore = static_cast<input::Key>(48);
    Press(kMore);
    EXPECT_FLOAT_EQ(Root.Settings.Sensitivity, 0.55f);
    // A press changes the value by 0.05. 1.48 would become 1.53 and is held at 1.5, where the
    // second press leaves it; 0.07 would drop to 0.02 and is held at 0.05.
    Root.Settings.Sensitivity = 1.48f;
    Press(kMore);
    Press(kMore);
    EXPECT_FLOAT_EQ(Root.Settings.Sensitivity, 1.5f);
    Root.Settings.Sensitivity = 0.07f;
    Press(kLess);
    Press(kLess);
    EXPECT_FLOAT_EQ(Root.Settings.Sensitivity, 0.05f);
}

}  // namespace
}  // namespace tarnwick
