/*
 * Walks a character body through small maps and checks its height, speed and contact with the
 * ground. A test adds its blocks to Map first and then calls Spawn, which builds the map, places a
 * walker and lets it settle for half a second. After that the test only sets Wish and WantsJump;
 * on each physics step the walker turns them into a Move and records where it got to, for the test
 * to compare.
 */
#include "engine/physics/CharacterBody.h"

#include "engine/physics/Arena.h"
#include "engine/physics/Physics.h"

namespace tarnwick::physics {
namespace {

constexpr float kSpeed = 6;

/// Steers a body as a game would.
class Walker : public Component {
public:
    // Wanted velocity: the direction and the speed in one vector.
    Vector3 Wish{0};
    bool WantsJump = false;
    CharacterBody& Body() const { return GetNode().Require<CharacterBody>(); }
    Vector3 Feet() const { return GetNode().Position(); }
    // Feet as they stood right after the latest physics step. Checks on the exact result of a step
    // use this and not the position that the node shows at the end of a frame.
    Vector3 SimulatedFeet{0};
    int StepsInAir = 0;
    float Highest = 0;

private:
    void OnPhysicsStep() override {
        CharacterBody& body = Body();
        const Vector3 normal = body.GroundNormal();
        // Tilts the wish into the plane of the ground and gives it back its full length, so slopes
        // cost no speed. On a ramp that rises 3 over 4, the normal is (0, 0.8, -0.6) and a wish of
        // (0, 0, 6) becomes (0, 3.6, 4.8).
        Vector3 velocity = Normalized(Wish - normal * glm::dot(Wish, normal)) * glm::length(Wish);
        // The exchange clears the request, so one request gives at most one jump. One that arrives
        // in the air is used up without effect, because the next line replaces velocity.y.
        if (std::exchange(WantsJump, false)) velocity.y += 4.85f;
        if (!body.IsGrounded()) velocity.y = body.Velocity().y;
        // Move takes a distance and not a speed, so the velocity, with this step's gravity added,
        // is multiplied by the length of the step.
        body.Move((velocity + kGravity * DeltaTime()) * DeltaTime());
        SimulatedFeet = Feet();
        StepsInAir += !body.IsGrounded();
        Highest = std::max(Highest, Feet().y);
    }
};

struct CharacterBodyTest : testing::Test {
    Walker& Spawn(Vector3 feet = Vector3(0)) {
        Map.Build(World);
        Node& node = World.CreateNode("walker");
        node.SetPosition(feet);
        node.AddComponent<CharacterBody>();
        Walker& walker = node.AddComponent<Walker>();
        World.RunFor(0.5);
        // Steps in the air while the walker dropped into place don't count for the test.
        walker.StepsInAir = 0;
        return walker;
    }

