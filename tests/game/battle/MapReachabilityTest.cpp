/// Every arena walked by its movement keys alone: from each side's spawn to every objective and every pickup, up each
/// ladder and up each elevator. A route comes from a walking grid that the test lays over the map's own collision; the
/// walker holds W and turns its view towards the next point of the route, as a player does.
#include <queue>

#include "engine/assets/Bundle.h"
#include "engine/base/Paths.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/avatar/PlayerMove.h"
#include "game/battle/ElevatorController.h"
#include "game/battle/FakeAvatar.h"
#include "game/battle/LadderController.h"
#include "game/battle/MapInfoController.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

/// The grid's spacing, the body's size with a margin, the highest step and the deepest drop, in metres.
constexpr float kCell = 0.5f, kRadius = 0.42f, kHeight = 1.8f, kStep = 0.45f, kDrop = 1.3f;
// The height above the feet at which the sphere casts start. A sphere of radius 0.42 there reaches
// down to 0.28, so the floor being stood on does not count as an obstacle.
constexpr float kClear = 0.7f;
/// Where a climb begins: just outside the ladder's zone, facing the ladder.
constexpr float kLadderStandOff = 1.5f;

// Opposite corners in world space. Their heights matter too, since the search for floors runs from
// Max.y down to Min.y.
struct Area {
    Vector3 Min, Max;
};

// Walking links are added first, while the grid is built, and joins are appended afterwards. That
// order is what lets a bare count tell them apart: a walking link added after a join would be
// taken for one.
struct Spot {
    Vector3 Feet;
    bool IsReserved = false;
    /// How many of the links, from the end, are joins.
    size_t Joins = 0;
    /// Into the spots of the cells around it, and of what a ladder or an elevator joins.
    std::vector<std::pair<int, float>> Links;
};

/// Where the body can stand, on every level, and where it can walk from there.
class WalkingGrid {
public:
    WalkingGrid(World& world, const Area& area) : _physics(world.Get<physics::Physics>()), _area(area) {
        // Rounded down, so a strip narrower than a cell at the far sides is left out: 40.3 m gives
        // 80 columns. The y of this pair counts along z.
        _columns = {static_cast<int>((area.Max.x - area.Min.x) / kCell),
                    static_cast<int>((area.Max.z - area.Min.z) / kCell)};
        _byColumn.resize(static_cast<size_t>(_columns.x) * _columns.y);
        for (int ix = 0; ix < _columns.x; ++ix) {
            for (int iz = 0; iz < _columns.y; ++iz) addColumn(ix, iz);
        }
        // A second pass, because linking a spot needs the floors of the neighbouring columns,
        // which must all have been found by then.
        for (int index = 0; index < static_cast<int>(_spots.size()); ++index) linkAround(index);
    }

