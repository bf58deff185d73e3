/*
 * Makes a team's flag from a template and turns the local carrier's contact with the pedestal into
 * a capture request. Init ties the two together both ways, through the flag's Pedestal and the
 * pedestal's Flag. Contact handling does not use that tie: it searches the battle's flags and
 * leaves the request to the flag it finds.
 */
#include "game/battle/FlagPedestal.h"

#include "engine/scene/FieldTable.h"
#include "game/avatar/BasePlayerController.h"
#include "game/battle/BattleController.h"
#include "game/battle/Flag.h"

namespace tarnwick {

TARNWICK_COMPONENT(FlagPedestalController);

void FlagPedestalController::Describe(FieldTable& fields) {
    fields("FlagHolder", FlagHolder);
    fields("FlagTemplate", FlagTemplate);
}

void FlagPedestalController::Init(int viewId, int teamId) {
    TeamId = teamId;
    // Without a holder the flag stands at the pedestal's own node, which is its parent in either
    // case.
    const Node& holder = FlagHolder ? *FlagHolder : GetNode();
    Node& made = GetWorld().Instantiate(FlagTemplate, Handle<Node>(GetNode()), [&](Node& flagNode) {
        flagNode.SetPosition(holder.Position());
        flagNode.SetRotation(holder.Rotation());
        if (const Handle<net::NetworkView> view = flagNode.GetComponent<net::NetworkView>()) view->SetViewId(viewId);
        if (const Handle<FlagController> flag = flagNode.GetComponent<FlagController>()) {
            flag->TeamId = teamId;
            flag->Pedestal = Handle(*this);
        }
    });
    Flag = made.GetComponent<FlagController>();
    if (!Flag) throw Error("The flag template {} has no FlagController", FlagTemplate ? FlagTemplate->Name : "");
}

void FlagPedestalController::OnTriggerStay(physics::Collider& other) {
    const Handle<BattleController>& battle = BattleController::Instance;
    const Handle<BasePlayerController> avatar = other.GetNode().GetComponent<BasePlayerController>();
    if (!battle || !avatar || !avatar->IsMain()) return;
    const auto record = avatar->Model();
    if (!record) return;
    for (const Handle<FlagController>& flag : battle->Flags) {
        // With TeamId 1 and local actor 7, a flag of team 2 attached to 7 gets RequestCapture(1).
        // This repeats while the contact lasts; the flag limits the rate.
        if (flag && flag->TeamId != TeamId && flag->AttachedToPlayerId == record->ActorId) {
            flag->RequestCapture(TeamId);
        }
    }
}

}  // namespace tarnwick
