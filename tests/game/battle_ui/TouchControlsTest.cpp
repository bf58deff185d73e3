/*
 * Two fixtures build small layouts from markup, put numbered fingers on them and compare what the
 * controls raise. The first notes every raised value in Heard and Clicks; the second keeps only
 * the latest state in Moved and Shooting. A test that needs several fingers to land in one frame
 * feeds the events to the input itself and then runs frames. The others go through the touch
 * command, and many of them check the result straight after it, without a frame in between. A
 * finger number ties a press to its moves and its lift, so each test must lift what it put down
 * under the same number.
 */
#include "engine/widgets/TouchControls.h"
#include "game/battle_ui/JoystickZoneController.h"
#include "game/battle_ui/TouchControls.h"
#include "game/ui/widgets/UiTest.h"

namespace tarnwick {
namespace {

/// Three hold buttons, a switch, a fire-on-lift button and a hold area, each noting what it raised.
struct TouchControlsTest : UiTest {
    // Builds the layout first, since the listeners are attached to nodes looked up in it. The four
    // toggles share one loop, and each listener keeps its node's name as the key into Heard.
    TouchControlsTest() {
        ui = &MakeUi(R"(
            <TouchController/>
            <node name="jump"><Rect Anchor="bottom-left" Position="20 20" Size="100 100"/><Image Sprite="white"/>
              <TouchToggle/></node>
            <node name="aim"><Rect Anchor="bottom-left" Position="200 20" Size="100 100"/><Image Sprite="white"/>
              <TouchToggle/></node>
            <node name="shoot"><Rect Anchor="bottom-left" Position="380 20" Size="100 100"/><Image Sprite="white"/>
              <TouchToggle/></node>
            <node name="switch"><Rect Anchor="bottom-left" Position="560 20" Size="100 100"/><Image Sprite="white"/>
              <TouchToggle SwitchMode="true"/></node>
            <node name="lift"><Rect Anchor="bottom-left" Position="740 20" Size="100 100"/><Image Sprite="white"/>
              <Button Interactable="false" Transition="None"/><TouchButton TouchOnLift="true"/></node>
            <node name="hold"><Rect Anchor="top" Size="300 100"/><Image Sprite="white"/><TouchHold/></node>
        )");
        for (const char* name : {"jump", "aim", "shoot", "switch"}) {
            ui->Get(name).Require<TouchToggle>().OnHold.Add(*ui->Get(name).FindComponent<TouchToggle>(),
                                                            [this, name](bool value) { Heard[name].push_back(value); });
        }
        // The Button here is not interactable, yet its OnClick is the event counted, with a
        // TouchButton on the same node set to act on the lift.
        ui->Get("lift").Require<widgets::Button>().OnClick.Add(ui->Get("lift").Require<widgets::Button>(),
                                                               [this] { ++Clicks; });
        ui->Get("hold").Require<TouchHold>().onHold.Add(ui->Get("hold").Require<TouchHold>(),
                                                        [this](bool value) { Heard["hold"].push_back(value); });
    }

    // The point is the node's centre plus the offset. A finger that has slid away must be lifted
    // with the same offset, or the lift happens somewhere else.
    void Finger(int finger, std::string_view phase, std::string_view node, Vector2 offset = {}) {
        const Vector2 point = CenterOf(ui->Get(node)) + offset;
        world.Drive(fmt::format("touch {} {} {} {}", finger, phase, point.x, point.y));
    }