    /// The nearest spot on about the same level.
    int Nearest(Vector3 feet) const {
        // Stays -1 when no spot lies within 2 m across and 0.6 m in height. Join ignores such an
        // index, but Route would index with it, so Reach tests for it first.
        int best = -1;
        float bestDistance = 2;
        for (int i = 0; i < static_cast<int>(_spots.size()); ++i) {
            const Vector3 away = _spots[i].Feet - feet;
            if (std::abs(away.y) > 0.6f) continue;
            const float distance = glm::length(Vector2(away.x, away.z));
            if (distance < bestDistance) bestDistance = distance, best = i;
        }
        return best;
    }
    /// Spots that a route enters only to take one of their joins, or to end there.
    void Reserve(const std::function<bool(Vector3)>& isReserved) {
        for (Spot& spot : _spots) spot.IsReserved = isReserved(spot.Feet);
    }
    // One way only, from the first spot to the second. The cost should not be less than the
    // straight distance between them, because Route estimates the rest of the way by that distance
    // and too high an estimate can hide the shortest way.
    void Join(int from, int to, float cost) {
        if (from < 0 || to < 0) return;
        _spots[from].Links.emplace_back(to, cost);
        ++_spots[from].Joins;
    }
    /// The spots of the shortest way, without the first; empty when there is none.
    std::vector<Vector3> Route(int from, int to) const {
        std::vector<float> cost(_spots.size(), std::numeric_limits<float>::infinity());
        std::vector<int> previous(_spots.size(), -1);
        using Entry = std::pair<float, int>;
        // An A* search: the queue is ordered by the cost so far plus the straight distance to the
        // goal. A spot may be queued again when a cheaper way to it is found, and its older entry
        // then improves nothing when it comes up.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        cost[from] = 0;
        open.emplace(0, from);
        while (!open.empty()) {
            const auto [guess, at] = open.top();
            open.pop();
            if (at == to) break;
            const Spot& spot = _spots[at];
            for (size_t link = 0; link < spot.Links.size(); ++link) {
                const auto [next, step] = spot.Links[link];
                // With six links and one join, only index 5 is a join.
                const bool isJoin = link >= spot.Links.size() - spot.Joins;
                // A reserved spot in mid-route can be left only by a join. The start is exempt, so
                // that a walker who already stands in such a spot can get out.
                if (spot.IsReserved && at != from && !isJoin) continue;
                // A reserved spot is entered only as the goal or for a join of its own, since any
                // other step into it would be a dead end.
                if (_spots[next].IsReserved && next != to && _spots[next].Joins == 0) continue;
                if (cost[at] + step >= cost[next]) continue;
                cost[next] = cost[at] + step;
                previous[next] = at;
                open.emplace(cost[next] + glm::distance(_spots[next].Feet, _spots[to].Feet), next);
            }
        }
        std::vector<Vector3> route;
        // The start itself keeps -1, as nothing is cheaper than its cost of 0. A route from a spot
        // to itself is therefore empty as well, and the caller must compare the two indices to
        // tell this from no way at all.
        if (previous[to] < 0 && from != to) return route;
        for (int at = to; at != from; at = previous[at]) route.push_back(_spots[at].Feet);
        std::ranges::reverse(route);
        return route;
    }
    size_t Size() const { return _spots.size(); }

private:
    // The sphere's centre rises by 1.8 - 0.7 - 0.42 + 0.05 = 0.73 m from 0.7 to 1.43, so the space
    // from 0.28 to 1.85 m above the feet has to be free.
    bool isOpen(Vector3 feet) {
        const physics::Ray up{feet + kUp * kClear, kUp};
        return _physics.SphereCastAll(up, kRadius, kHeight - kClear - kRadius + 0.05f).empty();
    }
    bool isWalkable(Vector3 from, Vector3 to) {
        // The end takes the higher of the two floors. On a way down the sphere thus moves out
        // level over the edge instead of slanting into it.
        const Vector3 start = from + kUp * kClear, end = Vector3(to.x, std::max(from.y, to.y), to.z) + kUp * kClear;
        const physics::Ray along{start, end - start};
        // Slightly narrower than in isOpen, 0.378 against 0.42, so that a wall a standing body
        // just clears does not block a step along it.
        return _physics.SphereCastAll(along, kRadius * 0.9f, glm::distance(start, end)).empty();
    }
    void addColumn(int ix, int iz) {
        // The map is one collider, which a ray meets once: each level is found by a ray from just below the last.
        Vector3 from{_area.Min.x + (ix + 0.5f) * kCell, _area.Max.y, _area.Min.z + (iz + 0.5f) * kCell};
        while (from.y > _area.Min.y) {
            const auto hit = _physics.Raycast({from, -kUp}, from.y - _area.Min.y);
            if (!hit) break;
            // A normal with y of at least 0.6 admits slopes up to about 53 degrees. Steeper faces
            // and places without headroom give no spot, but the search goes on below them.
            if (hit->Normal.y >= 0.6f && isOpen(hit->Point)) {
                // Takes the index that the spot gets on the next line, so it must come before the
                // spot is added. _cells grows in step and gives the column back for an index.
                _byColumn[column(ix, iz)].push_back(static_cast<int>(_spots.size()));
                _spots.push_back({hit->Point, {}});
                _cells.emplace_back(ix, iz);
            }
            from.y = hit->Point.y - 0.05f;
        }
    }
    void linkAround(int index) {
        const auto [ix, iz] = _cells[index];
        const Vector3 feet = _spots[index].Feet;
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dz = -2; dz <= 2; ++dz) {
                if ((dx == 0 && dz == 0) || ix + dx < 0 || iz + dz < 0 || ix + dx >= _columns.x ||
                    iz + dz >= _columns.y)
                    continue;
                // Two cells away only straight over a gap that has no floor of its own near this height.
                const bool isFar = std::abs(dx) == 2 || std::abs(dz) == 2;
                // An offset of (2, 0) is tried when the cell at (1, 0) has no floor within 1 m of
                // this height, while (2, 1) is never tried. Diagonal neighbours one cell away are
                // not affected.
                if (isFar && ((dx != 0 && dz != 0) || hasFloorNear(ix + dx / 2, iz + dz / 2, feet.y))) continue;
                for (const int other : _byColumn[column(ix + dx, iz + dz)]) {
                    const Vector3 there = _spots[other].Feet;
                    const float rise = there.y - feet.y;
                    // Next to each other, spots may lie 1.3 m lower but only 0.45 m higher, so a
                    // ledge can be linked downwards and not back up. Across a gap the limit is
                    // 0.45 m both ways.
                    if (rise > kStep || rise < -(isFar ? kStep : kDrop) || !isWalkable(feet, there)) continue;
                    _spots[index].Links.emplace_back(other, glm::distance(feet, there));
                }
            }
        }
    }
    bool hasFloorNear(int ix, int iz, float height) const {
        return std::ranges::any_of(_byColumn[column(ix, iz)],
                                   [&](int spot) { return std::abs(_spots[spot].Feet.y - height) < 1; });
    }
    size_t column(int ix, int iz) const { return static_cast<size_t>(ix) * _columns.y + iz; }

    physics::Physics& _physics;
    Area _area;
    glm::ivec2 _columns{0};
    std::vector<Spot> _spots;
    std::vector<std::pair<int, int>> _cells;
    std::vector<std::vector<int>> _byColumn;
};

