/*
 * Builds small node trees from markup, changes the screen size, a rectangle, a control or a node's
 * active state, and checks how the adapter components answer. The trees come from MakeUi or
 * world.Make, and the screen size lives in the shared input::Device, written through ScreenOf. A
 * change is mostly followed by world.RunFrames, which gives the adapters a frame to take it up.
 * Where a result is read without a frame in between, it has to be there as soon as the tree is
 * built or the call returns.
 */
#include "engine/input/Device.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Layout.h"
#include "game/ui/widgets/BlurMainCamera.h"
#include "game/ui/widgets/LayoutAdapters.h"
#include "game/ui/widgets/SceneAdapters.h"
#include "game/ui/widgets/ScreenAdapters.h"
#include "game/ui/widgets/SpriteBars.h"
#include "game/ui/widgets/UiTest.h"

namespace tarnwick {
namespace {

using widgets::Rect;

struct AdaptersTest : UiTest {
    // Writes the shared device and runs no frame, so callers run one, or build their nodes
    // afterwards, before they read a result.
    void ScreenOf(int width, int height) { world.Get<input::Device>().ScreenSize = {width, height}; }
};

TEST_F(AdaptersTest, TheCameraKeepsTheHorizontalViewOfA16By9Screen) {
    Node& camera = world.Make(R"(<node name="camera"><Camera/><CameraFOVAspect/></node>)");
    ScreenOf(1440, 720);
    world.RunFrames();
    // The angle itself is scaled, not its tangent: 31 * (16/9) / 2 = 27.56. Working through the
    // tangent would give about 27.70, outside the tolerance.
    EXPECT_NEAR(camera.Require<render::Camera>().FieldOfView, 27.56f, 0.01f);
    ScreenOf(1280, 720);
    world.RunFrames();
    EXPECT_FLOAT_EQ(camera.Require<render::Camera>().FieldOfView, 31);
}

TEST_F(AdaptersTest, ScalersAndScalesFollowTheScreensShape) {
    Node& ui = MakeUi(R"(
        <node name="scaled"><CanvasScaler/><CanvasScalerAdjuster css="."/><ScaleWithScreenAspect/></node>)");
    Node& scaled = ui.Get("scaled");
    struct Case {
        glm::ivec2 Screen;
        float Match;
        float Scale;
    };
    // Scale is 0.5625 * height / width, capped at 1. For 1024x768 that is 0.5625 * 0.75 = 0.42;
    // 720x1280 comes to exactly 1, and 500x1280 would be 1.44 without the cap. Match is a switch
    // with no values between: 1 for the 2:1 screen, 0 for the others.
    const Case cases[] = {
        {{1280, 720}, 0, 0.5625f * 720 / 1280},  // 1.7778 is below 1.78
        {{1440, 720}, 1, 0.5625f / 2},
        {{1024, 768}, 0, 0.5625f * 768 / 1024},
        {{720, 1280}, 0, 1},  // narrower than 9:16
        {{500, 1280}, 0, 1},
    };
    for (const Case& test : cases) {
        ScreenOf(test.Screen.x, test.Screen.y);
        world.RunFrames();
        EXPECT_EQ(scaled.Require<widgets::CanvasScaler>().MatchWidthOrHeight, test.Match) << test.Screen.x;
        EXPECT_FLOAT_EQ(scaled.LocalScale().x, test.Scale) << test.Screen.x;
        EXPECT_FLOAT_EQ(scaled.LocalScale().z, 1);
    }
}

TEST_F(AdaptersTest, ASpriteBarShowsItsFilledPartFromEitherSide) {
    Node& ui = MakeUi(R"(
        <node name="bar"><Rect Size="400 64"/><Row/>
          <SpriteBar Current="2" Max="5" Filled="icon_star" Empty="icon_star_empty"/></node>)");
    auto& bar = ui.Get("bar").Require<SpriteBar>();
    // Writes the bar's children as text in child order, F for a filled picture and a dash for
    // another, so one comparison covers both the number of pictures and their places.
    const auto shown = [&ui] {
        std::string pictures;
        for (Node* child : ui.Get("bar").Children()) {
            pictures += child->Require<widgets::Image>().GetSprite()->Name == "icon_star" ? 'F' : '-';
        }
        return pictures;
    };
    EXPECT_EQ(shown(), "FF---");
    EXPECT_EQ(Rect::Of(ui.Get("bar")).Pivot(), Vector2(0, 0.5f));

    bar.RightToLeft = true;
    // From the right, the one filled picture is the last child, not the first. The pivot moves to
    // the right edge with it.
    bar.Current = 1;
    world.RunFrames();
    EXPECT_EQ(shown(), "----F");
    EXPECT_EQ(Rect::Of(ui.Get("bar")).Pivot(), Vector2(1, 0.5f));
    // A new Max changes the number of child pictures from five to three, and _max then holds the
    // count that the bar was last built for.
    bar.Max = 3;
    bar.Current = 3;
    world.RunFrames();
    EXPECT_EQ(shown(), "FFF");
    EXPECT_EQ(bar._max, 3);
}

TEST_F(AdaptersTest, ScaledLayoutsKeepTheirPaddingInUnscaledUnits) {
    Node& ui = MakeUi(R"(
        <node name="scaled"><Rect Size="400 100"/><Row Padding="40 20 30 10"/><DeScaleLayout/></node>
        <node name="plain"><Rect Size="400 100"/><Row Padding="40 20 30 10"/><DeScaleLayout/></node>)");
    world.RunFrames(3);
    ui.Get("scaled").SetLocalScale({0.5f, 0.3f, 1});
    world.RunFrames(3);
    // The first and third edges are divided by the x scale, the others by the y scale: 40 / 0.5 =
    // 80 and 30 / 0.5 = 60, 20 / 0.3 = 66.7 and 10 / 0.3 = 33.3. Fractions are cut off, not
    // rounded, hence 66.
    EXPECT_EQ(ui.Get("scaled").Require<widgets::Row>().Padding(), (widgets::Edges{80, 66, 60, 33}));
    EXPECT_EQ(ui.Get("plain").Require<widgets::Row>().Padding(), (widgets::Edges{40, 20, 30, 10}));
}

TEST_F(AdaptersTest, WideScreensGetAMarginAtTheLeftEdge) {
    for (const glm::ivec2& screen : {glm::ivec2{1280, 720}, glm::ivec2{2400, 1080}}) {
        ScreenOf(screen.x, screen.y);
        // Built anew for each screen, after the size is set, so that the controllers meet that
        // size from the start.
        Node& ui = MakeUi(R"(
            <node name="own"><AdjustOffsetController/></node>
            <node name="holder"><Rect Margin="20"/><AdjustOffsetController AdjustOffsetTransforms="a, b"/>
              <node name="a"><Rect/></node><node name="b"><Rect Margin="5"/></node></node>)");
        const float margin = screen.x == 2400 ? 130 : 0;
        EXPECT_EQ(Rect::Of(ui.Get("own")).OffsetMin(), Vector2(margin, 0));
        // With a list of transforms the margin goes to the listed nodes and not to the holder,
        // whose own margin of 20 is cleared to 0. If the holder moved as well, its children would
        // be shifted twice.
        EXPECT_EQ(Rect::Of(ui.Get("holder")).OffsetMin(), Vector2(0, 0));
        EXPECT_EQ(Rect::Of(ui.Get("holder/a")).OffsetMin(), Vector2(margin, 0));
        // The margin replaces the offset that was there: b ends at 130 and not at 135, and on the
        // narrower screen its 5 becomes 0.
        EXPECT_EQ(Rect::Of(ui.Get("holder/b")).OffsetMin(), Vector2(margin, 0));
        ui.Destroy();
        world.RunFrames();
    }
}

TEST_F(AdaptersTest, SizesAndPlacesFollowOtherRectangles) {
    Node& ui = MakeUi(R"(
        <node name="target"><Rect Size="300 120" Position="100 50"/></node>
        <node name="least"><Rect Size="200 160"/></node>
        <node name="copy"><Rect Size="10 10"/>
          <RectTransformCopySize Target="../target" TargetMinimum="../least" CopyWidth="true" CopyHeight="true"
                                 CopyPosition="true"/></node>
        <node name="width only"><Rect Size="10 10"/><RectTransformCopySize Target="../target" CopyWidth="true"/></node>
        <node name="scaled"><ScaleWithHeight target="../target" MaxIsOne="true"/></node>
        <node name="follower"><Rect Size="10 10"/><LingPosition CopyFrom="../target" Offset="5 -5 0"/></node>
        <node name="lines"><CanvasScaler/>
          <node name="hairline"><Rect Size="50 50"/><ImageOnePx SetHeight="true"/></node></node>)");
    ScreenOf(2570, 1448);
    world.RunFrames();
    // Each axis takes the larger of target and minimum: the width is max(300, 200) and the height
    // max(120, 160).
    EXPECT_EQ(Rect::Of(ui.Get("copy")).Size(), Vector2(300, 160));
    EXPECT_EQ(ui.Get("copy").Position(), ui.Get("target").Position());
    EXPECT_EQ(Rect::Of(ui.Get("width only")).Size(), Vector2(300, 10));
    EXPECT_EQ(ui.Get("follower").Position(), ui.Get("target").Position() + Vector3(5, -5, 0));
    EXPECT_FLOAT_EQ(ui.Get("scaled").LocalScale().y, 1);
    // SetHeight touches the height alone, so the width stays at 50.
    EXPECT_EQ(Rect::Of(ui.Get("lines/hairline")).Size(), Vector2(50, 0.5f));

    Rect::Of(ui.Get("target")).SetHeight(60);
    world.RunFrames();
    // The scale follows the target's height on all three axes: 120 gave 1, so 60 gives 0.5. The
    // 240 below would give 2, but MaxIsOne holds it at 1.
    EXPECT_EQ(ui.Get("scaled").LocalScale(), Vector3(0.5f));
    Rect::Of(ui.Get("target")).SetHeight(240);
    world.RunFrames();
    EXPECT_EQ(ui.Get("scaled").LocalScale(), Vector3(1));
}

TEST_F(AdaptersTest, ADisabledControlFadesAndTheBackKeyLeavesFullScreen) {
    Node& ui = MakeUi(R"(
        <node name="control"><Rect Size="100 100"/><Image/><Button/><CanvasGroup/><InteractableCanvasGroup/></node>
        <node name="full"><Rect Size="64 64"/><Image/>
          <FullScreenButton Image="." SpriteEnter="icon_plus" SpriteExit="icon_close"/></node>)");
    auto& group = ui.Get("control").Require<widgets::CanvasGroup>();
    world.RunFrames();
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    ui.Get("control").Require<widgets::Button>().SetInteractable(false);
    world.RunFrames();
    EXPECT_FLOAT_EQ(group.Alpha(), 0.3f);

    auto& device = world.Get<input::Device>();
    const auto& picture = ui.Get("full").Require<widgets::Image>();
    EXPECT_EQ(picture.GetSprite()->Name, "icon_plus");
    device.IsFullScreen = true;
    world.RunFrames();
    EXPECT_EQ(picture.GetSprite()->Name, "icon_close");
    // No frame is asked for after the key, so the device's flag and the button's picture must both
    // have changed by the time Drive returns.
    world.Drive("key Escape down");
    world.Drive("key Escape up");
    EXPECT_FALSE(device.IsFullScreen);
    EXPECT_EQ(picture.GetSprite()->Name, "icon_plus");

    // A CanvasGroup alone is not enough: without a control beside it to follow, building the node
    // throws instead of leaving a component that does nothing.
    EXPECT_THROW(world.Make(R"(<node name="bad"><CanvasGroup/><InteractableCanvasGroup/></node>)"), std::exception);
}

TEST_F(AdaptersTest, TheBlurredBackgroundIsTakenOnceAndLeavesNoTextureBehind) {
    Node& camera = world.Make(R"(<node name="camera"><Camera IsMain="true"/><BlurEffect Enabled="false"/></node>)");
    Node& ui = MakeUi(R"(
        <node name="menu" active="false"><BlurMainCamera Image="back"/>
          <node name="back" active="false"><RawImage/></node></node>)");
    Node& menu = ui.Get("menu");
    auto& picture = ui.Get("menu/back").Require<widgets::RawImage>();
    // Weak pointers, because a shared one held here would itself keep the textures alive and
    // defeat the check at the end.
    std::vector<std::weak_ptr<const render::Texture>> made;
    for (int i = 0; i < 3; ++i) {
        menu.SetActive(true);
        // Opening the menu prepares the camera at once, before a frame has run: the blur is on and
        // the camera draws into a texture. The next frame takes the picture, and after it both
        // must be undone, or the game would go on drawing into the texture.
        EXPECT_TRUE(camera.Require<render::BlurEffect>().IsEnabled());
        EXPECT_TRUE(camera.Require<render::Camera>().TargetTexture);
        world.RunFrames();
        EXPECT_FALSE(camera.Require<render::BlurEffect>().IsEnabled());
        EXPECT_FALSE(camera.Require<render::Camera>().TargetTexture);
        // An assertion that stops the test, since the next line reads through the pointer.
        ASSERT_TRUE(picture.GetTexture());
        EXPECT_EQ(picture.GetTexture()->Size(), world.Get<input::Device>().ScreenSize);
        EXPECT_TRUE(picture.GetNode().IsActive());
        made.push_back(picture.GetTexture());
        menu.SetActive(false);
        EXPECT_FALSE(picture.GetNode().IsActive());
        world.RunFrames();
    }
    // This covers the last round too: hiding the menu and running a frame is enough to let go of
    // its texture.
    for (const auto& texture : made) EXPECT_TRUE(texture.expired());

    // Closed within the frame: the camera is put back, and nothing shows.
    menu.SetActive(true);
    menu.SetActive(false);
    world.RunFrames();
    EXPECT_FALSE(camera.Require<render::BlurEffect>().IsEnabled());
    EXPECT_FALSE(camera.Require<render::Camera>().TargetTexture);
    // The picture must not keep the texture of an earlier round either.
    EXPECT_FALSE(picture.GetTexture());
}

}  // namespace
}  // namespace tarnwick
