/*
 * Turns backend calls into an endpoint name, an escaped query or a JSON envelope, and a handler
 * that converts the reply, then hands them to DoGet or DoPost; the version check goes to the
 * network directly. Small adapters settle what the caller's callback hears when the reply is OK or
 * absent. Auth stores Token, which later calls put in their query or envelope, so it has to
 * succeed first. Arguments are taken by value because a coroutine may go on after its caller's
 * temporaries are gone, and the client must outlive the routines it started.
 */
#include "engine/base/Error.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/net/WebRequest.h"
#include "game/backend/Client.h"

namespace tarnwick {

namespace {

// Gives one value its spelling in a URL. An enumeration goes by name, so an endpoint that wants
// the number casts it first: BattleMode::Duel becomes "Duel", but
// static_cast<int>(ItemSlot::Heavy) becomes "8". A missing text is sent as an empty one.
template <class T>
std::string QueryValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (NamedEnum<T>) {
        return EnumName(value);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return net::EscapeUrl(value.value_or(""));
    } else {
        return net::EscapeUrl(fmt::to_string(value));
    }
}

// The format is a parameter, so fmt checks it at run time: a placeholder without a value throws
// when the endpoint is called. Texts are escaped before they are inserted, so an "&" in a name
// cannot start a new parameter.
template <class... Values>
std::string Query(std::string_view format, const Values&... values) {
    return fmt::format(fmt::runtime(format), QueryValue(values)...);
}

template <class T>
std::string Payload(const T& record) {
    return ToJson(record, /*indented=*/false, /*ignoreDefault=*/true);
}

// A POST carries the token here as Id and not in a query. Each call makes a new envelope, because
// DoPost may encipher Data in place.
std::shared_ptr<ServerRequest> Envelope(std::optional<std::string> token, std::string data) {
    return std::make_shared<ServerRequest>(ServerRequest{std::move(token), std::move(data)});
}

// Rejects a missing reply before parsing, since its Data is empty. It does not test for OK; an
// adapter that depends on that tests it first.
template <class T>
T Decode(const ServerResponse& response) {
    if (response.IsEmpty()) throw Error("The server did not reply");
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        return ParseJson(response.Data);
    } else {
        return FromJson<T>(response.Data);
    }
}

// The four ways in which an envelope, "OK" or empty, becomes the caller's result.

Client::OnResponse Flag(OnResult<bool> callback) {
    // A missing reply has the code "EMPTY", which is not "OK", so the caller hears false.
    return [callback = std::move(callback)](const ServerResponse& response) {
        if (callback) callback(response.IsOK());
    };
}

// For results without a value that could stand for failure: the callback is skipped unless the
// reply is OK, so a caller must not count on being called. The test comes before Decode, which
// throws on a missing reply.
template <class T>
Client::OnResponse OnSuccess(OnResult<T> callback) {
    return [callback = std::move(callback)](const ServerResponse& response) {
        if (response.IsOK() && callback) callback(Decode<T>(response));
    };
}

// A missing reply becomes nullopt and does not reach Decode, so the callback is called then too,
// unlike with OnSuccess.
template <class T>
Client::OnResponse OrNull(OnResult<std::optional<T>> callback) {
    return [callback = std::move(callback)](const ServerResponse& response) {
        if (callback) callback(response.IsOK() ? Decode<std::optional<T>>(response) : std::nullopt);
    };
}

// Decode runs before the callback is tested, so a missing reply throws even when nobody listens,
// and the routine that waits stops there.
template <class T>
Client::OnResponse Required(OnResult<T> callback) {
    return [callback = std::move(callback)](const ServerResponse& response) {
        T result = Decode<T>(response);
        if (callback) callback(std::move(result));
    };
}

// Both members are optional so that Auth can tell when the reply lacks one of them.
struct SignIn {
    std::optional<tarnwick::User> User;
    std::optional<std::string> Token;

    void Fields(FieldVisitor& field) {
        field("User", User);
        field("Token", Token);
    }
};

}  // namespace

