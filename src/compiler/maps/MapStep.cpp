/*
 * Compiles each .map file into textures, meshes and either a scene or a template. AddMapJobs
 * starts one job per file and CompileMap runs it: it looks up the modes, reads and checks the map,
 * emits its assets, then builds XML and turns that into nodes. SceneryXml serves sets and arenas
 * alike, while LayoutXml adds the spawns, goals, pickups and play box of an arena. Asset names and
 * the names in the XML derive from the same map name, so they must change together.
 */
#include <optional>

#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "compiler/Build.h"
#include "compiler/maps/MapAssets.h"
#include "compiler/maps/MapChecks.h"
#include "compiler/scenes/NodeReader.h"

/// A map that data/maps.json lists is an arena: the scene "scene" in a bundle of its name. Any other is a set: a
/// template of its name in the core bundle.
namespace tarnwick::compiler::maps {

namespace {

/// Above the ids of capture points, flags and pickups.
constexpr size_t kFirstElevatorView = 500;
constexpr float kPickupHeight = 0.9f;
/// How far a ladder's zone reaches above the wall: a climber leaves it with the feet above the top.
constexpr float kLadderOverhang = 0.3f;
/// The depth of the call zone before an elevator's door, and how far inside the cage's edge its own zone begins.
constexpr float kDoorDepth = 1.4f, kCageMargin = 0.15f;

std::string Text(Vector3 vector) {
    return fmt::format("{:.3f} {:.3f} {:.3f}", vector.x, vector.y, vector.z);
}

std::string Text(Color colour) {
    const auto pixel = render::Pixel::From(colour);
    return fmt::format("#{:02X}{:02X}{:02X}", pixel.R, pixel.G, pixel.B);
}

std::string Placement(const Place& place, float lift = 0) {
    return fmt::format(R"(position="{}" rotation="0 {:.1f} 0")", Text(place.Position + kUp * lift), place.Yaw);
}

// The XML refers to a cage's mesh by this name and CompileMap emits the mesh under it, so both
// must count the elevators in the same order.
std::string CageName(const std::string& name, size_t index) {
    return fmt::format("{}_cage_{}", name, index);
}

std::string SceneryXml(const MapSource& map, const std::string& name) {
    const Lighting& light = map.Light;
    std::string xml = fmt::format(
        R"(<Environment Lightmaps="{}_light" SunDirection="{}" SunColor="{}" AmbientSky="{}" AmbientGround="{}")", name,
        Text(light.ToSun), Text(light.Sun), Text(light.Sky), Text(light.Ground));
    for (const auto& [field, value] : map.Sky) xml += fmt::format(R"( {}="{}")", field, value);
    xml += "/>";
    for (const Ladder& ladder : map.Ladders) {
        // With a height of 3 m, `middle` is 1.5, `top` 3.3 and `zone` 1.65, which is half of the
        // top and not of the wall.
        const float top = ladder.Height + kLadderOverhang;
        xml += fmt::format(R"(<node name="ladder" style="map_ladder" {} height="{}" middle="{}" top="{}" zone="{}"/>)",
                           Placement(ladder), ladder.Height, ladder.Height / 2, top, top / 2);
    }
    for (size_t i = 0; i < map.Elevators.size(); ++i) {
        const Elevator& elevator = map.Elevators[i];
        // The call zone begins at the cage's edge, so its middle is half a width and half a depth
        // out: a width of 3 m gives 1.5 + 0.7 = 2.2 m.
        const float door = elevator.Width / 2 + kDoorDepth / 2;
        // The elevator faces the upper way out, so `landing` is always ahead, while `door` is
        // negative when the lower door is opposite. Views count up from 500, one for each
        // elevator.
        xml += fmt::format(
            R"(<node name="elevator" style="map_elevator" {} mesh="{}" rise="{}" middle="{}" width="{}" )"
            R"(inner="{}" view="{}" door="{}" landing="{}"/>)",
            Placement(elevator), CageName(name, i), elevator.Rise, elevator.Rise / 2, elevator.Width,
            elevator.Width - 2 * kCageMargin, kFirstElevatorView + i, elevator.IsDoorInFront ? door : -door, door);
    }
    return fmt::format(R"(<node name="{0}" style="map_scenery" map="{0}">{1}</node>)", name, xml);
}

// Each mode gets an InterestData entry that refers to lists of points by root name. The lists
// gather in `roots` and are written once, however many modes use them.
std::string LayoutXml(const MapSource& map, const std::vector<BattleMode>& modes) {
    std::map<std::string, std::string> roots;
    // The markers of one side, or of both with the first side's first.
    const auto points = [&](std::string_view type, MarkerKind kind, std::optional<int> side = {}) {
        const bool isPickup = type.starts_with("Pickup");
        std::vector<Marker> markers = map.Markers;
        // Without a side, the marker's own side stands in for the value, so markers of both sides
        // pass.
        std::erase_if(markers, [&](const Marker& m) { return m.Kind != kind || m.Side != side.value_or(m.Side); });
        std::ranges::stable_sort(markers, {}, &Marker::Side);
        const std::string root = EnumName(kind) + (side == 1 ? "Other" : "");
        // Modes that share a kind of marker come here again, and starting from an empty string
        // rebuilds the list instead of doubling it. A kind without markers still gets its node, so
        // the root named below exists.
        std::string& nodes = roots[root] = "";
        for (const Marker& marker : markers) {
            nodes += fmt::format(R"(<node name="point" {}/>)", Placement(marker, isPickup ? kPickupHeight : 0));
        }
        return fmt::format(R"(<Points Type="{}" Root="{}"/>)", type, root);
    };

    std::string interests;
    for (const BattleMode mode : modes) {
        const MarkerKind spawn = SpawnKindOf(mode);
        // Modes that use `Start` draw on one common list; the others put side 1 into a root of its
        // own, such as "DuelOther".
        std::string list = spawn == MarkerKind::Start ? points("Spawn", spawn)
                                                      : points("Spawn", spawn, 0) + points("SpawnOther", spawn, 1);
        if (mode == BattleMode::CapturePoint) list += points("CapturePoint", MarkerKind::Point);
        if (mode == BattleMode::CaptureFlag) list += points("Flag", MarkerKind::Flag);
        list += points("PickupMed", MarkerKind::Med) + points("PickupArmor", MarkerKind::Armor) +
                points("PickupAmmo", MarkerKind::Ammo);
        interests += fmt::format(R"(<InterestData Mode="{}">{}</InterestData>)", EnumName(mode), list);
    }

    std::string xml = fmt::format(R"(<node name="layout"><MapInfoController PlayBox="play box">{}</MapInfoController>)"
                                  R"(<node name="play box" style="map_play_box" position="{}" size="{}"/>)",
                                  interests, Text(map.PlayArea.Centre()), Text(map.PlayArea.Size()));
    for (const auto& [root, nodes] : roots) xml += fmt::format(R"(<node name="{}">{}</node>)", root, nodes);
    return xml + "</node>";
}

/// Empty for a set.
std::vector<BattleMode> ModesOf(Job& job, const std::string& name) {
    // A name that is not listed gives no modes. A listed one must have "modes", as `at` throws
    // without it, and an empty list there makes the map a set.
    const auto arenas = nlohmann::json::parse(job.Read("data/maps.json"));
    std::vector<BattleMode> modes;
    if (!arenas.contains(name)) return modes;
    for (const std::string text : arenas[name].at("modes")) modes.push_back(ParseEnum<BattleMode>(text));
    return modes;
}

void CompileMap(Job& job, const std::string& path) {
    const std::string name = Stem(path);
    const std::vector<BattleMode> modes = ModesOf(job, name);
    const MapSource map = ReadMap(path, [&](const std::string& file) { return job.Read(file); });
    // The faults are reported together, a line each, and nothing is emitted for a map that has
    // one.
    if (const auto faults = FindFaults(map, modes); !faults.empty()) {
        throw Error("{} cannot be played:\n{}", path, fmt::join(faults, "\n"));
    }

    const bool isArena = !modes.empty();
    const std::string bundle = isArena ? name : std::string(kCoreBundle);
    MapAssets assets(map, name + "_tiles");
    job.Emit(name + "_tiles", std::move(assets.Tiles), bundle);
    job.Emit(name + "_light", std::move(assets.Light), bundle);
    job.Emit(name, std::move(assets.Scenery), bundle);
    job.Emit(name, std::move(assets.Collision), bundle);
    for (size_t i = 0; i < assets.Cages.size(); ++i) job.Emit(CageName(name, i), std::move(assets.Cages[i]), bundle);

    // This stands for a set; an arena replaces it with a scene that holds the same scenery and its
    // layout.
    std::string xml = fmt::format("<templates>{}</templates>", SceneryXml(map, name));
    if (isArena) {
        xml = fmt::format(R"(<scene name="scene" bundle="{}">{}{}</scene>)", bundle, SceneryXml(map, name),
                          LayoutXml(map, modes));
        // A battle fetches this bundle first. A scene can draw only on its own and the core one, so it stays empty.
        job.Write(fmt::format("Data/{}_assets", name), assets::Bundle::Pack({}));
    }
    EmitNodes(job, path, ReadNodes(job, path, xml));
}

void AddMapJobs(Build& build) {
    for (const std::string& path : build.List("maps", ".map")) {
        // The path is copied into the job, so the job does not depend on the loop's variable.
        build.AddJob(path, [path](Job& job) { CompileMap(job, path); });
    }
}

}  // namespace

TARNWICK_STEP(AddMapJobs);

}  // namespace tarnwick::compiler::maps
