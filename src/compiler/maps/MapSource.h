#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compiler/maps/PaintBox.h"
#include "engine/base/Enum.h"

namespace tarnwick::compiler::maps {

/// `Spawn` serves the team modes, `Duel` the duel and `Start` the deathmatch.
TARNWICK_ENUM(MarkerKind, Spawn, Duel, Start, Flag, Point, Med, Armor, Ammo);

struct Place {
    /// On the ground.
    Vector3 Position;
    float Yaw = 0;
    std::string Origin;
};

struct Marker : Place {
    MarkerKind Kind = MarkerKind::Spawn;
    /// 1 in the second copy of a `sides` block.
    int Side = 0;
};

/// Stands at the foot of a wall and faces it.
struct Ladder : Place {
    float Height = 0;
};

/// Stands at the middle of the cage's floor on the lower level, and faces the way out on the upper one.
struct Elevator : Place {
    float Rise = 0;
    /// The side of the square cage.
    float Width = 0;
    /// Where the door on the lower level is: below the way out on the upper one, or (by default) opposite it.
    bool IsDoorInFront = false;
    /// Where it is on the lower level.
    std::vector<Solid> Cage;
};

/// A named spot of a model, such as a weapon's muzzle. Maps have none.
struct Point {
    std::string Name;
    Vector3 Position;
    Quaternion Rotation = kNoRotation;
    std::string Origin;
};

struct Lamp {
    Vector3 Position;
    Vector3 Light;
    float Reach = 0;
};

struct Lighting {
    /// A unit vector.
    Vector3 ToSun = kUp;
    Color Sun{0.55f, 0.5f, 0.4f};
    /// What reaches an open face from above and from below.
    Color Sky{0.68f, 0.72f, 0.8f};
    Color Ground{0.5f, 0.48f, 0.47f};
    /// Within the play area.
    float TexelsPerMetre = 4;
};

/// A map file with its props, groups and copies resolved, in the world's space.
struct MapSource {
    std::vector<Solid> Solids;
    PaintBox Paints;
    Lighting Light;
    std::vector<Lamp> Lamps;
    /// Further fields of the scene's Environment: sky colours, clouds and fog.
    Variables Sky;

    /// Where players may be. Whoever leaves it dies, and what cannot be seen from it is not drawn.
    Extent PlayArea;
    std::vector<Marker> Markers;
    std::vector<Ladder> Ladders;
    std::vector<Elevator> Elevators;
    std::vector<Point> Points;
};

/// Gives the text of a file, by its path within the content folder.
using SourceReader = std::function<std::string(const std::string& path)>;

/// docs/content.md describes the format. A fault is an Error that names the line.
MapSource ReadMap(const std::string& path, const SourceReader& read);

}  // namespace tarnwick::compiler::maps
