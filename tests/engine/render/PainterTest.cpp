/*
 * Draws small scenes and checks the colours of single pixels. The fixture holds a world of 100 by
 * 100 pixels with one camera, no fog and an overlay list that lies over the scene. Tests add
 * slabs, cameras or overlay quads and read pixels through At, which takes a new screenshot on each
 * call, so a change made between two checks shows in the second. The tests at the end need no
 * fixture: they cover textures from a bundle, PNG data and mesh validation.
 */
#include "engine/assets/Archive.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Stage.h"
#include "support/PaintedWorld.h"

namespace tarnwick::render {

// Makes a failed check print a colour such as #FF0000. GoogleTest finds this function through the
// namespace of its argument, which is why it stands outside the unnamed namespace.
void PrintTo(Pixel pixel, std::ostream* stream) {
    *stream << fmt::format("#{:02X}{:02X}{:02X}", pixel.R, pixel.G, pixel.B);
}

namespace {

MATCHER_P(Shows, color, "") {
    const Pixel wanted = Pixel::From(color);
    // Each channel may be off by 3 of 255, which leaves room for rounding in blending and
    // filtering. Alpha isn't compared.
    return std::max({std::abs(arg.R - wanted.R), std::abs(arg.G - wanted.G), std::abs(arg.B - wanted.B)}) <= 3;
}

using namespace Colors;

std::string Encode(Texture& texture) {
    return assets::Archive::Encode(texture);
}

/// Red above blue.
std::shared_ptr<Texture> TwoRows() {
    // One pixel wide and two high, with the first row on top. Nearest filtering keeps a sharp edge
    // between the colours when the picture is enlarged.
    Image image(1, 2);
    image.Pixels = {Pixel::From(Red), Pixel::From(Blue)};
    return Texture::Create(image, Filter::Nearest);
}

/// The camera is at the origin with a right angle of view: at a depth of 5, one metre is ten pixels.
struct PainterTest : testing::Test {
    static constexpr int kSide = 100;

    PaintedWorld world{{kSide, kSide}};
    Camera& camera =
        world.Make(R"(<node name="eye"><Camera FieldOfView="90" Clear="Color"/></node>)").Require<Camera>();
    Environment& air = world.Make(R"(<node name="air"><Environment FogStrength="0"/></node>)").Require<Environment>();
    DrawList& overlay = world.Get<Stage>().Overlay;

    /// A thin slab whose front is at `front`.
    MeshRenderer& Slab(Vector3 front, float side, Material material, Vertex style = {}) {
        constexpr float kThickness = 0.01f;
        auto mesh = std::make_shared<Mesh>();
        // The box is moved back by half its thickness, so its front face, and not its middle, lies
        // at the node's position.
        mesh->AddBox({0, 0, kThickness / 2}, {side, side, kThickness}, std::move(style));
        mesh->EndPart(std::move(material));
        auto& renderer = world.CreateNode("slab").AddComponent<MeshRenderer>();
        renderer.GetNode().SetPosition(front);
        renderer.SetMesh(mesh);
        return renderer;
    }
    MeshRenderer& Slab(Vector3 front, float side, Color color, Blend blend = Blend::Opaque) {
        return Slab(front, side, {.Tint = color, .Lighting = Shading::Unlit, .Blending = blend});
    }
    /// From the bottom left.
    Pixel At(int x, int y) { return world.Screenshot().At(x, kSide - 1 - y); }
};

TEST_F(PainterTest, DrawsThingsWhereTheCameraSaysAndNearOnesInFront) {
    // The camera is turned so that a projection that ignored its rotation would miss the slab.
    camera.GetNode().SetEulerAngles({-10, 15, 0});
    Slab({3, 2, 5}, 1, Red);
    // Twice as far along the same line as the red slab, so it lies right behind it and is large
    // enough to show around it.
    Slab({6, 4, 10}, 8, Green);
    const Vector3 point = camera.WorldToScreenPoint({3, 2, 5});
    EXPECT_GT(point.x, 55);
    EXPECT_THAT(At(point.x, point.y), Shows(Red));
    // The red slab is about ten pixels wide, five to each side of its middle, so this point is
    // already past its edge.
    EXPECT_THAT(At(point.x + 10, point.y), Shows(Green));
    EXPECT_THAT(At(5, 5), Shows(Black));
    EXPECT_LT(glm::distance(camera.ScreenToWorldPoint(point), Vector3(3, 2, 5)), 1e-3);
    EXPECT_LT(Angle(camera.ScreenPointToRay(point).Direction, Vector3(3, 2, 5)), 0.1);
    // A negative depth is how a caller can tell that a point lies behind the camera.
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -3}).z, 0);
}