/// A first-person body steered by the keyboard, as the local avatar is.
struct Walker {
    explicit Walker(TestWorld& world) : World(world) {
        Body = &world.CreateNode("walker");
        Body->AddComponent<physics::CharacterBody>();
        // What the arena's triggers know an avatar by.
        Body->AddComponent<FakeAvatar>();
        View = &Body->CreateChild("Main Camera");
        View->SetLocalPosition({0, 1.6f, 0});
        View->AddComponent<render::Camera>().IsMain = true;
        Move = &Body->AddComponent<PlayerMove>();
        Move->Avatar.Walked = [](Vector3, bool) {};
    }
    Vector3 Feet() const { return Body->Position(); }
    void Hold(bool isDown) { World.Get<input::Input>().Feed(input::KeyEvent{input::Key::W, isDown}); }
    // The yaw is 0 towards +z and 90 towards +x, and the height of the point is ignored. Both
    // angles go on the camera and the body is not turned, so forward follows the view alone.
    void Look(Vector3 point, float pitch = 0) {
        const Vector3 towards = point - Feet();
        View->SetLocalEulerAngles({pitch, glm::degrees(std::atan2(towards.x, towards.z)), 0});
    }
    void Start(Vector3 feet) {
        // A key still held from an earlier walk would carry the body away from the start while it
        // settles.
        Hold(false);
        Body->SetPosition(feet);
        World.RunFor(0.3);
    }
    /// Through the points in turn; false when it makes no headway for a few seconds.
    bool Walk(const std::vector<Vector3>& points, float arriving = 0.3f, bool toLadder = false) {
        size_t next = 0;
        Vector3 lastHeadway = Feet();
        double lastHeadwayAt = World.GetClock().Time();
        Hold(true);
        while (next < points.size()) {
            // Near a ladder the state may change before the last point is reached. That counts as
            // arrival, because walking on would begin the climb.
            if (toLadder && Move->LadderState != PlayerLadderState::None) break;
            const Vector3 towards = points[next] - Feet();
            // Points on the way need only be passed within a cell, 0.5 m, which lets the walker
            // cut corners. The last one uses the caller's tolerance.
            const float reach = next + 1 == points.size() ? arriving : kCell;
            if (glm::length(Vector2(towards.x, towards.z)) < reach && std::abs(towards.y) < 1.2f) {
                ++next;
                // No frame runs here, so several points that lie close together can be ticked off
                // at once.
                continue;
            }
            Look(points[next]);
            World.RunFrames();
            // Headway means being more than 0.5 m from the last mark, not merely moving. A walker
            // that slides to and fro in a corner or circles a point closely is therefore given up
            // after 3 s of the world's clock.
            if (glm::distance(Feet(), lastHeadway) > 0.5f) {
                lastHeadway = Feet();
                lastHeadwayAt = World.GetClock().Time();
            } else if (World.GetClock().Time() - lastHeadwayAt > 3) {
                Hold(false);
                return false;
            }
        }
        Hold(false);
        World.RunFor(0.1);
        return true;
    }

