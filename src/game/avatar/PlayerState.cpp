/*
 * Passes an avatar's state through one list, so that writing and reading share its order.
 */
#include "game/avatar/PlayerState.h"

namespace tarnwick {

TARNWICK_COMPONENT(PlayerState);

void PlayerState::Serialize(net::Stream& stream) {
    EulerAngles = {0, EulerAngles.y, 0};
    stream(Active, Grounded, Velocity, IsRunning, Position, Side, EulerAngles, CameraXAngle);
}

}  // namespace tarnwick
