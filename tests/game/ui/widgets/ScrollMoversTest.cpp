/*
 * Moves a horizontal list by pages, through method calls and button taps, and checks where the
 * content comes to rest and which buttons show. List writes the markup around a given mover, and
 * the fixture's Make builds it and keeps a pointer to the content's rectangle. The usual path is
 * Place, then a move, then enough time for the animation, then X. Positions are the content's x: 0
 * is the start, and paging forward makes it smaller, except in the inverse mode of
 * ButtonScrollMover.
 */
#include "game/ui/widgets/ScrollMovers.h"
#include "game/ui/widgets/UiTest.h"

namespace tarnwick {
namespace {

using widgets::Rect;

/// A view 1000 units wide over a content of `contentWidth`, with page buttons outside the view.
std::string List(float contentWidth, const std::string& mover) {
    // Movement is Unrestricted so that the mover alone sets the limits: the cases go as far as
    // -3000, although a content of 3000 in a view of 1000 ends at -2000.
    return fmt::format(R"(
        <node name="view"><Rect Size="1000 200"/>
          <ScrollView Content="Content" Horizontal="true" Vertical="false" Movement="Unrestricted"/>
          {}
          <node name="Content"><Rect Anchor="stretch-left" Pivot="left" Width="{}"/></node>
        </node>
        <node name="plus"><Rect Size="80 80" Position="-600 0"/><Image/><Button/></node>
        <node name="minus"><Rect Size="80 80" Position="600 0"/><Image/><Button/></node>)",
                       mover, contentWidth);
}

// Make must come first in a test: the other helpers go through ui and content, which are null
// until then.
struct ScrollMoversTest : UiTest {
    Node* ui = nullptr;
    Rect* content = nullptr;

    void Make(float contentWidth, const std::string& mover) {
        ui = &MakeUi(List(contentWidth, mover));
        content = &Rect::Of(ui->Get("view/Content"));
    }
    void Place(float x) { content->SetAnchoredPosition({x, 0}); }
    float X() const { return content->AnchoredPosition().x; }
    bool Shows(std::string_view button) const { return ui->Get(button).IsActive(); }
};

TEST_F(ScrollMoversTest, APageMovesToTheNearestStepInHalfASecond) {
    Make(3000, R"(<ScrollMover LeftButton="../minus" RightButton="../plus"/>)");
    auto& mover = ui->Get("view").Require<ScrollMover>();
    struct Case {
        float From;
        bool IsPlus;
        float To;
    };
    // The target is (round(x / 500) + 1) * 500 for plus and the same with - 1 for minus, kept
    // between minus the content's width and 0. From -2900, minus gives (-6 - 1) * 500 = -3500,
    // which is held at -3000.
    const Case cases[] = {
        {-1234, true, -500},    // round(-2.468) is -2
        {-250, true, 0},        // round(-0.5) is 0: halves go to the even one
        {-750, true, -500},     // round(-1.5) is -2
        {0, true, 0},           // at the start already
        {-1234, false, -1500},  // round(-2.468) - 1
        {-2900, false, -3000},  // never past minus the content's width
        {-3000, false, -3000},
    };
    for (const Case& test : cases) {
        Place(test.From);
        test.IsPlus ? mover.MovePlus() : mover.MoveMinus();
        world.RunFor(0.25);
        // Halfway through, the content must have left its place, which rules out a late jump.
        // Cases that start at their target have nothing to move.
        if (test.From != test.To) EXPECT_NE(X(), test.From) << test.From;
        world.RunFor(0.3);
        EXPECT_FLOAT_EQ(X(), test.To) << test.From << (test.IsPlus ? " plus" : " minus");
    }

    // The content's scale multiplies the step.
    ui->Get("view/Content").SetLocalScale({2, 2, 1});
    Place(-1234);
    mover.MovePlus();
    world.RunFor(0.6);
    // The page number still comes from the unscaled step: round(-1234 / 500) + 1 = -1, and -1 *
    // 500 * 2 = -1000. Dividing by the doubled step would have given 0.
    EXPECT_FLOAT_EQ(X(), -1000);

    Place(-800);
    mover.ResetScroll();
    world.RunFor(0.15);
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(ScrollMoversTest, TheButtonsMoveTheListAndShowWhichWayItCanGo) {
    Make(3000, R"(<ScrollMover LeftButton="../minus" RightButton="../plus"/>)");
    // At the start there is nothing to go back to, so plus is hidden. One page on, it appears.
    EXPECT_FALSE(Shows("plus"));
    EXPECT_TRUE(Shows("minus"));
    Tap(ui->Get("minus"));
    world.RunFor(0.6);
    EXPECT_FLOAT_EQ(X(), -500);
    EXPECT_TRUE(Shows("plus"));
    Tap(ui->Get("plus"));
    world.RunFor(0.6);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FALSE(Shows("plus"));
}

TEST_F(ScrollMoversTest, PlusAndMinusButtonsShowOnlyWhenTheContentIsLargerThanTheView) {
    Make(800, R"(<ButtonScrollMover PlusButton="../plus" MinusButton="../minus" IsVertical="false"/>)");
    EXPECT_FALSE(Shows("plus"));
    EXPECT_FALSE(Shows("minus"));
    // Half a unit more than the view is enough, so the comparison has no tolerance. The buttons
    // change in the next frame.
    content->SetWidth(1000.5f);
    world.RunFrames();
    EXPECT_TRUE(Shows("plus"));
    EXPECT_TRUE(Shows("minus"));
}

TEST_F(ScrollMoversTest, PlusAndMinusStepWithinTheirRange) {
    Make(3000, R"(<ButtonScrollMover Size="400" IsVertical="false"/>)");
    auto& mover = ui->Get("view").Require<ButtonScrollMover>();
    struct Case {
        bool IsInverse;
        float From;
        bool IsPlus;
        float To;
    };
    // With a step of 400, inverse plus from 1900 gives round(4.75) + 1 = 6, so 2400, held at 2000,
    // which is the content's 3000 less the view's 1000. Minus from 100 gives -400, held at 0.
    const Case cases[] = {
        {false, -1000, true, -400},  // round(-2.5) is -2
        {false, -100, true, 0},       {false, 0, true, 0},
        {false, -1000, false, -1200}, {false, 300, false, 0},  // pulled past the start: round(0.75) - 1 is 0
        {true, 1000, true, 1200},                              // the range is 0 to 2000
        {true, 1900, true, 2000},     {true, 2000, true, 2000},
        {true, 100, false, 0},        {true, 1000, false, 400},
    };
    for (const Case& test : cases) {
        mover.Inverse = test.IsInverse;
        Place(test.From);
        test.IsPlus ? mover.MovePlus() : mover.MoveMinus();
        world.RunFor(0.6);
        EXPECT_FLOAT_EQ(X(), test.To) << test.From << (test.IsPlus ? " plus" : " minus")
                                      << (test.IsInverse ? " inverse" : "");
    }

    // The last case left Inverse on, so this start lies outside the range of 0 to 2000, and the
    // reset must still find its way back.
    Place(-1200);
    mover.ResetScroll();
    world.RunFor(0.15);
    EXPECT_FLOAT_EQ(X(), mover._initial);
}

}  // namespace
}  // namespace tarnwick
