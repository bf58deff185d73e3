/*
 * Builds the capture points of a map, resets points and flags, and makes a UI marker for each of
 * them. CreateObjectiveMarkers walks the Points and Flags lists, so CreatePoints and CreateFlags
 * have to fill them first. The lists hold handles, and the loops pass over those that no longer
 * resolve.
 */
#include "engine/room/NetworkView.h"
#include "game/battle/BattleController.h"
#include "game/battle/CapturePoint.h"
#include "game/battle/CapturePointMarker.h"
#include "game/battle/Flag.h"
#include "game/battle/FlagMarker.h"

namespace tarnwick {
namespace {

constexpr int kFirstPointView = 100;

}  // namespace

void BattleController::CreatePoints(Node& root) {
    if (!PointTemplate) throw Error("The battle has no capture point template");
    int index = 0;
    for (Node* child : root.Children()) {
        if (!child->IsActive()) continue;
        // The index grows only for active children, so the ids have no gaps: active, inactive,
        // active gives 100 and 101. Flags start at 200, which leaves room for 100 points.
        const int viewId = kFirstPointView + index++;
        Node& made = GetWorld().Instantiate(PointTemplate, Handle<Node>(*child), [viewId](Node& point) {
            point.Require<net::NetworkView>().SetViewId(viewId);
        });
        Points.emplace_back(made.Require<PointController>());
    }
}

void BattleController::ResetMap() {
    for (const Handle<PointController>& point : Points) {
        if (point) point->ResetPoint();
    }
    for (const Handle<FlagController>& flag : Flags) {
        if (flag) flag->ResetFlag();
    }
}

bool BattleController::IsPlayerCapturing(int actorId) {
    if (!Instance) return false;
    const BattlePlayerModelPtr record = PlayerModelGet(actorId);
    if (!record) return false;
    return std::ranges::any_of(Instance->Points, [&](const Handle<PointController>& point) {
        return point && point->IsPlayerCapturing(*record);
    });
}

void BattleController::CreateObjectiveMarkers() {
    const Handle<Node> layer = Seams.ObjectiveMarkers ? Seams.ObjectiveMarkers() : Handle<Node>();
    if (!layer) return;
    PointBlackUIPosition = layer->Find("anchor");
    for (const Handle<PointController>& point : Points) {
        // A point that already has its marker is skipped, so a second call adds only the markers
        // that are missing.
        if (!point || point->UIController || !PointUITemplate) continue;
        Node& marker = GetWorld().Instantiate(PointUITemplate, layer);
        point->UIController = marker.Require<PointUIController>();
        point->UIController->PointController = point;
    }
    for (const Handle<FlagController>& flag : Flags) {
        if (!flag || flag->UIController || !FlagUITemplate) continue;
        Node& marker = GetWorld().Instantiate(FlagUITemplate, layer);
        flag->UIController = marker.Require<FlagUIController>();
        flag->UIController->FlagController = flag;
    }
}

}  // namespace tarnwick
