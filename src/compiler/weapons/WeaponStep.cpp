#include <fmt/ranges.h>

#include "compiler/Build.h"
#include "compiler/data/JsonSource.h"
#include "compiler/scenes/NodeReader.h"
#include "compiler/weapons/WeaponModel.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Text.h"
#include "game/backend/Enums.h"

/// Every weapon of data/weapons.json gets a template named as its asset in the bundle "weapon", on the style
/// "weapon_<type>" of styles/weapons.xml: its mesh, its named points as child nodes, and a particle system at the
/// muzzle, where the game puts the muzzle flash.
namespace tarnwick::compiler::weapons {

namespace {

/// How far a model may stray from what the catalogue says, in metres.
constexpr float kMuzzleTolerance = 0.02f;
constexpr size_t kFewestBoxes = 8, kMostBoxes = 30;
/// The points that a model may name.
constexpr std::string_view kPointNames[] = {"fire", "support"};

/// Where the weapon model viewer reads a model's pose from: "melee", "light" or the type's name.
std::string ListedPath(const std::string& asset, WeaponType type) {
    const std::string kind = type == WeaponType::Melee    ? "melee"
                             : type == WeaponType::Pistol ? "light"
                                                          : ToLower(EnumName(type));
    return fmt::format("weapons/{}/{}{}", kind, ToLower(asset), kTemplateExtension);
}

assets::TextAsset Lines(const std::vector<std::string>& lines) {
    assets::TextAsset text;
    text.Text = fmt::format("{}", fmt::join(lines, "\n"));
    return text;
}

bool HasMuzzle(WeaponType type) {
    return type != WeaponType::Melee && type != WeaponType::Grenade;
}

std::string Text(Vector3 vector) {
    return fmt::format("{:.4f} {:.4f} {:.4f}", vector.x, vector.y, vector.z);
}

Vector3 PointOf(const JsonSource& list) {
    const auto& values = list.Elements();
    if (values.size() != 3) list.Fail("must be three numbers");
    Vector3 point;
    for (int i = 0; i < 3; ++i) point[i] = static_cast<float>(values[i].Number(-100, 100));
    return point;
}

void Check(const WeaponModel& model, const JsonSource& weapon, const std::string& asset, WeaponType type) {
    if (model.Boxes < kFewestBoxes || model.Boxes > kMostBoxes) {
        weapon["asset"].Fail(fmt::format("the model \"{}\" has {} boxes, and a weapon has {} to {}", asset, model.Boxes,
                                         kFewestBoxes, kMostBoxes));
    }
    for (const maps::Point& point : model.Points) {
        if (std::ranges::find(kPointNames, point.Name) == std::end(kPointNames)) {
            throw Error("{}: a weapon has no point \"{}\"; it may have {}", point.Origin, point.Name,
                        fmt::join(kPointNames, ", "));
        }
        if (std::ranges::count(model.Points, point.Name, &maps::Point::Name) > 1) {
            throw Error("{}: the point \"{}\" is there twice", point.Origin, point.Name);
        }
    }
    const render::Bounds bounds = model.Mesh.GetBounds();
    if (glm::any(glm::greaterThan(bounds.Min, Vector3(0))) || glm::any(glm::lessThan(bounds.Max, Vector3(0)))) {
        weapon["asset"].Fail(fmt::format("the model \"{}\" must be held at its origin, which lies outside it", asset));
    }

    const maps::Point* fire = model.Find("fire");
    if (!HasMuzzle(type)) {
        if (fire) throw Error("{}: a {} weapon has no muzzle", fire->Origin, EnumName(type));
        return;
    }
    if (!fire) weapon["asset"].Fail(fmt::format("the model \"{}\" needs a point \"fire\" at its muzzle", asset));
    const JsonSource& flash = weapon["flash"]["position"];
    const Vector3 wanted = PointOf(flash);
    if (glm::distance(fire->Position, wanted) > kMuzzleTolerance) {
        throw Error("{}: the muzzle is at {}, but {} flashes at {}", fire->Origin, Text(fire->Position), weapon.Key(),
                    Text(wanted));
    }
}

std::string TemplateXml(const WeaponModel& model, const std::string& asset, WeaponType type) {
    std::string children;
    for (const maps::Point& point : model.Points) {
        const Vector3 angles = EulerAngles(point.Rotation);
        children += fmt::format(R"(<node name="{}" position="{}" rotation="{}"/>)", point.Name, Text(point.Position),
                                Text(angles));
    }
    std::string behaviour = "<WeaponBehaviour/>";
    if (const maps::Point* fire = model.Find("fire")) {
        // The game moves the first particle system to the muzzle of the catalogue, and flashes there.
        children += fmt::format(R"(<node name="muzzle" style="weapon_muzzle" position="{}"/>)", Text(fire->Position));
        behaviour = R"(<WeaponBehaviour Fire="fire" MuzzleFlush="muzzle"/>)";
    }
    return fmt::format(R"(<node name="{0}" style="weapon_{1}"><MeshRenderer Mesh="{0}"/>{2}{3}</node>)", asset,
                       ToLower(EnumName(type)), behaviour, children);
}

/// Emits the model's mesh and tiles, and gives its template.
std::string CompileWeapon(Job& job, const JsonSource& weapon) {
    const std::string asset = weapon["asset"].Text();
    const auto type = weapon["type"].Enum<WeaponType>();
    WeaponModel model = [&] {
        try {
            return BuildWeaponModel(job, asset);
        } catch (const Error& error) {
            // Only the line that asks for the model names no file of the author's.
            if (std::string_view(error.what()).starts_with(fmt::format("{}/{}:", kFolder, asset))) {
                weapon["asset"].Fail(fmt::format("has no model: {}", error.what()));
            }
            throw;
        }
    }();
    Check(model, weapon, asset, type);
    std::string xml = TemplateXml(model, asset, type);
    job.Emit(asset, std::move(model.Mesh), kBundle);
    job.Emit(TilesName(asset), std::move(model.Tiles), kBundle);
    return xml;
}

}  // namespace

void CompileWeaponModels(Job& job) {
    const JsonSource weapons = JsonSource::Parse("data/weapons.json", job.Read("data/weapons.json"));
    std::string xml;
    std::vector<std::string> faults, names, paths;
    for (const JsonSource& weapon : weapons.Members()) {
        try {
            xml += CompileWeapon(job, weapon);
            const std::string asset = weapon["asset"].Text();
            names.push_back(asset);
            paths.push_back(ListedPath(asset, weapon["type"].Enum<WeaponType>()));
        } catch (const Error& error) {
            faults.emplace_back(error.what());
        }
    }
    if (!faults.empty()) throw Error("{}", fmt::join(faults, "\n"));
    // The weapon model viewer lists the models by these, one a line, and picks each one's pose by its path.
    job.Emit("list", Lines(names), kBundle);
    job.Emit("paths", Lines(paths), kBundle);
    const std::string path = fmt::format("{}/weapons.xml", kFolder);
    EmitNodes(job, path, ReadNodes(job, path, fmt::format(R"(<templates bundle="{}">{}</templates>)", kBundle, xml)));
}

namespace {

void AddWeaponJobs(Build& build) {
    if (build.List(kFolder, ".txt").empty()) return;
    build.AddJob("weapon models", CompileWeaponModels);
}

}  // namespace

TARNWICK_STEP(AddWeaponJobs);

}  // namespace tarnwick::compiler::weapons
