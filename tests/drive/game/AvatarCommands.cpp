/// The local avatar under remote control: where it stands and where it looks.
#include "drive/Driver.h"
#include "game/avatar/PlayerController.h"
#include "game/battle/BattleController.h"

namespace tarnwick::drive {
namespace {

PlayerController& LocalAvatar() {
    if (!BattleController::Instance || !BattleController::Instance->PlayerController) {
        throw Error("There is no local avatar");
    }
    return *BattleController::Instance->PlayerController;
}

}  // namespace

/// place X Y Z: puts the local avatar's feet there, at rest.
DRIVER_COMMAND(place) {
    LocalAvatar().Teleport(arguments.Point());
    return {};
}

/// face X Y Z: points the local avatar's view at that point of the world.
DRIVER_COMMAND(face) {
    LocalAvatar().Face(arguments.Point());
    return {};
}

}  // namespace tarnwick::drive
