/*
 * Checks the small developer widgets one at a time, each on a few nodes built from inline markup.
 * The usual course is to fill in a component while its node is switched off, switch it on, change
 * a widget's value or tap a button, run frames, and read the result from the edited node or the
 * label. Number reading and writing are also called directly, without any widget. The screen
 * shooter has a painted world of its own, because its result is read back as pixels.
 */
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/widgets/Widgets.h"
#include "game/devtools/DevWidgets.h"
#include "game/devtools/TestStandRows.h"
#include "game/devtools/WeaponViewer.h"
#include "support/PaintedWorld.h"
#include "support/TemporaryFolder.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

/// A slider control on the canvas, editing the node "target".
constexpr const char* kSliderRow = R"(
  <node name="ui"><Canvas/>
    <node name="row"><Rect Size="400 30"/>
      <node name="label"><Rect Anchor="left" Size="60 30"/><Text/></node>
      <node name="button minus"><Rect Anchor="left" Position="64 0" Size="30 30"/><Image/><Button/></node>
      <node name="slider"><Rect Size="200 20"/><Slider Min="-100" Max="100"/><Image/></node>
      <node name="button plus"><Rect Anchor="right" Position="-60 0" Size="30 30"/><Image/><Button/></node>
      <node name="value"><Rect Anchor="right" Size="56 30"/><Text/></node>
    </node>
  </node>)";

// Slider makes a new copy of the markup at each call, so a test that calls it twice has two rows
// in its world.
struct DevWidgetsTest : testing::Test {
    TestWorld World{OpenTestContent()};

    SliderControl& Slider(PositionRotation type, Axis axis, bool isLocal, Node& target) {
        Node& ui = World.Make(kSliderRow);
        Node& row = ui.Get("row");
        // The row is off while the control is added and filled in, so that it starts with its
        // type, axis, space and target already set. The tests read its label and value straight
        // after the one frame below.
        row.SetActive(false);
        auto& control = row.AddComponent<SliderControl>();
        control.Type = type;
        control.Axis = axis;
        control.IsLocal = isLocal;
        control.Target = target;
        row.SetActive(true);
        World.RunFrames();
        return control;
    }
    widgets::Slider& SliderOf(SliderControl& control) {
        return control.GetNode().Get("slider").Require<widgets::Slider>();
    }
    std::string TextOf(SliderControl& control, const char* name) {
        return control.GetNode().Get(name).Require<widgets::Text>().GetText();
    }
};

TEST_F(DevWidgetsTest, ASliderEditsOneAxisOfItsTargetInTheSpaceItNames) {
    Node& parent = World.CreateNode("parent");
    // The shifted parent sets local and world positions apart: local x 1 is world x 11, and the
    // edit of world Z below must leave that 11 alone.
    parent.SetPosition({10, 0, 0});
    Node& target = parent.CreateChild("target");
    target.SetLocalPosition({1, 2, 3});
    target.SetLocalEulerAngles({10, 20, 30});

    SliderControl& yaw = Slider(PositionRotation::Rotation, Axis::Y, true, target);
    EXPECT_EQ(TextOf(yaw, "label"), "Rot Y");
    EXPECT_NEAR(SliderOf(yaw).Value(), 20, 1e-3);
    SliderOf(yaw).SetValue(-45);
    World.RunFrames();
    const Vector3 angles = target.LocalEulerAngles();
    EXPECT_NEAR(angles.x, 10, 1e-3);
    // The angle is read back as a positive turn: -45 + 360 = 315. The other two angles must
    // survive the edit of Y.
    EXPECT_NEAR(angles.y, 315, 1e-3);
    EXPECT_NEAR(angles.z, 30, 1e-3);

    SliderControl& depth = Slider(PositionRotation::Position, Axis::Z, false, target);
    EXPECT_EQ(TextOf(depth, "label"), "Pos Z");
    // 7.125 is exact in binary, so it is a true tie between 7.12 and 7.13 and really tests the
    // rounding of the label.
    SliderOf(depth).SetValue(7.125f);
    World.RunFrames();
    EXPECT_NEAR(target.Position().z, 7.125f, 1e-4);
    EXPECT_NEAR(target.Position().x, 11, 1e-4);
    // Halves go to the even hundredth.
    EXPECT_EQ(TextOf(depth, "value"), "7.12");

    // A tap moves the value by 0.01, starting from the slider's own 7.125 and not from the 7.12
    // shown: one plus gives 7.135, and two minuses then give 7.115.
    World.Drive("tap row/button plus");
    World.RunFrames();
    EXPECT_NEAR(SliderOf(depth).Value(), 7.135f, 1e-4);
    World.Drive("tap row/button minus");
    World.Drive("tap row/button minus");
    World.RunFrames();
    EXPECT_NEAR(SliderOf(depth).Value(), 7.115f, 1e-4);
}

