/*
 * Switches toggles on and off and checks the components that show their state through alpha,
 * sprite or an overlay node, then checks ToggleGroupFix on a row of toggles. The view tests build
 * a toggle with its views, run frames and read the result, once for the state in the markup and
 * again after SetIsOn. The group test builds a new row for each case and reads the toggles after
 * switching the row off.
 */
#include "game/ui/widgets/ToggleViews.h"
#include "game/ui/widgets/UiTest.h"

namespace tarnwick {
namespace {

using widgets::Image;
using widgets::Toggle;

struct ToggleViewsTest : UiTest {};

TEST_F(ToggleViewsTest, EachViewFollowsItsToggle) {
    Node& ui = MakeUi(R"(
        <node name="toggle"><Rect Size="200 80"/><Image Sprite="button_dark"/><Toggle/>
          <ToggleAlpha OffValue="0.4" Recursive="true"/>
          <ToggleSpriteSwapper OnSprite="button_gold"/>
          <ToggleOffOverlay OffOverlay="off"/>
          <node name="off"><Image Hit="false"/></node>
          <node name="hidden" active="false"><Image Hit="false"/></node>
          <node name="on" active="false"><Image Hit="false"/><ToggleOffOverlay OffOverlay="." Invert="true"/></node>
        </node>)");
    Node& node = ui.Get("toggle");
    Toggle& toggle = node.Require<Toggle>();
    const Image& face = node.Require<Image>();
    world.RunFrames();

    EXPECT_FLOAT_EQ(face.Alpha(), 0.4f);
    // Recursive reaches inactive children too; otherwise this picture would have the wrong alpha
    // once it is shown.
    EXPECT_FLOAT_EQ(node.Get("hidden").Require<Image>().Alpha(), 0.4f);
    // No sprite is named for the off state, so the swapper has to keep the one from the markup and
    // bring it back when the toggle goes off again.
    EXPECT_EQ(face.GetSprite()->Name, "button_dark");
    EXPECT_TRUE(node.Get("off").IsActive());

    toggle.SetIsOn(true);
    world.RunFrames();
    EXPECT_FLOAT_EQ(face.Alpha(), 1);
    EXPECT_FLOAT_EQ(node.Get("hidden").Require<Image>().Alpha(), 1);
    EXPECT_EQ(face.GetSprite()->Name, "button_gold");
    EXPECT_FALSE(node.Get("off").IsActive());

    toggle.SetIsOn(false);
    world.RunFrames();
    EXPECT_EQ(face.GetSprite()->Name, "button_dark");
    EXPECT_TRUE(node.Get("off").IsActive());
}

TEST_F(ToggleViewsTest, AnInvertedOverlayOnAnotherNodeShowsWhileOn) {
    Node& ui = MakeUi(R"(
        <node name="toggle"><Rect Size="200 80"/><Image/><Toggle IsOn="true"/>
          <ToggleOffOverlay OffOverlay="mark" Invert="true"/>
          <node name="mark" active="false"><Image Hit="false"/></node>
        </node>)");
    Node& node = ui.Get("toggle");
    world.RunFrames();
    // The toggle is on from the markup and the mark starts inactive, so the view must take up the
    // first state by itself, without waiting for a change.
    EXPECT_TRUE(node.Get("mark").IsActive());
    node.Require<Toggle>().SetIsOn(false);
    world.RunFrames();
    EXPECT_FALSE(node.Get("mark").IsActive());
}

TEST_F(ToggleViewsTest, TheGroupFixSwitchesTheLastOffWhenAnEarlierOneIsOn) {
    struct Case {
        std::vector<bool> Before;
        bool LastAfter;
    };
    // In the first case t0 is on, so the last toggle, t2, goes off. In the second no earlier one
    // is on, and t2 keeps its state. The third shows that a last toggle that is off stays off.
    const Case cases[] = {
        {{true, false, true}, false},
        {{false, false, true}, true},
        {{false, true, false}, false},
    };
    for (const Case& test : cases) {
        std::string toggles;
        for (size_t i = 0; i < test.Before.size(); ++i) {
            // The bool is formatted as true or false, which is just what the IsOn attribute takes.
            toggles += fmt::format(R"(<node name="t{}"><Rect Size="60 60"/><Image/><Toggle IsOn="{}"/></node>)", i,
                                   test.Before[i]);
        }
        // An inactive toggle does not count, even when it is on.
        toggles += R"(<node name="asleep" active="false"><Image/><Toggle IsOn="true"/></node>)";
        Node& ui = MakeUi(R"(<node name="row"><Row/><ToggleGroupFix/>)" + toggles + "</node>");
        Node& row = ui.Get("row");
        row.SetActive(false);
        // Read right after the row is switched off, with no frame between, so the fix must be done
        // by then.
        EXPECT_EQ(row.Get(fmt::format("t{}", test.Before.size() - 1)).Require<Toggle>().IsOn(), test.LastAfter);
        // It stands behind t2 and is on, so if it counted as the last toggle, it would be switched
        // off in place of t2.
        EXPECT_TRUE(row.Get("asleep").Require<Toggle>().IsOn());
        ui.Destroy();
        world.RunFrames();
    }
}

}  // namespace
}  // namespace tarnwick