    TestWorld& World;
    Node* Body = nullptr;
    Node* View = nullptr;
    PlayerMove* Move = nullptr;
};

std::string Text(Vector3 point) {
    return fmt::format("{:.1f} {:.1f} {:.1f}", point.x, point.y, point.z);
}

class MapReachabilityTest : public testing::TestWithParam<std::string> {
protected:
    // Loads the map named by the parameter and lays the grid over its play box, then adds the
    // ladders and elevators as one-way joins and reserves the spots where walking past them would
    // go wrong. The joins need the finished grid, and Route reads both joins and reserved marks,
    // so all of this precedes the first route.
    void SetUp() override {
        World.LoadSceneNow(
            assets::Bundle::Open(Paths::CompiledContent() / "Data" / GetParam(), World.Content())->Get<Scene>("scene"));
        World.RunFrames(2);
        Walker.emplace(World);
        const Handle<MapInfoController> layout = World.FindComponent<MapInfoController>();
        ASSERT_TRUE(layout);
        Layout = &layout->GetNode();
        const physics::BoxCollider& box = *layout->PlayBox;
        // Takes the box as lying along the world's axes: only its node's position and its own
        // centre and size are used.
        const Vector3 centre = box.GetNode().Position() + box.Center;
        Grid.emplace(World, Area{centre - box.Size / 2.0f, centre + box.Size / 2.0f});
        for (LadderController* ladder : World.Root().GetComponentsInChildren<LadderController>()) {
            const Node& node = ladder->GetNode();
            const float height = node.Find("surface")->Require<physics::BoxCollider>().Size.y;
            // Foot is 1.5 m in front of the ladder, Head 0.7 m beyond it at the height of its
            // surface, and Top directly above it, where the walker looks while climbing.
            Ladders.push_back({node.TransformPoint({0, 0, -kLadderStandOff}), node.TransformPoint({0, height, 0.7f}),
                               node.TransformPoint({0, height, 0})});
            // A 4 m ladder costs as much as 8 m of walking, so a short way round on foot is
            // preferred.
            Grid->Join(Grid->Nearest(Ladders.back().Foot), Grid->Nearest(Ladders.back().Head), 2 * height);
        }
        std::vector<physics::BoxCollider*> zones;
        for (LadderController* ladder : World.Root().GetComponentsInChildren<LadderController>()) {
            zones.push_back(&ladder->GetNode().Require<physics::BoxCollider>());
        }
        std::vector<std::pair<Vector3, float>> shafts;
        for (ElevatorController* elevator : World.Root().GetComponentsInChildren<ElevatorController>()) {
            const Node& cage = elevator->Cage->GetNode();
            // Half the cage's width plus the body's radius, so that a body whose middle is outside
            // the shaft does not reach in with its side.
            shafts.emplace_back(cage.Position(), cage.Require<physics::BoxCollider>().Size.x / 2 + kRadius);
        }
        // A walker who looks at a ladder from its zone climbs instead of walking, and a cage may be up in its shaft
        // when the walker comes by: routes go round both.
        Grid->Reserve([&](Vector3 feet) {
            const bool inShaft = std::ranges::any_of(shafts, [&](const auto& shaft) {
                const Vector3 away = glm::abs(feet - shaft.first);
                return away.x < shaft.second && away.z < shaft.second;
            });
            return inShaft || std::ranges::any_of(zones, [&](physics::BoxCollider* zone) {
                       // The spot's middle and four points at the body's radius are tested half a
                       // metre above the feet, since a body can touch a zone that its middle is
                       // outside of.
                       for (const Vector3& side : {Vector3(0), Vector3(kRadius, 0, 0), Vector3(-kRadius, 0, 0),
                                                   Vector3(0, 0, kRadius), Vector3(0, 0, -kRadius)}) {
                           if (zone->Contains(feet + side + kUp * 0.5f)) return true;
                       }
                       return false;
                   });
        });
        for (ElevatorController* elevator : World.Root().GetComponentsInChildren<ElevatorController>()) {
            const Node& node = elevator->GetNode();
            const auto zoneOf = [&](std::string_view floor) {
                const auto& zone = node.Find(floor)->Require<physics::BoxCollider>();
                const Vector3 middle = zone.GetNode().TransformPoint(zone.Center);
                // The middle of the zone across, but the height of its node, because a point to
                // walk to has to lie at floor level and not at half the zone's height.
                return Vector3(middle.x, zone.GetNode().Position().y, middle.z);
            };
            const float rise = node.Find("top")->Position().y - node.Position().y;
            Elevators.push_back({zoneOf("bottom"), node.Position(), zoneOf("top"), elevator});
            // The waiting is priced in: a rise of 5 m costs as much as 15 m on foot. The join
            // leads up only, from the door to the landing.
            Grid->Join(Grid->Nearest(Elevators.back().Door), Grid->Nearest(Elevators.back().Landing), 3 * rise);
        }
    }

