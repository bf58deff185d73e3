/*
 * Steers a player's body through a simulated world by keyboard, ladder state and touch stick, then
 * measures how far and how fast it went. Spawn builds the map, body, camera and mover and connects
 * the mover's callbacks to the fixture's counters, so boxes and ramps are added before it. The
 * tests then feed input, run the world for some seconds and compare positions. Keys, counters and
 * peaks carry over from one stage of a test to the next unless the test resets them.
 */
#include "game/avatar/PlayerMove.h"

#include "engine/input/Input.h"
#include "engine/physics/Arena.h"
#include "engine/physics/CharacterBody.h"
#include "engine/render/Camera.h"
#include "engine/widgets/TouchControls.h"
#include "engine/widgets/Widgets.h"
#include "game/battle_ui/JoystickZoneController.h"
#include "game/core/LaunchOptions.h"

namespace tarnwick {
namespace {

/// A first-person body on a floor, steered by the keyboard, with a level main camera above its feet.
struct PlayerMoveTest : testing::Test {
    TestWorld World;
    physics::Arena Map;
    Node* Body = nullptr;
    Node* View = nullptr;
    PlayerMove* Move = nullptr;

    bool Dead = false;
    Vector3 Walk{0};
    bool Walking = false;
    int Steps = 0, Jumps = 0, Landings = 0;
    float Highest = 0;
    float FastestRise = 0;
    int StepsInAir = 0;

