#pragma once

#include <optional>
#include <string>

#include "engine/net/Room.h"
#include "engine/scene/Component.h"
#include "game/backend/BattleModes.h"

namespace tarnwick {

namespace net {
class RoomNetwork;
}

/// The process's connection to the room service, on the root object's node. Each battle uses a fresh connection:
/// LeaveRoom, then ConnectAndStart.
///
/// A connection or a join that fails (the service is down, the room is full, the seat is refused) ends
/// ConnectAndStart with an error, after the connection-lost panel is shown.
class RealtimeClient : public Component {
public:
    static constexpr std::string_view GameVersion = "v0.1";
    static constexpr int MaxPlayers = 20;
    /// Seconds that a connect or a join may take before it counts as failed.
    static constexpr double kPatience = 15;

    /// From the connected notification until the disconnected one.
    bool IsConnected = false;
    /// From the joined notification until the left one.
    bool Joined = false;

    /// Ends connected and inside the room `roomId`, which carries "mid" = `mapId` when this client made it.
    Routine ConnectAndStart(std::string mapId, std::string roomId);
    /// Ends out of the room and disconnected.
    Routine LeaveRoom();
    void Disconnect();
    /// Connects without joining.
    void Connect(std::optional<MapInfo> mapInfo = std::nullopt);

    net::RoomNetwork& Network() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnConnectedToMaster() { IsConnected = true; }
    void OnDisconnected();
    void OnJoinedRoom();
    void OnLeftRoom() { Joined = false; }
    void ConnectNow();

    std::optional<MapInfo> _mapInfo;
    /// Set by a refused join or a lost connection while ConnectAndStart waits.
    std::optional<std::string> _failure;
};

/// Publishing and reading the player property "model", and JSON of any record.
struct BattleExtensions {
    static constexpr std::string_view ModelKey = "model";

    static void BattlePlayerModelSet(const net::Member& player, class BattlePlayerModel& model);
    /// Null for a member without a readable record. Never throws.
    static std::shared_ptr<BattlePlayerModel> BattlePlayerModelGet(const net::Member* player);
    /// Sets one property of the local member unless the same text was the last one sent for that key.
    static void _SetPlayerProp(const net::Member& player, const std::string& key, const std::string& value);
    /// Forgets what was sent, so that a new room gets the record even when it has not changed.
    static void ClearSavedValues();

    template <class T>
    static std::string ToJson(const T& src, bool indented, bool ignoreDefault);

    static inline std::map<std::string, std::string> _savedValues;
};

}  // namespace tarnwick

#include "game/backend/RecordJson.h"

template <class T>
std::string tarnwick::BattleExtensions::ToJson(const T& src, bool indented, bool ignoreDefault) {
    return ::tarnwick::ToJson(src, indented, ignoreDefault);
}