    // A map without the named node gives an empty list, so a kind of objective that an arena lacks
    // adds no goals.
    std::vector<Vector3> Points(std::string_view root) const {
        std::vector<Vector3> points;
        if (const Handle<Node> node = Layout->Find(root)) {
            for (Node* child : node->Children()) points.push_back(child->Position());
        }
        return points;
    }

    /// Walks a route from the feet to the goal, climbing and riding where the route does. Empty when it arrives.
    std::string Reach(Vector3 goal) {
        const int from = Grid->Nearest(Walker->Feet()), to = Grid->Nearest(goal);
        if (from < 0 || to < 0) return fmt::format("no ground near {} or {}", Text(Walker->Feet()), Text(goal));
        std::vector<Vector3> route = Grid->Route(from, to);
        if (route.empty() && from != to) return fmt::format("no way from {} to {}", Text(Walker->Feet()), Text(goal));
        // The last spot is only the nearest one to the goal, up to 2 m off, so the goal itself is
        // added as the final point.
        route.push_back(goal);
        // Gathers the points still to be walked. They are walked in one go when a climb or a ride
        // interrupts the route, and the rest after the loop.
        std::vector<Vector3> leg;
        for (const Vector3& point : route) {
            leg.push_back(point);
            const auto ladder = std::ranges::find_if(Ladders, [&](const auto& l) { return Near(l.Foot, point); });
            const auto elevator = std::ranges::find_if(Elevators, [&](const auto& e) { return Near(e.Door, point); });
            if (ladder == Ladders.end() && elevator == Elevators.end()) continue;
            // The route is not changed during the loop and its points lie side by side, so this is
            // the following point. It must be compared with the end before it is read.
            const auto next = &point + 1;
            if (next == route.data() + route.size()) continue;
            // Passing near a foot is not enough: the route climbs only if its next point is that
            // ladder's head. Otherwise the point simply stays in the leg.
            if (ladder != Ladders.end() && Near(ladder->Head, *next)) {
                if (!Walker->Walk(leg, 0.2f, true)) return "stuck short of a ladder at " + Text(Walker->Feet());
                if (!Climb(*ladder)) return "stuck on the ladder at " + Text(Walker->Feet());
                leg.clear();
            } else if (elevator != Elevators.end() && Near(elevator->Landing, *next)) {
                if (!Walker->Walk(leg, 0.3f)) return "stuck short of an elevator at " + Text(Walker->Feet());
                if (!Ride(*elevator)) return RideFault + " at " + Text(Walker->Feet());
                leg.clear();
            }
        }
        // When the goal is a ladder's foot, facing the ladder may already change the state just
        // short of it, and that has to count as arrival.
        const bool toLadder = std::ranges::any_of(Ladders, [&](const auto& l) { return Near(l.Foot, goal); });
        if (!Walker->Walk(leg, 0.3f, toLadder)) return "stuck at " + Text(Walker->Feet());
        return "";
    }

