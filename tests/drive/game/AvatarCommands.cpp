/// The local avatar under remote control: where it stands and where it looks.
#include "drive/Driver.h"
#include "game/avatar/PlayerController.h"
#include "game/battle/BattleController.h"
#include "game/devtools/TestPlayerController.h"

namespace tarnwick::drive {
namespace {

/// The battle's own avatar, or else the weapon test stand's.
FirstPersonController& LocalAvatar(World& world) {
    if (BattleController::Instance && BattleController::Instance->PlayerController) {
        return *BattleController::Instance->PlayerController;
    }
    if (const auto stand = world.FindComponent<TestPlayerController>()) return *stand;
    throw Error("There is no local avatar");
}

}  // namespace

/// place X Y Z: puts the local avatar's feet there, at rest.
DRIVER_COMMAND(place) {
    LocalAvatar(driver.GetWorld()).Teleport(arguments.Point());
    return {};
}

/// face X Y Z: points the local avatar's view at that point of the world.
DRIVER_COMMAND(face) {
    LocalAvatar(driver.GetWorld()).Face(arguments.Point());
    return {};
}

}  // namespace tarnwick::drive
