#include "drive/game/FriendCommands.h"

#include "drive/game/CatalogueCommands.h"
#include "drive/game/ScreenCommands.h"
#include "game/backend/RecordJson.h"
#include "game/core/GameController.h"
#include "game/menus/FriendsScreen.h"
#include "game/menus/LeadersScreen.h"
#include "game/ui/ScreenManager.h"
#include "support/ApiPlayer.h"

namespace tarnwick::drive {
namespace {

/// Names that players may choose, at the longest, with tags, slots, quotes and other scripts, all of which must be
/// shown as they are.
constexpr const char* kFriendNames[] = {"Александра Воронцова", "<color=red>Ли", "王小明的战队长龙"};
constexpr const char* kRequestNames[] = {"{0} Шрёдингер", "\"Маша\" O'Neil"};
constexpr const char* kOtherNames[] = {"Zoë «Ночь» Kraft"};
/// Nobody's friend yet, and in no clan.
constexpr const char* kStrangerName = "Маргарита Светлова";

GameController& Root() {
    GameController& root = GameController::Instance();
    if (!root.Client || !root.Client->Token || !root.Character) throw Error("Nobody is signed in: run \"signin\"");
    return root;
}

/// Another player on the signed-in host, named, who may already exist from an earlier call.
ApiPlayer OtherPlayer(const std::string& name) {
    ApiPlayer other(Root().Client->BaseUrl, "a device for " + name);
    other.Get("player/name", {{"name", name}});
    return other;
}

/// The signed-in player's own request, as the game would send it.
void AsMe(const std::string& endpoint, const ApiPlayer::Query& query) {
    std::string url = Root().Client->BaseUrl + endpoint + "?";
    for (const auto& [name, value] : query) url += name + "=" + net::EscapeUrl(value) + "&";
    net::WebRequest request(url + "token=" + *Root().Client->Token);
    const auto reply = FromJson<ServerResponse>(Await(request));
    if (!reply.IsOK()) throw Error("{}: {}", endpoint, reply.Error);
}

}  // namespace

namespace {

void AskToBeFriends(const ApiPlayer& other) {
    try {
        other.Get("friend/relation_create",
                  {{"userId", Root().Character->Id}, {"type", "FriendRequest"}, {"payload", ""}});
    } catch (const Error&) {  // NOLINT(bugprone-empty-catch): friends or asked already, from an earlier call
    }
}

FriendsScreen& ShowFriends(Driver& driver, size_t menuEntry) {
    const Handle<FriendsScreen> friends = Manager().Screens.Friends.As<FriendsScreen>();
    if (!friends) throw Error("There is no friends screen");
    friends->Show();
    driver.RunFrame();
    friends->Controls.MenuButtons[menuEntry]->Controls.Toggle->SetIsOn(true);
    driver.RunFrame();
    return *friends;
}

/// Until the page's list has come from the host, or for at most 10 seconds.
void AwaitRows(Driver& driver, const widgets::Rect& content) {
    const Handle<Node> holder(&content.GetNode());
    driver.AwaitAnswer([holder] { return holder && !holder->Children().empty(); }, 10, "The list did not come");
}

/// Until the profile overlay shows, or for at most 10 seconds.
void AwaitProfile(Driver& driver, FriendsScreen& friends) {
    const Handle<Node> profile(&friends.Controls.Profile->GetNode());
    driver.AwaitAnswer([profile] { return profile && profile->IsActive(); }, 10, "The profile did not come");
}

/// A profile from that page: the first friend's, who wears armour, or the last recommended player's.
void ShowProfile(Driver& driver, size_t menuEntry) {
    MakeFriends(driver);
    FriendsScreen& friends = ShowFriends(driver, menuEntry);
    const widgets::Rect& content =
        menuEntry == 0 ? *friends.Controls.Friends->Controls.Content : *friends.Controls.Search->Controls.Holder;
    AwaitRows(driver, content);
    const auto& rows = content.GetNode().Children();
    const Node& row = menuEntry == 0 ? *rows.front() : *rows.back();
    friends.ProfileShow(menuEntry == 0 ? row.Require<FriendsItem>().Friend.UserId
                                       : row.Require<FriendsSearchItem>().Friend.UserId);
    AwaitProfile(driver, friends);
}

/// The signed-in player, talking to the host directly.
ApiPlayer Me() {
    // A throwaway sign-in, replaced at once by the game's own session.
    ApiPlayer me(Root().Client->BaseUrl, "a device for the signed-in player");
    me.Token = *Root().Client->Token;
    me.Id = Root().Character->Id;
    return me;
}

/// The signed-in player's own clan, which the first friend has joined; the game reads the player again.
void MakeOwnClan(Driver& driver) {
    Clan clan;
    clan.Name = "Ночные Совы 2026";
    clan.Description = "Играем честно, побеждаем вместе.";
    clan.IconIndex = 4;
    Me().Post("clan/create", ToJson(clan, /*indented=*/false, /*ignoreDefault=*/true));
    const ApiPlayer member = OtherPlayer(kFriendNames[0]);
    Me().Get("clan/invite_join", {{"userId", member.Id}});
    const auto invites = member.Get("clan/user_get_invites");
    member.Get("clan/accept_relation", {{"relationId", invites["relations"].at(0).get<std::string>()}});
    const RoutineHandle reload = Root().StartRoutine(Root().LoadUser(true));
    driver.AwaitAnswer([&reload] { return reload.IsDone(); }, 20, "The player's reload took too long");
}

/// The owner of a clan looks at a player: a stranger, whom he can befriend and invite, or the friend in his clan,
/// whom he can kick.
void ShowProfileToClanOwner(Driver& driver, bool member) {
    MakeFriends(driver);
    MakeOwnClan(driver);
    FriendsScreen& friends = ShowFriends(driver, 0);
    friends.ProfileShow(OtherPlayer(member ? kFriendNames[0] : kStrangerName).Id);
    AwaitProfile(driver, friends);
}

void ShowLeaders(Driver& driver, size_t menuEntry) {
    const Handle<LeadersScreen> leaders = Manager().Screens.Leaders.As<LeadersScreen>();
    if (!leaders) throw Error("There are no leaderboards");
    leaders->Show();
    driver.RunFrame();
    leaders->Controls.MenuButtons[menuEntry]->Controls.Toggle->SetIsOn(true);
}

}  // namespace

/// The first friend wears what the starting purse buys: the cork vest and Marla's skin.
void Dress(const ApiPlayer& player) {
    try {
        for (const auto& [item, slot] :
             {std::pair("armor_1", ItemSlot::Armor), std::pair("skin_marla", ItemSlot::Skin)}) {
            player.Get("items/buy", {{"itemId", item}, {"amount", "1"}});
            player.Get("items/slot", {{"itemId", item}, {"slot", std::to_string(static_cast<int>(slot))}});
        }
    } catch (const Error&) {  // NOLINT(bugprone-empty-catch): bought and worn already
    }
}

void MakeFriends(Driver& driver) {
    LoadCatalogue(driver);
    for (const char* name : kFriendNames) {
        const ApiPlayer other = OtherPlayer(name);
        if (name == kFriendNames[0]) Dress(other);
        AskToBeFriends(other);
        try {
            AsMe("friend/accept", {{"userId", other.Id}});
        } catch (const Error&) {  // NOLINT(bugprone-empty-catch): friends already
        }
    }
    for (const char* name : kRequestNames) AskToBeFriends(OtherPlayer(name));
    // The player has asked this one, so the search shows that the request went.
    for (const char* name : kOtherNames) {
        const ApiPlayer other = OtherPlayer(name);
        try {
            AsMe("friend/relation_create", {{"userId", other.Id}, {"type", "FriendRequest"}, {"payload", ""}});
        } catch (const Error&) {  // NOLINT(bugprone-empty-catch): asked already
        }
    }
}

std::vector<ScreenOpener> FriendOpeners() {
    const auto page = [](size_t entry, const widgets::Rect& (*content)(FriendsScreen&)) {
        return [entry, content](Driver& driver) {
            MakeFriends(driver);
            AwaitRows(driver, content(ShowFriends(driver, entry)));
        };
    };
    return {
        {"friends",
         page(0, [](FriendsScreen& s) -> const widgets::Rect& { return *s.Controls.Friends->Controls.Content; }), true},
        {"friends_none", [](Driver& driver) { ShowFriends(driver, 0); }, true},
        {"friends_search",
         page(1, [](FriendsScreen& s) -> const widgets::Rect& { return *s.Controls.Search->Controls.Holder; }), true},
        {"friends_invites",
         page(2, [](FriendsScreen& s) -> const widgets::Rect& { return *s.Controls.Invites->Controls.Content; }), true},
        {"friends_profile", [](Driver& driver) { ShowProfile(driver, 0); }, true},
        {"friends_profile_stranger", [](Driver& driver) { ShowProfile(driver, 1); }, true},
        {"friends_profile_guest", [](Driver& driver) { ShowProfileToClanOwner(driver, false); }, true},
        {"friends_profile_member", [](Driver& driver) { ShowProfileToClanOwner(driver, true); }, true},
        {"leaders", [](Driver& driver) { ShowLeaders(driver, 0); }},
        {"leaders_players", [](Driver& driver) { ShowLeaders(driver, 1); }},
        {"leaders_clans", [](Driver& driver) { ShowLeaders(driver, 2); }},
        {"leaders_builders", [](Driver& driver) { ShowLeaders(driver, 3); }},
    };
}

/// friends_fill: gives the signed-in player three friends, two friend requests and one more player whom the player has
/// asked, with names that test how texts are shown.
DRIVER_COMMAND(friends_fill) {
    MakeFriends(driver);
    return {};
}

DRIVER_STATE(Friends) {
    const auto& game = GameController::Existing();
    if (!game || !game->Character) return;
    state["player"] = {{"id", game->Character->Id}, {"name", game->Character->Name}};
}

}  // namespace tarnwick::drive