    TestWorld World;
    Arena Map;
};

TEST_F(CharacterBodyTest, TakesStairsUpAndDownWithoutJoltsOrLosingSpeed) {
    // Six stairs, 0.6 deep and 0.5 high. The first begins at z = 1 with its top at 0.5, the last
    // at z = 4 with its top at 3.
    for (int stair = 0; stair < 6; ++stair) Map.Box({-2, 0, 1 + stair * 0.6f}, {2, 0.5f + stair * 0.5f, 20});
    Walker& walker = Spawn();
    for (const float direction : {1.0f, -1.0f}) {
        walker.Wish = kForward * kSpeed * direction;
        float largestJolt = 0;
        for (int frame = 0; frame < 90; ++frame) {
            const float before = walker.Feet().y;
            World.RunFrames();
            largestJolt = std::max(largestJolt, std::abs(walker.Feet().y - before));
        }
        // A stair is 0.5 high, so the limit demands that the visible climb is spread over several
        // frames.
        EXPECT_LT(largestJolt, 0.16f);
        EXPECT_NEAR(walker.SimulatedFeet.y, direction > 0 ? 3 : 0, 0.01f);
        // The 90 frames last 1.5 s, which at a speed of 6 makes 9 m: the stairs must not slow the
        // walker.
        EXPECT_NEAR(walker.Feet().z, direction > 0 ? 9 : 0, 0.4f);
    }
    EXPECT_EQ(walker.StepsInAir, 0);
}

TEST_F(CharacterBodyTest, KeepsToARampOverItsCrestAndBackDown) {
    Map.Ramp({-2, 0, 1}, {2, 3, 5});
    Map.Box({-2, 0, 5}, {2, 3, 20});
    Walker& walker = Spawn();
    walker.Wish = kForward * kSpeed;
    // In 0.6 s the walker covers 3.6 m: one on the flat and the rest on the ramp, whose slope is 5
    // m long. The speed below is therefore measured along the incline.
    World.RunFor(0.6);
    EXPECT_NEAR(glm::length(walker.Body().Velocity()), kSpeed, 0.05f);
    World.RunFor(1);
    EXPECT_NEAR(walker.Feet().y, 3, 0.01f);
    walker.Wish *= -1;
    World.RunFor(2);
    EXPECT_NEAR(walker.Feet().y, 0, 0.01f);
    EXPECT_EQ(walker.StepsInAir, 0);
}

TEST_F(CharacterBodyTest, IsStoppedByAHighLedgeAndByASteepSlope) {
    // The ledge is slightly higher than the 0.5 of a stair that can be climbed. The ramp beside it
    // rises 6 over 3, about 63 degrees.
    Map.Box({-2, 0, 1}, {2, 0.6f, 20});
    Map.Ramp({8, 0, 1}, {12, 6, 4});
    Walker& walker = Spawn();
    for (const float x : {0.0f, 10.0f}) {
        walker.GetNode().SetPosition({x, 0, 0});
        walker.Wish = kForward * kSpeed;
        World.RunFor(2);
        EXPECT_LT(walker.Feet().z, 0.85f);
        EXPECT_LT(walker.Highest, 0.02f);
        EXPECT_TRUE(walker.Body().IsGrounded());
        EXPECT_EQ(walker.Body().Velocity(), Vector3(0));
    }
}

TEST_F(CharacterBodyTest, SlidesOverTheSeamsOfWallsAndFloorsAtFullSpeed) {
    for (float z = -2; z < 30; ++z) {
        Map.Box({-2, 0, z}, {1, 1, z + 1});
        for (float y = 1; y < 5; y += 0.5f) Map.Box({1, y, z}, {2, y + 0.5f, z + 1});
    }
    Walker& walker = Spawn({0.5f, 1, 0});
    walker.Wish = {4, 0, 4};
    World.RunFor(0.2);
    for (int frame = 0; frame < 240; ++frame) {
        // The request is set once and stays set until a physics step takes it, so it isn't lost if
        // this frame runs no step.
        walker.WantsJump |= frame == 100;
        World.RunFrames();
        // The wish pushes into the wall as much as along it. Only the part towards the wall may be
        // lost, and the 4 along z has to survive each seam between blocks.
        ASSERT_NEAR(walker.Body().Velocity().z, 4, 0.01f) << frame;
        ASSERT_NEAR(walker.Feet().x, 0.64f, 0.006f) << frame;
    }
    EXPECT_NEAR(walker.Highest, 1 + 1.15f, 0.03f);
    EXPECT_NEAR(walker.Feet().y, 1, 0.01f);
}

TEST_F(CharacterBodyTest, NeverSinksInOrSticksAmongRandomBlocks) {
    // A fixed seed lays out the same blocks and picks the same wishes on each run.
    Random::Seed(7);
    for (int i = 0; i < 150; ++i) {
        const Vector3 size(Random::Range(0.3f, 3.0f), Random::Range(0.2f, 2.0f), Random::Range(0.3f, 3.0f));
        const Vector3 center(Random::Range(-14.0f, 14.0f), size.y / 2, Random::Range(-14.0f, 14.0f));
        const float yaw = static_cast<float>(Random::Range(0, 16)) * 22.5f;
        if (i % 3 == 0) {
            Map.Ramp(center - size / 2.0f, center + size / 2.0f, yaw);
        } else {
            Map.Geometry->Boxes.push_back({center, size, {0, yaw, 0}});
        }
    }
    // Blocks are at most 2 high, so the walker starts above whatever lies at the middle.
    Walker& walker = Spawn({0, 2.1f, 0});
    Physics& physics = World.Get<Physics>();
    // One frame now equals one physics step, so the checks below see each step.
    World.FrameSeconds = Clock::kPhysicsStep;
    int stepsHanging = 0;
    for (int step = 0; step < 15000; ++step) {
        if (step % 40 == 0) {
            // Draws the walker back to the middle, more strongly the farther out it is: at 10 m
            // the pull is 0.7, against a random direction of length 1.
            const Vector3 homeward = -walker.Feet() * Vector3(0.07f, 0, 0.07f);
            walker.Wish = Normalized(Euler(0, Random::Range(0.0f, 360.0f), 0) * kForward + homeward) * kSpeed;
            walker.WantsJump = Random::Value() < 0.4f;
        }
        World.RunFrames();
        // Three overlapping spheres cover the body from 0.011 to 1.789 above the feet. A sweep of
        // length 0 reports whatever a sphere already overlaps, so an empty result means that the
        // body is in nothing.
        for (const float height : {0.36f, 0.9f, 1.44f}) {
            const Ray inside{walker.SimulatedFeet + kUp * height};
            ASSERT_TRUE(physics.SphereCastAll(inside, 0.349f, 0, LayerMask::Of({"map"})).empty()) << step;
        }
        stepsHanging = walker.Body().IsGrounded() ? 0 : stepsHanging + 1;
        // A jump or fall is over sooner than this; a longer run of steps without ground means that
        // the walker is wedged.
        ASSERT_LT(stepsHanging, 150) << step;
    }
}

TEST_F(CharacterBodyTest, WalksAndJumpsAlikeAndEvenlyAtAnyFrameRate) {
    Walker& walker = Spawn();
    for (const int rate : {30, 60, 144}) {
        World.FrameSeconds = 1.0 / rate;
        walker.GetNode().SetPosition(Vector3(0));
        walker.Wish = kForward * kSpeed;
        World.RunFor(0.5);
        walker.Highest = 0;
        walker.WantsJump = true;
        for (int frame = 0; frame < 2 * rate; ++frame) {
            const float before = walker.Feet().z;
            World.RunFrames();
            // Turns each frame's movement back into a speed. A position that moved only with the
            // physics steps would give uneven values at 144 frames per second.
            ASSERT_NEAR((walker.Feet().z - before) * static_cast<float>(rate), kSpeed, 0.02f) << rate;
        }
        EXPECT_NEAR(walker.Highest, 1.151f, 0.005f) << rate;
    }
}

TEST_F(CharacterBodyTest, RidesAMovingFloor) {
    Node& lift = World.Make(R"(<node name="lift"><BoxCollider Size="3 0.2 3" Center="0 0.1 0"/></node>)");
    Walker& walker = Spawn({0, 0.3f, 0});
    for (const float speed : {2.0f, -2.0f}) {
        for (int frame = 0; frame < 120; ++frame) {
            // The lift's top is 0.2 above its node. In 120 frames it rises 4 m and moves 2 m
            // sideways, then takes the same way back.
            lift.SetPosition(lift.Position() + Vector3(0.5f, 1, 0) * speed / 60.0f);
            World.RunFrames();
            ASSERT_LT(glm::distance(walker.Feet(), lift.Position() + kUp * 0.2f), 0.002f) << frame;
        }
    }
    EXPECT_EQ(walker.StepsInAir, 0);
    // The body's velocity leaves out what the floor carries it along.
    EXPECT_EQ(walker.Body().Velocity(), Vector3(0));
}

}  // namespace
}  // namespace tarnwick::physics
