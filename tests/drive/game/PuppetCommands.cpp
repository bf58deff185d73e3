/// How another player's puppet is drawn, frame by frame: what a player watching it would see of its motion.
#include "drive/Driver.h"
#include "engine/room/RoomNetwork.h"
#include "game/battle/BattleController.h"

namespace tarnwick::drive {

/// puppet ACTOR SECONDS: runs frames for that long and notes, after each, the shared clock and where the puppet of that
/// actor is drawn. A frame without the puppet is noted without a place.
DRIVER_COMMAND(puppet) {
    const int actor = static_cast<int>(arguments.Number());
    const double seconds = arguments.Number();
    if (!BattleController::Instance) throw Error("There is no battle");
    if (BattleController::Instance->PlayerModel && BattleController::Instance->PlayerModel->ActorId == actor)
        throw Error("The actor {} is this player", actor);
    const net::RoomNetwork& network = driver.GetWorld().Get<net::RoomNetwork>();
    Json frames = Json::array();
    const auto note = [&] {
        Json frame = {{"time", network.Time()}};
        if (BattleController::Instance) {
            if (const Handle<Node> avatar = BattleController::Instance->AvatarNodeGet(actor)) {
                const Vector3 at = avatar->Position();
                frame["at"] = {at.x, at.y, at.z};
            }
        }
        frames.push_back(std::move(frame));
        return false;
    };
    driver.RunUntil(note, seconds);
    return {{"frames", std::move(frames)}};
}

}  // namespace tarnwick::drive