TEST_F(PainterTest, LightsByTheSunTheLightmapAndTheFog) {
    air.SunDirection = -kForward;
    air.SunColor = {0.5f, 0, 0};
    air.AmbientSky = air.AmbientGround = {0, 0.25f, 0};
    MeshRenderer& slab = Slab({0, 0, 5}, 4, Material{.Lighting = Shading::Baked});
    // The sun gives 0.5 red and the ambient light 0.25 green; they add up.
    EXPECT_THAT(At(50, 50), Shows(Color{0.5f, 0.25f, 0})) << "lit, while there is no lightmap";

    const auto lightmap = Texture::Create(Image(1, 1, Pixel::From({0, 0, 0.25f, 1})));
    // The first slot is empty, so the slab has to use its own index to find a lightmap at all.
    world.Get<Stage>().Lightmaps = {nullptr, lightmap};
    slab.LightmapIndex = 1;
    // The lightmap takes the place of the ambient light, so the green is gone, and its 0.25 blue
    // counts double. Its alpha says how much of the sun arrives: all of it here, none once it is
    // set to 0.
    EXPECT_THAT(At(50, 50), Shows(Color{0.5f, 0, 0.5f}));
    lightmap->Picture.At(0, 0).A = 0;
    // The pixel was changed in place, so the texture has to be told before the next drawing can
    // show it.
    lightmap->MarkChanged();
    EXPECT_THAT(At(50, 50), Shows(Color{0, 0, 0.5f})) << "in shadow";

    air.SkyHorizon = Green;
    // The slab at depth 5 is halfway into the fog, so half of its 0.5 blue is left and half of the
    // green horizon comes in.
    air.FogStart = 0, air.FogEnd = 10, air.FogStrength = 1;
    EXPECT_THAT(At(50, 50), Shows(Color{0, 0.5f, 0.25f}));
}

TEST_F(PainterTest, BlendsFarToNearAndCutsOut) {
    // The nearer slab is added first, so drawing in the order of creation would give a different
    // mix.
    Slab({0, 0, 5}, 2, Red.WithAlpha(0.5f), Blend::Transparent);
    Slab({0, 0, 6}, 6, Blue.WithAlpha(0.5f), Blend::Transparent);
    Slab({0, 0, 4}, 1, Green.WithAlpha(0.5f), Blend::Additive);
    // This cutout is the nearest of all and fully transparent. If it wrote depth it would hide
    // everything behind it.
    Slab({0, 0, 3}, 6, {.MainTexture = {.Target = Texture::Create(Image(1, 1))}, .Blending = Blend::Cutout});
    // Over black, blue at one half gives (0, 0, 0.5). Red at one half makes it (0.5, 0, 0.25), and
    // the additive green adds 0.5 without dimming the rest.
    EXPECT_THAT(At(50, 50), Shows(Color{0.5f, 0.5f, 0.25f}));
}

TEST_F(PainterTest, PicksATextureLayerByVertex) {
    const auto layers = TwoRows();
    // Splits the two rows into two layers of one row each, so layer 1 is the blue one.
    layers->Layers = 2;
    Slab({0, 0, 5}, 4, {.MainTexture = {.Target = layers}, .Lighting = Shading::Unlit}, {.Layer = 1});
    // A point in the upper half of the slab, which would be red if the whole picture were
    // stretched over it.
    EXPECT_THAT(At(50, 60), Shows(Blue));
}

TEST_F(PainterTest, MeshesFollowTheirBonesAndHideWithThem) {
    Node& figure =
        world.Make(R"(<node name="figure" position="0 0 5"><node name="hip"><node name="hand"/></node></node>)");
    auto mesh = std::make_shared<Mesh>();
    mesh->Bones = {"hip", "hand"};
    // Both boxes have the same place in the mesh; only the bone index tells them apart. Moving the
    // hand by 3 m takes the green one about 30 pixels to the right.
    mesh->AddBox({}, Vector3(1), {.Tint = Pixel::From(Red), .Bone = 0});
    mesh->AddBox({}, Vector3(1), {.Tint = Pixel::From(Green), .Bone = 1});
    mesh->EndPart({.Lighting = Shading::Unlit});
    figure.AddComponent<MeshRenderer>().SetMesh(mesh);
    figure.Get("hip/hand").SetLocalPosition({3, 0, 0});
    EXPECT_THAT(At(50, 50), Shows(Red));
    EXPECT_THAT(At(80, 50), Shows(Green));
    figure.Get("hip/hand").SetActive(false);
    EXPECT_THAT(At(80, 50), Shows(Black));
}