    void Spawn(Vector3 feet = Vector3(0)) {
        Map.Build(World);
        Body = &World.CreateNode("player");
        Body->SetPosition(feet);
        Body->AddComponent<physics::CharacterBody>();
        View = &Body->CreateChild("Main Camera");
        View->SetLocalPosition({0, 1.6f, 0});
        View->AddComponent<render::Camera>().IsMain = true;
        Move = &Body->AddComponent<PlayerMove>();
        Move->Avatar = {.IsDead = [this] { return Dead; },
                        .Walked =
                            [this](Vector3 walk, bool walking) {
                                Walk = walk;
                                Walking = walking;
                                Highest = std::max(Highest, Feet().y);
                                FastestRise = std::max(FastestRise, Character().Velocity().y);
                                StepsInAir += !Character().IsGrounded();
                            },
                        .Moved = [this] { ++Steps; },
                        .Jumped = [this] { ++Jumps; },
                        .Landed = [this] { ++Landings; }};
        // Half a second lets the body settle before measuring. The callbacks are already
        // connected, so steps in the air during it are counted, and a body spawned high up is
        // still falling when Spawn returns.
        World.RunFor(0.5);
    }
    Vector3 Feet() const { return Body->Position(); }
    physics::CharacterBody& Character() const { return Body->Require<physics::CharacterBody>(); }
    void Hold(input::Key key, bool isDown) { World.Get<input::Input>().Feed(input::KeyEvent{key, isDown}); }
};

TEST_F(PlayerMoveTest, WalksAtSixMetresASecondAtAnyFrameRateAndNoFasterAslant) {
    Spawn();
    for (const int rate : {30, 60, 144}) {
        World.FrameSeconds = 1.0 / rate;
        Body->SetPosition(Vector3(0));
        Hold(input::Key::W, true);
        World.RunFor(0.5);
        const Vector3 start = Feet();
        World.RunFor(2);
        EXPECT_NEAR((Feet() - start).z / 2, 6, 0.05f) << rate;
        EXPECT_NEAR(Feet().y, 0, 0.01f) << rate;
        EXPECT_TRUE(Walking);
        EXPECT_NEAR(glm::length(Walk), 1, 1e-3f);

        Hold(input::Key::D, true);
        World.RunFor(0.2);
        const Vector3 aslant = Feet();
        World.RunFor(1);
        const Vector3 moved = Feet() - aslant;
        // Two keys give 6 / √2, about 4.24 m/s, along x and along z. Adding both directions
        // without normalising would give about 8.49 m/s.
        EXPECT_NEAR(glm::length(Vector2(moved.x, moved.z)), 6, 0.05f) << rate;
        EXPECT_NEAR(moved.x, moved.z, 0.05f) << rate;
        Hold(input::Key::W, false);
        Hold(input::Key::D, false);
        World.RunFor(0.2);
        EXPECT_FALSE(Walking);
        EXPECT_EQ(Walk, Vector3(0));
    }
}

TEST_F(PlayerMoveTest, TheViewsYawSteersAndItsPitchDoesNotSlowTheWalk) {
    Spawn();
    Body->SetEulerAngles({0, 90, 0});
    // After a yaw of 90 degrees forward is +x. If the pitch leaked into the walk, its flat part
    // would shrink to cos 60° = 0.5 and cover 3 m in the second instead of 6.
    View->SetLocalEulerAngles({60, 0, 0});
    Hold(input::Key::W, true);
    World.RunFor(0.5);
    const Vector3 start = Feet();
    World.RunFor(1);
    EXPECT_NEAR(Feet().x - start.x, 6, 0.05f);
    EXPECT_NEAR(Feet().z - start.z, 0, 0.01f);
    EXPECT_NEAR(Feet().y, 0, 0.01f);
}

TEST_F(PlayerMoveTest, WalksDownASlopeAtFullSpeedWithoutLeavingTheGround) {
    Map.Ramp({-2, 0, 1}, {2, 3, 5});
    Map.Box({-2, 0, 5}, {2, 3, 20});
    Spawn({0, 3, 8});
    StepsInAir = 0;
    Hold(input::Key::S, true);
    // Walking covers 4.2 m: 3 m to the edge at z = 5, then 1.2 m down a surface that drops 3 m in
    // 5, which leaves y near 3 - 0.72 = 2.28. The speed is checked along the slope, fall included.
    World.RunFor(0.7);
    EXPECT_LT(Feet().y, 2.5f);
    EXPECT_GT(Feet().y, 0.5f);
    EXPECT_NEAR(glm::length(Character().Velocity()), 6, 0.1f);
    World.RunFor(1);
    EXPECT_NEAR(Feet().y, 0, 0.01f);
    // The capsule rounds the ramp's foot in a hop of a few centimetres, which is not heard.
    EXPECT_LE(StepsInAir, 5);
    EXPECT_EQ(Landings, 0);
}

TEST_F(PlayerMoveTest, JumpsAtAboutFourPointEightFiveToTheSameHeightAtAnyFrameRate) {
    Spawn();
    std::vector<float> heights;
    for (const int rate : {30, 60, 144}) {
        World.FrameSeconds = 1.0 / rate;
        // Both peaks are running maxima, so without the reset a later rate could pass on an
        // earlier jump's values.
        Highest = FastestRise = 0;
        Hold(input::Key::Space, true);
        // The press outlasts a frame even at 30 Hz (0.033 s) but ends well before the landing
        // about a second later, so it gives one jump.
        World.RunFor(0.05);
        Hold(input::Key::Space, false);
        World.RunFor(2);
        // The speed of the jump less one step of gravity.
        EXPECT_NEAR(FastestRise, 4.852f - 9.81f * 0.02f, 0.01f) << rate;
        heights.push_back(Highest);
        EXPECT_NEAR(Feet().y, 0, 0.01f);
    }
    // The ideal height is 4.852² / (2 × 9.81) = 1.20 m; taking off a step of gravity before the
    // first rise costs about 0.05 m of it.
    EXPECT_NEAR(heights[0], 1.15f, 0.05f);
    EXPECT_NEAR(heights[1], heights[0], 0.005f);
    EXPECT_NEAR(heights[2], heights[0], 0.005f);
    EXPECT_EQ(Jumps, 3);
    // Each jump rose 1.15 m, more than the 0.9 that makes a landing heard.
    EXPECT_EQ(Landings, 3);
}

TEST_F(PlayerMoveTest, FallsNoFasterThanTwentyAndOnlyALongFallSoundsOnLanding) {
    Map.Box({-1, 0, 9}, {1, 0.85f, 11});
    Spawn({0, 100, 0});
    // Reaching 20 m/s takes about 2 s and 20 m. With the half second in Spawn the body has fallen
    // some 70 m here, so it is at its limit and still in the air; the next two seconds land it.
    World.RunFor(4);
    EXPECT_NEAR(Character().Velocity().y, -20, 0.01f);
    World.RunFor(2);
    EXPECT_EQ(Landings, 1);

    // Off a step 0.85 m high: no sound.
    Body->SetPosition({0, 0.85f, 10});
    World.RunFor(2);
    Hold(input::Key::S, true);
    World.RunFor(1.5);
    Hold(input::Key::S, false);
    World.RunFor(0.5);
    EXPECT_LT(Feet().z, 8.5f);
    EXPECT_NEAR(Feet().y, 0, 0.01f);
    EXPECT_EQ(Landings, 1);
}

TEST_F(PlayerMoveTest, ADeadPlayerStandsStill) {
    Spawn();
    Dead = true;
    Hold(input::Key::W, true);
    World.RunFor(1);
    EXPECT_NEAR(Feet().z, 0, 1e-3f);
    EXPECT_EQ(Steps, 0);
}

TEST_F(PlayerMoveTest, OnALadderForwardClimbsWhileLookingUpAndDescendsOtherwise) {
    Spawn({0, 5, 0});
    const float caught = Feet().y;
    // The state is set by hand, with no ladder in the world. The body was falling until now, so
    // keeping its height shows that the ladder state also suspends gravity.
    Move->LadderState = PlayerLadderState::OnLadder;
    World.RunFor(0.5);
    const float start = Feet().y;
    EXPECT_NEAR(start, caught, 0.1f);  // Hanging on.
    View->SetLocalEulerAngles({-30, 0, 0});
    Hold(input::Key::W, true);
    World.RunFor(0.5);
    EXPECT_NEAR(Feet().y - start, 3, 0.15f);
    EXPECT_NEAR(Feet().z, 0, 1e-3f);
    // W stays down and only the look changes. A level view does not count as looking up, so the
    // body descends the same 3 m.
    View->SetLocalEulerAngles({0, 0, 0});
    World.RunFor(0.5);
    EXPECT_NEAR(Feet().y - start, 0, 0.15f);

    Hold(input::Key::Space, true);
    World.RunFor(0.05);
    Hold(input::Key::Space, false);
    EXPECT_EQ(Move->LadderState, PlayerLadderState::None);
}

TEST_F(PlayerMoveTest, OnAPhoneTheStickWalksUntilItIsLetGoOrTheMovementStops) {
    World.Get<LaunchOptions>().IsTouch = true;
    Node& ui = World.Make(R"(<node name="UI"><Canvas/>
        <node name="zone"><Rect Anchor="bottom-left" Size="500 400"/><JoystickZoneController Joystick="stick"/>
          <node name="stick" active="false"><Rect Anchor="center" Size="200 200"/><MoveJoystick Knob="knob"/>
            <node name="knob"><Rect Size="80 80"/></node>
          </node>
        </node></node>)");
    auto& stick = ui.Get("zone/stick").Require<widgets::MoveJoystick>();
    auto& zone = ui.Get("zone").Require<JoystickZoneController>();
    Spawn();
    // Half a deflection gives half the speed: 0.5 × 6 m/s for one second is 3 m.
    stick.OnMove(Vector2(0, 0.5f));
    World.RunFor(1);
    EXPECT_NEAR(Feet().z, 3, 0.1f);
    stick.OnMoveEnd();
    World.RunFor(0.5);
    EXPECT_NEAR(Feet().z, 3, 0.1f);
    EXPECT_FALSE(Walking);

    stick.OnMove(Vector2(1, 0));
    World.RunFor(0.5);
    EXPECT_NEAR(Feet().x, 3, 0.2f);
    // Death switches the movement off, and the stick with it.
    Move->SetEnabled(false);
    // OnMoveEnd has not been called since the last push. If that push survived the switch-off, the
    // half second after switching on again would add about 3 m.
    const float stopped = Feet().x;
    World.RunFor(0.5);
    Move->SetEnabled(true);
    World.RunFor(0.5);
    EXPECT_NEAR(Feet().x, stopped, 0.15f);

    // A finger that stays on the zone through a death loses the stick there and then.
    const Vector2 centre = widgets::Rect::Of(ui.Get("zone")).ScreenBox().Center();
    World.Drive(fmt::format("touch 1 down {} {}", centre.x, centre.y));
    World.RunFrames();
    ASSERT_TRUE(zone.IsTouched());
    Move->SetEnabled(false);
    // Movement is still off in this frame, so the finger loses the stick through the switching
    // off, not through a later switching on.
    World.RunFrames();
    EXPECT_FALSE(zone.IsTouched());
    EXPECT_FALSE(stick.GetNode().IsActive());
}

}  // namespace
}  // namespace tarnwick
