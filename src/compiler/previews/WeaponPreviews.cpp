#include "compiler/data/JsonSource.h"
#include "compiler/pictures/Atlas.h"
#include "compiler/previews/Framing.h"
#include "compiler/previews/Studio.h"
#include "compiler/weapons/WeaponModel.h"
#include "engine/scene/Node.h"

/// The atlas "weapon_prev", in a bundle of that name, on a clear background: each weapon turned three-quarters
/// towards the viewer with its muzzle to the right, as "<asset>_render" and the smaller "<asset>_render_small", and
/// each pack of data/packs.json as its asset, and each medkit of data/medkits.json as its id without "co_".
namespace tarnwick::compiler::previews {

namespace {

constexpr std::string_view kAtlas = "weapon_prev";
constexpr glm::ivec2 kLarge{512, 256}, kSmall{256, 128};
/// Drawn this many times larger, and shrunk, for smooth edges.
constexpr int kSupersampling = 4;
/// At 3 pixels a unit the large picture is 171 by 85 units: at its native size, as the reward popup shows it, it
/// fits the square frame of an item picture (184 units).
constexpr float kPixelsPerUnit = 3;
/// The share of the picture that a model fills.
constexpr float kFill = 0.86f;
/// The weapon turns its muzzle a little towards the viewer, who looks down on it.
constexpr float kYaw = 112, kPitch = 16, kCameraPitch = 18, kPackYaw = -32;
constexpr float kFieldOfView = 9;
constexpr render::Pixel kRimColour{10, 20, 51, 255};

void Light(render::Environment& air, Quaternion view) {
    air.SunDirection = view * Vector3(-0.55f, 0.75f, -0.6f);
    air.SunColor = {0.62f, 0.58f, 0.5f};
    air.AmbientSky = {0.72f, 0.75f, 0.82f};
    air.AmbientGround = {0.42f, 0.4f, 0.44f};
    air.FogStrength = 0;
}

/// A model to draw: the prop, the sprite's name, and whether a small copy is wanted.
struct Sitting {
    std::string Asset, Name;
    Quaternion Turn;
    bool HasSmall = false;
};

std::vector<AtlasPicture> Draw(Job& job, const std::vector<Sitting>& sittings) {
    std::vector<AtlasPicture> pictures;
    Studio studio(kLarge * kSupersampling);
    render::Camera& camera = studio.GetCamera();
    camera.Clear = render::ClearMode::Color;
    camera.Background = kKey.ToColor();
    camera.FieldOfView = kFieldOfView;
    camera.GetNode().SetRotation(Euler(kCameraPitch, 0, 0));
    Light(studio.GetAir(), camera.GetNode().Rotation());

    for (const Sitting& sitting : sittings) {
        weapons::WeaponModel model = weapons::BuildWeaponModel(job, sitting.Asset);
        auto tiles = std::make_shared<render::Texture>(std::move(model.Tiles));
        Node& node = studio.Show(model.Mesh, tiles, sitting.Turn);
        Frame(camera, model.Mesh, sitting.Turn, kFill);
        const render::Image shot = studio.Shoot();
        node.DestroyNow();

        render::Image large = CutOut(shot, kSupersampling);
        AddRim(large, 2.5f, kRimColour);
        pictures.push_back({sitting.Name, std::move(large), kPixelsPerUnit});
        if (!sitting.HasSmall) continue;
        render::Image small = CutOut(shot, kSupersampling * kLarge.x / kSmall.x);
        AddRim(small, 1.5f, kRimColour);
        pictures.push_back({sitting.Name + "_small", std::move(small), kPixelsPerUnit});
    }
    return pictures;
}

void CompileWeaponPreviews(Job& job) {
    std::vector<Sitting> sittings;
    const Quaternion weapon = Euler(0, kYaw, 0) * Euler(0, 0, -kPitch);
    const JsonSource weapons = JsonSource::Parse("data/weapons.json", job.Read("data/weapons.json"));
    for (const JsonSource& item : weapons.Members()) {
        const std::string asset = item["asset"].Text();
        sittings.push_back({asset, asset + "_render", weapon, true});
    }
    // A crate shows its front and one side.
    const Quaternion pack = Euler(0, kPackYaw, 0);
    const JsonSource packs = JsonSource::Parse("data/packs.json", job.Read("data/packs.json"));
    for (const JsonSource& item : packs.Members()) {
        const std::string asset = item["asset"].Text();
        sittings.push_back({asset, asset, pack});
    }
    // The game names a medkit's picture by its id without the family, "co_".
    const JsonSource medkits = JsonSource::Parse("data/medkits.json", job.Read("data/medkits.json"));
    for (const JsonSource& item : medkits.Members()) {
        const std::string asset = item.Key().substr(std::string_view("co_").size());
        sittings.push_back({asset, asset, pack});
    }
    EmitAtlas(job, kAtlas, Draw(job, sittings), kAtlas);
}

void AddWeaponPreviewJobs(Build& build) {
    if (build.List(weapons::kFolder, ".txt").empty()) return;
    build.AddJob("weapon previews", CompileWeaponPreviews);
}

}  // namespace

TARNWICK_STEP(AddWeaponPreviewJobs);

}  // namespace tarnwick::compiler::previews
