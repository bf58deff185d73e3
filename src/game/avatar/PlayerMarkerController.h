#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace tarnwick {

class NetworkPlayerController;

/// The arrow around the crosshair that points at whoever hit the player. It fades, and destroys its own node.
class PlayerMarkerController : public Component {
public:
    /// The shooter. Set it while the marker is instantiated, so that its first frame is aimed too.
    Handle<NetworkPlayerController> PlayerController;

    /// The roll, in degrees, that turns an upward arrow from the middle of the screen towards a screen point.
    static float RollTowards(Vector3 screenPoint, glm::ivec2 screenSize);

private:
    void OnCreate() override;
    void OnUpdate() override { aim(); }

    void aim();
};

}  // namespace tarnwick