Routine Client::Auth(Platform platform, std::string userId, std::string secret, std::string userName,
                     OnResult<User> callback, std::optional<std::string> payload) {
    std::string query =
        Query("platform={0}&userId={1}&secret={2}&userName={3}", static_cast<int>(platform), userId, secret, userName);
    // Left out altogether when there is none; a plain placeholder would send an empty payload.
    if (payload) query += Query("&payload={0}", payload);
    // Token is stored before the callback runs, so the callback can already start calls that need
    // the session. If the reply is incomplete, the throw comes first and an earlier Token stays.
    const auto signIn = [this, callback](const ServerResponse& response) {
        const auto reply = Decode<SignIn>(response);
        if (!reply.User || !reply.Token) throw Error("The sign-in reply lacks the player or the token");
        Token = reply.Token;
        if (callback) callback(*reply.User);
    };
    // With FailedAsLost off, a missing reply is not treated as a lost connection; Decode then
    // throws on the empty envelope. The re-sends keep their defaults, five at half a second.
    co_await DoGet("player/auth", query, signIn, {.FailedAsLost = false});
}

Routine Client::UserGet(OnResult<User> callback) {
    co_await DoGet("player/get", Query("token={0}", Token), OnSuccess(callback));
}

Routine Client::SetName(std::string name, OnResult<bool> callback) {
    co_await DoGet("player/name", Query("name={0}&token={1}", name, Token), Flag(callback));
}

// Attempts = 0 leaves a single try, and with no callback the caller does not learn how it went.
Routine Client::Online() {
    co_await DoGet(kKeepAlive, Query("token={0}", Token), {}, {.Attempts = 0});
}

Routine Client::MapPlayed(std::string mapId) {
    co_await DoGet("player/map", Query("mapId={0}&token={1}", mapId, Token));
}

Routine Client::NotificationsClear(OnResult<bool> callback) {
    co_await DoGet("player/notifications_clear", Query("token={0}", Token), Flag(callback));
}

Routine Client::UserState(OnResult<nlohmann::json> callback) {
    co_await DoGet("player/state", Query("token={0}", Token), OnSuccess(callback));
}

Routine Client::DailyChange(int rejectedId, OnResult<bool> callback) {
    co_await DoGet("player/daily_change", Query("rejectedId={0}&token={1}", rejectedId, Token), Flag(callback));
}

Routine Client::SessionExtend() {
    co_await DoGet("player/session_extend", Query("token={0}", Token));
}

Routine Client::BattleStart(std::string roomId) {
    co_await DoGet("battle/start", Query("roomId={0}&token={1}", roomId, Token));
}

Routine Client::BattleFinish(BattleFinishModel battleFinishModel) {
    co_await DoPost("battle/finish", Envelope(Token, Payload(battleFinishModel)), false);
}

// The type is written tarnwick::BattleResult because inside the class the plain name means this
// method.
Routine Client::BattleResult(std::string roomId, OnResult<tarnwick::BattleResult> callback) {
    co_await DoGet("battle/result", Query("roomId={0}&token={1}", roomId, Token), Required(callback));
}

Routine Client::RoomGet(std::optional<std::string> mapId, BattleMode mode, OnResult<nlohmann::json> callback) {
    // Needs the explicit OnResult type: Required deduces T from it and could not do so from a bare
    // lambda.
    const OnResult<nlohmann::json> seated = [this, callback](nlohmann::json room) {
        // Read before the room is moved into the callback. A room without a ticket clears the
        // earlier one, so the last room's ticket is not kept for this one.
        RoomTicket = room.value("ticket", "");
        if (callback) callback(std::move(room));
    };
    co_await DoGet("battle/room_get", Query("mapId={0}&mode={1}&token={2}", mapId, mode, Token), Required(seated));
}

Routine Client::RoomLeave() {
    co_await DoGet("battle/room_leave", Query("token={0}", Token));
}

Routine Client::RoomsStateGet(OnResult<std::optional<RoomsState>> callback) {
    co_await DoGet("battle/rooms_state", Query("token={0}", Token), OrNull(callback));
}

// Required stops the calling routine when no reply came, so its next steps do not run on a
// purchase whose outcome is unknown.
Routine Client::BuyItem(std::string itemId, int amount, OnResult<std::vector<int>> callback) {
    co_await DoGet("items/buy", Query("itemId={0}&amount={1}&token={2}", itemId, amount, Token), Required(callback));
}

// The slot goes as its number, and the numbering jumps: Main is 3, Special 7 and Heavy 8.
Routine Client::ItemSetSlot(std::string itemId, ItemSlot slot, OnResult<bool> callback) {
    // Flag around an empty callback would still be a handler; the empty OnResponse is what leaves
    // the reply unread.
    co_await DoGet("items/slot", Query("itemId={0}&slot={1}&token={2}", itemId, static_cast<int>(slot), Token),
                   callback ? Flag(callback) : OnResponse{});
}