TEST_F(PainterTest, ALaterCameraDrawsItsOwnLayerOverTheFirst) {
    Slab({0, 0, 2}, 2, Red);
    Slab({0, 0, 5}, 1, Green).GetNode().SetLayer(Layer("hands"));
    // Clearing only the depth keeps the first camera's picture and forgets its distances, so the
    // green slab at 5 can cover the red one at 2.
    Camera& hands =
        world.Make(R"(<node name="top"><Camera Order="1" Mask="hands" Clear="Depth" FieldOfView="90"/></node>)")
            .Require<Camera>();
    EXPECT_THAT(At(50, 50), Shows(Green));
    EXPECT_THAT(At(65, 50), Shows(Red));
    // It now draws before the main camera, whose colour clear then wipes its picture away.
    hands.Order = -1;
    EXPECT_THAT(At(50, 50), Shows(Red));
}

TEST_F(PainterTest, TheSkyFillsWhatIsLeft) {
    camera.Clear = ClearMode::Sky;
    air.CloudCover = 0;
    air.SkyTop = Blue, air.SkyHorizon = Green, air.SkyBottom = Red;
    // Very far away and still about 12 pixels wide: the sky must not paint over it.
    Slab({0, 0, 400}, 100, White);
    EXPECT_THAT(At(50, 50), Shows(White));
    EXPECT_THAT(At(50, 2), Shows(Red));
    EXPECT_GT(At(50, 97).B, 230);
}

TEST_F(PainterTest, OnlyOneKindOfOutlineShowsThroughAWall) {
    MeshRenderer& figure = Slab({0, 0, 5}, 2, White);
    // The slab covers pixels 40 to 60. A rim of half a metre adds five more on each side, so 62
    // lies in the rim and outside the slab.
    figure.Rim = Outline{Red, 0.5f};
    EXPECT_THAT(At(50, 50), Shows(White));
    EXPECT_THAT(At(62, 50), Shows(Red));
    Slab({0, 0, 3}, 6, Blue);
    EXPECT_THAT(At(62, 50), Shows(Blue));
    figure.Rim->IsSeenThroughWalls = true;
    EXPECT_THAT(At(62, 50), Shows(Red));
    // Only the rim shows through the wall; the figure itself stays hidden.
    EXPECT_THAT(At(50, 50), Shows(Blue));
}

TEST_F(PainterTest, ACamerasTextureShowsUprightInTheOverlayAndIsFreed) {
    Slab({2, 2, 5}, 2, {.MainTexture = {.Target = TwoRows()}, .Lighting = Shading::Unlit});
    // One frame with the scene alone, so that the count below already includes what the slab
    // needs.
    world.RunFrames();
    const size_t before = world.Get<Painter>().ResourceCount();
    camera.TargetTexture = RenderTexture::Create(64, 64);
    // A transparent background lets the green rectangle show wherever the camera drew nothing.
    camera.Background = Clear;
    overlay.AddRect(nullptr, {0, 0}, {100, 100}, Green);
    overlay.AddRect(camera.TargetTexture, {0, 0}, {100, 100}, White);
    // The slab lies above and to the right of the middle, with its red row on top. A picture shown
    // upside down would leave this point without it.
    EXPECT_THAT(At(70, 77), Shows(Red));
    EXPECT_THAT(At(70, 63), Shows(Blue));
    EXPECT_THAT(At(30, 30), Shows(Green));

    camera.TargetTexture = nullptr;
    // The overlay list refers to the texture as well, so both the camera and the list have to let
    // go of it before the painter can free it.
    overlay.Clear();
    world.RunFrames();
    EXPECT_EQ(world.Get<Painter>().ResourceCount(), before);
}

