/*
 * Keeps nodes and controls in step with the camera, another node, a control's state and the window
 * mode by polling them every frame. The two components that place their nodes run in the late
 * update, the other two in the ordinary one. Nothing is remembered between frames, so a change
 * shows at the next update without any event.
 */
#include "game/ui/widgets/SceneAdapters.h"

#include "engine/base/Error.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick {

TARNWICK_COMPONENT(LookAtMainCamera);
TARNWICK_COMPONENT(LingPosition);
TARNWICK_COMPONENT(InteractableCanvasGroup);
TARNWICK_COMPONENT(FullScreenButton);

void LookAtMainCamera::OnLateUpdate() {
    const Handle<render::Camera> camera = render::Camera::Main();
    // Without an active main camera the node keeps the rotation it had last.
    if (!camera || !camera->GetNode().IsActiveInHierarchy()) return;
    Node& node = GetNode();
    node.LookAt(camera->GetNode().Position());
    // Turned about its own up axis, its front, not its back, faces the camera.
    node.Rotate({0, 180, 0});
    Vector3 angles = node.EulerAngles();
    // Only the roll is removed; the node still tilts up or down towards the camera.
    angles.z = 0;
    node.SetEulerAngles(angles);
}

void LingPosition::Describe(FieldTable& fields) {
    fields("CopyFrom", CopyFrom);
    fields("Offset", Offset);
}

void LingPosition::OnLateUpdate() {
    if (CopyFrom) GetNode().SetPosition(CopyFrom->Position() + Offset);
}

void InteractableCanvasGroup::Describe(FieldTable& fields) {
    fields("CanvasGroup", CanvasGroup);
    fields("selectable", selectable);
    fields("OffValue", OffValue);
}

void InteractableCanvasGroup::OnBind() {
    if (!CanvasGroup) CanvasGroup = GetNode().GetComponent<widgets::CanvasGroup>();
    if (!selectable) selectable = GetNode().GetComponent<widgets::Selectable>();
    // Authored handles win over the node's own components; if either is still missing, binding
    // fails here instead of leaving a control that never fades.
    if (!CanvasGroup || !selectable) throw Error("an InteractableCanvasGroup needs a CanvasGroup and a control");
}

void InteractableCanvasGroup::OnUpdate() {
    if (CanvasGroup && selectable) CanvasGroup->SetAlpha(selectable->IsInteractable() ? 1 : OffValue);
}

void FullScreenButton::Describe(FieldTable& fields) {
    fields("SpriteEnter", SpriteEnter);
    fields("SpriteExit", SpriteExit);
    fields("Image", Image);
    fields("Button", Button);
    fields("CanvasGroup", CanvasGroup);
}

void FullScreenButton::OnUpdate() {
    input::Device& device = GetWorld().Get<input::Device>();
    if (Image) Image->SetSprite(device.IsFullScreen ? SpriteExit : SpriteEnter);
    // Escape is looked at only in full screen. The picture was set just above, so it changes at
    // the next update.
    if (device.IsFullScreen && GetWorld().Get<input::Input>().WasPressed(input::Key::Escape))
        device.IsFullScreen = false;
}

}  // namespace tarnwick