    struct Ladder {
        Vector3 Foot, Head, Top;
    };
    struct Elevator {
        Vector3 Door, Cage, Landing;
        ElevatorController* Controller;
    };

    // Within 0.75 m, which allows for a grid spot that does not fall exactly on the point it was
    // chosen for.
    static bool Near(Vector3 a, Vector3 b) { return glm::distance(a, b) < kCell * 1.5f; }

    /// Looks up the ladder and holds W until the walker stands on top.
    bool Climb(const Ladder& ladder) {
        Walker->Look(ladder.Top, -30);
        Walker->Hold(true);
        // Height alone would already hold while the walker is still on the ladder or in the air,
        // so it must be grounded as well. After 8 s the climb counts as failed.
        const bool up = World.RunUntil(
            [&] {
                return Walker->Feet().y > ladder.Top.y - 0.05f &&
                       Walker->Body->Require<physics::CharacterBody>().IsGrounded();
            },
            8);
        Walker->Hold(false);
        // Adds 1 or 0. The climb is counted once the top is reached, even if the short walk to the
        // head then fails.
        ClimbedLadders += up;
        return up && Walker->Walk({ladder.Head});
    }
    /// Steps onto the cage, waits for the ride, and steps off onto the landing.
    bool Ride(const Elevator& elevator) {
        // Runs in strict order: the cage is down and still, the walker is on it, it starts, it
        // stops, the walker is at the landing's height and steps off. Each failure stores its
        // reason and the cage's position in RideFault, which the callers add to their messages.
        ElevatorCageController& cage = *elevator.Controller->Cage;
        const auto fail = [&](std::string_view what) {
            RideFault = fmt::format("{}, with the cage at {}", what, Text(cage.GetNode().Position()));
            return false;
        };
        // A cage that is up comes down for the door's zone, which the walker stands in.
        if (!World.RunUntil([&] { return !cage.IsInMotion() && cage.GetNode().Position().y < elevator.Cage.y + 0.1f; },
                            30))
            return fail("the cage does not come");
        if (!Walker->Walk({elevator.Cage}, 0.4f)) return fail("not onto the cage");
        // The start must be seen before the end is waited for. A cage that has not yet left is not
        // in motion either, and the next wait would be over at once.
        if (!World.RunUntil([&] { return cage.IsInMotion(); }, 2)) return fail("the cage does not go");
        if (!World.RunUntil([&] { return !cage.IsInMotion(); }, 30)) return fail("the ride does not end");
        // The cage may have gone up without the walker, so the feet are compared with the landing
        // and not the cage.
        if (std::abs(Walker->Feet().y - elevator.Landing.y) > 0.1f) return fail("not carried");
        ++RiddenElevators;
        return Walker->Walk({elevator.Landing}) || fail("not off onto the landing");
    }