Routine Client::ItemSpend(std::string itemId, int amount) {
    co_await DoGet("items/spend", Query("itemId={0}&amount={1}&token={2}", itemId, amount, Token));
}

Routine Client::ChipUpdrageCostGet(Chip chip, std::string itemId, OnResult<std::vector<int>> callback) {
    co_await DoGet("items/chip_cost", Query("chipStr={0}&itemId={1}", chip.SerializeToString(), itemId),
                   OnSuccess(callback));
}

Routine Client::ChipUpdrageItem(Chip chip, std::string itemId, OnResult<bool> callback) {
    co_await DoGet("items/chip_upgrade",
                   Query("chipStr={0}&itemId={1}&token={2}", chip.SerializeToString(), itemId, Token), Flag(callback));
}

Routine Client::RouletteItemsGet(OnResult<std::optional<std::vector<RouletteItem>>> callback) {
    co_await DoGet("items/roulette_items", Query("token={0}", Token), OrNull(callback));
}

// None does not prove that the backend made no spin: the request may have arrived and only its
// reply been lost.
Routine Client::RouletteSpin(OnResult<std::optional<RouletteItem>> callback) {
    co_await DoGet("items/roulette_spin", Query("token={0}", Token), OrNull(callback));
}

// The callback is wrapped without a test, so DoGet gets a handler even when nobody listens, unlike
// in ItemSetSlot.
Routine Client::ChipAdd(Chip chip, OnResult<bool> callback) {
    co_await DoGet("service/chip_add", Query("chipStr={0}&token={1}", chip.SerializeToString(), Token), Flag(callback));
}

Routine Client::MobileAdReward(AdRewards rewardType, OnResult<Reward> callback) {
    const std::string payload =
        fmt::format(R"({{"rewardType":{},"date":{}}})", static_cast<int>(rewardType), Random::Value());
    co_await DoPost("mobile/ad_reward", Envelope(Token, payload), true, OnSuccess(callback));
}

Routine Client::MobileAdRewardRequest(OnResult<AdPotentialReward> callback) {
    co_await DoGet("mobile/request_ad", Query("token={0}", Token), OnSuccess(callback));
}

Routine Client::MobileVersionGet(OnResult<int> callback) {
    // Bypasses DoGet, so no envelope, token, re-send or hook is involved and the body is a bare
    // number.
    net::WebRequest request(BaseUrl + "mobile/version");
    co_await request;
    // "12" gives 12; a failed request or a text that is no number gives 0. The callback is called
    // without a test, so it must be set.
    callback(request.HasFailed() ? 0 : ParseInt(request.Text()).value_or(0));
}

Routine Client::ClanCreate(Clan clan, OnResult<bool> callback) {
    co_await DoPost("clan/create", Envelope(Token, Payload(clan)), false, callback ? Flag(callback) : OnResponse{});
}

Routine Client::ClanUpdate(Clan clan, OnResult<bool> callback) {
    co_await DoPost("clan/update", Envelope(Token, Payload(clan)), false, callback ? Flag(callback) : OnResponse{});
}

Routine Client::ClanDelete(std::string clanId, OnResult<bool> callback) {
    co_await DoGet("clan/delete", Query("clanId={0}&token={1}", clanId, Token), Flag(callback));
}

Routine Client::ClanGetDetail(std::string clanId, OnResult<nlohmann::json> callback) {
    co_await DoGet("clan/get_detail", Query("clanId={0}&token={1}", clanId, Token), OnSuccess(callback));
}

Routine Client::ClanLeave(OnResult<bool> callback) {
    co_await DoGet("clan/leave", Query("token={0}", Token), Flag(callback));
}

Routine Client::ClanInviteJoin(std::string userId, OnResult<bool> callback) {
    co_await DoGet("clan/invite_join", Query("userId={0}&token={1}", userId, Token), Flag(callback));
}

Routine Client::ClanRequestJoin(std::string clanId, OnResult<bool> callback) {
    co_await DoGet("clan/request_join", Query("clanId={0}&token={1}", clanId, Token), Flag(callback));
}

