/*
 * Checks the figure that the game's content provides, where the bones, the controller and its
 * states come from the template and not from the test. The tests set parameters by the names that
 * the game uses, run frames, and compare states, directions of the hand and heights of the hips. A
 * bone, parameter or state that is renamed in the content therefore fails here. Each test gets a
 * world and a figure of its own.
 */
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestContent.h"
#include "support/TestWorld.h"

namespace tarnwick::render {
namespace {

/// The figure as the game's content makes it.
struct FigureTest : testing::Test {
    Node& Make(std::string_view name) { return World.Instantiate(World.Content()->Get<Template>(name)); }

    TestWorld World{OpenTestContent()};
    // The order of the members matters: the figure is made in World, and Moves is looked up inside
    // the figure.
    Node& Figure = Make("figure");
    Animator& Moves = Figure.Get("model").Require<Animator>();
};

TEST_F(FigureTest, HasTheBonesAndNamesThatTheGameUses) {
    for (const std::string_view path : {
             "model/root_bone_jnt/spine1/spine2/R_shoulder_NO_ANIM/R_arm_jnt/R_hand_jnt",
             "model/root_bone_jnt/spine1/spine2/neck_NO_ANIM",
             "model/root_bone_jnt/spine1/spine2/L_shoulder_NO_ANIM",
             "model/root_bone_jnt/torso_jnt",
             "model/root_bone_jnt/spine1/spine2/neck_NO_ANIM/head_jnt",
             "model/root_bone_jnt/spine1/spine2/L_shoulder_NO_ANIM/L_arm_jnt",
             "model/root_bone_jnt/L_leg_jnt",
             "model/root_bone_jnt/R_leg_jnt",
         }) {
        EXPECT_TRUE(Figure.Find(path)) << path;
    }
    // Armour comes off by every child of these, and by the second child of the others.
    const std::string spine = "model/root_bone_jnt/spine1/spine2/";
    for (const std::string& bare : {std::string("model/root_bone_jnt/torso_jnt"), spine + "neck_NO_ANIM/head_jnt",
                                    spine + "L_shoulder_NO_ANIM/L_arm_jnt"}) {
        // A child that belonged to the body itself would come off together with the armour.
        EXPECT_EQ(Figure.Get(bare).ChildCount(), 0) << bare;
    }
    for (const std::string& single :
         {spine + "R_shoulder_NO_ANIM/R_arm_jnt", std::string("model/root_bone_jnt/L_leg_jnt"),
          std::string("model/root_bone_jnt/R_leg_jnt")}) {
        // The body's own part is the first child, so a piece of armour put on later becomes the
        // second, which is the one removed.
        EXPECT_EQ(Figure.Get(single).ChildCount(), 1) << single;
    }
    for (const std::string_view name :
         {"weapon type", "reset top", "shoot", "reload", "dead", "run", "grounded", "velocity", "side"}) {
        EXPECT_TRUE(Moves.HasParameter(name)) << name;
    }
    // Play throws for a name that it doesn't know, so these two calls check that the states exist.
    EXPECT_NO_THROW(Moves.Play("gun.recoil", "top"));
    EXPECT_NO_THROW(Moves.Play("pistol.recoil", "top"));

    World.RunFrames();
    const Bounds drawn = Figure.Get("model").Require<MeshRenderer>().WorldBounds();
    EXPECT_NEAR(drawn.Min.y, 0, 0.01) << "it stands on its node";
    EXPECT_NEAR(drawn.Max.y, 1.8, 0.06);
}

TEST_F(FigureTest, TakesUpTheWeaponPoses) {
    const Node& hand = Figure.Get("model/root_bone_jnt/spine1/spine2/R_shoulder_NO_ANIM/R_arm_jnt/R_hand_jnt");
    // The gun is the default pose, so it comes last: each step then changes the state, and the
    // checks after the loop start from the gun.
    const std::vector<std::pair<int, std::string_view>> poses = {{3, "heavy"}, {0, "melee"}, {1, "pistol"}, {2, "gun"}};
    for (const auto& [type, state] : poses) {
        Moves.SetInteger("weapon type", type);
        Moves.SetTrigger("reset top");
        World.RunFrames();
        EXPECT_EQ(Moves.CurrentState("top"), state);
        // Gives the blend into the pose time to finish before the hand is measured.
        World.RunFor(0.5);
        // A held gun points where the figure faces, and stands upright.
        if (type == 0) continue;
        // The dot product of two directions is the cosine of the angle between them: 0.95 allows
        // about 18 degrees, and 0.8 in the next check about 37.
        EXPECT_GT(glm::dot(hand.Forward(), Figure.Forward()), 0.95f) << state;
        EXPECT_GT(glm::dot(hand.Up(), kUp), 0.8f) << state;
    }
    // The same pose again starts over, and uses up the trigger.
    Moves.SetTrigger("reset top");
    World.RunFrames();
    EXPECT_TRUE(Moves.IsInTransition("top"));
    EXPECT_FALSE(Moves.GetBool("reset top"));

    Moves.SetTrigger("reload");
    World.RunFrames();
    EXPECT_EQ(Moves.CurrentState("top"), "gun.reload");
    // Long enough for the reload to play out and lead back by itself, as no parameter is set in
    // between.
    World.RunFor(1.2);
    EXPECT_EQ(Moves.CurrentState("top"), "gun");

    Moves.SetInteger("weapon type", 0);
    Moves.SetTrigger("reset top");
    World.RunFrames();
    // The same trigger serves every weapon, and the state that it leads to depends on the pose:
    // here it has to be the swing.
    Moves.SetTrigger("shoot");
    World.RunFrames();
    EXPECT_EQ(Moves.CurrentState("top"), "melee.swing");
    World.RunFor(0.6);
    EXPECT_EQ(Moves.CurrentState("top"), "melee");
}

TEST_F(FigureTest, WalksRunsSidewaysJumpsAndDies) {
    World.RunFrames();
    EXPECT_EQ(Moves.CurrentState("base"), "idle");
    Moves.SetBool("run", true);
    World.RunFrames();
    EXPECT_EQ(Moves.CurrentState("base"), "run");
    // Run stays set, so it is the sideways speed that makes the difference between run and strafe.
    Moves.SetFloat("side", 6);
    World.RunFrames();
    EXPECT_EQ(Moves.CurrentState("base"), "strafe");
    Moves.SetBool("grounded", false);
    World.RunFrames();
    EXPECT_EQ(Moves.CurrentState("base"), "jump");
    Moves.SetBool("grounded", true);
    Moves.SetBool("run", false);
    // A layer takes one transition a frame, so a few frames leave room for a way back to idle
    // through another state.
    World.RunFor(0.1);
    EXPECT_EQ(Moves.CurrentState("base"), "idle");

    Node& hips = Figure.Get("model/root_bone_jnt");
    Moves.SetBool("dead", true);
    Moves.SetTrigger("reset top");
    World.RunFor(1);
    EXPECT_EQ(Moves.CurrentState("base"), "death");
    EXPECT_EQ(Moves.CurrentState("top"), "dead") << "no weapon pose over the fall";
    EXPECT_LT(hips.Position().y, 0.3f) << "lying on the ground";

    // Shown again after a respawn, it stands up at once with the defaults.
    Figure.Get("model").SetActive(false);
    World.RunFrames();
    Figure.Get("model").SetActive(true);
    EXPECT_FALSE(Moves.GetBool("dead"));
    // Read before any frame has run, so the hips are up again through the activation alone.
    EXPECT_NEAR(hips.Position().y, 0.643f, 0.05f);
    World.RunFrames();
    EXPECT_EQ(Moves.CurrentState("base"), "idle");
    // The test sets no trigger after the respawn: the top layer has to find its way to the gun
    // from the defaults.
    EXPECT_EQ(Moves.CurrentState("top"), "gun") << "the pose of the default weapon type";
}

TEST_F(FigureTest, AuthoredStartValuesSetTheDefaults) {
    // One template with several figures, each with start values of its own. The test sets no
    // parameter, so the states reached can only come from the content.
    Node& moves = Make("figure_moves");
    World.RunFor(1);
    const auto state = [&](std::string_view figure, std::string_view layer) {
        return std::string(moves.Get(figure).Get("model").Require<Animator>().CurrentState(layer));
    };
    EXPECT_EQ(state("run", "base"), "run");
    EXPECT_EQ(state("strafe", "base"), "strafe");
    EXPECT_EQ(state("dead", "base"), "death");
    EXPECT_EQ(state("heavy", "top"), "heavy");
    EXPECT_EQ(state("melee", "top"), "melee");
}

}  // namespace
}  // namespace tarnwick::render
