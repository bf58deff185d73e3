/*
 * Draws arena maps with the engine's renderer and emits the pictures as one atlas. A single job
 * reads data/maps.json, picks the maps that it names and draws them one after another. For a map,
 * the job builds its assets, fills a new studio with its light, lightmap, scenery and elevator
 * cages, aims the camera and shrinks the shot. The studio ends with its map, so nothing carries
 * over into the next picture.
 */
#include <nlohmann/json.hpp>

#include "compiler/maps/MapAssets.h"
#include "compiler/pictures/Atlas.h"
#include "compiler/previews/Studio.h"
#include "compiler/scenes/NodeReader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Stage.h"
#include "engine/scene/Node.h"

/// The atlas "map_prev", in a bundle of that name: each arena of data/maps.json that has a map, named as the map and
/// seen from above one corner of its play area.
namespace tarnwick::compiler::previews {

namespace {

constexpr std::string_view kAtlas = "map_prev";
constexpr glm::ivec2 kSize{512, 288};
// The shot is 1024 by 576, so each pixel of the final 512 by 288 averages a block of four.
constexpr int kSupersampling = 2;
constexpr float kPixelsPerUnit = 2;
constexpr float kFieldOfView = 46, kPitch = 26, kYaw = 38;
/// The share of the play area's width that the view takes in, and how far above its floor it aims, in metres.
constexpr float kWidthShown = 0.8f, kAimHeight = 1.5f;

std::string Text(Vector3 vector) {
    return fmt::format("{} {} {}", vector.x, vector.y, vector.z);
}

std::string Text(Color colour) {
    const auto pixel = render::Pixel::From(colour);
    return fmt::format("#{:02X}{:02X}{:02X}", pixel.R, pixel.G, pixel.B);
}

/// The same light, sky and fog as the map's scene.
void MakeAir(Job& job, World& world, const maps::MapSource& map, const std::string& path) {
    const maps::Lighting& light = map.Light;
    std::string xml = fmt::format(
        R"(<nodes><node name="air"><Environment SunDirection="{}" SunColor="{}" AmbientSky="{}" AmbientGround="{}")",
        Text(light.ToSun), Text(light.Sun), Text(light.Sky), Text(light.Ground));
    // A field that repeats one of the four attributes above stops the job, as the node reader
    // refuses an attribute given twice.
    for (const auto& [field, value] : map.Sky) xml += fmt::format(R"( {}="{}")", field, value);
    xml += "/></node></nodes>";
    auto air = std::make_shared<Template>();
    // The root only wraps the node "air", which the template takes. Passing the map's path makes
    // errors in this XML name the map.
    air->Root = ReadNodes(job, path, xml).Children.at(0);
    world.Instantiate(air);
}

void ShowMesh(World& world, render::Mesh mesh, const assets::Ref<render::Texture>& tiles, Vector3 position, float yaw) {
    for (render::Mesh::Part& part : mesh.Parts) part.Surface.MainTexture.Target = tiles;
    Node& node = world.CreateNode("scenery");
    node.SetPosition(position);
    node.SetRotation(Euler(0, yaw, 0));
    node.AddComponent<render::MeshRenderer>().SetMesh(std::make_shared<render::Mesh>(std::move(mesh)));
}

render::Image DrawMap(Job& job, const std::string& path) {
    const maps::MapSource map = maps::ReadMap(path, [&](const std::string& file) { return job.Read(file); });
    maps::MapAssets made(map, "tiles");

    // The studio holds the drawing lock until this function returns, so the next map's studio can
    // only be made after that.
    Studio studio(kSize * kSupersampling);
    World& world = studio.GetWorld();
    MakeAir(job, world, map, path);
    world.Get<render::Stage>().Lightmaps = {std::make_shared<render::Texture>(std::move(made.Light))};
    const auto tiles = std::make_shared<render::Texture>(std::move(made.Tiles));
    ShowMesh(world, std::move(made.Scenery), tiles, Vector3(0), 0);
    // Cages are matched to elevators by index, so there must be one for each elevator, in the
    // map's order.
    for (size_t i = 0; i < map.Elevators.size(); ++i) {
        ShowMesh(world, std::move(made.Cages[i]), tiles, map.Elevators[i].Position, map.Elevators[i].Yaw);
    }

    render::Camera& camera = studio.GetCamera();
    camera.FieldOfView = kFieldOfView;
    camera.FarClipPlane = 1000;
    const Quaternion view = Euler(kPitch, kYaw, 0);
    camera.GetNode().SetRotation(view);
    const Vector3 size = map.PlayArea.Size();
    const Vector3 aim{map.PlayArea.Centre().x, map.PlayArea.Min.y + kAimHeight, map.PlayArea.Centre().z};
    const float across = glm::length(Vector2(size.x, size.z)) * kWidthShown / 2;
    // Half the shown width over the tangent of half the horizontal view. For a play area of 60 by
    // 80 the diagonal is 100, so across is 40, and at an aspect of 16:9 the camera stands about 53
    // away.
    const float distance = across / (std::tan(glm::radians(kFieldOfView / 2)) * camera.Aspect());
    camera.GetNode().SetPosition(aim - view * kForward * distance);
    return Shrink(studio.Shoot(), kSupersampling);
}

void CompileMapPreviews(Job& job, const std::vector<std::string>& paths) {
    std::vector<AtlasPicture> pictures;
    pictures.reserve(paths.size());
    for (const std::string& path : paths) pictures.push_back({Stem(path), DrawMap(job, path), kPixelsPerUnit});
    EmitAtlas(job, kAtlas, std::move(pictures), kAtlas);
}

void AddMapPreviewJobs(Build& build) {
    // Which maps are arenas is for the job to read, so it lists them all.
    if (build.List("maps", ".map").empty() || build.List("data", "maps.json").empty()) return;
    build.AddJob("map previews", [](Job& job) {
        const auto arenas = nlohmann::json::parse(job.Read("data/maps.json"));
        std::vector<std::string> paths;
        for (const std::string& path : job.List("maps", ".map")) {
            // This looks for a key, so maps.json must be an object keyed by map name; in an array
            // no map would be found.
            if (arenas.contains(Stem(path))) paths.push_back(path);
        }
        CompileMapPreviews(job, paths);
    });
}

}  // namespace

TARNWICK_STEP(AddMapPreviewJobs);

}  // namespace tarnwick::compiler::previews