TEST_F(DevWidgetsTest, ASliderCanEditAFieldOfViewOrAUniformScale) {
    Node& camera = World.CreateNode("camera");
    camera.AddComponent<render::Camera>().FieldOfView = 55;
    // The axis passed for a field of view or a scale does not show in the label, and the scale set
    // below reaches x, y and z alike.
    SliderControl& fov = Slider(PositionRotation::FoV, Axis::X, true, camera);
    EXPECT_EQ(TextOf(fov, "label"), "FOV");
    EXPECT_EQ(SliderOf(fov).Value(), 55);
    SliderOf(fov).SetValue(40);
    World.RunFrames();
    EXPECT_EQ(camera.Require<render::Camera>().FieldOfView, 40);

    SliderControl& scale = Slider(PositionRotation::Scale, Axis::X, true, camera);
    EXPECT_EQ(TextOf(scale, "label"), "SCALE");
    SliderOf(scale).SetValue(2);
    World.RunFrames();
    EXPECT_EQ(camera.LocalScale(), Vector3(2));
}

TEST_F(DevWidgetsTest, AFloatEditorStoresNumbersAndKeepsTheOldValueForOtherText) {
    Node& viewer = World.CreateNode("viewer");
    // The viewer stays switched off throughout; the test needs only the ShootDelay field of its
    // component.
    viewer.SetActive(false);
    auto& owner = viewer.AddComponent<WeaponTestController>();
    // The editor is inactive in the markup for the same reason as the row in Slider: its target,
    // field name and label are set before it starts.
    Node& ui = World.Make(R"(
      <node name="ui"><Canvas/>
        <node name="editor" active="false"><Rect Size="300 30"/>
          <node name="label"><Rect Anchor="left" Size="100 30"/><Text/></node>
          <node name="field"><Rect Anchor="right" Size="150 30"/><Image/><InputField Label="text"/>
            <node name="text"><Rect/><Text/></node>
          </node>
        </node>
      </node>)");
    Node& row = ui.Get("editor");
    auto& editor = row.AddComponent<FloatEditor>();
    editor.Target = viewer;
    editor.FieldName = "ShootDelay";
    editor.Label = "Delay";
    row.SetActive(true);
    World.RunFrames();
    auto& field = row.Get("field").Require<widgets::InputField>();
    EXPECT_EQ(field.GetText(), "0.5");
    EXPECT_EQ(row.Get("label").Require<widgets::Text>().GetText(), "Delay");
    field.SetText("0.25");
    EXPECT_EQ(owner.ShootDelay, 0.25f);
    // The value kept is the last good one, 0.25, and not the 0.5 that the field started with.
    field.SetText("quick");
    EXPECT_EQ(owner.ShootDelay, 0.25f);
}

TEST_F(DevWidgetsTest, NumbersAreReadWithADecimalPointAndNothingElse) {
    struct Case {
        const char* Text;
        std::optional<float> Value;
    };
    // Spaces around the number, a plus sign and an exponent are accepted. A decimal comma,
    // trailing letters, nan and inf are not, and 1e99 is refused because a float ends near 3.4e38.
    for (const Case& c : {Case{"12.5", 12.5f}, Case{" -3 ", -3.0f}, Case{"+0.25", 0.25f}, Case{"1e2", 100.0f},
                          Case{"12,5", std::nullopt}, Case{"", std::nullopt}, Case{"5x", std::nullopt},
                          Case{"nan", std::nullopt}, Case{"inf", std::nullopt}, Case{"1e99", std::nullopt}}) {
        EXPECT_EQ(TestFeatureEditor::ParseNumber(c.Text), c.Value) << c.Text;
    }
    EXPECT_EQ(TestFeatureEditor::FormatNumber(1.2f), "1.2");
    // The text must be short and still exact: 1.2f is written as 1.2, yet a sum such as 0.1f +
    // 0.2f needs enough digits to be read back as the very same float.
    EXPECT_EQ(TestFeatureEditor::ParseNumber(TestFeatureEditor::FormatNumber(0.1f + 0.2f)), 0.1f + 0.2f);
}

TEST_F(DevWidgetsTest, TheFrameTimeLabelSettlesOnTheFrameRate) {
    Node& label = World.Make(R"(<node name="fps"><Rect/><Text/><FPSTextController/></node>)");
    // Frames of 0.02 s are 20 ms each, or 1 / 0.02 = 50 a second; five seconds give the label time
    // to settle there.
    World.FrameSeconds = 0.02;
    World.RunFor(5);
    EXPECT_EQ(label.Require<widgets::Text>().GetText(), "20.0 ms (50 fps)");
    EXPECT_EQ(FPSTextController::Format(1.0f / 60), "16.7 ms (60 fps)");
}

TEST(ScreenShooterTest, WritesWhatItsCameraSeesAsAPictureOfItsSize) {
    // The world's size differs from the picture's on purpose: the 88 by 97 expected below must
    // come from the shooter and not from the screen.
    PaintedWorld world({320, 240}, OpenTestContent());
    Node& node = world.Make(R"(
      <node name="shooter"><Camera Clear="Color" Background="#FF0000"/><ScreenShooter/></node>)");
    world.RunFrames();
    TemporaryFolder folder;
    const auto file = folder.Path() / "icon.png";
    node.Require<ScreenShooter>().Take(file.string());
    const render::Image picture = render::Image::Decode(ReadFile(file));
    EXPECT_EQ(picture.Width, 88);
    EXPECT_EQ(picture.Height, 97);
    // This is the middle of the picture, where only the camera's red background can be seen.
    EXPECT_EQ(picture.At(44, 48), (render::Pixel{255, 0, 0, 255}));
    // The camera must be left without a target texture once the picture is taken.
    EXPECT_FALSE(node.Require<render::Camera>().TargetTexture);
}

}  // namespace
}  // namespace tarnwick
