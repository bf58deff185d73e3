/*
 * Runs the whole asset build on small sources in a temporary folder and checks either the compiled
 * animator or the text of the error. A test adds its files, then calls Failure, which builds into
 * Output; a successful build leaves a bundle there to open. The mistakes are mostly made by
 * changing one phrase of a single correct animator, so each case differs from a working source in
 * one place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "compiler/Build.h"
#include "engine/base/Paths.h"
#include "engine/render/AnimatorController.h"
#include "support/TemporaryFolder.h"

namespace tarnwick::compiler {
namespace {

using testing::HasSubstr;

/// Compiles sources laid over the game's content, which lends them the figure's style, model and data files.
struct ModelCompilerTest : testing::Test {
    void Add(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((Sources->Path() / path).parent_path());
        WriteFileAtomically(Sources->Path() / path, text);
    }

    /// The build's error, or "" when it succeeds.
    std::string Failure() {
        // Only an Error becomes text; any other exception leaves the function and fails the test.
        try {
            // The test's folder stands before the game's content, which is what lays its files
            // over those of the same path.
            Build({.From = {Sources->Path(), Paths::Repository() / "content"}, .Output = Output.Path()}).Run();
        } catch (const Error& error) {
            return error.what();
        }
        return "";
    }

    // Held by pointer so that a test can swap in an empty folder between cases, while Output stays
    // for the whole test.
    std::unique_ptr<TemporaryFolder> Sources = std::make_unique<TemporaryFolder>();
    TemporaryFolder Output;
};

constexpr std::string_view kAnimator = R"(skeleton figure
parameter run bool
parameter "weapon type" int 2
clip walk length=1 loop {
  bone L_leg_jnt R_leg_jnt {
    turn 0 -30 0 0
    turn 0.5 30 0 0
    turn 1 -30 0 0
  }
}
layer base {
  state idle
  state walk clip=walk
  go idle walk blend=0.2 if run and "weapon type" isnt 3
  go walk idle exit=1
}
)";

TEST_F(ModelCompilerTest, AnAnimatorCompilesToWhatItSays) {
    Add("models/walker.anim", std::string(kAnimator));
    ASSERT_EQ(Failure(), "");

    const auto bundle = assets::Bundle::Open(Output.Path() / "core.bundle");
    // The asset is called after its file, models/walker.anim, without folder and extension.
    const auto controller = bundle->Get<render::AnimatorController>("walker");
    ASSERT_EQ(controller->Clips.size(), 1u);
    EXPECT_EQ(controller->Clips[0].Tracks.size(), 2u) << "one track for each bone named";
    // Parameters keep the order of the source, so index 1 is "weapon type" with its default of 2.
    EXPECT_EQ(controller->Parameters[1].Default, 2);
    const auto& layer = controller->Layers.at(0);
    ASSERT_EQ(layer.Transitions.size(), 2u);
    const auto& go = layer.Transitions[0];
    // States are numbered in the order they are declared: idle is 0 and walk is 1.
    EXPECT_EQ(go.From, 0);
    EXPECT_EQ(go.To, 1);
    EXPECT_FLOAT_EQ(go.Blend, 0.2f);
    // The "and" joins two conditions, first run, then the weapon type, whose "isnt" becomes
    // NotEquals.
    ASSERT_EQ(go.Conditions.size(), 2u);
    EXPECT_EQ(go.Conditions[1].Test, render::ConditionTest::NotEquals);
    EXPECT_EQ(layer.Transitions[1].ExitTime, 1);
}

TEST_F(ModelCompilerTest, AuthoringMistakesNameTheFileAndLine) {
    // Replaces the first place where `from` stands. The phrase must occur in kAnimator, otherwise
    // replace throws std::out_of_range. No replacement adds a line, so the line numbers hold.
    const auto broken = [](std::string_view from, std::string_view to) {
        std::string text(kAnimator);
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"models/a.anim", broken("L_leg_jnt R_leg_jnt", "L_leg_jnt tail_jnt"),
         "models/a.anim:5: the figure has no bone \"tail_jnt\""},
        {"models/a.anim", broken("L_leg_jnt R_leg_jnt", "neck_NO_ANIM"),
         "models/a.anim:5: \"neck_NO_ANIM\" is left to the code"},
        {"models/a.anim", broken("turn 0.5 30 0 0", "turn 0.5 30 0"), "models/a.anim:7: \"turn\" needs more words"},
        {"models/a.anim", broken("turn 1 -30", "turn 0.2 -30"), "models/a.anim:8: keys go in the order of their times"},
        {"models/a.anim", broken("go walk idle", "go walk sprint"),
         "models/a.anim:15: the layer \"base\" has no state \"sprint\""},
        {"models/a.anim", broken("if run and", "if running and"),
         "models/a.anim:14: there is no parameter \"running\""},
        {"models/a.anim", broken("\"weapon type\" isnt 3", "\"weapon type\""),
         "models/a.anim:14: \"weapon type\" is a number: compare it with is, isnt, above or below"},
        {"models/a.anim", broken("exit=1", ""), "models/a.anim:15: a transition without conditions needs an exit time"},
        {"models/b.model", "model b picture=16,16 style=figure\nbone head_jnt {\n  box head 10 10 10\n}\n",
         "models/b.model:1: the boxes do not fit a picture of 16 x 16 pixels; \"head\" is the first left out"},
        {"models/b.model", "model b picture=64,64 style=figure\nbone head_jnt {\n  box head 2.5 1 1\n}\n",
         "models/b.model:3: a box's sides are whole numbers of pixels, at least 1"},
        {"models/b.model", "model b picture=64,64 style=figure\nbone tail {\n  box tip 1 1 1\n}\n",
         "models/b.model:2: the style \"figure\" has no node \"tail\""},
        {"models/b.model",
         "model b picture=64,64 style=figure\nmesh b_hat hat\nbone head_jnt {\n  box head 10 10 10\n}\n",
         "models/b.model:2: no box is named \"hat\""},
        {"models/c.skins", "model models/figure.model\nskin Vesko {\n  rows head front at=8,0 {\n    ___\n  }\n}\n",
         "models/c.skins:4: the row runs off the 10 x 10 face of \"head\""},
        {"models/c.skins", "model models/figure.model\nskin Vesko {\n  fill elbow #FFF\n}\n",
         "models/c.skins:3: no box is named \"elbow\""},
        {"models/c.skins", "model models/figure.model\nskin Vesko {\n}\nskin Zed {\n}\n",
         "models/c.skins:4: data/skins.json lists no \"Zed\""},
        {"models/c.skins", "model models/figure.model\nskin Vesko {\n}\n",
         "models/c.skins:1: \"Marla\" of data/skins.json is missing"},
        {"models/d.armor", "model models/figure.model\narmor armor_cork picture=32,32 {\n  piece Tail {\n  }\n}\n",
         "models/d.armor:3: a piece is Head, Torso, LeftArm, RightArm, LeftLeg or RightLeg"},
    };
    for (const auto& [path, text, message] : cases) {
        // A source left over from an earlier case would be built too, and its mistake could be
        // reported in place of this one.
        Sources = std::make_unique<TemporaryFolder>();
        Add(path, text);
        EXPECT_THAT(Failure(), HasSubstr(message)) << text;
    }
}

}  // namespace
}  // namespace tarnwick::compiler
