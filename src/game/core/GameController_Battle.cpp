/*
 * Takes the player from the menus, or from a running battle, into a new one. StartBattle quiets
 * the lobby and starts startBattleAsync on the root object, so closing the screens does not end
 * the launch. That routine gets a room from the backend, leaves the old battle and room, connects
 * to the new room, loads the map and at last creates the battle from its template.
 */
#include "engine/base/Log.h"
#include "game/battle/BattleController.h"
#include "game/battle/RealtimeClient.h"
#include "game/core/AssetManager.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"
#include "game/core/LoadingController.h"
#include "game/core/RoomReply.h"
#include "game/menus/LobbyScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

void GameController::StartBattle(MapInfo mapInfo, BattleModeInfo modeInfo) {
    if (ScreenManager && ScreenManager->Screens.Lobby) {
        ScreenManager->Screens.Lobby->StopAllRoutines();
        // The lobby's refresh runs on this object, so that other screens do not end it; the launch does.
        if (const Handle<LobbyScreen> lobby = ScreenManager->Screens.Lobby.As<LobbyScreen>()) lobby->StopRefresh();
    }
    StartRoutine(startBattleAsync(std::move(mapInfo), modeInfo));
}

Routine GameController::startBattleAsync(MapInfo mapInfo, BattleModeInfo modeInfo) {
    AssetManager& assets = AssetManager::Instance();
    if (_loadedMap) {
        assets.UnloadBundle(_loadedMap->File);
        assets.UnloadBundle(_loadedMap->File + "_assets");
    }
    LoadingController::StartLoading();

    // Left empty, it asks the backend for no particular map.
    std::optional<std::string> mapId;
    if (Config::IsDebug()) {
        // The debug panel's choice decides, and a random map until one is chosen there.
        if (Config::OverrideMap && *Config::OverrideMap != MapInfo::Random().ID) mapId = Config::OverrideMap;
    } else if (!mapInfo.IsRandom) {
        mapId = mapInfo.ID;
    }

    std::optional<nlohmann::json> room;
    co_await Client->RoomGet(mapId, modeInfo.Mode, [&room](nlohmann::json reply) { room = std::move(reply); });
    // The variable is filled only by the callback, so it is still empty here if no reply was
    // passed on.
    if (!room) throw Error("The room reply is not an object");
    const RoomReply reply = RoomReply::Read(*room, MapInfos);
    const std::string& roomId = reply.RoomId;
    const std::string& repliedMap = reply.Map.ID;
    // The reply decides the map from here on; for a random request this is where the real one
    // becomes known.
    mapInfo = reply.Map;

    if (BattleController::Instance) BattleController::Instance->GetNode().Destroy();
    co_await RealtimeClient->LeaveRoom();
    if (ScreenManager) ScreenManager->CloseAll();
    co_await RealtimeClient->ConnectAndStart(repliedMap, roomId);

    // Set before BattleTemplate is instantiated below, so the new battle finds its map, mode and
    // room ready.
    BattleController::MapInfo = mapInfo;
    BattleController::ModeInfo = modeInfo;
    BattleController::RoomId = roomId;
    StartRoutine(Client->MapPlayed(mapInfo.ID));

    // CloseAll has closed the menus by now, so the lobby is shown again behind the panel.
    // OnNoConnection also takes the loading overlay down.
    const auto errorRoad = [this, &assets] {
        if (ScreenManager && ScreenManager->Screens.Lobby) ScreenManager->Screens.Lobby->Show();
        Log::Error("{}", assets.Error.value_or("The map did not load"));
        OnNoConnection();
    };
    co_await AssetManager::LoadMapAssets(mapInfo.File + "_assets");
    // Checked after each load, so a failed asset bundle ends the launch before the scene is tried.
    if (assets.Error) {
        errorRoad();
        co_return;
    }
    co_await AssetManager::LoadMapScene(mapInfo.File);
    if (assets.Error) {
        errorRoad();
        co_return;
    }
    // Remembered so that the next launch can unload this map's two bundles.
    _loadedMap = mapInfo;
    GetWorld().Instantiate(BattleTemplate);
}

}  // namespace tarnwick
