#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace tarnwick {

namespace widgets {
class CanvasGroup;
class Image;
}  // namespace widgets
class PointController;

/// Places a HUD marker for a node of the world: over it, or at a fixed anchor of the battle screen. Shared by the
/// markers of capture points and flags.
struct ObjectiveMarkerPlacement {
    /// Moves `marker` (a node with a Rect under a Rect) to `world` as the main camera sees it, or onto `anchor` when
    /// one is given; returns whether the place lies in front of the camera.
    static bool Place(Node& marker, Vector3 world, const Node* anchor);
};

/// The HUD marker of a capture point: the progress of the team that is gaining or holding it, in blue for the local
/// player's team and red for the other, with a heart while the point is held.
class PointUIController : public Component {
public:
    Handle<widgets::CanvasGroup> CanvasGroup;
    Handle<widgets::Image> RedImage, BlueImage, RedHeartImage, BlueHeartImage;
    Handle<tarnwick::PointController> PointController;

protected:
    void Describe(FieldTable& fields) override;
    void OnLateUpdate() override;
};

}  // namespace tarnwick
