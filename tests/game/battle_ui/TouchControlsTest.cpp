#include "engine/widgets/TouchControls.h"
#include "game/battle_ui/JoystickZoneController.h"
#include "game/battle_ui/TouchControls.h"
#include "game/ui/widgets/UiTest.h"

namespace tarnwick {
namespace {

/// Three hold buttons, a switch, a fire-on-lift button and a hold area, each noting what it raised.
struct TouchControlsTest : UiTest {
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
        ui->Get("lift").Require<widgets::Button>().OnClick.Add(ui->Get("lift").Require<widgets::Button>(),
                                                               [this] { ++Clicks; });
        ui->Get("hold").Require<TouchHold>().onHold.Add(ui->Get("hold").Require<TouchHold>(),
                                                        [this](bool value) { Heard["hold"].push_back(value); });
    }

    void Finger(int finger, std::string_view phase, std::string_view node, Vector2 offset = {}) {
        const Vector2 point = CenterOf(ui->Get(node)) + offset;
        world.Drive(fmt::format("touch {} {} {} {}", finger, phase, point.x, point.y));
    }

    Node* ui = nullptr;
    std::map<std::string, std::vector<bool>> Heard;
    int Clicks = 0;
};

TEST_F(TouchControlsTest, ThreeFingersHoldThreeButtonsAndEachLetsGoOfItsOwn) {
    auto& input = world.Get<input::Input>();
    // All three land in the same frame.
    for (auto [finger, node] : {std::pair{1, "jump"}, {2, "aim"}, {3, "shoot"}}) {
        const Vector2 point = CenterOf(ui->Get(node));
        input.Feed(input::TouchEvent{finger, input::TouchPhase::Began, point});
    }
    world.RunFrames(2);
    EXPECT_EQ(Heard["jump"], std::vector<bool>{true});
    EXPECT_EQ(Heard["aim"], std::vector<bool>{true});
    EXPECT_EQ(Heard["shoot"], std::vector<bool>{true});

    // The aiming finger slides off its button and stays down: the button stays held.
    Finger(2, "move", "aim", {300, 200});
    world.RunFrames(3);
    EXPECT_EQ(Heard["aim"], std::vector<bool>{true});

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
    Finger(1, "up", "lift");
    EXPECT_EQ(Clicks, 1);
    Finger(3, "down", "lift");
    EXPECT_EQ(Clicks, 1);
    Finger(3, "up", "lift");
    EXPECT_EQ(Clicks, 2);
}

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
    controller.UpdateGraphicRaycasters();
    EXPECT_LE(controller.RefreshCount(), before + 1);
    world.RunFor(1.2);
    EXPECT_GT(controller.RefreshCount(), before);
}

struct JoystickZoneTest : UiTest {
    JoystickZoneTest() {
        ui = &MakeUi(R"(
            <node name="zone"><Rect Anchor="bottom-left" Size="500 400"/><JoystickZoneController Joystick="stick"/>
              <node name="stick" active="false"><Rect Anchor="center" Size="200 200"/><Image Sprite="white"/>
                <MoveJoystick Knob="knob" Radius="70"/><node name="knob"><Rect Size="80 80"/></node></node>
            </node>
            <node name="shoot"><Rect Anchor="bottom-right" Size="120 120"/><Image Sprite="white"/><TouchToggle/></node>
        )");
        zone = ui->Get("zone").Require<JoystickZoneController>();
    }
    Node* ui = nullptr;
    Handle<JoystickZoneController> zone;
};

TEST_F(JoystickZoneTest, TheStickComesUnderTheFingerAndGoesAtItsLift) {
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

TEST_F(JoystickZoneTest, APressBesideASecondFingerOfTheSameFrameIsIgnored) {
    auto& input = world.Get<input::Input>();
    input.Feed(input::TouchEvent{1, input::TouchPhase::Began, CenterOf(ui->Get("zone"))});
    input.Feed(input::TouchEvent{2, input::TouchPhase::Began, CenterOf(ui->Get("shoot"))});
    world.RunFrames(2);
    EXPECT_FALSE(zone->IsTouched());
    EXPECT_FALSE(ui->Get("zone/stick").IsActive());
}

TEST_F(JoystickZoneTest, ASecondFingerTakesTheStickOverAndOnlyItsLiftHidesIt) {
    const Vector2 centre = CenterOf(ui->Get("zone"));
    Node& stick = ui->Get("zone/stick");
    world.Drive(fmt::format("touch 1 down {} {}", centre.x - 100, centre.y));
    world.RunFrames();
    world.Drive(fmt::format("touch 2 down {} {}", centre.x + 100, centre.y + 50));
    world.RunFrames();
    ASSERT_TRUE(zone->IsTouched());
    EXPECT_NEAR(widgets::Rect::Of(stick).ScreenBox().Center().x, centre.x + 100, 1);

    world.Drive(fmt::format("touch 1 up {} {}", centre.x - 100, centre.y));
    world.RunFrames();
    EXPECT_TRUE(zone->IsTouched());
    EXPECT_TRUE(stick.IsActive());
    world.Drive(fmt::format("touch 2 up {} {}", centre.x + 100, centre.y + 50));
    world.RunFrames();
    EXPECT_FALSE(zone->IsTouched());
    EXPECT_FALSE(stick.IsActive());
}

TEST_F(JoystickZoneTest, APressThatAlsoLandsOnAnotherControlIsIgnored) {
    Node& cover = world.Make(R"(<node name="cover"><Rect Anchor="bottom-left" Position="40 40" Size="120 120"/>
                                  <Image Sprite="white"/></node>)");
    cover.SetParent(ui->Get("zone"));
    world.RunFrames(2);
    Touch("down", CenterOf(cover));
    world.RunFrames();
    EXPECT_FALSE(zone->IsTouched());
    Touch("up", CenterOf(cover));
}

}  // namespace
}  // namespace tarnwick
