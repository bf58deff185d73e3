/*
 * Fills the three clan lists, search, weekly top and invitations, from one kind of row. Each page
 * empties its holder, awaits the backend and makes a row for each clan it gets; without a reply
 * the list stays empty. The three Init methods of the row share InitCommon and differ in buttons
 * and right-hand text. A row reaches the ClansScreen through a handle, and its OnUpdate follows
 * the screen's busy state and the player's join requests.
 */
#include "game/menus/ClansListPages.h"

#include <algorithm>

#include "engine/scene/FieldTable.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/core/MyExtensions.h"
#include "game/locale/Locale.h"
#include "game/menus/ClansScreen.h"

namespace tarnwick {

TARNWICK_COMPONENT(ClansScreenItem);
TARNWICK_COMPONENT(ClansSearchPage);
TARNWICK_COMPONENT(ClansTopPage);
TARNWICK_COMPONENT(ClansInvitesPage);

namespace {

// Both names must equal a sprite's Name in the row's Sprites exactly, or Sprite returns null.
constexpr std::string_view kMembersSprite = "icon kolvo";
constexpr std::string_view kMedalsSprite = "icon medals";

// The row becomes a child of the holder, which is why destroying the holder's children empties a
// list.
ClansScreenItem& MakeRow(ClansScreen& screen, Node& holder) {
    return screen.GetWorld().Instantiate(screen.ItemPrefab, &holder).Require<ClansScreenItem>();
}

}  // namespace

// The clan row.

void ClansScreenItem::Describe(FieldTable& fields) {
    ControlsMonoBehavior::Describe(fields);
    fields("LevelTextNarrow", LevelTextNarrow);
    fields("LevelTextWide", LevelTextWide);
    fields("Sprites", Sprites);
}

// Empty entries are passed over before their name is read, and the first match wins.
ClansScreenItem::SpriteRef ClansScreenItem::Sprite(std::string_view name) const {
    const auto found =
        std::ranges::find_if(Sprites, [name](const SpriteRef& sprite) { return sprite && sprite->Name == name; });
    return found != Sprites.end() ? *found : nullptr;
}

// Has to run before the rest of each Init method: it sets the clan and screen they use, and resets
// the wide mode and the second right text that other code turns on.
void ClansScreenItem::InitCommon(const Clan& shown, ClansScreen& clansScreen) {
    screen = &clansScreen;
    // Kept as a copy, because the reply that holds `shown` ends with the routine that made the
    // row.
    clan = shown;
    // Named for its clan, so that a row can be found by what it shows.
    GetNode().Name = "clan " + clan.Id;
    Controls.Pic->SetSprite(ClansScreen::ClanIcon(clan.IconIndex));
    Controls.TopMiddleText->SetText(clan.Name);
    Controls.BottomMiddleText->SetText(clan.Description);
    Controls.RedBtn.SetActive(false);
    const auto& own = clansScreen.Player().Clan;
    Controls.BgSelected.SetActive(own && own->Id == clan.Id);
    LevelTextWideMode = false;
    Controls.RightText2.SetActive(false);
}

void ClansScreenItem::ShowPlaces() {
    Controls.RightText->SetText(fmt::format("{}/{}", clan.UserIds.size(), clan.MaxPlayers));
    Controls.RightLeftImage->SetSprite(Sprite(kMembersSprite));
}

void ClansScreenItem::InitFromSearch(const Clan& shown, ClansScreen& clansScreen) {
    InitCommon(shown, clansScreen);
    // Lets OnUpdate replace the button with the "request sent" text; the other lists leave it off.
    fromSearch = true;
    Controls.LevelText.SetActive(false);
    Controls.GreenBtnLabel->SetText(Locale::request_to_join());
    const Character& player = clansScreen.Player();
    const bool isOwnClan = player.Clan && player.Clan->Id == clan.Id;
    // Hidden from an owner for every clan, and from a member for the clan they are in.
    Controls.GreenBtn.SetActive(!player.IsClanOwner() && !isOwnClan);
    Controls.CrossBtn.SetActive(false);
    ShowPlaces();
    // Handlers add up, so without this a row initialised twice would send two requests for one
    // press.
    Controls.GreenBtn->OnClick.Clear();
    Controls.GreenBtn->OnClick.Add(*this, [this] {
        if (screen) screen->SendRequest(clan.Id);
    });
}

void ClansScreenItem::InitFromTop(const Clan& shown, ClansScreen& clansScreen, int number) {
    InitCommon(shown, clansScreen);
    if (number == -1) {
        // Only the flag is set here; OnUpdate gives the text its width.
        LevelTextWideMode = true;
        Controls.LevelText->SetText(Locale::not_in_top());
    } else {
        Controls.LevelText->SetNumber(number);
    }
    Controls.CrossBtn.SetActive(false);
    Controls.GreenBtn.SetActive(false);
    Controls.RightText->SetNumber(clan.TotalMedals);
    Controls.RightLeftImage->SetSprite(Sprite(kMedalsSprite));
}

void ClansScreenItem::InitFromInvites(ClansScreen& clansScreen, const std::string& relationId, const Clan& shown,
                                      const std::function<void()>& callback) {
    InitCommon(shown, clansScreen);
    Controls.LevelText.SetActive(false);
    Controls.GreenBtn.SetActive(true);
    Controls.GreenBtnLabel->SetText(Locale::join_clan());
    Controls.CrossBtn.SetActive(true);
    ShowPlaces();
    Controls.GreenBtn->OnClick.Clear();
    Controls.CrossBtn->OnClick.Clear();
    // The id and the callback are captured by value, since a press comes long after the references
    // passed in have ended.
    Controls.GreenBtn->OnClick.Add(*this, [this, relationId, callback] {
        if (screen) screen->AcceptRelation(relationId, true, callback);
    });
    Controls.CrossBtn->OnClick.Add(*this, [this, relationId, callback] {
        if (screen) screen->RemoveRelation(relationId, callback);
    });
}

void ClansScreenItem::OnUpdate() {
    widgets::Rect& level = Controls.LevelText->GetNode().Require<widgets::Rect>();
    level.SetWidth(LevelTextWideMode ? LevelTextWide : LevelTextNarrow);
    if (!screen) return;
    if (Controls.GreenBtn->GetNode().IsActive()) Controls.GreenBtn->SetInteractable(!screen->IsBusy);
    // Read from the player on each update and not set by the press, so a request made before this
    // search shows as sent too.
    if (fromSearch && ClansScreen::HasAskedToJoin(screen->Player(), clan.Id)) {
        Controls.GreenBtn.SetActive(false);
        Controls.RightText2->SetText(Locale::request_sent());
        Controls.RightText2.SetActive(true);
    }
}

void ClansScreenItem::OnPointerClick(const widgets::PointerEvent& /*event*/) {
    if (screen) screen->ProfileShow(clan.Id);
}

// The search page.

void ClansSearchPage::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    if (!Screen) return;
    if (!std::exchange(_init, true)) {
        Controls.SearchBtn->OnClick.Add(*this,
                                        [this] { Screen->StartRoutine(search(Controls.InputField->GetText())); });
        Controls.InputField->OnSubmit.Add(*this,
                                          [this](const std::string& text) { Screen->StartRoutine(search(text)); });
    }
    Screen->Controls.PageTitle->SetText(Locale::search_clans());
    Controls.SearchBtnLabel->SetText(Locale::search());
    Controls.InputField->Placeholder().SetText(Locale::enter_clan_name_or_id());
    Screen->StartRoutine(search(""));
}

