/// Capture points and flags under remote control: where they are and how they stand, and a step onto one of them.
#include <sstream>

#include "drive/Driver.h"
#include "game/avatar/PlayerController.h"
#include "game/battle/BattleController.h"
#include "game/battle/CapturePoint.h"
#include "game/battle/Flag.h"
#include "game/battle/FlagPedestal.h"

namespace tarnwick::drive {
namespace {

Json At(const Node& node) {
    const Vector3 at = node.Position();
    return {at.x, at.y, at.z};
}

/// The place of `point N`, `flag N` or `pedestal N`.
Node& ObjectiveNode(const BattleController& battle, const std::string& kind, int index) {
    const auto pick = [&](const auto& list) -> Node& {
        if (index < 0 || index >= static_cast<int>(list.size()) || !list[index]) {
            throw Error("There is no {} {}", kind, index);
        }
        return list[index]->GetNode();
    };
    if (kind == "point") return pick(battle.Points);
    if (kind == "flag") return pick(battle.Flags);
    if (kind == "pedestal") return pick(battle.FlagPedestals);
    throw Error("objective goto point|flag|pedestal N");
}

}  // namespace

/// objective goto point|flag|pedestal N [DX DZ]: puts the local avatar's feet on that objective, or that far beside
/// it; objective look ... the same, looking at the objective. objective leave: back to one of the own spawn points.
DRIVER_COMMAND(objective) {
    if (!BattleController::Instance || !BattleController::Instance->PlayerController) {
        throw Error("There is no local avatar");
    }
    BattleController& battle = *BattleController::Instance;
    PlayerController& avatar = *battle.PlayerController;
    const std::string verb = arguments.Word();
    if (verb == "goto" || verb == "look") {
        const std::string kind = arguments.Word();
        const int index = static_cast<int>(arguments.Number());
        float dx = 0, dz = 0;
        std::istringstream(arguments.Rest()) >> dx >> dz;
        Node& target = ObjectiveNode(battle, kind, index);
        avatar.Teleport(target.Position() + Vector3{dx, 0.1f, dz});
        if (verb == "look") {
            // The view turns within the body, so the body faces the world's z first.
            avatar.GetNode().SetLocalRotation({});
            avatar.Face(target.Position() + kUp);
        }
    } else if (verb == "leave") {
        battle.MovePlayerOnRespawn(avatar.GetNode());
    } else {
        throw Error("objective goto|look|leave");
    }
    return {};
}

DRIVER_STATE(Objectives) {
    if (!BattleController::Instance) return;
    const BattleController& battle = *BattleController::Instance;
    Json points = Json::array();
    for (const Handle<PointController>& point : battle.Points) {
        if (!point) continue;
        points.push_back({{"health", point->Health()},
                          {"state", EnumName(point->State())},
                          {"team", point->TeamId()},
                          {"captures", point->CaptureCount()},
                          {"scanned", point->ScannedPlayers},
                          {"position", At(point->GetNode())},
                          {"marker", static_cast<bool>(point->UIController)}});
    }
    Json flags = Json::array();
    for (const Handle<FlagController>& flag : battle.Flags) {
        if (!flag) continue;
        flags.push_back({{"team", flag->TeamId},
                         {"state", EnumName(flag->State)},
                         {"carrier", flag->AttachedToPlayerId},
                         {"assists", flag->AssistedActorIds},
                         {"position", At(flag->GetNode())},
                         {"home", flag->Pedestal ? At(flag->Pedestal->GetNode()) : Json()},
                         {"marker", static_cast<bool>(flag->UIController)}});
    }
    state["points"] = std::move(points);
    state["flags"] = std::move(flags);
}

}  // namespace tarnwick::drive
