/// A phone player's fingers on the battle's controls, and what they change: where the view looks, and what the
/// death card counts down.
#include "drive/Driver.h"
#include "engine/widgets/Inspection.h"
#include "engine/widgets/Text.h"
#include "game/avatar/PlayerCamera.h"
#include "game/avatar/PlayerController.h"
#include "game/battle/BattleController.h"

namespace tarnwick::drive {
namespace {

/// The finger that "swipe" slides: one that the driver's other commands leave alone.
constexpr int kSlidingFinger = 8;
constexpr int kSteps = 10;

}  // namespace

/// swipe PATH DX DY [SECONDS]: a finger goes down where the control shows, slides by DX, DY pixels of the window in
/// a few frames, rests there for SECONDS (none unless given) and is lifted.
DRIVER_COMMAND(swipe) {
    std::vector<float> numbers;
    while (const auto number = arguments.LastNumber()) numbers.insert(numbers.begin(), *number);
    if (numbers.size() != 2 && numbers.size() != 3) throw Error("swipe PATH DX DY [SECONDS]");
    const float dx = numbers[0], dy = numbers[1], seconds = numbers.size() == 3 ? numbers[2] : 0;
    const std::string path = arguments.Rest();
    const std::vector<Node*> found = driver.FindActive(path);
    if (found.empty()) throw Error("There is no active node \"{}\"", path);
    using enum input::TouchPhase;
    Vector2 at = widgets::ReachablePoint(*found.front());
    driver.Send(input::TouchEvent{kSlidingFinger, Began, at});
    const Vector2 step = Vector2{dx, dy} / static_cast<float>(kSteps);
    for (int i = 0; i < kSteps; ++i) {
        at += step;
        driver.Send(input::TouchEvent{kSlidingFinger, Moved, at});
    }
    // The finger stays down where it came to.
    if (seconds > 0) driver.RunUntil([] { return false; }, seconds);
    driver.Send(input::TouchEvent{kSlidingFinger, Ended, at});
    return {{"to", {at.x, at.y}}};
}

DRIVER_STATE(Phone) {
    if (!BattleController::Instance || !BattleController::Instance->PlayerController) return;
    const PlayerController& avatar = *BattleController::Instance->PlayerController;
    // Where the local avatar looks: the turned node's yaw and pitch in the world, in degrees.
    if (const Handle<PlayerCamera> camera = avatar.GetNode().GetComponentInChildren<PlayerCamera>()) {
        if (camera->target) {
            const Vector3 angles = camera->target->EulerAngles();
            state["look"] = {{"yaw", angles.y}, {"pitch", angles.x}};
        }
    }
    state["respawn_in"] = avatar.RespawnIn();
}

}  // namespace tarnwick::drive