// The query is taken by value: a coroutine keeps it in its own frame, while a reference to the
// field's text could end before the backend call.
Routine ClansSearchPage::search(std::string query) {
    MyExtensions::DestroyAllChildren(Controls.Holder->GetNode());
    const ScreenBusy busy(*Screen);
    Received<ClanSearchResult> result;
    co_await GameController().Client->ClansSearch(std::move(query), false, result);
    if (!result) co_return;
    for (const Clan& clan : result->Clans) MakeRow(*Screen, Controls.Holder->GetNode()).InitFromSearch(clan, *Screen);
}

// The weekly top.

void ClansTopPage::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    if (!Screen) return;
    Screen->Controls.PageTitle->SetText(Locale::top_clans());
    Controls.Title->SetText(Locale::clans_that_gathered_most_medals_during_past_week());
    Controls.TimeLabel->SetText(Locale::season_ends_in());
    Controls.TimeDaysLabel->SetText(Locale::d());
    Screen->StartRoutine(search());
    // Called directly so that the timer is right before the first regular update.
    OnUpdate();
}

Routine ClansTopPage::search() {
    MyExtensions::DestroyAllChildren(Controls.Holder->GetNode());
    const ScreenBusy busy(*Screen);
    Received<ClanSearchResult> result;
    co_await GameController().Client->ClansSearch("", true, result);
    if (!result) co_return;
    const auto& own = Player().Clan;
    int number = 0;
    for (const Clan& clan : result->Clans) {
        ++number;
        // Both parts matter: the flag speaks for the whole reply, the id finds the one row it
        // means. With ten top clans and the player's own after them, the rows read 1 to 10 and
        // then "not in top".
        const bool isOwnOutside = own && own->Id == clan.Id && result->IsOwnOutside;
        MakeRow(*Screen, Controls.Holder->GetNode()).InitFromTop(clan, *Screen, isOwnOutside ? -1 : number);
    }
}

