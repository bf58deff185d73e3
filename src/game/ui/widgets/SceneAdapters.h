#pragma once

#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"

/// Components that follow the scene or the application: a label that faces the camera, a node that rides along with
/// another, a dimmed disabled control and the full-screen switch.
namespace tarnwick {

/// Faces the main camera, upright: a name plate over a figure in the lobby.
class LookAtMainCamera : public Component {
protected:
    void OnLateUpdate() override;
};

/// Keeps its node at another's world position plus an offset.
class LingPosition : public Component {
public:
    Handle<Node> CopyFrom;
    Vector3 Offset{0};

protected:
    void Describe(FieldTable& fields) override;
    void OnLateUpdate() override;
};

/// Fades a control to OffValue while it is not interactable. Its node carries both the group and the control.
class InteractableCanvasGroup : public Component {
public:
    Handle<widgets::CanvasGroup> CanvasGroup;
    Handle<widgets::Selectable> selectable;
    float OffValue = 0.3f;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnUpdate() override;
};

/// The picture of the full-screen switch, and the back key that leaves full screen. What a press does is bound on
/// the authored node.
class FullScreenButton : public Component {
public:
    widgets::SpriteRef SpriteEnter, SpriteExit;
    Handle<widgets::Image> Image;
    Handle<widgets::Button> Button;
    Handle<widgets::CanvasGroup> CanvasGroup;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;
};

}  // namespace tarnwick