    Node* ui = nullptr;
    // One entry per raise, in order, so a press and its release read {true, false} and a value
    // raised twice shows as an extra entry. Looking up a name that raised nothing gives an empty
    // list.
    std::map<std::string, std::vector<bool>> Heard;
    int Clicks = 0;
};

TEST_F(TouchControlsTest, ThreeFingersHoldThreeButtonsAndEachLetsGoOfItsOwn) {
    auto& input = world.Get<input::Input>();
    // All three land in the same frame.
    for (auto [finger, node] : {std::pair{1, "jump"}, {2, "aim"}, {3, "shoot"}}) {
        const Vector2 point = CenterOf(ui->Get(node));
        // Feeding the events directly queues all three before a frame runs, which separate touch
        // commands would not promise.
        input.Feed(input::TouchEvent{finger, input::TouchPhase::Began, point});
    }
    world.RunFrames(2);
    EXPECT_EQ(Heard["jump"], std::vector<bool>{true});
    EXPECT_EQ(Heard["aim"], std::vector<bool>{true});
    EXPECT_EQ(Heard["shoot"], std::vector<bool>{true});

    // The aiming finger slides off its button and stays down: the button stays held.
    Finger(2, "move", "aim", {300, 200});
    // The list must still hold the single true: sliding off may raise neither a false nor a second
    // true.
    world.RunFrames(3);
    EXPECT_EQ(Heard["aim"], std::vector<bool>{true});

    // Lifting one finger adds a false to its own button's list and leaves the other two lists as
    // they were.
    Finger(1, "up", "jump");
    world.RunFrames(3);
    EXPECT_EQ(Heard["jump"], (std::vector<bool>{true, false}));
    EXPECT_EQ(Heard["aim"], std::vector<bool>{true});
    EXPECT_EQ(Heard["shoot"], std::vector<bool>{true});

    Finger(2, "up", "aim", {300, 200});
    Finger(3, "up", "shoot");
    world.RunFrames(3);
    EXPECT_EQ(Heard["aim"], (std::vector<bool>{true, false}));
    EXPECT_EQ(Heard["shoot"], (std::vector<bool>{true, false}));
}

// A switch changes once per tap, not once per event: two taps are four events but give only {true,
// false}. A hold button would have given {true, false, true, false}.
TEST_F(TouchControlsTest, ASwitchFlipsAndALiftButtonFiresOnlyForItsOwnFinger) {
    Finger(1, "down", "switch");
    Finger(1, "up", "switch");
    Finger(1, "down", "switch");
    Finger(1, "up", "switch");
    EXPECT_EQ(Heard["switch"], (std::vector<bool>{true, false}));

    Finger(1, "down", "lift");
    Finger(2, "down", "lift");
    // The last finger to land is the one whose lift counts.
    Finger(2, "up", "lift");
    EXPECT_EQ(Clicks, 1);
    // Finger 1 landed first and lost the button to finger 2, so its late lift leaves the count at
    // 1. Finger 3 then adds nothing on landing and brings it to 2 on lifting.
    Finger(1, "up", "lift");
    EXPECT_EQ(Clicks, 1);
    Finger(3, "down", "lift");
    EXPECT_EQ(Clicks, 1);
    Finger(3, "up", "lift");
    EXPECT_EQ(Clicks, 2);
}

// The threshold must lie between 1.0 and 1.6 seconds. A lift before it raises nothing at all, not
// even a false, so every false heard has a true before it.
TEST_F(TouchControlsTest, AHoldAreaReportsAfterItsThresholdAndAtTheLift) {
    Finger(1, "down", "hold");
    world.RunFor(1.0);
    Finger(1, "up", "hold");
    EXPECT_TRUE(Heard["hold"].empty());

    Finger(1, "down", "hold");
    world.RunFor(1.6);
    EXPECT_EQ(Heard["hold"], std::vector<bool>{true});
    Finger(1, "up", "hold");
    EXPECT_EQ(Heard["hold"], (std::vector<bool>{true, false}));
}

TEST_F(TouchControlsTest, TheLayersAreLookedUpAtMostOnceASecond) {
    TouchController& controller = ui->Require<TouchController>();
    const int before = controller.RefreshCount();
    world.RunFor(0.5);
    // The direct call falls under the same limit as the regular updates: half a second plus this
    // call may add one refresh at most. After 1.2 more seconds at least one must have happened.
    controller.UpdateGraphicRaycasters();
    EXPECT_LE(controller.RefreshCount(), before + 1);
    world.RunFor(1.2);
    EXPECT_GT(controller.RefreshCount(), before);
}

/// The battle's arrangement: a look pad over the whole screen behind the stick's zone and a fire button.
struct JoystickZoneTest : UiTest {
    // The look pad comes first in the markup, so the zone and the fire button lie over it. The
    // stick starts inactive, which lets the tests read its active state as a sign that the zone
    // has brought it up.
    JoystickZoneTest() {
        ui = &MakeUi(R"(
            <TouchController/>
            <node name="look"><Rect/><LookPad/></node>
            <node name="zone"><Rect Anchor="bottom-left" Size="500 400"/><JoystickZoneController Joystick="stick"/>
              <node name="stick" active="false"><Rect Anchor="center" Size="200 200"/><Image Sprite="white"/>
                <MoveJoystick Knob="knob" Radius="70"/><node name="knob"><Rect Size="80 80"/></node></node>
            </node>
            <node name="shoot"><Rect Anchor="bottom-right" Size="120 120"/><Image Sprite="white"/><TouchToggle/></node>
        )");
        zone = ui->Get("zone").Require<JoystickZoneController>();
        look = ui->Get("look").Require<widgets::LookPad>();
        stick = ui->Get("zone/stick").Require<widgets::MoveJoystick>();
        stick->OnMove.Add(*stick, [this](Vector2 move) { Moved = move; });
        // The end of a move resets Moved, so a zero after a push shows that the stick reported its
        // release.
        stick->OnMoveEnd.Add(*stick, [this] { Moved = Vector2(0); });
        ui->Get("shoot").Require<TouchToggle>().OnHold.Add(*ui->Get("shoot").FindComponent<TouchToggle>(),
                                                           [this](bool value) { Shooting = value; });
    }
    void Finger(int finger, std::string_view phase, Vector2 point) {
        world.Drive(fmt::format("touch {} {} {} {}", finger, phase, point.x, point.y));
    }
    Node* ui = nullptr;
    Handle<JoystickZoneController> zone;
    Handle<widgets::LookPad> look;
    Handle<widgets::MoveJoystick> stick;
    Vector2 Moved{0};
    bool Shooting = false;
};

TEST_F(JoystickZoneTest, TheStickComesUnderTheFingerAndGoesAtItsLift) {
    // The point is off the zone's centre on purpose. A stick that merely appeared at its anchored
    // place would miss it by 60 and 40, far beyond the tolerance of 1.
    const Vector2 point = widgets::Rect::Of(ui->Get("zone")).ScreenBox().Center() + Vector2(-60, 40);
    Touch("down", point);
    world.RunFrames();
    ASSERT_TRUE(zone->IsTouched());
    Node& stick = ui->Get("zone/stick");
    EXPECT_TRUE(stick.IsActive());
    const Vector2 centre = widgets::Rect::Of(stick).ScreenBox().Center();
    EXPECT_NEAR(centre.x, point.x, 1);
    EXPECT_NEAR(centre.y, point.y, 1);
    Touch("up", point);
    world.RunFrames();
    EXPECT_FALSE(zone->IsTouched());
    EXPECT_FALSE(stick.IsActive());
}

TEST_F(JoystickZoneTest, TwoThumbsThatLandInOneFrameMoveAndShoot) {
    auto& input = world.Get<input::Input>();
    const Vector2 onZone = CenterOf(ui->Get("zone"));
    input.Feed(input::TouchEvent{1, input::TouchPhase::Began, onZone});
    // Both presses wait for the same frame, so neither control may swallow or replace the other's
    // finger.
    input.Feed(input::TouchEvent{2, input::TouchPhase::Began, CenterOf(ui->Get("shoot"))});
    world.RunFrames(2);
    EXPECT_TRUE(zone->IsTouched());
    EXPECT_TRUE(ui->Get("zone/stick").IsActive());
    EXPECT_TRUE(Shooting);
    Finger(1, "move", onZone + Vector2(0, 60));
    EXPECT_GT(Moved.y, 0.5f);
}

TEST_F(JoystickZoneTest, TheZoneTakesItsFingersWhereverItLiesOverTheLookPad) {
    // Grown by the layout past the middle of the screen, over the look pad.
    ui->Get("zone").SetLocalScale({1.6f, 1.6f, 1});
    world.RunFrames();
    const widgets::Box box = widgets::Rect::Of(ui->Get("zone")).ScreenBox();
    // Two opposite corners, 10 inside the edge, and the centre. From the upper corner the move of
    // 80 ends 70 beyond the zone's edge, and the finger must still push the stick and not turn the
    // view.
    for (const Vector2& point : {box.Min + Vector2(10), box.Center(), box.Max - Vector2(10)}) {
        SCOPED_TRACE(fmt::format("at {} {}", point.x, point.y));
        Finger(1, "down", point);
        EXPECT_TRUE(zone->IsTouched());
        Finger(1, "move", point + Vector2(80, 0));
        EXPECT_GT(Moved.x, 0.3f);
        EXPECT_EQ(look->LookInput(), Vector2(0));
        // The lift ends each pass with the zone free, so the next point starts from a fresh press.
        Finger(1, "up", point + Vector2(80, 0));
        EXPECT_FALSE(zone->IsTouched());
    }
}

TEST_F(JoystickZoneTest, AFingerThatSlidesOffTheFireButtonOntoTheLookPadTurnsTheViewAndKeepsFiring) {
    const Vector2 onShoot = CenterOf(ui->Get("shoot"));
    Finger(3, "down", onShoot);
    ASSERT_TRUE(Shooting);
    // The first move carries the finger off the button, and the second, a further (-30, 10), gives
    // the look pad movement to report.
    Finger(3, "move", onShoot + Vector2(-200, 150));
    Finger(3, "move", onShoot + Vector2(-230, 160));
    EXPECT_NE(look->LookInput(), Vector2(0));
    EXPECT_TRUE(Shooting);
    EXPECT_FALSE(zone->IsTouched());
    Finger(3, "up", onShoot + Vector2(-230, 160));
    world.RunFrames();
    EXPECT_FALSE(Shooting);

    // A finger on the look pad beside one that turns the view takes over when that one is lifted.
    const Vector2 onLook = CenterOf(ui->Get("look"));
    Finger(1, "down", onLook);
    Finger(2, "down", onLook + Vector2(100, 100));
    Finger(2, "move", onLook + Vector2(130, 100));
    // Finger 2 has moved by 30 but finger 1 still owns the pad, so the view stays put. The same
    // move of 30 counts once finger 1 is up.
    EXPECT_EQ(look->LookInput(), Vector2(0));
    Finger(1, "up", onLook);
    Finger(2, "move", onLook + Vector2(160, 100));
    EXPECT_GT(look->LookInput().x, 0);
    Finger(2, "up", onLook + Vector2(160, 100));
}

TEST_F(JoystickZoneTest, ASecondFingerTakesTheStickOverAndOnlyItsLiftHidesIt) {
    const Vector2 centre = CenterOf(ui->Get("zone"));
    Node& stick = ui->Get("zone/stick");
    world.Drive(fmt::format("touch 1 down {} {}", centre.x - 100, centre.y));
    world.RunFrames();
    world.Drive(fmt::format("touch 2 down {} {}", centre.x + 100, centre.y + 50));
    world.RunFrames();
    ASSERT_TRUE(zone->IsTouched());
    // The stick has jumped from 100 left of the centre to 100 right of it, under the newer finger.
    EXPECT_NEAR(widgets::Rect::Of(stick).ScreenBox().Center().x, centre.x + 100, 1);

    // The first finger no longer owns the stick, so its lift must not hide it under the second
    // one.
    world.Drive(fmt::format("touch 1 up {} {}", centre.x - 100, centre.y));
    world.RunFrames();
    EXPECT_TRUE(zone->IsTouched());
    EXPECT_TRUE(stick.IsActive());
    world.Drive(fmt::format("touch 2 up {} {}", centre.x + 100, centre.y + 50));
    world.RunFrames();
    EXPECT_FALSE(zone->IsTouched());
    EXPECT_FALSE(stick.IsActive());
}

TEST_F(JoystickZoneTest, AStickHeldWhileTheControlsHideIsGoneWhenTheyComeBack) {
    // The pause or the death card hides the controls under a resting thumb, which is lifted meanwhile.
    const Vector2 point = CenterOf(ui->Get("zone"));
    Finger(1, "down", point);
    ASSERT_TRUE(zone->IsTouched());
    // The zone is inactive when the finger lifts, so it cannot count on that lift to let go of the
    // stick.
    ui->Get("zone").SetActive(false);
    world.RunFrames();
    Finger(1, "up", point);
    ui->Get("zone").SetActive(true);
    world.RunFrames(2);
    EXPECT_FALSE(zone->IsTouched());
    EXPECT_FALSE(ui->Get("zone/stick").IsActive());
    // A new finger must be able to take the zone, which shows that the old hold left nothing
    // behind to block it.
    Finger(2, "down", point + Vector2(30, 0));
    EXPECT_TRUE(zone->IsTouched());
    Finger(2, "up", point + Vector2(30, 0));
    EXPECT_FALSE(zone->IsTouched());
}

TEST_F(JoystickZoneTest, FingersLiftedOffTheScreenLetGoOfTheStickAndTheLookPad) {
    const Vector2 onZone = CenterOf(ui->Get("zone"));
    Finger(1, "down", onZone);
    // Negative coordinates lie outside the window. The move and the lift must still reach the
    // control that owns the finger.
    Finger(1, "move", {-40, onZone.y});
    Finger(1, "up", {-60, onZone.y});
    EXPECT_FALSE(zone->IsTouched());
    EXPECT_EQ(Moved, Vector2(0)) << "the stick still pushes";

    const Vector2 onLook = CenterOf(ui->Get("look"));
    Finger(2, "down", onLook);
    Finger(2, "move", {onLook.x, -30});
    Finger(2, "up", {onLook.x, -50});
    // If finger 2 still held the pad, this finger would only wait beside it and the look input
    // would stay zero.
    Finger(3, "down", onLook);
    Finger(3, "move", onLook + Vector2(25, 0));
    EXPECT_GT(look->LookInput().x, 0) << "the look pad is still held by the lifted finger";
    Finger(3, "up", onLook + Vector2(25, 0));
}

TEST_F(JoystickZoneTest, APressThatAlsoLandsOnAnotherControlIsIgnored) {
    Node& cover = world.Make(R"(<node name="cover"><Rect Anchor="bottom-left" Position="40 40" Size="120 120"/>
                                  <Image Sprite="white"/></node>)");
    // The cover becomes a child of the zone, so even a control inside the zone keeps its presses
    // from bringing up the stick.
    cover.SetParent(ui->Get("zone"));
    world.RunFrames(2);
    Touch("down", CenterOf(cover));
    world.RunFrames();
    EXPECT_FALSE(zone->IsTouched());
    Touch("up", CenterOf(cover));
}

}  // namespace
}  // namespace tarnwick
