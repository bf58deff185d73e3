#pragma once

#include "engine/room/NetworkView.h"

namespace tarnwick {

/// What an avatar's owner writes every frame, and its puppets read at every tick of the network view.
class PlayerState : public Component, public net::Streamed {
public:
    /// Also on a ladder.
    bool Grounded = false;
    /// A unit vector, or zero.
    Vector3 Velocity{0};
    bool IsRunning = false;
    /// Of the feet. A puppet is placed by its TransformView, not by this.
    Vector3 Position{0};
    /// Only the yaw travels.
    Vector3 EulerAngles{0};
    /// Sideways speed, to either side, in metres per second.
    float Side = 0;
    /// Alive and in play.
    bool Active = false;
    /// The view's pitch, in [0, 360).
    float CameraXAngle = 0;

    void Serialize(net::Stream& stream) override;
};

}  // namespace tarnwick
