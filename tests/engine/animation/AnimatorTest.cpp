/*
 * Checks the animator on a small figure of plain nodes, by the names of its states and the angles
 * of its bones. The clips turn bones by angles that differ, so a measured pitch tells which clip
 * is showing and how far a blend has come. A test builds a controller out of parameters, clips and
 * layers, hands it to Animate, and then takes turns at setting parameters and running frames.
 * Inside a controller, states refer to clips, and transitions to states and parameters, by their
 * position in the lists, so the order of those lists matters.
 */
#include "engine/render/Animator.h"

#include "support/TestWorld.h"

namespace tarnwick::render {
namespace {

using Controller = AnimatorController;
using testing::IsEmpty;

/// A clip that turns one bone about x from 0 to `pitch` degrees in `length` seconds, evenly.
AnimationClip Swing(std::string name, std::string bone, float pitch, float length = 1, bool loops = false) {
    // Two keys without smoothing make the angle proportional to the time: -120 degrees in 0.2
    // seconds is -60 after 0.1.
    AnimationClip clip{.Name = std::move(name), .Length = length, .Loops = loops};
    clip.Tracks.push_back(
        {.Bone = std::move(bone), .Turns = {{0, {0, 0, 0}}, {length, {pitch, 0, 0}}}, .IsSmooth = false});
    return clip;
}

/// A clip that holds one bone turned by `pitch` degrees about x.
AnimationClip Hold(std::string name, std::string bone, float pitch, float length = 1) {
    AnimationClip clip{.Name = std::move(name), .Length = length, .Loops = true};
    // A single key gives the same pose at every time, so a test needn't care how long the clip has
    // played.
    clip.Tracks.push_back({.Bone = std::move(bone), .Turns = {{0, {pitch, 0, 0}}}});
    return clip;
}

// The order of both lists has to be kept: conditions name a parameter, and states a clip, by its
// index.
Controller With(std::vector<Controller::Parameter> parameters, std::vector<AnimationClip> clips) {
    Controller controller;
    controller.Parameters = std::move(parameters);
    controller.Clips = std::move(clips);
    return controller;
}

// If(0) asks whether parameter 0 is set. The threshold counts only for tests that compare, such as
// Above or Equals.
Controller::Condition If(int parameter, ConditionTest test = ConditionTest::IsSet, float threshold = 0) {
    return {.Parameter = parameter, .Test = test, .Threshold = threshold};
}

/// hips > spine > (arm, neck_NO_ANIM > head), and legs beside the spine.
struct AnimatorTest : testing::Test {
    AnimatorTest() {
        Node& hips = Figure.CreateChild("hips");
        // The heights are the rest pose. Later tests expect the hips at y = 1 when nothing moves
        // them, and clips that move a bone add to it.
        hips.SetLocalPosition({0, 1, 0});
        Node& spine = hips.CreateChild("spine");
        spine.SetLocalPosition({0, 0.3f, 0});
        spine.CreateChild("arm").SetLocalPosition({0.3f, 0, 0});
        spine.CreateChild("neck_NO_ANIM").CreateChild("head");
        hips.CreateChild("legs");
    }

    Animator& Animate(Controller controller) {
        // Validation has to come first, because the function below moves the controller away.
        controller.Validate();
        return Figure.AddComponent<Animator>(
            [&](Animator& animator) { animator.SetController(std::make_shared<Controller>(std::move(controller))); });
    }

    float Pitch(std::string_view path) const { return Signed(Figure.Get(path).LocalEulerAngles().x); }
    // Brings angles above 180 down by a full turn, so that a bone turned by -90 reads as -90 and
    // not as 270.
    static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

