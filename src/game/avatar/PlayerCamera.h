#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace tarnwick {

namespace render {
class Camera;
}
namespace widgets {
class LookPad;
}
class PlayerState;

/// Turns the view by the mouse or the look pad, and holds the cursor while it does. Escape lets the cursor go and a
/// click on the world takes it back. A view stopped while a menu or the death card covered it turns again at the
/// next click on the world, or on a phone at the next finger that touches the screen.
class PlayerCamera : public Component {
public:
    static constexpr std::string_view LookHorizontal = "Mouse X";
    static constexpr std::string_view LookVertical = "Mouse Y";

    /// Frees the cursor like the battle object's switch of that name.
    static inline bool DisableMouseGrab = false;

    /// What is turned; its own node unless it is authored.
    Handle<Node> target;
    Handle<render::Camera> camera;
    /// Optional. In the air the mouse turns half as fast.
    Handle<tarnwick::PlayerState> PlayerState;

    // The mouse.
    float lookSpeed = 2;
    float maxAngle = 85;
    /// On the desktop, leaves the cursor free until the first click on the world, for a scene whose controls come
    /// first.
    bool StartsFree = false;

    // The look pad.
    float Sensitivity = 2.5f;
    float Smooth = 14;
    float minimumY = -60;
    float maximumY = 60;

    /// Turns by a pitch (x) and a yaw (y).
    void Look(Vector2 look);
    static float ClampAngle(float angle, float min, float max);

private:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

    void adjustSensitivity();
    /// Returns whether the view may turn in this frame.
    bool updateGrab();
    void lookByMouse();
    void lookByTouch();

    bool _stopped = false;
    /// The look pad's input, smoothed.
    Vector2 lookAt{0};
    /// The look pad's pitch, up positive.
    float rotationY = 0;
    Handle<widgets::LookPad> _lookpad;
};

}  // namespace tarnwick
