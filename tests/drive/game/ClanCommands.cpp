/*
 * Fills the host with clans, opens one page of the clan screen on top of them and reports what the
 * client then holds and shows. The other players act straight on the host through ApiPlayer, so
 * the game's own client knows nothing of their clans, invitations and requests until it reads
 * them. ShowClanPage therefore makes its host calls first, then reloads the player and the
 * counters, and only then shows the screen. Most pages end with a wait for a sign that their data
 * has come.
 */
#include "drive/game/ClanCommands.h"

#include "drive/game/CatalogueCommands.h"
#include "drive/game/FriendCommands.h"
#include "drive/game/ScreenCommands.h"
#include "game/backend/Client.h"
#include "game/core/Character.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"
#include "game/menus/ClansScreen.h"
#include "game/menus/LobbyScreen.h"
#include "game/ui/BadgeController.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/ToastController.h"
#include "support/ApiPlayer.h"

namespace tarnwick::drive {
namespace {

/// Names that players may choose, as long as the host allows, and with what a careless screen would read as markup
/// or as a slot.
struct ClanSketch {
    const char* Name;
    const char* Motto;
    int Icon;
    ClanPrivacyType Privacy;
};
constexpr ClanSketch kClans[] = {
    {"Северный Ветер", "Мы держим высоту над гаванью и не отступаем, пока последний флаг не станет нашим", 3,
     ClanPrivacyType::Public},
    {"<color=red>Raid", "{0} and {1} are welcome: we play every evening after eight, the \"old way\"", 1,
     ClanPrivacyType::Private},
    {"龙之队勇往直前", "团结就是力量，每周一起争夺第一名", 7, ClanPrivacyType::Public},
    {"\"Harbour\" Wolves 77", "Short and sharp.", 11, ClanPrivacyType::Public},
    {"{0} Brotherhood", "", 5, ClanPrivacyType::Private},
};
// Keep at least six entries: MakeOtherClans wraps its index at 6 and MakeOwnClan reads entries 0
// to 5 directly, so a shorter array would be read past its end.
constexpr const char* kMemberNames[] = {"Ярослава Быстрая",   "<b>Sniper</b>", "小明同学",
                                        "Wolfgang_Der_Große", "{0}{1}",        "O'Brien \"Ace\""};

GameController& Root() {
    return GameController::Instance();
}

std::string ApiUrl() {
    return Config::ServerUrl();
}

void Wait(Driver& driver, const std::function<bool()>& condition, std::string_view what, double seconds = 20) {
    driver.AwaitAnswer(condition, seconds, fmt::format("{} took too long", what));
}

/// The player whom the driver signed in, talking to the host directly.
ApiPlayer& Me() {
    // Kept between calls and built again when the game's token differs from the stored one, as
    // after another sign-in. Callers share this one object, so a rebuild also changes what an
    // earlier reference shows.
    static std::optional<ApiPlayer> me;
    const std::string token = Root().Client->Token.value();
    if (!me || me->Token != token) {
        // A throwaway sign-in, replaced at once by the driver's own session.
        me.emplace(ApiUrl(), "clan fixture");
        // Token and id belong together: requests go out under the token, while the id names the
        // player in the invitations that others send.
        me->Token = token;
        me->Id = Root().Character->Id;
    }
    return *me;
}

ApiPlayer NewPlayer(const std::string& device, const std::string& name) {
    ApiPlayer player(ApiUrl(), device);
    player.Get("player/name", {{"name", name}});
    return player;
}

std::string ClanJson(const ClanSketch& sketch) {
    Clan clan;
    clan.Name = sketch.Name;
    clan.Description = sketch.Motto;
    clan.IconIndex = sketch.Icon;
    clan.PrivacyType = sketch.Privacy;
    return ToJson(clan, /*indented=*/false, /*ignoreDefault=*/true);
}

std::string OwnClanId(const ApiPlayer& player) {
    return player.Load().ClanId.value();
}

/// The clans of other players, each with its owner and one or two members. Their owners, in the order of kClans.
std::vector<ApiPlayer> MakeOtherClans() {
    std::vector<ApiPlayer> owners;
    size_t member = 0;
    for (size_t i = 0; i < std::size(kClans); ++i) {
        // The reference stays good for the whole pass, because the vector grows only at the start
        // of the next one.
        ApiPlayer& owner = owners.emplace_back(NewPlayer(fmt::format("owner {}", i), kMemberNames[i % 6]));
        owner.Post("clan/create", ClanJson(kClans[i]));
        // Even clans get one member and odd ones two, seven in all for five clans. The running
        // number gives each member a device of its own, and the shift by 2 keeps the names within
        // a clan apart: clan 1 has the owner name 1 and, for members 1 and 2, the names 3 and 4.
        for (size_t k = 0; k <= i % 2; ++k, ++member) {
            ApiPlayer joining = NewPlayer(fmt::format("member {}", member), kMemberNames[(member + 2) % 6]);
            // The order matters: the invitation must exist before the invited player can look up
            // its relation id, and accepting needs that id. If the list comes back empty, at(0)
            // throws.
            owner.Get("clan/invite_join", {{"userId", joining.Id}});
            const auto invites = joining.Get("clan/user_get_invites");
            joining.Get("clan/accept_relation", {{"relationId", invites["relations"].at(0).get<std::string>()}});
        }
    }
    return owners;
}

/// The player's own clan of five, with two more players who ask to join.
void MakeOwnClan() {
    Me().Post("clan/create", ClanJson({"Ночные Совы 2026", "Играем честно, побеждаем вместе. Новички — welcome!", 4,
                                       ClanPrivacyType::Public}));
    const std::string clanId = OwnClanId(Me());
    // Six players ask and the loop below accepts the first four. With the owner that makes five
    // members, and two requests stay open for the my_owner page to show.
    for (int i = 0; i < 6; ++i) {
        ApiPlayer joining = NewPlayer(fmt::format("joining {}", i), kMemberNames[i]);
        joining.Get("clan/request_join", {{"clanId", clanId}});
    }
    const auto requests = Me().Get("clan/get_requests");
    // The size test guards the index when the host lists fewer than four requests.
    for (size_t i = 0; i < 4 && i < requests.size(); ++i) {
        Me().Get("clan/accept_relation", {{"relationId", requests[i]["RelationId"].get<std::string>()}});
    }
}

void ReloadPlayer(Driver& driver) {
    // The wait below captures this handle by reference, which holds because the wait ends, by
    // return or by throw, before the handle goes out of scope.
    const RoutineHandle reload = Root().StartRoutine(Root().LoadUser(true));
    Wait(driver, [&reload] { return reload.IsDone(); }, "The player's reload");
}

// Counts only the rows that will stay. A row being destroyed can still be among the children, so
// three children of which one is on its way out give 2, and leftovers of an old list do not
// satisfy a wait.
size_t Rows(const widgets::Rect& holder) {
    size_t rows = 0;
    for (const Node* row : holder.GetNode().Children()) rows += row->IsBeingDestroyed() ? 0 : 1;
    return rows;
}

}  // namespace

void ShowClanPage(Driver& driver, std::string_view page) {
    if (!Root().Client || !Root().Character) throw Error("Nobody is signed in: run \"signin\" first");
    const Handle<ClansScreen> clans = Manager().Screens.Clans.As<ClansScreen>();
    if (!clans) throw Error("There is no clan screen");
    LoadCatalogue(driver);
    std::vector<ApiPlayer> owners = MakeOtherClans();
    if (page == "invites") {
        // Clans 0 and 2 send one invitation each, which makes the two rows awaited further down.
        for (size_t i : {0u, 2u}) owners[i].Get("clan/invite_join", {{"userId", Me().Id}});
    } else if (page == "my_owner" || page == "edit") {
        MakeOwnClan();
    } else if (page == "my_member") {
        // The player joins clan 0 by the same steps as its other members: invitation, lookup of
        // the relation id, acceptance.
        owners[0].Get("clan/invite_join", {{"userId", Me().Id}});
        const auto invites = Me().Get("clan/user_get_invites");
        Me().Get("clan/accept_relation", {{"relationId", invites["relations"].at(0).get<std::string>()}});
    }
    ReloadPlayer(driver);
    const RoutineHandle state = Root().StartRoutine(Root().UpdatePlayerState(true));
    Wait(driver, [&state] { return state.IsDone(); }, "The player's counters");

    clans->Show();
    driver.RunFrame();
    ClansScreen& screen = *clans;
    const auto idle = [&screen] { return !screen.IsBusy; };
    // Takes a plain function pointer, so the lambdas given to it cannot capture and receive the
    // screen as their argument instead.
    const auto select = [&screen](Node& (*choose)(ClansScreen&)) { screen.SelectPage(choose); };
    if (page == "search") {
        // No page is selected here, so this relies on the screen opening at the search. Both
        // halves of the condition count: an idle screen may still have no rows, and rows may show
        // while a request runs.
        Wait(driver, [&] { return idle() && Rows(*screen.Controls.SearchPage->Controls.Holder) > 0; }, "The search");
    } else if (page == "top") {
        select([](ClansScreen& s) -> Node& { return s.Controls.TopPage->GetNode(); });
        Wait(driver, [&] { return idle() && Rows(*screen.Controls.TopPage->Controls.Holder) > 0; }, "The top");
    } else if (page == "create") {
        select([](ClansScreen& s) -> Node& { return s.Controls.EditPage->GetNode(); });
        screen.Controls.EditPage->Controls.NameField->SetText("Серебряные Лисы 2026");
        screen.Controls.EditPage->Controls.MottoField->SetText("Вместе до конца сезона — и ещё дальше!");
        // As the player sees it once the host has found the name free.
        const ClansEditPage& edit = *screen.Controls.EditPage;
        // All three must hold in the same frame: no complaint about the name, no check still due,
        // and no request under way.
        Wait(
            driver, [&] { return edit.validationText.empty() && edit.requestValidationTime == 0 && idle(); },
            "The name's check");
    } else if (page == "invites") {
        select([](ClansScreen& s) -> Node& { return s.Controls.InvitesPage->GetNode(); });
        Wait(driver, [&] { return Rows(*screen.Controls.InvitesPage->Controls.TopHolder) >= 2; }, "The invitations");
    } else if (page == "profile") {
        // The clan's id is asked of the host through its owner, since MakeOtherClans hands back
        // the owners and not the ids.
        screen.ProfileShow(OwnClanId(owners[0]));
        Wait(driver, [&] { return screen.Controls.Profile->GetNode().IsActive(); }, "The profile");
    } else if (page == "my_owner" || page == "my_member") {
        ClansMyPage& my = *screen.Controls.MyPage;
        Wait(driver, [&] { return !my.playerItems.empty() && my.playerItems[1]->id.size() > 0; }, "The clan");
        if (page == "my_owner") {
            // These are the two requests that MakeOwnClan leaves unanswered. The my_member page
            // makes none, so the same wait there would run out.
            Wait(driver, [&] { return Rows(*my.Controls.JoinRequestsHolder) >= 2; }, "The join requests");
        }
    } else if (page == "edit") {
        select([](ClansScreen& s) -> Node& { return s.Controls.EditPage->GetNode(); });
    } else {
        // Page names are not checked earlier, so an unknown one gets here after the clans have
        // been made and the screen shown.
        throw Error("There is no clan page \"{}\"", page);
    }
    driver.RunFrame();
}

/// clans PAGE: fills the host with clans and shows that page as a player meets it (see ShowClanPage).
DRIVER_COMMAND(clans) {
    ShowClanPage(driver, arguments.Rest());
    return {};
}

namespace {

/// A badge's number while it shows, else 0.
int BadgeShown(const BadgeController* badge) {
    // The parents count too: a badge that is itself active on a hidden screen gives 0.
    if (!badge || !badge->GetNode().IsActiveInHierarchy()) return 0;
    const Handle<widgets::Text> text = badge->GetNode().GetComponentInChildren<widgets::Text>();
    // Text that is no number also gives 0, so 0 does not prove that the badge is hidden.
    return text ? ParseInt(text->GetText()).value_or(0) : 0;
}

}  // namespace

/// The player's clan as the client holds it, the clan counters, the clan badges of the lobby and the clan screen,
/// the text of an open popup and of a toast that shows.
DRIVER_STATE(Clans) {
    const Handle<GameController>& root = GameController::Existing();
    // Without a character nothing is written at all. A missing "clan" thus differs from a null
    // one, which means a player without a clan.
    if (!root || !root->Character) return;
    const auto& clan = root->Character->Clan;
    state["clan"] = clan ? Json{{"id", clan->Id},
                                {"name", clan->Name},
                                {"motto", clan->Description},
                                {"owner", clan->OwnerId},
                                {"members", clan->UserIds},
                                {"max_players", clan->MaxPlayers},
                                {"icon", clan->IconIndex},
                                {"privacy", EnumName(clan->PrivacyType)}}
                         : Json();
    state["clan_invites"] = root->PlayerState.ClanInvites;
    state["clan_requests_sent"] =
        std::ranges::count(root->Character->ClanRelations, UserRelationType::ClanJoinRequest, &UserRelation::Type);
    // The badges, the popup and the toast need the screens; until these exist, the state ends with
    // the clan and its counters.
    if (!root->ScreenManager) return;
    const auto& screens = root->ScreenManager->Screens;
    Json badges = Json::object();
    if (const auto lobby = screens.Lobby.As<LobbyScreen>()) badges["lobby"] = BadgeShown(&*lobby->Controls.ClansBadge);
    if (const auto clans = screens.Clans.As<ClansScreen>()) {
        badges["menu"] = BadgeShown(&*clans->Controls.InvitesBadge);
        state["clans_busy"] = clans->IsBusy;
    }
    state["clan_badges"] = badges;
    const PopupScreen& popup = *screens.Popup;
    // Null stands for no open popup, so a popup with empty text can still be told from none.
    state["popup"] =
        popup.IsShown && popup.GetNode().IsActive() ? Json(popup.Controls.ConfirmText1->GetText()) : Json();
    const ToastController& toast = *root->ToastController;
    state["toast"] = toast.GetNode().IsActive() ? Json(toast.Text->GetText()) : Json();
}

}  // namespace tarnwick::drive
