/*
 * Checks a finished map for what would spoil play and gathers one line of text per fault, without
 * stopping at the first. `FindFaults` builds one `Inspector` over the map, runs the marker counts
 * once for each mode and the checks on places and sight once for the whole map, then hands over
 * the shared list, which is empty when nothing was found. The inspector refers to the map and does
 * not copy it, so the map must outlive it.
 */
#include "compiler/maps/MapChecks.h"

#include <algorithm>

#include "compiler/maps/SolidTree.h"
#include "engine/base/Text.h"

namespace tarnwick::compiler::maps {

namespace {

constexpr float kBodyRadius = 0.35f, kBodyHeight = 1.8f, kEyeHeight = 1.55f;
/// How far a marker may be from the ground under it.
constexpr float kFooting = 0.1f;
/// How far from a ladder's wall, or an elevator's edge, its user stands.
constexpr float kStride = 0.7f;

class Inspector {
public:
    // The tree picks solids by `Collides`, so ghost scenery neither holds a player up nor hides
    // one.
    explicit Inspector(const MapSource& map) : _map(map), _walls(map.Solids, &Solid::Collides) {}

    std::vector<std::string> Faults;

    void CheckMode(BattleMode mode) {
        const auto require = [&](bool holds, std::string_view need) {
            if (!holds) Faults.push_back(fmt::format("{} needs {}", EnumName(mode), need));
        };
        const MarkerKind spawn = SpawnKindOf(mode);
        if (spawn == MarkerKind::Start) {
            // Sides do not matter here: the two counts are added up, and a single marker is
            // enough.
            require(count(spawn, 0) + count(spawn, 1) > 0, "start markers");
        } else {
            // Three against three passes; three against two fails, and so does none on either
            // side.
            require(count(spawn, 0) > 0 && count(spawn, 0) == count(spawn, 1),
                    fmt::format("{} markers, as many on each side", nameOf(spawn)));
        }
        if (mode == BattleMode::CaptureFlag) {
            require(count(MarkerKind::Flag, 0) == 1 && count(MarkerKind::Flag, 1) == 1, "one flag on each side");
        }
        // Just side 0 is counted, so a point that stands only in the second copy of a `sides`
        // block does not meet this.
        if (mode == BattleMode::CapturePoint) require(count(MarkerKind::Point, 0) > 0, "a point");
    }

    void CheckPlaces() {
        for (const Marker& marker : _map.Markers) checkFooting(marker, {}, "the " + nameOf(marker.Kind));
        for (const Ladder& ladder : _map.Ladders) {
            checkFooting(ladder, {0, 0, -kStride}, "the ladder's foot");
            checkFooting(ladder, {0, ladder.Height, kStride}, "the ladder's head");
        }
        for (const Elevator& elevator : _map.Elevators) {
            // Offsets are in the elevator's own space and turn with its yaw. With a width of 2.5
            // the user stands 2.5 / 2 + 0.7 = 1.95 from the centre: at the top towards +z, at the
            // bottom towards +z or -z, depending on the door.
            checkFooting(elevator, {0, elevator.Rise, elevator.Width / 2 + kStride}, "the elevator's landing");
            const float door = elevator.Width / 2 + kStride;
            checkFooting(elevator, {0, 0, elevator.IsDoorInFront ? door : -door}, "the elevator's door");
        }
    }

    // Sight works both ways, so looking from side 0 is enough. The search ends at the first marker
    // of the same kind in view, which gives at most one fault for each marker of side 0.
    void CheckSight() {
        for (const Marker& own : _map.Markers) {
            if (own.Side != 0 || (own.Kind != MarkerKind::Spawn && own.Kind != MarkerKind::Duel)) continue;
            const auto seen = std::ranges::find_if(_map.Markers, [&](const Marker& other) {
                return other.Kind == own.Kind && other.Side != 0 &&
                       !_walls.IsBlocked(own.Position + kUp * kEyeHeight, other.Position + kUp * kEyeHeight);
            });
            if (seen == _map.Markers.end()) continue;
            report(own, own.Position, "the " + nameOf(own.Kind), "sees the other side's of " + seen->Origin);
        }
    }

private:
    static std::string nameOf(MarkerKind kind) { return ToLower(EnumName(kind)); }

    std::ptrdiff_t count(MarkerKind kind, int side) const {
        return std::ranges::count_if(_map.Markers, [&](const Marker& m) { return m.Kind == kind && m.Side == side; });
    }

    // Takes `offset` in the place's own space and reports the first fault only, so the ground is
    // sought just where the body fits.
    void checkFooting(const Place& place, Vector3 offset, std::string_view what) {
        const Vector3 feet = place.Position + Euler(0, place.Yaw, 0) * offset;
        // Three balls of radius 0.35 stand for the body, centred 0.45, 0.9 and 1.45 above the
        // feet. They overlap and span 0.1 to 1.8; the gap at the bottom lets the floor lie up to
        // `kFooting` above the marker without counting as a wall.
        const auto isBuried = [&](float height) { return _walls.Contains(feet + kUp * height, kBodyRadius); };
        if (!_map.PlayArea.Contains(feet) || !_map.PlayArea.Contains(feet + kUp * kBodyHeight)) {
            report(place, feet, what, "is outside the play area");
        } else if (isBuried(kBodyRadius + kFooting) || isBuried(kBodyHeight / 2) ||
                   isBuried(kBodyHeight - kBodyRadius)) {
            report(place, feet, what, "is in a wall");
        } else if (!_walls.IsBlocked(feet + kUp * kFooting, -kUp, 2 * kFooting)) {
            // The ray starts 0.1 above the feet and goes down 0.2, so ground from 0.1 above to 0.1
            // below them counts.
            report(place, feet, what, "does not stand on the ground");
        }
    }

    void report(const Place& place, Vector3 at, std::string_view what, std::string_view fault) {
        Faults.push_back(fmt::format("{}: {} at {:.1f} {:.1f} {:.1f} {}", place.Origin, what, at.x, at.y, at.z, fault));
    }

    const MapSource& _map;
    SolidTree _walls;
};

}  // namespace

MarkerKind SpawnKindOf(BattleMode mode) {
    if (mode == BattleMode::Deathmatch) return MarkerKind::Start;
    return mode == BattleMode::Duel ? MarkerKind::Duel : MarkerKind::Spawn;
}

std::vector<std::string> FindFaults(const MapSource& map, const std::vector<BattleMode>& modes) {
    Inspector inspector(map);
    for (const BattleMode mode : modes) inspector.CheckMode(mode);
    inspector.CheckPlaces();
    inspector.CheckSight();
    // A plain return would copy a member, so the move is needed to hand the list over.
    return std::move(inspector.Faults);
}

}  // namespace tarnwick::compiler::maps
