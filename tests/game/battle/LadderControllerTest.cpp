/*
 * Drives a PlayerMove with key events and view angles against one ladder and checks where the feet
 * end up and which ladder state results. Look sets the view and lets a moment pass, Hold presses
 * or releases a key until told otherwise, and time moves only through RunFor. The state goes from
 * None to Prepared when the walker at the foot faces the ladder, and to OnLadder once forward is
 * held.
 */
#include "game/battle/LadderController.h"

#include "engine/input/Input.h"
#include "engine/physics/Arena.h"
#include "engine/physics/CharacterBody.h"
#include "engine/render/Camera.h"
#include "game/avatar/PlayerMove.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

/// A map's ladder as the compiler writes it, up a 4 m wall to the north, with a walker at its foot.
struct LadderTest : testing::Test {
    void SetUp() override {
        // The wall's face lies at z = 0 and its top at y = 4, so a walker with z above 0 and y
        // near 4 stands on the wall.
        Map.Box({-5, 0, 0}, {5, 4, 10});
        Map.Build(World);
        World.Make(R"(<node name="ladder" style="map_ladder" height="4" middle="2" top="4.3" zone="2.15"/>)");
        Body = &World.CreateNode("player");
        Body->SetPosition({0, 0, -0.6f});
        Body->AddComponent<physics::CharacterBody>();
        View = &Body->CreateChild("Main Camera");
        View->SetLocalPosition({0, 1.6f, 0});
        View->AddComponent<render::Camera>().IsMain = true;
        Move = &Body->AddComponent<PlayerMove>();
        Move->Avatar.Walked = [](Vector3, bool) {};
        World.RunFor(0.3);
    }
    void Hold(input::Key key, bool isDown) { World.Get<input::Input>().Feed(input::KeyEvent{key, isDown}); }
    // Pitch goes to the camera and yaw to the body. Negative pitch looks up, and yaw 180 turns the
    // walker away from the wall.
    void Look(float pitch, float yaw) {
        View->SetLocalEulerAngles({pitch, 0, 0});
        Body->SetRotation(Euler(0, yaw, 0));
        World.RunFor(0.1);
    }
    Vector3 Feet() const { return Body->Position(); }

    TestWorld World{OpenTestContent()};
    physics::Arena Map;
    Node* Body = nullptr;
    Node* View = nullptr;
    PlayerMove* Move = nullptr;
};

TEST_F(LadderTest, LookingAwayTheWalkerStaysOnTheGroundAndWalksOn) {
    Look(0, 180);
    EXPECT_EQ(Move->LadderState, PlayerLadderState::None);
    Hold(input::Key::W, true);
    World.RunFor(0.5);
    EXPECT_NEAR(Feet().y, 0, 0.01f);
    EXPECT_LT(Feet().z, -2.5f);
    EXPECT_EQ(Move->LadderState, PlayerLadderState::None);
}

TEST_F(LadderTest, LookingUpTheLadderForwardClimbsToTheTopAndWalksOntoIt) {
    Look(0, 0);
    EXPECT_EQ(Move->LadderState, PlayerLadderState::Prepared);
    Look(-45, 0);
    Hold(input::Key::W, true);
    World.RunFor(0.3);
    EXPECT_EQ(Move->LadderState, PlayerLadderState::OnLadder);
    EXPECT_GT(Feet().y, 1);
    // The climb goes straight up: z stays at the starting -0.6 although forward is held towards
    // the wall.
    EXPECT_NEAR(Feet().z, -0.6f, 0.01f);
    World.RunFor(1.5);
    Hold(input::Key::W, false);
    World.RunFor(0.5);
    EXPECT_NEAR(Feet().y, 4, 0.05f);
    EXPECT_GT(Feet().z, 0.3f);
    EXPECT_EQ(Move->LadderState, PlayerLadderState::None);
}

TEST_F(LadderTest, OffTheGroundTheWalkerHangsOnAndGoesDownWithALevelViewUntilTheGroundEndsTheClimb) {
    Look(-45, 0);
    Hold(input::Key::W, true);
    World.RunFor(0.2);
    Hold(input::Key::W, false);
    World.RunFor(0.2);
    // Read 0.2 s after the key is released.
    const float hanging = Feet().y;
    EXPECT_GT(hanging, 0.5f);
    EXPECT_EQ(Move->LadderState, PlayerLadderState::OnLadder);
    // Forward with a level view goes down, and the ground takes the walker off the ladder.
    Look(10, 0);
    Hold(input::Key::W, true);
    World.RunFor(0.5);
    Hold(input::Key::W, false);
    World.RunFor(0.1);
    EXPECT_NEAR(Feet().y, 0, 0.05f);
    // Back at the foot the walker still faces the ladder, so Prepared is as good as None here.
    EXPECT_NE(Move->LadderState, PlayerLadderState::OnLadder);
}

}  // namespace
}  // namespace tarnwick
