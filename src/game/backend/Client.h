#pragma once

#include "game/backend/BattleModes.h"
#include "game/backend/BattleRecords.h"
#include "game/backend/PlayerRecords.h"
#include "game/backend/RestClient.h"
#include "game/backend/SocialRecords.h"

namespace tarnwick {

struct RequestOptions {
    bool DecryptReponse = false;
    bool ThrowException = true;

    // A POST is never re-sent, and a missing reply to it is always a lost connection.
    bool FailedAsLost = true;
    int Attempts = 5;           ///< Re-sends after the first failure.
    float WaitInterval = 0.5f;  ///< Seconds between them.
};

/// The backend's API, one routine per endpoint.
///
/// - Without a token, a GET that needs one ends at once and calls nothing.
/// - A refusal throws an Error with the backend's text, so the routine that waits goes no further. An endpoint
///   without a callback does not read its reply, and a refusal goes unnoticed.
/// - Without a reply, Hooks::OnConnectionLost runs. Then a bool callback gets false, an optional one gets none, and
///   any other is not called.
class Client : public RestClient {
public:
    /// How the client reaches the game. Each may be left empty.
    struct Hooks {
        std::function<void()> OnConnectionLost;
        /// In its place when the sign-in gets no reply.
        std::function<void()> OnNoConnection;
        /// Asked at each use: whether requests and replies go to the log.
        std::function<bool()> NetworkLog;
        /// A request that changes the account was refused or got no reply, after its own reaction: the account that
        /// the game shows may no longer be the backend's.
        std::function<void()> OnChangeFailed;
    };
    using OnResponse = std::function<void(const ServerResponse&)>;

    explicit Client(std::string baseUrl, Hooks hooks = {}) : RestClient(std::move(baseUrl)), _hooks(std::move(hooks)) {}

    /// The session; none until Auth has succeeded.
    std::optional<std::string> Token;
    /// Proves to the room service the seat that the last RoomGet took. The token itself never travels there.
    std::string RoomTicket;

    Routine DoGet(std::string endpoint, std::string paramString, OnResponse callback = {}, RequestOptions options = {});
    /// With `encrypt`, the envelope's Data is enciphered in place.
    Routine DoPost(std::string endpoint, std::shared_ptr<ServerRequest> bReq, bool encrypt, OnResponse callback = {},
                   RequestOptions options = {});

    /// Signs in and sets Token. Throws without a reply.
    Routine Auth(Platform platform, std::string userId, std::string secret, std::string userName,
                 OnResult<User> callback = {}, std::optional<std::string> payload = std::nullopt);

    // The player.
    Routine UserGet(OnResult<User> callback);
    Routine SetName(std::string name, OnResult<bool> callback);
    /// The keep-alive: never re-sent, never logged.
    Routine Online();
    Routine MapPlayed(std::string mapId);
    Routine NotificationsClear(OnResult<bool> callback);
    Routine UserState(OnResult<nlohmann::json> callback);
    Routine DailyChange(int rejectedId, OnResult<bool> callback);
    Routine SessionExtend();

    // Battles.
    Routine BattleStart(std::string roomId);
    Routine BattleFinish(BattleFinishModel battleFinishModel);
    /// Throws without a reply.
    Routine BattleResult(std::string roomId, OnResult<tarnwick::BattleResult> callback);
    /// Throws without a reply.
    Routine RoomGet(std::optional<std::string> mapId, BattleMode mode, OnResult<nlohmann::json> callback);
    Routine RoomLeave();
    Routine RoomsStateGet(OnResult<std::optional<RoomsState>> callback);

    // Items and chips.
    /// Throws without a reply.
    Routine BuyItem(std::string itemId, int amount, OnResult<std::vector<int>> callback);
    /// `callback` hears whether the backend answered "OK"; a refusal then is also an error.
    Routine ItemSetSlot(std::string itemId, ItemSlot slot, OnResult<bool> callback = {});
    Routine ItemSpend(std::string itemId, int amount);
    Routine ChipUpdrageCostGet(Chip chip, std::string itemId, OnResult<std::vector<int>> callback);
    Routine ChipUpdrageItem(Chip chip, std::string itemId, OnResult<bool> callback);
    Routine RouletteItemsGet(OnResult<std::optional<std::vector<RouletteItem>>> callback);
    Routine RouletteSpin(OnResult<std::optional<RouletteItem>> callback);
    /// A developer's endpoint. `callback` hears whether the backend answered "OK"; a refusal then is also an error.
    Routine ChipAdd(Chip chip, OnResult<bool> callback = {});

    // Videos and the version.
    Routine MobileAdReward(AdRewards rewardType, OnResult<Reward> callback = {});
    Routine MobileAdRewardRequest(OnResult<AdPotentialReward> callback);
    /// Reports every failure as version 0, and nothing else comes of it.
    Routine MobileVersionGet(OnResult<int> callback);

    // Clans.
    /// With `callback`, the reply is read as for a success flag, so that a refusal throws.
    Routine ClanCreate(Clan clan, OnResult<bool> callback = {});
    Routine ClanUpdate(Clan clan, OnResult<bool> callback = {});
    Routine ClanDelete(std::string clanId, OnResult<bool> callback);
    Routine ClanGetDetail(std::string clanId, OnResult<nlohmann::json> callback);
    Routine ClanLeave(OnResult<bool> callback);
    Routine ClanInviteJoin(std::string userId, OnResult<bool> callback);
    Routine ClanRequestJoin(std::string clanId, OnResult<bool> callback);
    Routine ClanAcceptRelation(std::string relationId, OnResult<ClanAcceptResult> callback);
    Routine ClanRemoveRelation(std::string relationId, OnResult<bool> callback);
    Routine ClansSearch(std::string query, bool topMode, OnResult<ClanSearchResult> callback);
    /// True when the name is free. Without a reply the callback is not called.
    Routine ClansCheckName(std::string name, OnResult<bool> callback);
    Routine ClanUserGetRequests(OnResult<std::vector<UserRelation>> callback);
    Routine ClanGetRequests(OnResult<nlohmann::json> callback);
    Routine ClansKickUser(std::string userId, OnResult<bool> callback);
    Routine ClansExpand(OnResult<bool> callback);
    Routine ClanUserGetInvites(OnResult<nlohmann::json> callback);

    // Friends.
    /// `callback` hears whether the backend answered "OK"; a refusal then is also an error.
    Routine FriendCreateInvite(std::string userId, OnResult<bool> callback = {});
    Routine FriendCreateSocialInvite(std::string userId, std::string payload, OnResult<bool> callback = {});
    Routine FriendsList(OnResult<std::vector<UserInfoFriend>> callback);
    Routine FriendRemove(std::string userId, OnResult<bool> callback);
    Routine FriendsPendingList(OnResult<std::vector<UserInfoFriend>> callback);
    Routine FriendPendingAccept(std::string userId, OnResult<bool> callback);
    Routine FriendPendingReject(std::string userId, OnResult<bool> callback);
    Routine FriendsSearch(std::string query, OnResult<std::vector<UserInfoFriend>> callback);
    Routine FriendDetailedGet(std::string userId, OnResult<nlohmann::json> callback);

private:
    static constexpr const char* kKeepAlive = "player/online";

    bool IsLogging() const { return _hooks.NetworkLog && _hooks.NetworkLog(); }
    void Deliver(std::string_view endpoint, const std::string& text, const OnResponse& callback,
                 const RequestOptions& options, bool isPost);

    Hooks _hooks;
};

}  // namespace tarnwick
