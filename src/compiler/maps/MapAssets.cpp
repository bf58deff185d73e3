#include "compiler/maps/MapAssets.h"

#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "compiler/maps/Lightmap.h"
#include "compiler/maps/Surfaces.h"

namespace tarnwick::compiler::maps {

namespace {

/// The side of the columns that the scenery is culled in, in metres.
constexpr float kChunkSize = 16;
/// Faces overlap by this much, so that no pixel falls between two that meet without sharing their corners.
constexpr float kOverlap = 0.001f;
/// Rockets and grenades still strike scenery this far outside the play area.
constexpr float kCollisionMargin = 10;
/// In tiles a second.
constexpr Vector2 kFlow{0.05f, 0.09f};

render::Texture StackTiles(const std::vector<Paint>& paints) {
    render::Texture texture;
    texture.Layers = static_cast<int>(paints.size());
    texture.Picture = render::Image(kTileSize, kTileSize * texture.Layers);
    texture.Wrapping = render::Wrap::Repeat;
    texture.HasMipmaps = true;
    auto pixel = texture.Picture.Pixels.begin();
    for (const Paint& paint : paints) pixel = std::ranges::transform(paint.Pixels, pixel, render::Pixel::From).out;
    return texture;
}

physics::CollisionGeometry CollisionOf(const MapSource& map) {
    physics::CollisionGeometry geometry;
    for (const Solid& solid : map.Solids) {
        if (!solid.Collides || !solid.Bounds.Touches(map.PlayArea.Grown(kCollisionMargin))) continue;
        if (solid.IsAlignedBox()) {
            geometry.Boxes.push_back({solid.Bounds.Centre(), solid.Bounds.Size()});
        } else {
            geometry.Hulls.push_back(solid.Corners());
        }
    }
    return geometry;
}

class MeshMaker {
public:
    MeshMaker(const MapSource& map, const std::vector<Face>& faces, const Lightmap& light, std::string tilesName)
        : _map(map), _faces(faces), _light(light), _tilesName(std::move(tilesName)) {}

    /// Of the faces from `first` up to `last`, moved by a rigid transformation.
    render::Mesh Make(size_t first, size_t last, const Matrix& placement) const {
        std::map<std::tuple<bool, int, int>, std::vector<size_t>> chunks;
        for (size_t i = first; i < last; ++i) {
            // Far scenery joins the ring of columns around the play area.
            const Extent ring = _map.PlayArea.Grown(kChunkSize);
            const Vector3 centre = glm::clamp(ExtentOf(_faces[i].Outline).Centre(), ring.Min, ring.Max);
            const glm::ivec3 cell = glm::floor(centre / kChunkSize);
            const bool flows = _map.Paints.Paints()[_faces[i].Finish.Paint].Flows;
            chunks[{flows, cell.x, cell.z}].push_back(i);
        }

        render::Mesh mesh;
        for (auto& [key, members] : chunks) {
            // What stands on the ground is drawn before it, and saves shading what it covers.
            std::ranges::stable_sort(members, {}, [&](size_t i) { return Area(_faces[i].Outline); });
            for (const size_t i : members) addFace(mesh, i, placement);
            mesh.EndPart({.MainTexture = {_tilesName},
                          .Lighting = render::Shading::Baked,
                          .Scroll = std::get<0>(key) ? kFlow : Vector2(0)});
        }
        return mesh;
    }

private:
    void addFace(render::Mesh& mesh, size_t index, const Matrix& placement) const {
        AddFace(mesh, _faces[index], kOverlap, [&](render::Vertex& vertex, Vector3 point) {
            vertex.Position = placement * Vector4(vertex.Position, 1);
            vertex.Normal = placement * Vector4(vertex.Normal, 0);
            vertex.LightmapUv = _light.At(index, point);
        });
    }

    const MapSource& _map;
    const std::vector<Face>& _faces;
    const Lightmap& _light;
    std::string _tilesName;
};

}  // namespace

MapAssets::MapAssets(const MapSource& map, const std::string& tilesName)
    : Tiles(StackTiles(map.Paints.Paints())), Collision(CollisionOf(map)) {
    std::vector<Face> faces = VisibleFaces(map.Solids, map.PlayArea);
    std::vector<size_t> ends{faces.size()};
    for (const Elevator& elevator : map.Elevators) {
        // A cage is lit on the upper level, where all of it is above the ground.
        std::vector<Solid> raised = elevator.Cage;
        for (Solid& solid : raised) solid.Transform(glm::translate(Matrix(1), kUp * elevator.Rise));
        std::ranges::move(VisibleFaces(raised, map.PlayArea), std::back_inserter(faces));
        ends.push_back(faces.size());
    }

    const Lightmap light(map, faces);
    Light.Picture = light.Picture();
    Light.Filtering = render::Filter::Linear;

    const MeshMaker maker(map, faces, light, tilesName);
    Scenery = maker.Make(0, ends[0], Matrix(1));
    for (size_t i = 0; i < map.Elevators.size(); ++i) {
        const Elevator& elevator = map.Elevators[i];
        const Matrix toCage =
            glm::translate(glm::mat4_cast(Euler(0, -elevator.Yaw, 0)), -elevator.Position - kUp * elevator.Rise);
        Cages.push_back(maker.Make(ends[i], ends[i + 1], toCage));
    }
}

}  // namespace tarnwick::compiler::maps
