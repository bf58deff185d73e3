/*
 * Presses, moves and releases a finger on nodes that carry pointer components, and checks held
 * states, slider steps, cursor capture and swipe directions. The fixture's constructor builds one
 * tree with all the nodes and connects two listeners, which count presses in Downs and clicks in
 * Clicks. Tests share the static switch LockCursorPointerDown::Disabled, so the destructor puts it
 * back.
 */
#include "engine/input/Device.h"
#include "game/menus/TutorSwipe.h"
#include "game/ui/widgets/PointerComponents.h"
#include "game/ui/widgets/UiTest.h"

namespace tarnwick {
namespace {

struct PointerComponentsTest : UiTest {
    // The three squares in the bottom row span 20 to 120, 200 to 300 and 380 to 480, so a touch at
    // one centre cannot land on a neighbour.
    PointerComponentsTest() {
        ui = &MakeUi(R"(
            <node name="held"><Rect Anchor="bottom-left" Position="20 20" Size="100 100"/><Image Sprite="white"/>
              <HeldDown/><PointerDownhandler/></node>
            <node name="mover"><Rect Anchor="bottom-left" Position="200 20" Size="100 100"/><Image Sprite="white"/>
              <ButtonSliderMover Slider="../slider"/></node>
            <node name="slider"><Rect Anchor="top" Size="300 30"/><Slider Min="0" Max="1.5" Value="0"/></node>
            <node name="lock"><Rect Anchor="bottom-left" Position="380 20" Size="100 100"/><Image Sprite="white"/>
              <Button/><LockCursorPointerDown/></node>
            <node name="swipe"><Rect Anchor="center" Size="400 300"/><Image Sprite="white"/><SwipeController/></node>
        )");
        ui->Get("held").Require<PointerDownhandler>().onDown.Add(ui->Get("held").Require<PointerDownhandler>(),
                                                                 [this] { ++Downs; });
        auto& button = ui->Get("lock").Require<widgets::Button>();
        button.OnClick.Add(button, [this] { ++Clicks; });
    }
    // The switch is static and outlives the fixture; left on, it would change the tests that run
    // later in this process.
    ~PointerComponentsTest() override { LockCursorPointerDown::Disabled = false; }

    Node* ui = nullptr;
    int Downs = 0, Clicks = 0;
};

TEST_F(PointerComponentsTest, HeldDownStaysDownOffItsNodeUntilTheRelease) {
    auto& held = ui->Get("held").Require<HeldDown>();
    const Vector2 point = CenterOf(ui->Get("held"));
    Touch("down", point);
    EXPECT_TRUE(held.Down());
    EXPECT_EQ(Downs, 1);
    // 900 units is far outside the node, which is 100 wide. Moving there must not end the hold,
    // but the release there must.
    Touch("move", point + Vector2(900, 0));
    EXPECT_TRUE(held.Down());
    Touch("up", point + Vector2(900, 0));
    EXPECT_FALSE(held.Down());
    Tap(ui->Get("held"));
    // One for each press; the long hold added none.
    EXPECT_EQ(Downs, 2);
}

TEST_F(PointerComponentsTest, TheSliderMoverStepsWhileHeldOverItAndKeepsToTheRange) {
    // One frame is one physics step.
    world.FrameSeconds = 0.02;
    auto& slider = ui->Get("slider").Require<widgets::Slider>();
    const Vector2 point = CenterOf(ui->Get("mover"));
    Touch("down", point);
    // Read after the press, so that a step made by the press itself does not count. Ten frames
    // then add 1.0, which is 0.1 a frame.
    const float start = slider.Value();
    world.RunFrames(10);
    EXPECT_NEAR(slider.Value() - start, 1.0f, 1e-4);
    world.RunFrames(10);
    // Ten more steps would reach at least 2.0, so the value is stopped by the slider's Max of 1.5.
    EXPECT_EQ(slider.Value(), 1.5f);

    slider.SetValue(0);
    // Leaving the button stops it, although the finger stays down.
    Touch("move", point + Vector2(0, 300));
    world.RunFrames(5);
    EXPECT_EQ(slider.Value(), 0);
    Touch("up", point + Vector2(0, 300));
}

TEST_F(PointerComponentsTest, APressCapturesTheCursorAndClicksOnceUnlessSwitchedOff) {
    auto& device = world.Get<input::Device>();
    LockCursorPointerDown::Disabled = true;
    Touch("down", CenterOf(ui->Get("lock")));
    EXPECT_FALSE(device.IsCursorCaptured);
    EXPECT_EQ(Clicks, 0);
    Touch("up", CenterOf(ui->Get("lock")));
    // The button's own click still comes at the release.
    EXPECT_EQ(Clicks, 1);

    LockCursorPointerDown::Disabled = false;
    Clicks = 0;
    Touch("down", CenterOf(ui->Get("lock")));
    EXPECT_TRUE(device.IsCursorCaptured);
    // The click is already counted while the finger is down, not at the release as with the switch
    // on.
    EXPECT_EQ(Clicks, 1);
    // Cleared so that the last part can show that a press on a disabled button captures the cursor
    // again, though it gives no click.
    device.IsCursorCaptured = false;

    Touch("up", CenterOf(ui->Get("lock")));
    ui->Get("lock").Require<widgets::Button>().SetInteractable(false);
    Clicks = 0;
    Tap(ui->Get("lock"));
    EXPECT_TRUE(device.IsCursorCaptured);
    EXPECT_EQ(Clicks, 0);
}

TEST_F(PointerComponentsTest, ASwipeEndsInTheDirectionOfItsLongerAxis) {
    auto& swipe = ui->Get("swipe").Require<SwipeController>();
    std::vector<DraggedDirection> ends;
    std::vector<Vector3> steps;
    swipe.OnSwipeEnd.Add(swipe, [&](DraggedDirection direction) { ends.push_back(direction); });
    swipe.OnSwipe.Add(swipe, [&](Vector3 offset) { steps.push_back(offset); });
    // The axis with the larger absolute value decides: for {-5, -40}, 40 beats 5 and the negative
    // y means Down. With equal values, as in {10, 10}, the vertical axis wins.
    const std::vector<std::pair<Vector2, DraggedDirection>> cases = {
        {{30, -10}, DraggedDirection::Right},
        {{-5, -40}, DraggedDirection::Down},
        {{10, 10}, DraggedDirection::Up},
        {{-60, 20}, DraggedDirection::Left},
    };
    for (const auto& [by, expected] : cases) {
        ends.clear();
        steps.clear();
        Drag(ui->Get("swipe"), by);
        ASSERT_EQ(ends.size(), 1u) << by.x << " " << by.y;
        EXPECT_EQ(ends[0], expected) << by.x << " " << by.y;
        ASSERT_FALSE(steps.empty());
        // The last step equals the whole drag, so OnSwipe reports the offset from where the finger
        // went down, not the change since the previous move.
        EXPECT_NEAR(steps.back().x, by.x, 0.01);
        EXPECT_NEAR(steps.back().y, by.y, 0.01);
    }
}

}  // namespace
}  // namespace tarnwick
