/// The arena's objects under remote control: walking the local avatar by its movement keys, and what `state` tells of
/// the pickups, the elevators and the climb.
#include "drive/Driver.h"
#include "engine/base/Text.h"
#include "engine/input/Device.h"
#include "engine/room/NetworkView.h"
#include "game/avatar/PlayerController.h"
#include "game/avatar/PlayerMove.h"
#include "game/battle/BattleController.h"
#include "game/battle/ElevatorController.h"
#include "game/battle/PickupController.h"

namespace tarnwick::drive {
namespace {

/// Metres from a waypoint at which the walk turns to the next one, and from the last one at which it ends.
constexpr float kPassing = 0.5f, kArriving = 0.35f;
/// Metres of height within which a waypoint counts as reached.
constexpr float kSameLevel = 1.2f;
constexpr double kWalkSeconds = 60;

PlayerController& LocalAvatar() {
    if (!BattleController::Instance || !BattleController::Instance->PlayerController) {
        throw Error("There is no local avatar");
    }
    return *BattleController::Instance->PlayerController;
}

Json Point(Vector3 point) {
    return Json::array({point.x, point.y, point.z});
}

}  // namespace

/// walk X Y Z [X Y Z]...: walks the local avatar through the points by holding W and turning its view level towards
/// the next one, as a player would. Fails, naming where the avatar stands, when it has not arrived within a minute, and
/// at once when it dies on the way.
DRIVER_COMMAND(walk) {
    std::vector<Vector3> points;
    for (std::string rest = arguments.Rest(); !rest.empty(); rest = arguments.Rest()) {
        Arguments more(rest);
        points.push_back(more.Point());
        arguments = more;
    }
    if (points.empty()) throw Error("walk X Y Z [X Y Z]...");
    PlayerController& avatar = LocalAvatar();
    const Handle<PlayerController> walker(avatar);
    size_t next = 0;
    // A shot may land after the walk has begun: a dead avatar goes nowhere until it comes back.
    bool wasAlive = false, died = false;
    const auto reached = [&] {
        if (!walker) return true;
        wasAlive = wasAlive || walker->IsActive;
        died = wasAlive && !walker->IsActive;
        if (died) return true;
        const Vector3 feet = walker->GetNode().Position();
        while (next < points.size()) {
            const Vector3 towards = points[next] - feet;
            const float reach = next + 1 == points.size() ? kArriving : kPassing;
            if (glm::length(Vector2(towards.x, towards.z)) > reach || std::abs(towards.y) > kSameLevel) break;
            ++next;
        }
        if (next == points.size()) return true;
        walker->Face({points[next].x, walker->GetNode().Position().y + 1.6f, points[next].z});
        return false;
    };
    reached();
    driver.Send(input::KeyEvent{input::Key::W, true});
    const bool arrived = driver.RunUntil(reached, kWalkSeconds);
    driver.Send(input::KeyEvent{input::Key::W, false});
    if (!walker) throw Error("The avatar has gone");
    if (died) throw Error("The avatar died on the way");
    const Vector3 feet = walker->GetNode().Position();
    if (!arrived) {
        throw Error("The avatar stands at {:.2f} {:.2f} {:.2f}, short of waypoint {}", feet.x, feet.y, feet.z,
                    next + 1);
    }
    return {{"position", Point(feet)}};
}

/// hurt HEALTH: takes that much health from the local player, as a hit would, so that a medkit is of use.
DRIVER_COMMAND(hurt) {
    BattlePlayerModel& model = *LocalAvatar().Model();
    model.ChangeHealth(-static_cast<int>(arguments.Number()));
    model.UpdateIteration();
    return {{"health", model.Health}};
}

DRIVER_STATE(Arena) {
    if (!BattleController::Instance) return;
    World& world = driver.GetWorld();
    Json pickups = Json::array();
    for (const Handle<PickupController>& pickup : BattleController::Instance->Pickups) {
        if (!pickup) continue;
        pickups.push_back({{"view", pickup->GetNode().Require<net::NetworkView>().ViewId()},
                           {"type", EnumName(pickup->Type)},
                           {"available", pickup->IsAvailable()},
                           {"shown", pickup->GetNode().LocalScale().x > 0},
                           {"position", Point(pickup->GetNode().Parent()->Position())}});
    }
    state["pickups"] = pickups;
    Json elevators = Json::array();
    for (ElevatorCageController* cage : world.Root().GetComponentsInChildren<ElevatorCageController>()) {
        const auto& view = cage->GetNode().Require<net::NetworkView>();
        elevators.push_back({{"view", view.ViewId()},
                             {"position", Point(cage->GetNode().Position())},
                             {"moving", cage->IsInMotion()},
                             {"driven", cage->RidesDriven()},
                             {"owner", view.OwnerActor()}});
    }
    state["elevators"] = elevators;
    if (const auto& avatar = BattleController::Instance->PlayerController) {
        if (const auto move = avatar->GetNode().GetComponent<PlayerMove>())
            state["ladder"] = EnumName(move->LadderState);
    }
}

}  // namespace tarnwick::drive
