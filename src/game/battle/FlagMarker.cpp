/*
 * Each late update hides the marker, removes it, or moves it to its flag and picks its sprite. The
 * checks run in that order: outside an entered battle the marker is hidden but kept, and inside
 * one it destroys its node once its flag is gone. The carrier is read anew each time, so a change
 * of carrier shows at the next update.
 */
#include "game/battle/FlagMarker.h"

#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/battle/BattleController.h"
#include "game/battle/CapturePointMarker.h"
#include "game/battle/Flag.h"

namespace tarnwick {

TARNWICK_COMPONENT(FlagUIController);

void FlagUIController::Describe(FieldTable& fields) {
    fields("FlagController", FlagController);
    fields("Image", Image);
    fields("CanvasGroup", CanvasGroup);
    fields("RedSprite", RedSprite);
    fields("BlueSprite", BlueSprite);
}

void FlagUIController::OnLateUpdate() {
    const Handle<BattleController>& battle = BattleController::Instance;
    if (!battle || battle->State() != PlayerNetworkState::Entered) {
        CanvasGroup->SetAlpha(0);
        return;
    }
    if (!FlagController) {
        GetNode().Destroy();
        return;
    }
    // Without a player model or a camera the marker keeps the alpha and sprite it already has.
    if (!battle->PlayerModel || !render::Camera::Main()) return;
    FlagController->UIController = Handle(*this);
    const bool isCarried = FlagController->AttachedToPlayerId == battle->PlayerModel->ActorId;
    const Node& over = FlagController->UIHolder ? *FlagController->UIHolder : FlagController->GetNode();
    const bool isSeen = ObjectiveMarkerPlacement::Place(GetNode(), over.Position(),
                                                        isCarried ? battle->PointBlackUIPosition.Get() : nullptr);
    CanvasGroup->SetAlpha(isSeen ? 1 : 0);
    Image->SetSprite(FlagController->TeamId == battle->PlayerModel->TeamId ? BlueSprite : RedSprite);
}

}  // namespace tarnwick