// Rounds toward zero: 47 hours give 1, and one hour past the end gives 0, not -1.
long long ClansTopPage::Days(std::chrono::seconds left) {
    return std::chrono::duration_cast<std::chrono::days>(left).count();
}

// 100000 s give 27 hours, of which 24 belong to Days, then 46 minutes and 40 seconds: "03:46:40".
// Division and remainder keep the sign in C++, so -5 s gives "00:00:-05".
std::string ClansTopPage::Clock(std::chrono::seconds left) {
    const long long seconds = left.count();
    const auto part = [](long long n) { return n < 0 ? fmt::format("-{:02}", -n) : fmt::format("{:02}", n); };
    return fmt::format("{}:{}:{}", part(seconds / 3600 % 24), part(seconds / 60 % 60), part(seconds % 60));
}

void ClansTopPage::OnUpdate() {
    if (!Screen) return;
    const DateTime end = GameController().PlayerState.SeasonEnd;
    // A default time means that no season end is set; the whole time block is hidden, as the
    // difference would be meaningless.
    if (end == DateTime{}) {
        Controls.Time.SetActive(false);
        return;
    }
    Controls.Time.SetActive(true);
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(end - std::chrono::system_clock::now());
    const long long days = Days(left);
    Controls.TimeDays->SetNumber(days);
    // On the last day the count is 0 and only the clock remains.
    Controls.TimeDays.SetActive(days > 0);
    Controls.TimeDaysLabel.SetActive(days > 0);
    Controls.TimeTime->SetText(Clock(left));
}

// The invitations.

void ClansInvitesPage::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    if (!Screen) return;
    Screen->Controls.PageTitle->SetText(Locale::invites());
    Controls.Label1->SetText(Locale::remember_that_you_can_only_join_one_clan());
    // The loading routine runs on the root object, so it is started only while that object is
    // active.
    if (GameController().GetNode().IsActiveInHierarchy()) UpdateState();
}

std::vector<std::pair<std::string, Clan>> ClansInvitesPage::Invitations(const nlohmann::json& reply) {
    std::vector<std::pair<std::string, Clan>> invitations;
    if (!reply.is_object()) return invitations;
    const auto relations = reply.find("relations"), clans = reply.find("clans");
    if (relations == reply.end() || clans == reply.end() || !relations->is_array() || !clans->is_array()) {
        return invitations;
    }
    // Stops at the shorter list: three relations and two clans give at most two pairs. A bad entry
    // is skipped in both lists at once, so later pairs keep their partners.
    for (size_t i = 0; i < std::min(relations->size(), clans->size()); ++i) {
        const nlohmann::json &relation = (*relations)[i], &clan = (*clans)[i];
        if (!relation.is_string() || !clan.is_object()) continue;
        try {
            invitations.emplace_back(relation.get<std::string>(), FromJsonTree<Clan>(clan));
        } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): a clan that cannot be read is one less
        }
    }
    return invitations;
}

void ClansInvitesPage::UpdateState() {
    GameController().StartRoutine(loadInvites());
}

Routine ClansInvitesPage::loadInvites() {
    MyExtensions::DestroyAllChildren(Controls.TopHolder->GetNode());
    Received<nlohmann::json> reply;
    co_await GameController().Client->ClanUserGetInvites(reply);
    if (!reply) co_return;
    // The rows keep the callback after this routine has ended, and page or screen may be gone by
    // the time of a press; handles let it check for both.
    const Handle<ClansInvitesPage> page(this);
    const Handle<ClansScreen> screen = Screen;
    const auto callback = [page, screen] {
        if (screen) screen->UpdateState(true);
        if (page) page->UpdateState();
    };
    for (const auto& [relationId, clan] : Invitations(*reply)) {
        MakeRow(*Screen, Controls.TopHolder->GetNode()).InitFromInvites(*Screen, relationId, clan, callback);
    }
}

}  // namespace tarnwick
