/*
 * Draws a capture point's marker on the battle screen and keeps it in step with the point. On each
 * late update OnLateUpdate decides whether the marker may show, has
 * ObjectiveMarkerPlacement::Place position it, and then sets colour, heart and fill from the
 * point's current state. It only reads the point's progress, and hides itself through its alpha.
 */
#include "game/battle/CapturePointMarker.h"

#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/battle/BattleController.h"
#include "game/battle/CapturePoint.h"

namespace tarnwick {

TARNWICK_COMPONENT(PointUIController);

bool ObjectiveMarkerPlacement::Place(Node& marker, Vector3 world, const Node* anchor) {
    const Handle<Node> parent = marker.Parent();
    const Handle<widgets::Rect> area = parent ? parent->GetComponent<widgets::Rect>() : nullptr;
    if (!area) return false;
    widgets::Rect& rect = marker.Require<widgets::Rect>();
    if (anchor) {
        // An anchor without a Rect leaves the marker where it was, yet still counts as visible.
        if (const Handle<widgets::Rect> fixed = anchor->GetComponent<widgets::Rect>()) {
            rect.SetAnchoredPosition(area->ScreenToLocal(fixed->ScreenBox().Center()));
        }
        return true;
    }
    const Handle<render::Camera> camera = render::Camera::Main();
    if (!camera) return false;
    const Vector3 screen = camera->WorldToScreenPoint(world);
    rect.SetAnchoredPosition(area->ScreenToLocal({screen.x, screen.y}));
    // A negative depth lies behind the camera, where the projected x and y would show the marker
    // in a false place; the caller hides it then.
    return screen.z >= 0;
}

void PointUIController::Describe(FieldTable& fields) {
    fields("CanvasGroup", CanvasGroup);
    fields("RedImage", RedImage);
    fields("BlueImage", BlueImage);
    fields("RedHeartImage", RedHeartImage);
    fields("BlueHeartImage", BlueHeartImage);
    fields("PointController", PointController);
}

void PointUIController::OnLateUpdate() {
    const Handle<BattleController>& battle = BattleController::Instance;
    if (!battle || battle->State() != PlayerNetworkState::Entered || !PointController || !battle->PlayerModel) {
        CanvasGroup->SetAlpha(0);
        // Only a lost point ends the marker; in the other cases it stays hidden and can return.
        if (!PointController) GetNode().Destroy();
        return;
    }
    PointController->UIController = Handle(*this);
    // A local player on the point gets the marker at the fixed place, since the point itself is
    // then underfoot.
    const Node* anchor =
        PointController->IsPlayerNear(*battle->PlayerModel) ? battle->PointBlackUIPosition.Get() : nullptr;
    const Vector3 over = PointController->GetNode().Position() + kUp * PointController::kMarkerRise;
    CanvasGroup->SetAlpha(ObjectiveMarkerPlacement::Place(GetNode(), over, anchor) ? 1 : 0);

    const bool isOurs = PointController->TeamId() == battle->PlayerModel->TeamId;
    const bool isHeld = PointController->State() == PointState::Captured;
    const Handle<widgets::Image>& shown = isOurs ? BlueImage : RedImage;
    const Handle<widgets::Image>& hidden = isOurs ? RedImage : BlueImage;
    hidden->GetNode().SetActive(false);
    (isOurs ? RedHeartImage : BlueHeartImage)->GetNode().SetActive(false);
    (isOurs ? BlueHeartImage : RedHeartImage)->GetNode().SetActive(isHeld);
    shown->GetNode().SetActive(true);
    // Fills by progress even while neutral: Health 0.4 fills 0.4 of the image, with no heart.
    shown->SetFillAmount(PointController->HealthRatio());
}

}  // namespace tarnwick
