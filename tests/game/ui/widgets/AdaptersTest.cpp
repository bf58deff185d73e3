#include "engine/input/Device.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Layout.h"
#include "game/ui/widgets/BlurMainCamera.h"
#include "game/ui/widgets/LayoutAdapters.h"
#include "game/ui/widgets/ScreenAdapters.h"
#include "game/ui/widgets/SpriteBars.h"
#include "game/ui/widgets/UiTest.h"

namespace tarnwick {
namespace {

using widgets::Rect;

struct AdaptersTest : UiTest {
    void ScreenOf(int width, int height) { world.Get<input::Device>().ScreenSize = {width, height}; }
};

TEST_F(AdaptersTest, TheCameraKeepsTheHorizontalViewOfA16By9Screen) {
    Node& camera = world.Make(R"(<node name="camera"><Camera/><CameraFOVAspect/></node>)");
    ScreenOf(1440, 720);
    world.RunFrames();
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
    bar.Current = 1;
    world.RunFrames();
    EXPECT_EQ(shown(), "----F");
    EXPECT_EQ(Rect::Of(ui.Get("bar")).Pivot(), Vector2(1, 0.5f));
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
    EXPECT_EQ(ui.Get("scaled").Require<widgets::Row>().Padding(), (widgets::Edges{80, 66, 60, 33}));
    EXPECT_EQ(ui.Get("plain").Require<widgets::Row>().Padding(), (widgets::Edges{40, 20, 30, 10}));
}

TEST_F(AdaptersTest, WideScreensGetAMarginAtTheLeftEdge) {
    for (const glm::ivec2& screen : {glm::ivec2{1280, 720}, glm::ivec2{2400, 1080}}) {
        ScreenOf(screen.x, screen.y);
        Node& ui = MakeUi(R"(
            <node name="own"><AdjustOffsetController/></node>
            <node name="holder"><Rect Margin="20"/><AdjustOffsetController AdjustOffsetTransforms="a, b"/>
              <node name="a"><Rect/></node><node name="b"><Rect Margin="5"/></node></node>)");
        const float margin = screen.x == 2400 ? 130 : 0;
        EXPECT_EQ(Rect::Of(ui.Get("own")).OffsetMin(), Vector2(margin, 0));
        EXPECT_EQ(Rect::Of(ui.Get("holder")).OffsetMin(), Vector2(0, 0));
        EXPECT_EQ(Rect::Of(ui.Get("holder/a")).OffsetMin(), Vector2(margin, 0));
        EXPECT_EQ(Rect::Of(ui.Get("holder/b")).OffsetMin(), Vector2(margin, 0));
        ui.Destroy();
        world.RunFrames();
    }
}

TEST_F(AdaptersTest, TheBlurredBackgroundIsTakenOnceAndLeavesNoTextureBehind) {
    Node& camera = world.Make(R"(<node name="camera"><Camera IsMain="true"/><BlurEffect Enabled="false"/></node>)");
    Node& ui = MakeUi(R"(
        <node name="menu" active="false"><BlurMainCamera Image="back"/>
          <node name="back" active="false"><RawImage/></node></node>)");
    Node& menu = ui.Get("menu");
    auto& picture = ui.Get("menu/back").Require<widgets::RawImage>();
    std::vector<std::weak_ptr<const render::Texture>> made;
    for (int i = 0; i < 3; ++i) {
        menu.SetActive(true);
        EXPECT_TRUE(camera.Require<render::BlurEffect>().IsEnabled());
        EXPECT_TRUE(camera.Require<render::Camera>().TargetTexture);
        world.RunFrames();
        EXPECT_FALSE(camera.Require<render::BlurEffect>().IsEnabled());
        EXPECT_FALSE(camera.Require<render::Camera>().TargetTexture);
        ASSERT_TRUE(picture.GetTexture());
        EXPECT_EQ(picture.GetTexture()->Size(), world.Get<input::Device>().ScreenSize);
        EXPECT_TRUE(picture.GetNode().IsActive());
        made.push_back(picture.GetTexture());
        menu.SetActive(false);
        EXPECT_FALSE(picture.GetNode().IsActive());
        world.RunFrames();
    }
    for (const auto& texture : made) EXPECT_TRUE(texture.expired());

    // Closed within the frame: the camera is put back, and nothing shows.
    menu.SetActive(true);
    menu.SetActive(false);
    world.RunFrames();
    EXPECT_FALSE(camera.Require<render::BlurEffect>().IsEnabled());
    EXPECT_FALSE(camera.Require<render::Camera>().TargetTexture);
    EXPECT_FALSE(picture.GetTexture());
}

}  // namespace
}  // namespace tarnwick