TEST_F(PainterTest, APictureGetsItsMipmapsOnlyOnceTheSceneShrinksIt) {
    // Red and blue columns of one pixel: shrunk they mix to purple, and at their own size they stay apart.
    Image stripes(64, 64);
    for (int y = 0; y < stripes.Height; ++y) {
        for (int x = 0; x < stripes.Width; ++x) stripes.At(x, y) = Pixel::From(x % 2 == 0 ? Red : Blue);
    }
    const std::shared_ptr<Texture> picture = Texture::Create(stripes);
    picture->HasMipmaps = true;
    const auto held = [&] {
        const auto textures = world.Get<Painter>().HeldTextures();
        // The picture is recognised by its size, as no other texture in this test is 64 by 64.
        const auto found = std::ranges::find(textures, glm::ivec2(64), &Painter::HeldTexture::Size);
        return found == textures.end() ? std::optional<Painter::HeldTexture>() : *found;
    };

    overlay.AddRect(picture, {0, 0}, {64, 64}, White);
    EXPECT_THAT(At(10, 10), Shows(Red));
    EXPECT_THAT(At(11, 10), Shows(Blue));
    ASSERT_TRUE(held());
    EXPECT_FALSE(held()->HasMipmaps);
    // Exactly one full-size level is held, though the picture allows mipmaps: drawn at its own
    // size in the overlay it needs none.
    EXPECT_EQ(held()->Bytes, std::size_t{64} * 64 * sizeof(Pixel));

    overlay.Clear();
    Slab({0, 0, 5}, 1, {.MainTexture = {.Target = picture}, .Lighting = Shading::Unlit});
    // The slab is ten pixels wide, so more than six columns fall on each pixel. Without mipmaps
    // the result would be red or blue, depending on the column that was hit.
    for (const int x : {46, 48, 50, 53}) EXPECT_THAT(At(x, 50), Shows(Color{0.5f, 0, 0.5f})) << x;
    EXPECT_TRUE(held()->HasMipmaps);
    EXPECT_GT(held()->Bytes, std::size_t{64} * 64 * sizeof(Pixel));
}

TEST_F(PainterTest, ABlurredPictureStaysOnceItsCameraMovesOn) {
    // It reaches from x = 0 to 10, so its left edge runs down the middle of the picture: black on
    // the left, white on the right.
    Slab({5, 0, 5}, 10, White);
    auto& blur = camera.GetNode().AddComponent<BlurEffect>();
    blur.Radius = 0.05f;
    camera.TargetTexture = RenderTexture::Create(kSide, kSide);
    world.RunFrames();
    blur.SetEnabled(false);
    // Takes the blurred picture out of the camera, which draws to the screen from now on, and
    // keeps it alive for the overlay.
    const auto picture = std::exchange(camera.TargetTexture, nullptr);
    // The camera's own view is sharp again: three pixels left of the edge there is nothing.
    EXPECT_THAT(At(47, 50), Shows(Black));

    overlay.AddRect(picture, {0, 0}, {100, 100}, White);
    // The kept picture still has the soft edge. Just on the dark side of it the grey is clear but
    // below one half.
    EXPECT_THAT(At(47, 50).R, testing::AllOf(testing::Gt(50), testing::Lt(128)));
    EXPECT_THAT(At(20, 50), Shows(Black));
    EXPECT_THAT(At(80, 50), Shows(White));
}

TEST_F(PainterTest, TheOverlayClipsFadesAndOutlinesDistanceFields) {
    DrawList kept;
    kept.PushClip({10, 0}, {100, 100});
    kept.AddRect(TwoRows(), {0, 0}, {50, 50}, White);
    overlay.PushClip({0, 0}, {30, 100});
    // The clip of the list and that of the overlay both apply, which leaves x from 10 to 30 of a
    // rectangle that is 50 wide. The factor halves its colour over black.
    overlay.Append(kept, 0.5f);
    // Without this the quad below, which is as wide as the screen, would be cut off at 30 too.
    overlay.PopClip();
    EXPECT_THAT(At(20, 40), Shows(Color{0.5f, 0, 0}));
    EXPECT_THAT(At(5, 40), Shows(Black));
    EXPECT_THAT(At(35, 40), Shows(Black));

    // The distance grows from 0 at the left edge of the screen to 1 at the right.
    Image ramp(2, 1);
    ramp.At(1, 0).A = 255;
    const auto corner = [](float x, float y) {
        // The coordinates run from the centre of the left pixel, at 0.25, to that of the right
        // one, at 0.75. Linear filtering then gives a distance of x / 100 at each column.
        return DrawList::Corner{{x, y}, {0.25f + x / 200, 0}, kWhitePixel, Pixel::From(Green), 0.2f, 100};
    };
    overlay.AddQuad(Texture::Create(ramp), {corner(0, 60), corner(0, 100), corner(100, 100), corner(100, 60)},
                    DrawList::Mode::DistanceField);
    // The fill begins at a distance of 0.5, and the outline width of 0.2 takes the edge out to
    // 0.3. So 0.27 is outside, 0.40 in the outline and 0.53 in the fill.
    EXPECT_THAT(At(27, 80), Shows(Black));
    EXPECT_THAT(At(40, 80), Shows(Green));
    EXPECT_THAT(At(53, 80), Shows(White));
}

