/*
 * Signs devices in, delivers the player's account and makes the player's own small edits to it.
 * Sign-in finds or creates the account by a hash of the device identifier, then opens a session
 * whose token is returned with the player. Sign-in and the plain fetch both read the account
 * through Delivered, and the NotificationsSent it records decides what a later clearing removes.
 * The edits go through EditAccount, so a check that fails inside one leaves nothing saved.
 */
#include "host/Secrets.h"
#include "host/Sessions.h"
#include "host/api/Progress.h"

namespace tarnwick::host {
namespace {

constexpr TextLimits kNameLimits{"A name", PlayerText::PlayerName.Shortest, PlayerText::PlayerName.Longest};
constexpr std::size_t kLongestDeviceId = 256;

/// The player as the client gets it. The day turns only here, so that a round always counts for the quests that the
/// client knows.
User Delivered(Call& call, const std::string& playerId) {
    Account account = call.Players.Load(playerId);
    const bool isNewDay = TurnDay(call, account);
    const int waiting = static_cast<int>(account.Notifications.size());
    // The exchange stands first because || would otherwise skip it on a new day and leave the
    // count out of date. With the same count on the same day, nothing is written.
    if (std::exchange(account.NotificationsSent, waiting) != waiting || isNewDay) call.Players.Save(account);
    return std::move(account.Seen());
}

/// The device identifier alone finds the account. The "userId" is public, so it proves nothing.
std::string Auth(Call& call) {
    Require(call.Enum<Platform>("platform") == Platform::DroidAnonym, "This host signs in devices only");
    constexpr const char* kNoDevice = "The sign-in has no device identifier";
    const auto device = Parsed(kNoDevice, [&] { return ParseJson(call.Text("payload")).at("u").get<std::string>(); });
    Require(!device.empty() && device.size() <= kLongestDeviceId, kNoDevice);

    // Only the hash is handed to the player store, both to look the device up and to register it.
    const std::string deviceHash = HashOfSecret(device);
    auto playerId = call.Players.IdOfDevice(deviceHash);
    if (!playerId) {
        const Account account = NewAccount(call);
        call.Players.Add(account, deviceHash);
        playerId = account.Id;
    }
    call.Players.NoteSignIn(*playerId, call.Now);
    // Written as text, so that the player's members keep the order of its table.
    const std::string user = ToJson(Delivered(call, *playerId));
    // The token is dumped as JSON to get its quotes and escapes; the player is JSON already and
    // goes in as it stands.
    return fmt::format(R"({{"User":{},"Token":{}}})", user, nlohmann::json(call.Sessions.Open(*playerId)).dump());
}

std::string GetPlayer(Call& call) {
    return ToJson(Delivered(call, call.PlayerId));
}

/// Presenting the token has already renewed the session.
std::string Online(Call&) {
    return kDone;
}

std::string ExtendSession(Call& call) {
    call.Sessions.Renew(call.Token, Sessions::kExtendedLifetime);
    return kDone;
}

std::string State(Call& call) {
    return nlohmann::json{
        {"friendsPending", call.Relations.OfTarget(UserRelationType::FriendRequest, call.PlayerId).size()},
        {"clanInvites", call.Relations.OfPlayer(UserRelationType::ClanJoinInvite, call.PlayerId).size()},
        {"seasonEnd", FormatDateTime(call.Clans.SeasonEnd())}}
        .dump();
}

std::string SetName(Call& call) {
    EditAccount(call, call.PlayerId,
                [&](Account& account) { account.Name = CheckedText(call.Text("name"), kNameLimits); });
    return kDone;
}

std::string MapPlayed(Call& call) {
    // Notes the ID of the map found in the game data rather than the client's own text.
    call.Players.NoteMapPlayed(call.Data.MapById(call.Text("mapId")).ID);
    return kDone;
}

std::string ChangeQuest(Call& call) {
    EditAccount(call, call.PlayerId, [&](Account& account) {
        auto& quests = account.DailyQuests.Items;
        const auto rejected = std::ranges::find(quests, call.Int("rejectedId"), &UserDailyQuest::Id);
        const auto spare = std::ranges::find(quests, DailyQuestState::None, &UserDailyQuest::State);
        // The rejected quest stays in the list under its new state, so each change uses up one
        // quest that was still in state None.
        Require(rejected != quests.end() && rejected->State == DailyQuestState::Active, "This task cannot be changed");
        Require(spare != quests.end(), "No more tasks can be changed today");
        rejected->State = DailyQuestState::Rejected;
        spare->State = DailyQuestState::Active;
        // If quest 2 gives way to spare 4, quest 4 takes over quest 2's Position.
        spare->Position = rejected->Position;
    });
    return kDone;
}

std::string ClearNotifications(Call& call) {
    EditAccount(call, call.PlayerId, [](Account& account) {
        auto& notifications = account.Notifications;
        // The notifications already delivered are at the front: with 3 sent and 2 added since, the
        // first 3 go and the 2 unseen ones stay. The count must drop to 0 with them, or the next
        // clearing would remove unseen ones.
        notifications.erase(notifications.begin(), notifications.begin() + std::exchange(account.NotificationsSent, 0));
    });
    return kDone;
}

}  // namespace

std::vector<Endpoint> PlayerEndpoints() {
    using enum Endpoint::Kinds;
    return {
        {"player/auth", Open, Auth},
        {"player/get", Get, GetPlayer},
        {"player/online", Get, Online},
        {"player/session_extend", Get, ExtendSession},
        {"player/state", Get, State},
        {"player/name", Get, SetName},
        {"player/map", Get, MapPlayed},
        {"player/daily_change", Get, ChangeQuest},
        {"player/notifications_clear", Get, ClearNotifications},
    };
}

}  // namespace tarnwick::host
