/*
 * Checks two avatar components on small node trees parsed from markup: the rim drawn around a
 * character, and the camera that renders a character model into a UI picture. The outline test
 * runs once per style, starts the outline in the way that style needs and then reads the rim back
 * from the renderers. The camera test takes one viewer through enable, disable and enable again,
 * and watches when its render texture is freed.
 */
#include "engine/input/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Image.h"
#include "game/avatar/CameraModel.h"
#include "game/avatar/CharacterEquipper.h"
#include "game/avatar/CharacterOutliner.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

struct OutlineCase {
    const char* Name;
    bool IsFriend;
    Color Tint;
    bool IsSeenThroughWalls;
};

class CharacterOutlinerTest : public testing::TestWithParam<OutlineCase> {};

TEST_P(CharacterOutlinerTest, OutlinesEveryActiveRendererInItsStyle) {
    const OutlineCase& style = GetParam();
    TestWorld world;
    // The avatar's own renderer starts red, so the white expected below shows that outlining
    // resets a tint.
    Node& avatar = world.Make(R"(<node><CharacterOutliner/><MeshRenderer Tint="#F00"/>
        <node name="body"><MeshRenderer/></node>
        <node name="hidden" active="false"><MeshRenderer/></node></node>)");
    CharacterOutliner& outliner = avatar.Require<CharacterOutliner>();
    if (style.IsFriend) {
        // The friend outline is a routine that needs frames to run to its end; the enemy outline
        // is a plain call, checked without running a frame.
        const RoutineHandle done = outliner.StartRoutine(outliner.OutlineFriend());
        world.RunFrames();
        EXPECT_TRUE(done.IsDone());
    } else {
        outliner.OutlineEnemy();
    }
    for (const char* path : {"", "body"}) {
        const Node& node = *path ? *avatar.Find(path) : avatar;
        const render::MeshRenderer& renderer = node.Require<render::MeshRenderer>();
        // Stops here when there is no rim, because the lines below dereference the optional.
        ASSERT_TRUE(renderer.Rim.has_value()) << path;
        EXPECT_EQ(renderer.Rim->Tint, style.Tint.WithAlpha(0.75f)) << path;
        EXPECT_FLOAT_EQ(renderer.Rim->Width, 0.05f);
        EXPECT_EQ(renderer.Rim->IsSeenThroughWalls, style.IsSeenThroughWalls);
        EXPECT_EQ(renderer.Tint, Colors::White);
    }
    EXPECT_FALSE(avatar.Find("hidden")->Require<render::MeshRenderer>().Rim.has_value());
}

INSTANTIATE_TEST_SUITE_P(Styles, CharacterOutlinerTest,
                         testing::Values(OutlineCase{"Enemy", false, *Color::Parse("#F31F1F"), false},
                                         OutlineCase{"Friend", true, *Color::Parse("#00FFFF"), true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CameraModelTest, EachEnableDrawsIntoANewTextureThatDisableReleases) {
    TestWorld world;
    // Viewer and picture both start switched off, so the checks after Enable show that it turned
    // them on.
    Node& viewer = world.Make(R"(<node active="false"><CameraModel/>
        <node name="Male" rotation="10 0 0"><CharacterEquipper/></node>
        <node name="camera"><Camera/></node></node>)");
    Node& picture = world.Make(R"(<node><RawImage Enabled="false"/></node>)");
    CameraModel& model = *viewer.GetComponent<CameraModel>();
    widgets::RawImage& image = picture.Require<widgets::RawImage>();
    render::Camera& camera = *model.Controls.Camera;

    model.Enable(image);
    EXPECT_TRUE(viewer.IsActive());
    EXPECT_TRUE(image.IsEnabled());
    // A weak pointer, so that the test does not keep the texture alive itself and expired() tells
    // when the last owner has let go.
    std::weak_ptr<render::RenderTexture> first = camera.TargetTexture;
    ASSERT_FALSE(first.expired());
    EXPECT_EQ(first.lock()->Size(), world.Get<input::Device>().ScreenSize);
    // Enable sets the yaw to 239 but leaves the 10 degree tilt from the markup as it was.
    EXPECT_NEAR(model.Controls.Model->GetNode().EulerAngles().y, 239, 0.01f);
    EXPECT_NEAR(model.Controls.Model->GetNode().EulerAngles().x, 10, 0.01f);

    model.Disable();
    EXPECT_FALSE(viewer.IsActive());
    EXPECT_EQ(camera.TargetTexture, nullptr);
    EXPECT_TRUE(first.expired());

    model.Enable(image);
    EXPECT_NE(camera.TargetTexture, nullptr);
    EXPECT_TRUE(first.expired());
    model.Disable();
}

}  // namespace
}  // namespace tarnwick