// Full is an answer and not a refusal: it comes as the data of an OK reply, so the callback has to
// look at the value.
Routine Client::ClanAcceptRelation(std::string relationId, OnResult<ClanAcceptResult> callback) {
    co_await DoGet("clan/accept_relation", Query("relationId={0}&token={1}", relationId, Token), OnSuccess(callback));
}

Routine Client::ClanRemoveRelation(std::string relationId, OnResult<bool> callback) {
    co_await DoGet("clan/remove_relation", Query("relationId={0}&token={1}", relationId, Token), Flag(callback));
}

Routine Client::ClansSearch(std::string query, bool topMode, OnResult<ClanSearchResult> callback) {
    co_await DoGet("clan/search", Query("query={0}&topMode={1}&token={2}", query, topMode, Token), OnSuccess(callback));
}

Routine Client::ClansCheckName(std::string name, OnResult<bool> callback) {
    co_await DoGet("clan/check_name", Query("name={0}&token={1}", name, Token),
                   [callback](const ServerResponse& response) {
                       // Data is JSON text, so a free name is exactly the word true. Testing for
                       // OK first keeps a missing reply from passing for a taken name.
                       if (response.IsOK() && callback) callback(response.Data == "true");
                   });
}

Routine Client::ClanUserGetRequests(OnResult<std::vector<UserRelation>> callback) {
    co_await DoGet("clan/user_get_requests", Query("token={0}", Token), OnSuccess(callback));
}

Routine Client::ClanGetRequests(OnResult<nlohmann::json> callback) {
    co_await DoGet("clan/get_requests", Query("token={0}", Token), OnSuccess(callback));
}

Routine Client::ClansKickUser(std::string userId, OnResult<bool> callback) {
    co_await DoGet("clan/kick", Query("userId={0}&token={1}", userId, Token), Flag(callback));
}

Routine Client::ClansExpand(OnResult<bool> callback) {
    co_await DoGet("clan/expand", Query("token={0}", Token), Flag(callback));
}

Routine Client::ClanUserGetInvites(OnResult<nlohmann::json> callback) {
    co_await DoGet("clan/user_get_invites", Query("token={0}", Token), OnSuccess(callback));
}

Routine Client::FriendCreateInvite(std::string userId, OnResult<bool> callback) {
    co_await DoGet("friend/relation_create",
                   Query("userId={0}&type={1}&token={2}&payload", userId, UserRelationType::FriendRequest, Token),
                   callback ? Flag(callback) : OnResponse{});
}

// Shares its endpoint with FriendCreateInvite; the type, sent by name, tells the two apart, here
// as "type=SocialInvite".
Routine Client::FriendCreateSocialInvite(std::string userId, std::string payload, OnResult<bool> callback) {
    co_await DoGet(
        "friend/relation_create",
        Query("userId={0}&type={1}&payload={2}&token={3}", userId, UserRelationType::SocialInvite, payload, Token),
        callback ? Flag(callback) : OnResponse{});
}

Routine Client::FriendsList(OnResult<std::vector<UserInfoFriend>> callback) {
    co_await DoGet("friend/list", Query("token={0}", Token), OnSuccess(callback));
}

Routine Client::FriendRemove(std::string userId, OnResult<bool> callback) {
    co_await DoGet("friend/delete", Query("userId={0}&token={1}", userId, Token), Flag(callback));
}

Routine Client::FriendsPendingList(OnResult<std::vector<UserInfoFriend>> callback) {
    co_await DoGet("friend/pending", Query("token={0}", Token), OnSuccess(callback));
}

// False covers a lost reply too, when the backend may already have accepted the request.
Routine Client::FriendPendingAccept(std::string userId, OnResult<bool> callback) {
    co_await DoGet("friend/accept", Query("userId={0}&token={1}", userId, Token), Flag(callback));
}

Routine Client::FriendPendingReject(std::string userId, OnResult<bool> callback) {
    co_await DoGet("friend/reject", Query("userId={0}&token={1}", userId, Token), Flag(callback));
}

Routine Client::FriendsSearch(std::string query, OnResult<std::vector<UserInfoFriend>> callback) {
    co_await DoGet("friend/search", Query("query={0}&token={1}", query, Token), OnSuccess(callback));
}

Routine Client::FriendDetailedGet(std::string userId, OnResult<nlohmann::json> callback) {
    co_await DoGet("friend/get", Query("userId={0}&token={1}", userId, Token), OnSuccess(callback));
}

}  // namespace tarnwick