    TestWorld World;
    // Made from World, so it has to be declared after it.
    Node& Figure = World.CreateNode("figure");
};

TEST_F(AnimatorTest, ParametersAndTriggersChooseTheStates) {
    // 0 run (bool), 1 speed (float), 2 shoot (trigger); idle, run, sprint, swing.
    Controller controller =
        With({{"run", ParameterKind::Bool}, {"speed", ParameterKind::Float}, {"shoot", ParameterKind::Trigger}},
             {Hold("idle", "legs", 0), Hold("run", "legs", 30), Hold("sprint", "legs", 60),
              Hold("swing", "arm", -90, 0.5f)});
    // A transition without From can start from any state, as the one to swing does. ExitTime
    // counts in lengths of the clip: 1 is the end of swing, after 0.5 seconds.
    controller.Layers.push_back({.Name = "base",
                                 .States = {{"idle", 0}, {"run", 1}, {"sprint", 2}, {"swing", 3}},
                                 .Transitions = {{.From = 0, .To = 1, .Conditions = {If(0)}},
                                                 {.From = 1, .To = 2, .Conditions = {If(1, ConditionTest::Above, 5)}},
                                                 {.From = 1, .To = 0, .Conditions = {If(0, ConditionTest::IsNotSet)}},
                                                 {.From = 2, .To = 0, .Conditions = {If(0, ConditionTest::IsNotSet)}},
                                                 {.To = 3, .Conditions = {If(2)}},
                                                 {.From = 3, .To = 0, .ExitTime = 1}}});
    Animator& animator = Animate(controller);

    World.RunFrames();
    EXPECT_EQ(animator.CurrentState("base"), "idle");
    // Speed 8 already passes the test for sprint, but that transition leaves from run, which has
    // not been entered yet.
    animator.SetFloat("speed", 8);
    World.RunFrames();
    EXPECT_EQ(animator.CurrentState("base"), "idle") << "speed alone leads nowhere from idle";
    animator.SetBool("run", true);
    World.RunFrames();
    EXPECT_EQ(animator.CurrentState("base"), "run");
    EXPECT_NEAR(Pitch("hips/legs"), 30, 0.01);
    // Nothing is set in between: the speed from before takes the state on from run in the next
    // frame.
    World.RunFrames();
    EXPECT_EQ(animator.CurrentState("base"), "sprint") << "one transition a frame";
    EXPECT_NEAR(Pitch("hips/legs"), 60, 0.01);

    animator.SetBool("run", false);
    World.RunFrames();
    EXPECT_EQ(animator.CurrentState("base"), "idle");

    // A trigger is used up by the transition that it starts, and the exit time brings the state back.
    animator.SetTrigger("shoot");
    World.RunFrames();
    EXPECT_EQ(animator.CurrentState("base"), "swing");
    EXPECT_FALSE(animator.GetBool("shoot"));
    EXPECT_NEAR(Pitch("hips/spine/arm"), -90, 0.01);
    // The swing takes 0.5 seconds, so it still plays after 0.45 and is over after another 0.1.
    World.RunFor(0.45);
    EXPECT_EQ(animator.CurrentState("base"), "swing");
    World.RunFor(0.1);
    EXPECT_EQ(animator.CurrentState("base"), "idle");
    EXPECT_NEAR(Pitch("hips/spine/arm"), 0, 0.01) << "a bone that no clip of the state moves rests";
    EXPECT_NEAR(Pitch("hips/legs"), 0, 0.01);

    // An unknown name changes nothing and warns once.
    animator.SetBool("jump", true);
    EXPECT_FALSE(animator.GetBool("jump"));
    // The warning about the name must not count as an error.
    EXPECT_THAT(World.TakeErrors(), IsEmpty());
}

TEST_F(AnimatorTest, ATransitionBlendsTheOldPoseIntoTheNew) {
    Controller controller = With({{"go", ParameterKind::Trigger}, {"back", ParameterKind::Trigger}},
                                 {Hold("low", "legs", 0), Hold("high", "legs", 80)});
    controller.Layers.push_back({.Name = "base",
                                 .States = {{"low", 0}, {"high", 1}},
                                 .Transitions = {{.From = 0, .To = 1, .Blend = 0.5f, .Conditions = {If(0)}},
                                                 {.From = 1, .To = 0, .Blend = 0.5f, .Conditions = {If(1)}}}});
    Animator& animator = Animate(controller);
    // At 0.05 seconds a frame, a blend of 0.5 seconds takes ten frames.
    World.FrameSeconds = 0.05;
    World.RunFrames();

    animator.SetTrigger("go");
    World.RunFrames();
    EXPECT_TRUE(animator.IsInTransition("base"));
    // Kept to show that the pose moves on during the blend, and is not halfway from the first
    // frame.
    const float early = Pitch("hips/legs");
    World.RunFrames(4);
    // One frame and four more are 0.25 of 0.5 seconds, so the legs are halfway from 0 to 80
    // degrees.
    EXPECT_NEAR(Pitch("hips/legs"), 40, 0.5) << "half way through the blend, half way between the poses";
    EXPECT_GT(Pitch("hips/legs"), early);
    World.RunFrames(5);
    EXPECT_FALSE(animator.IsInTransition("base"));
    EXPECT_NEAR(Pitch("hips/legs"), 80, 0.01);

    // Cut into half way back, the next blend starts from where the legs are, not from either pose.
    animator.SetTrigger("back");
    // The same half again in the other direction, from 80 down to 40, which leaves the second
    // blend unfinished when the third begins.
    World.RunFrames(5);
    const float halfway = Pitch("hips/legs");
    EXPECT_NEAR(halfway, 40, 0.5);
    animator.SetTrigger("go");
    World.RunFrames();
    // Starting from the low pose would drop the legs from 40 degrees to about 0. An even blend
    // would already have covered a tenth of the remaining 40 degrees, which is 4, so a tolerance
    // of 2 asks for a gentle start as well.
    EXPECT_NEAR(Pitch("hips/legs"), halfway, 2) << "no jump";
    World.RunFrames(10);
    EXPECT_FALSE(animator.IsInTransition("base"));
    EXPECT_NEAR(Pitch("hips/legs"), 80, 0.01);
}

TEST_F(AnimatorTest, ClipsInterpolateTheirKeysAndLoop) {
    AnimationClip clip{.Name = "bob", .Length = 1, .Loops = true};
    // Moves are offsets from the rest position. With the hips resting at 1, the keys stand for
    // heights of 1, 1.2 and 1.
    clip.Tracks.push_back({.Bone = "hips", .Moves = {{0, {0, 0, 0}}, {0.5f, {0, 0.2f, 0}}, {1, {0, 0, 0}}}});
    Controller controller = With({}, {clip});
    controller.Layers.push_back({.Name = "base", .States = {{"bob", 0}}});
    Animate(controller);
    // Eight frames make up one round of the clip, and heights[i] is the height after (i + 1) *
    // 0.125 seconds.
    World.FrameSeconds = 0.125;

    std::vector<float> heights;
    for (int i = 0; i < 12; ++i) {
        World.RunFrames();
        heights.push_back(Figure.Get("hips").LocalPosition().y);
    }
    // Eased: a quarter of the way in time is half way in height, and a second later it comes round again.
    EXPECT_NEAR(heights[1], 1.1f, 1e-4);
    // heights[3] is at 0.5 seconds, on the upper key. heights[7] is at 1 second, back at the
    // start, and heights[9] at 1.25 seconds has to equal heights[1] at 0.25.
    EXPECT_NEAR(heights[3], 1.2f, 1e-4);
    EXPECT_NEAR(heights[7], 1.0f, 1e-4);
    EXPECT_NEAR(heights[9], 1.1f, 1e-4);
    // At 0.125 seconds a quarter of the way to the upper key has passed. Even movement would give
    // 1 + 0.2 * 0.25 = 1.05, so anything lower shows that the keys are eased.
    EXPECT_LT(heights[0], 1.05f);
}

TEST_F(AnimatorTest, AMaskedLayerMovesOnlyItsBonesAndPlaysStatesByName) {
    Controller controller =
        With({{"weapon type", ParameterKind::Int}, {"reset top", ParameterKind::Trigger}},
             {Hold("walk", "legs", 20), Hold("walk arm", "arm", 10), Hold("aim", "arm", -90),
              Hold("aim legs", "legs", -45), Swing("recoil", "arm", -120, 0.2f), Hold("spine lean", "spine", 10)});
    // The base moves the legs, the arm and the spine.
    controller.Clips[0].Tracks.push_back(controller.Clips[1].Tracks[0]);
    // Clips 1, 3 and 5 only lend their tracks and belong to no state. Walk now turns the legs by
    // 20, the arm by 10 and the spine by 10 degrees.
    controller.Clips[0].Tracks.push_back(controller.Clips[5].Tracks[0]);
    // The top's pose also names the legs, which its mask leaves out.
    controller.Clips[2].Tracks.push_back(controller.Clips[3].Tracks[0]);
    controller.Layers.push_back({.Name = "base", .States = {{"walk", 0}}});
    // Layers stack in the order in which they are added, so this one lies over the base. Its first
    // state has no clip. The transition to gun needs both the trigger and weapon type 2, and
    // CanRestart lets it enter gun again from gun itself.
    controller.Layers.push_back(
        {.Name = "top",
         .Mask = {"arm"},
         .States = {{"none"}, {"gun", 2}, {"gun.recoil", 4}},
         .Transitions = {{.To = 1, .CanRestart = true, .Conditions = {If(1), If(0, ConditionTest::Equals, 2)}},
                         {.From = 2, .To = 1, .ExitTime = 1}}});
    Animator& animator = Animate(controller);

    World.RunFrames();
    EXPECT_NEAR(Pitch("hips/spine/arm"), 10, 0.01) << "a state without a clip shows the layers below";
    animator.SetInteger("weapon type", 2);
    animator.SetTrigger("reset top");
    World.RunFrames();
    EXPECT_EQ(animator.CurrentState("top"), "gun");
    EXPECT_NEAR(Pitch("hips/spine/arm"), -90, 0.01);
    EXPECT_NEAR(Pitch("hips/legs"), 20, 0.01) << "the mask keeps the top's clip off the legs";
    EXPECT_NEAR(Pitch("hips/spine"), 10, 0.01);

    // Play goes to the state directly, without a condition or a transition that leads there.
    animator.Play("gun.recoil", "top");
    World.FrameSeconds = 0.1;
    World.RunFrames();
    // After 0.1 of its 0.2 seconds the recoil is halfway to -120 degrees.
    EXPECT_NEAR(Pitch("hips/spine/arm"), -60, 0.5);
    // Two more frames make 0.3 seconds, which is past the end of the recoil, so its exit time has
    // led back to gun.
    World.RunFrames(2);
    EXPECT_EQ(animator.CurrentState("top"), "gun");
    // A wrong layer or state name throws, unlike a wrong parameter name, which only warns.
    EXPECT_THROW(animator.Play("gun.recoil", "bottom"), Error);
    EXPECT_THROW(animator.Play("pistol.recoil", "top"), Error);
}

TEST_F(AnimatorTest, ReactivationStartsFromTheDefaults) {
    // The weapon type starts at 2, so that a return to the default can be told from a return to 0.
    Controller controller = With({{"dead", ParameterKind::Bool}, {"weapon type", ParameterKind::Int, 2}},
                                 {Hold("alive", "legs", 0), Hold("dead", "hips", 90)});
    controller.Layers.push_back({.Name = "base",
                                 .States = {{"alive", 0}, {"dead", 1}},
                                 .Transitions = {{.To = 1, .Blend = 0.1f, .Conditions = {If(0)}},
                                                 {.To = 0, .Conditions = {If(0, ConditionTest::IsNotSet)}}}});
    Animator& animator = Animate(controller);
    World.RunFrames();
    animator.SetBool("dead", true);
    animator.SetInteger("weapon type", 0);
    World.RunFor(0.5);
    EXPECT_EQ(animator.CurrentState("base"), "dead");
    EXPECT_NEAR(Pitch("hips"), 90, 0.01);

    Figure.SetActive(false);
    World.RunFrames();
    EXPECT_NEAR(Pitch("hips"), 90, 0.01) << "a hidden figure keeps its pose";
    Figure.SetActive(true);
    // No frame is run between showing the figure and these checks: the state, the parameters and
    // the bones have to be reset by the activation itself.
    EXPECT_EQ(animator.CurrentState("base"), "alive");
    EXPECT_FALSE(animator.GetBool("dead"));
    EXPECT_EQ(animator.GetInteger("weapon type"), 2);
    EXPECT_NEAR(Pitch("hips"), 0, 0.01) << "the bones are back at rest before anything is drawn";
    // The height from the constructor: resetting puts back a bone's position as well as its turn.
    EXPECT_NEAR(Figure.Get("hips").LocalPosition().y, 1, 1e-6);
}

TEST_F(AnimatorTest, BonesLeftToTheCodeAreNeverTouchedAndMissingOnesPassedOver) {
    AnimationClip clip{.Name = "nod", .Length = 1, .Loops = true};
    // The 40 degrees must never show. If the animator wrote to this bone, the pitch would differ
    // from both tilts set below.
    clip.Tracks.push_back({.Bone = "neck_NO_ANIM", .Turns = {{0, {40, 0, 0}}}});
    clip.Tracks.push_back({.Bone = "head", .Turns = {{0, {15, 0, 0}}}});
    clip.Tracks.push_back({.Bone = "tail", .Turns = {{0, {15, 0, 0}}}});
    Controller controller = With({}, {clip});
    controller.Layers.push_back({.Name = "base", .States = {{"nod", 0}}});
    Animate(controller);

    Node& neck = Figure.Get("hips/spine/neck_NO_ANIM");
    // Two different tilts, each held over two frames, show that the value set by the code stays,
    // while the head below the same bone still follows the clip.
    for (const float tilt : {-6.5f, 19.5f}) {
        neck.SetLocalEulerAngles({tilt, 0, 0});
        World.RunFrames(2);
        EXPECT_NEAR(Pitch("hips/spine/neck_NO_ANIM"), tilt, 0.01);
        EXPECT_NEAR(Pitch("hips/spine/neck_NO_ANIM/head"), 15, 0.01);
    }
    // One that turns up later is found.
    Figure.Get("hips/legs").CreateChild("tail");
    World.RunFrames();
    // The track gives only the name "tail", so the bone is found wherever it hangs in the figure.
    EXPECT_NEAR(Pitch("hips/legs/tail"), 15, 0.01);
}

}  // namespace
}  // namespace tarnwick::render
