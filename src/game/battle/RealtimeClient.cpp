/*
 * Turns the notifications of the room network into the flags IsConnected and Joined and the text
 * _failure, on which the routines wait. ConnectAndStart connects if needed, then joins, and brings
 * every failure to one exit that disconnects and throws. BattleExtensions keeps the local player's
 * record in a member property as JSON and reads the records of others back from theirs. Its cache
 * of sent texts is shared by the whole process and emptied on each join.
 */
#include "game/battle/RealtimeClient.h"

#include "engine/base/Log.h"
#include "engine/room/RoomNetwork.h"
#include "game/backend/RecordJson.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"

namespace tarnwick {

TARNWICK_COMPONENT(RealtimeClient);

net::RoomNetwork& RealtimeClient::Network() const {
    return GetWorld().Get<net::RoomNetwork>();
}

void RealtimeClient::OnCreate() {
    net::RoomNetwork& network = Network();
    network.OnConnected.Add(*this, [this] { OnConnectedToMaster(); });
    network.OnDisconnected.Add(*this, [this] { OnDisconnected(); });
    network.OnJoinedRoom.Add(*this, [this] { OnJoinedRoom(); });
    network.OnLeftRoom.Add(*this, [this] { OnLeftRoom(); });
    network.OnJoinFailed.Add(*this, [this](net::Refusal reason) {
        _failure = fmt::format("The room refused to seat the player: {}", EnumName(reason));
    });
}

void RealtimeClient::OnDestroy() {
    Disconnect();
}

void RealtimeClient::OnDisconnected() {
    // Keeps an earlier reason, so that a refused seat followed by a disconnect is still reported
    // as the refusal.
    if (!_failure) _failure = "The connection to the room service ended";
    IsConnected = false;
    Joined = false;
}

void RealtimeClient::OnJoinedRoom() {
    // A record text that equals the last one of the previous room must still reach this one.
    BattleExtensions::ClearSavedValues();
    // Set after the cache is cleared, because whoever waits for Joined may publish the record
    // straight away.
    Joined = true;
}

void RealtimeClient::ConnectNow() {
    net::ConnectSettings settings;
    settings.Host = Config::RealtimeHost();
    settings.Port = static_cast<std::uint16_t>(Config::RealtimePort());
    settings.AppId = Config::RealtimeAppId();
    settings.GameVersion = std::string(GameVersion);
    Network().Connect(settings);
}

void RealtimeClient::Connect(std::optional<MapInfo> mapInfo) {
    _mapInfo = std::move(mapInfo);
    ConnectNow();
}

void RealtimeClient::Disconnect() {
    Network().Disconnect();
}

Routine RealtimeClient::ConnectAndStart(std::string mapId, std::string roomId) {
    // A reason left from an earlier attempt would end the first wait at once.
    _failure.reset();
    const auto fail = [this]() -> bool { return _failure.has_value(); };
    if (!IsConnected) ConnectNow();
    const double connectStart = GetWorld().GetClock().Time();
    // The connect and the join each have their own 15 seconds, so the two waits together can last
    // about 30.
    co_await Until{[&] { return IsConnected || fail() || GetWorld().GetClock().Time() - connectStart > kPatience; }};
    if (IsConnected) {
        _failure.reset();
        net::RoomOptions options;
        options.MaxPlayers = MaxPlayers;
        options.CustomProperties["mid"] = mapId;
        const auto& client = GameController::Instance().Client;
        if (client) options.Ticket = client->RoomTicket;
        // A join that is not even accepted sets _failure, which ends the wait below at once
        // instead of after the full patience.
        if (!Network().JoinOrCreateRoom(roomId, options)) _failure = "The room service took no join";
        const double joinStart = GetWorld().GetClock().Time();
        co_await Until{[&] { return Joined || fail() || GetWorld().GetClock().Time() - joinStart > kPatience; }};
    }
    if (!Joined) {
        // Read before Disconnect, whose notification fills an empty _failure with its own text; a
        // timeout would then be reported as a lost connection.
        const std::string reason = _failure.value_or("The room service did not answer");
        Disconnect();
        GameController::Instance().OnConnectionLost();
        throw Error("{} (room {})", reason, roomId);
    }
}

Routine RealtimeClient::LeaveRoom() {
    if (!IsConnected) co_return;
    Network().LeaveRoom();
    // Both flags are down when this routine ends. ConnectAndStart skips connecting while
    // IsConnected is true, so starting it earlier could reuse the old connection.
    co_await Until{[this] { return !Joined; }};
    Disconnect();
    co_await Until{[this] { return !IsConnected; }};
}

void BattleExtensions::ClearSavedValues() {
    _savedValues.clear();
}

void BattleExtensions::_SetPlayerProp(const net::Member& player, const std::string& key, const std::string& value) {
    const auto saved = _savedValues.find(key);
    if (saved != _savedValues.end() && saved->second == value) return;
    if (!player.IsLocal) return;
    // The text is remembered only when the network took it, so a refused send is tried again on
    // the next call. The cache needs no player in its key, since nothing but the local member's
    // properties gets this far.
    if (World::Current().Get<net::RoomNetwork>().SetMemberProperties({{key, value}})) _savedValues[key] = value;
}

void BattleExtensions::BattlePlayerModelSet(const net::Member& player, BattlePlayerModel& model) {
    _SetPlayerProp(player, std::string(ModelKey), ::tarnwick::ToJson(model));
}

std::shared_ptr<BattlePlayerModel> BattleExtensions::BattlePlayerModelGet(const net::Member* player) {
    if (!player) return nullptr;
    const std::string* text = net::FindProperty<std::string>(player->CustomProperties, ModelKey);
    if (!text) return nullptr;
    try {
        auto model = std::make_shared<BattlePlayerModel>(FromJson<BattlePlayerModel>(*text));
        // Without a running game there is no item list, and the record is returned with its items
        // unresolved.
        if (const auto& game = GameController::Existing()) model->ResolveItems(game->AllItems());
        // A peer speaks only for itself, and its counter stays in range.
        model->ActorId = player->ActorNumber;
        // A counter out of range makes the whole record count as missing; callers get the same
        // null as for a member that has published nothing.
        if (model->UpdateIterator < 0 || model->UpdateIterator >= BattlePlayerModel::kIteratorSpan) return nullptr;
        return model;
    } catch (const std::exception& error) {
        Log::Warning("The record of player {} does not read: {}", player->ActorNumber, error.what());
        return nullptr;
    }
}

}  // namespace tarnwick