TEST(PictureMemoryTest, APictureFromABundleKeepsNoPixelsAndFindsThemThereForEachPainter) {
    Texture source;
    source.Picture = TwoRows()->Picture;
    auto bundle = assets::Bundle::Parse("pictures", assets::Bundle::Pack({{{"texture", "rows"}, Encode(source)}}));
    const assets::Ref<Texture> rows = bundle->Get<Texture>("rows");
    // A screen may hold a picture that it never shows.
    EXPECT_TRUE(rows->Picture.Pixels.empty());
    EXPECT_EQ(rows->Size(), glm::ivec2(1, 2));
    const std::shared_ptr<Texture> made = TwoRows();
    // The second is a new graphics context, as after the window is made again.
    for (int painter = 0; painter < 2; ++painter) {
        PaintedWorld world({10, 10});
        DrawList& overlay = world.Get<Stage>().Overlay;
        overlay.AddRect(rows, {0, 0}, {5, 10}, White);
        overlay.AddRect(made, {5, 0}, {10, 10}, White);
        const Image shot = world.Screenshot();
        // One column in each picture: 2 for the one from the bundle, 7 for the one made here. Both
        // have to look the same.
        for (const int x : {2, 7}) {
            EXPECT_THAT(shot.At(x, 2), Shows(Red)) << painter << " " << x;
            EXPECT_THAT(shot.At(x, 7), Shows(Blue)) << painter << " " << x;
        }
        // Still empty after drawing, so the second painter has to get the pixels from the bundle
        // again.
        EXPECT_TRUE(rows->Picture.Pixels.empty());
        EXPECT_EQ(rows->Size(), glm::ivec2(1, 2));
        EXPECT_EQ(made->Picture.Pixels.size(), 2) << "one made at run time may still be painted on";
    }
    // One that is still held as its bundle goes takes its pixels back.
    bundle.reset();
    // With the bundle gone there is no place left to fetch them from, so the texture has to hold
    // them itself.
    EXPECT_EQ(rows->Picture.Pixels, made->Picture.Pixels);
}

TEST(ImageTest, SurvivesPngAndRefusesOtherBytes) {
    const Image image = TwoRows()->Picture;
    const std::string png = image.EncodePng();
    EXPECT_EQ(Image::Decode(png).Pixels, image.Pixels);
    // A file that is cut off has a valid beginning, but it has to be refused and not returned as
    // half a picture.
    EXPECT_THROW(Image::Decode(png.substr(0, png.size() / 2)), Error);
    EXPECT_THROW(Image::Decode("<html>"), Error);
}

TEST(MeshTest, RefusesIndicesThatPointOutside) {
    // Each entry breaks one rule. A box has four vertices on each of its six faces, so index 24 is
    // one past the last. The largest unsigned start would wrap around when a count is added to it.
    // The mesh names no bones, so bone 1 doesn't exist.
    const std::vector<std::function<void(Mesh&)>> damages{
        [](Mesh& mesh) { mesh.Indices[0] = 24; },
        [](Mesh& mesh) { mesh.Parts[0].FirstIndex = ~0u; },
        [](Mesh& mesh) { mesh.Vertices[0].Bone = 1; },
    };
    for (const auto& damage : damages) {
        Mesh mesh;
        mesh.AddBox({}, Vector3(1));
        mesh.EndPart({});
        // The untouched mesh has to pass first, so that the throw below can only come from the
        // damage.
        mesh.Validate();
        damage(mesh);
        EXPECT_THROW(mesh.Validate(), Error);
    }
}

}  // namespace
}  // namespace tarnwick::render