    // Declared first and so destroyed last: the walker and the grid below hold references into it.
    TestWorld World{OpenTestContent()};
    std::optional<tarnwick::Walker> Walker;
    Node* Layout = nullptr;
    std::optional<WalkingGrid> Grid;
    std::vector<Ladder> Ladders;
    std::vector<Elevator> Elevators;
    int ClimbedLadders = 0, RiddenElevators = 0;
    std::string RideFault;
};

TEST_P(MapReachabilityTest, FromEachSidesSpawnEveryObjectiveAndPickupIsReachedOnFoot) {
    std::vector<Vector3> goals;
    for (const std::string_view root : {"Point", "Flag", "Med", "Armor", "Ammo"}) {
        for (Vector3 point : Points(root)) {
            // Pickups hover over their point.
            if (root == "Med" || root == "Armor" || root == "Ammo") point.y -= 0.9f;
            goals.push_back(point);
        }
    }
    for (const std::string_view side : {"Spawn", "SpawnOther"}) {
        const std::vector<Vector3> spawns = Points(side);
        ASSERT_FALSE(spawns.empty()) << side;
        for (const Vector3& goal : goals) {
            // Each goal starts afresh from the spawn, so a walker stuck on one does not spoil the
            // next, and a failure is recorded without ending the test.
            Walker->Start(spawns.front());
            const std::string fault = Reach(goal);
            EXPECT_EQ(fault, "") << GetParam() << ": from " << side << " at " << Text(spawns.front()) << " to "
                                 << Text(goal);
        }
    }
}

TEST_P(MapReachabilityTest, EveryLadderIsClimbedAndEveryElevatorRiddenFromTheSpawn) {
    // Fails only when an arena has neither ladders nor elevators, as the loops below would then
    // pass without checking anything.
    ASSERT_FALSE(Ladders.empty() && Elevators.empty());
    const Vector3 spawn = Points("Spawn").front();
    for (const Ladder& ladder : Ladders) {
        Walker->Start(spawn);
        const std::string fault = Reach(ladder.Foot);
        // Ends the test at once, since a climb tried from anywhere but the foot would say nothing
        // about the ladder.
        ASSERT_EQ(fault, "") << "to the ladder at " << Text(ladder.Foot);
        EXPECT_TRUE(Climb(ladder)) << "up the ladder at " << Text(ladder.Foot) << ", stuck at " << Text(Walker->Feet());
    }
    for (const Elevator& elevator : Elevators) {
        Walker->Start(spawn);
        const std::string fault = Reach(elevator.Door);
        ASSERT_EQ(fault, "") << "to the elevator at " << Text(elevator.Door);
        EXPECT_TRUE(Ride(elevator)) << "up the elevator at " << Text(elevator.Door) << ": " << RideFault << ", at "
                                    << Text(Walker->Feet());
    }
    EXPECT_EQ(ClimbedLadders, static_cast<int>(Ladders.size()));
    EXPECT_EQ(RiddenElevators, static_cast<int>(Elevators.size()));
}

// Each name is both the folder below Data that SetUp loads and the label in the failure messages,
// so a further arena needs only its name here.
INSTANTIATE_TEST_SUITE_P(Arenas, MapReachabilityTest, testing::Values("harbour", "citadel", "foundry"));

}  // namespace
}  // namespace tarnwick
