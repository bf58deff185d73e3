/*
 * Draws the page of the player's own clan from a freshly fetched clan detail, with its member rows
 * and, for the owner, the join requests. `show()` fills the header and the members from the reply
 * and ends by asking for the requests, which `loadRequests()` draws separately. Rows hold their
 * screen by handle and pass taps on to it; the callbacks lead back into the page, which fetches
 * again. Member rows are reused by place, request rows by relation id. `_requestsLoads` and
 * `_loadingRequests` decide which reply may be drawn and whether a decline needs another load.
 */
#include "game/menus/ClansMyPage.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/scene/FieldTable.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/core/ImageLoader.h"
#include "game/core/MyExtensions.h"
#include "game/locale/Locale.h"
#include "game/menus/BankScreen.h"
#include "game/menus/ClansScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(ClansMyPage);
TARNWICK_COMPONENT(ClansPlayerItem);
TARNWICK_COMPONENT(ClansInviteItem);

namespace {

// A missing, null or wrongly typed value gives `fallback`, so one bad field costs that field and
// not the whole reply. If "Level" holds the string "7", `get<int>` throws and the level becomes
// the fallback 0.
template <class T>
T Member(const nlohmann::json& entry, const char* name, T fallback) {
    const auto found = entry.find(name);
    if (found == entry.end() || found->is_null()) return fallback;
    try {
        return found->get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

void ShowBankMedals(const ClansScreen& screen) {
    if (const auto bank = screen.ScreenManager->Screens.Bank.As<BankScreen>()) bank->Show(BankItemType::Medal);
}

}  // namespace

// Keeps the order of the reply, which `OrderMembers` falls back on for ties. A detail without a
// "Users" array gives an empty list, and an entry that is no object is skipped, so the result can
// be shorter than the array.
std::vector<ClanMember> ClanMember::Read(const nlohmann::json& detail) {
    std::vector<ClanMember> members;
    const auto users = detail.find("Users");
    if (users == detail.end() || !users->is_array()) return members;
    for (const nlohmann::json& entry : *users) {
        if (!entry.is_object()) continue;
        members.push_back({.Id = Member<std::string>(entry, "Id", ""),
                           .Name = Member<std::string>(entry, "Name", ""),
                           .Level = Member<int>(entry, "Level", 0),
                           .Medals = Member<int>(entry, "Medals", 0),
                           .ActiveSkin = Member<std::string>(entry, "ActiveSkin", "")});
    }
    return members;
}

// With O as the owner and the reply A 10, O 5, B 30, A 10, the second A is dropped, the partition
// gives O, A, B, and the sort by medals gives O, B, A.
std::vector<ClanMember> OrderMembers(std::vector<ClanMember> members, const std::string& ownerId, bool byMedals) {
    std::set<std::string> seen;
    // The set is captured by reference because the algorithm may copy its predicate, and the
    // copies must share the ids seen so far. Entries without an Id read as the same default, so
    // just the first of them stays.
    std::erase_if(members, [&seen](const ClanMember& member) { return !seen.insert(member.Id).second; });
    // `others` is the range behind the owner, so the sort below cannot move the owner. If the list
    // lacks the owner, it spans the whole list.
    const auto others =
        std::ranges::stable_partition(members, [&ownerId](const ClanMember& member) { return member.Id == ownerId; });
    if (byMedals) {
        std::ranges::stable_sort(others, std::greater<>{}, &ClanMember::Medals);
    }
    return members;
}

// The member row.

void ClansPlayerItem::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    // A row can be enabled more than once, and a second handler would start a second kick for the
    // same tap.
    if (std::exchange(_init, true)) return;
    Controls.KickButton->OnClick.Add(*this, [this] {
        if (!screen) return;
        // The callback needs the screen but not the row. `KickUser` takes its strings by value, so
        // a refill of this row while the popup is open does not change who is kicked.
        const Handle<ClansScreen> clans = screen;
        screen->KickUser(id, userName, activeSkin, [clans] {
            if (clans) clans->Controls.MyPage->UpdateMain();
        });
    });
}

// A row is reused for other members and for empty places, so whatever is shown or hidden here
// needs its counterpart in `SetNull`. The moved strings are read from the fields afterwards, not
// from the parameters.
void ClansPlayerItem::Set(std::string memberId, int number, int level, std::string name, int medals, bool isOwner,
                          bool allowKick, ClansScreen& clansScreen, std::string skin) {
    screen = &clansScreen;
    id = std::move(memberId);
    GetNode().Name = "member " + id;
    activeSkin = std::move(skin);
    userName = std::move(name);
    Controls.NumberText->SetNumber(number);
    Controls.LevelText->SetNumber(level);
    if (Controls.LevelBack) Controls.LevelBack.SetActive(true);
    Controls.NameText->SetText(userName);
    Controls.NameText->SetColor(isOwner ? *Color::Parse(kOwnerColor) : Colors::White);
    Controls.RightText->SetNumber(medals);
    Controls.OnlineImage->SetAlpha(0);
    Controls.RightImage.SetActive(true);
    // Needs both the permission of the caller and a row that is not the owner's, so owners get no
    // button to kick themselves.
    Controls.KickButton.SetActive(allowKick && !isOwner);
    Controls.KickButtonLabel->SetText(Locale::kick());
}

// The tap handler stays attached on an empty place, so the kick button has to be hidden along with
// clearing the id.
void ClansPlayerItem::SetNull() {
    id.clear();
    GetNode().Name = "place";
    Controls.NumberText->SetText("");
    Controls.LevelText->SetText("");
    if (Controls.LevelBack) Controls.LevelBack.SetActive(false);
    Controls.NameText->SetText(ClansMyPage::kEmptyPlace);
    Controls.NameText->SetColor(Colors::White);
    Controls.RightText->SetText(ClansMyPage::kEmptyPlace);
    Controls.RightImage.SetActive(false);
    Controls.KickButton.SetActive(false);
    Controls.OnlineImage->SetAlpha(0);
}

// The join-request row.

void ClansInviteItem::Init(int level, const std::string& name, std::string playerId, std::string relation,
                           ClansScreen& clansScreen) {
    // A row that `loadRequests` keeps comes through here again, so this overwrites fields and
    // texts and attaches no handler.
    screen = &clansScreen;
    relationId = std::move(relation);
    GetNode().Name = "request " + playerId;
    Controls.LevelText->SetNumber(level);
    Controls.NameText->SetText(name);
    Controls.StatusText->SetText(fmt::format("id: {}", playerId));
    Controls.AcceptButtonLabel->SetText(Locale::clan_accept());
    Controls.DeclineButtonLabel->SetText(Locale::clan_decline());
}

// The handlers read `screen` and `relationId` at the tap, so they can be attached before `Init`
// has filled either.
void ClansInviteItem::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    if (!std::exchange(_init, true)) {
        const Handle<ClansInviteItem> self(this);
        Controls.AcceptButton->OnClick.Add(*this, [this, self] {
            if (!screen) return;
            const Handle<ClansScreen> clans = screen;
            // `false` stands for the owner's side: no question about switching clans and no reload
            // of the player. If the clan is full or no reply comes, the callback is not run and
            // the row stays.
            screen->AcceptRelation(relationId, false, [self, clans] {
                if (self) self->GetNode().Destroy();
                if (clans) clans->Controls.MyPage->UpdateMain();
            });
        });
        Controls.DeclineButton->OnClick.Add(*this, [this, self] {
            if (!screen) return;
            const Handle<ClansScreen> clans = screen;
            const ClansMyPage& page = *screen->Controls.MyPage;
            // A load under way at the tap counts as one after it: its reply may be drawn before the decline's.
            const int loads = page.RequestsLoads() - (page.IsLoadingRequests() ? 1 : 0);
            // With three loads started and the third still running at the tap, `loads` is 2, the
            // page counts 3 when the decline returns, and the list is loaded again. With none
            // running, `loads` is 3 and matches unless another load has started since.
            screen->RemoveRelation(relationId, [self, clans, loads] {
                if (self) self->GetNode().Destroy();
                if (clans) clans->Controls.MyPage->RequestDeclined(loads);
            });
        });
    }
    // Gives the buttons their state at once instead of waiting for the next update.
    OnUpdate();
}

// Both buttons are off while the row has no screen or the screen is busy, so no second action
// starts from a row during the first.
void ClansInviteItem::OnUpdate() {
    const bool isFree = screen && !screen->IsBusy;
    Controls.AcceptButton->SetInteractable(isFree);
    Controls.DeclineButton->SetInteractable(isFree);
}

// The page.

void ClansMyPage::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    // Without a screen `_init` stays false, so the first activation that has one still attaches
    // the handlers.
    if (!Screen) return;
    if (!std::exchange(_init, true)) {
        Controls.ExpandBtn->OnClick.Add(*this, [this] { Screen->ExpandClan(); });
        Controls.LeaveButton->OnClick.Add(*this, [this] { Screen->LeaveClan(); });
        Controls.BuyMedalsLeft->OnClick.Add(*this, [this] { ShowBankMedals(*Screen); });
        Controls.BuyMedalsRight->OnClick.Add(*this, [this] { ShowBankMedals(*Screen); });
    }
    Screen->Controls.PageTitle->SetText(Locale::my_clan());
    StartRoutine(show());
}

// The routine is started on the screen, so it is the screen that has to be active; this page need
// not be, for instance when the owner kicks from a clan's profile.
void ClansMyPage::UpdateMain() {
    if (Player().Clan && Screen->GetNode().IsActiveInHierarchy()) Screen->StartRoutine(show());
}

void ClansMyPage::UpdateState() {
    if (Player().IsClanOwner() && Screen->GetNode().IsActiveInHierarchy()) Screen->StartRoutine(loadRequests());
}

// If neither condition holds, the list was drawn before the tap, and the callback's removal of the
// row is all it needs.
void ClansMyPage::RequestDeclined(int loadsAtTap) {
    if (_loadingRequests || _requestsLoads != loadsAtTap) UpdateState();
}

// An empty holder gets 10 rows; 3 members then leave 7 places with "-", and a later 12 members add
// 2 rows. `rows` and `holder` must be the same pair on each call, since the vector is what finds
// the rows again.
void ClansMyPage::FillMembers(std::vector<Handle<ClansPlayerItem>>& rows, Node& holder, ClansScreen& screen,
                              const std::vector<ClanMember>& members, const std::string& ownerId, bool allowKick,
                              bool withSkins) {
    World& world = holder.GetWorld();
    const auto make = [&] {
        rows.emplace_back(&world.Instantiate(screen.PlayerItemPrefab, &holder).Require<ClansPlayerItem>());
    };
    // Handles whose row is gone have to leave first, because the loop dereferences each one it
    // reaches.
    std::erase_if(rows, [](const Handle<ClansPlayerItem>& row) { return !row; });
    if (holder.Children().empty()) {
        for (int i = 0; i < kPremadeRows; ++i) make();
    }
    const size_t places = std::max(rows.size(), members.size());
    for (size_t i = 0; i < places; ++i) {
        if (i >= rows.size()) make();
        ClansPlayerItem& row = *rows[i];
        if (i < members.size()) {
            const ClanMember& member = members[i];
            row.Set(member.Id, static_cast<int>(i) + 1, member.Level, member.Name, member.Medals, member.Id == ownerId,
                    allowKick, screen, withSkins ? member.ActiveSkin : "");
        } else {
            row.SetNull();
        }
    }
}

Routine ClansMyPage::show() {
    const auto own = Player().Clan;
    if (!own) co_return;
    // Taken from the player's own record before the request goes out; the owner's row and place in
    // the list follow the `OwnerId` of the reply.
    isOwner = own->OwnerId == Player().Id;
    Received<nlohmann::json> reply;
    co_await GameController().Client->ClanGetDetail(own->Id, reply);
    // A reply that is missing or no object leaves the controls as they were last drawn.
    if (!reply || !reply->is_object()) co_return;
    const Clan clan = FromJsonTree<Clan>(*reply);
    const std::vector<ClanMember> members = OrderMembers(ClanMember::Read(*reply), clan.OwnerId, true);

    Controls.Icon->SetSprite(ClansScreen::ClanIcon(clan.IconIndex));
    Controls.IdText->SetText("Id: " + clan.Id);
    Controls.NameText->SetText(clan.Name);
    Controls.MottoText->SetText(clan.Description);
    const auto owner = std::ranges::find(members, clan.OwnerId, &ClanMember::Id);
    Controls.MasterText->SetText(owner != members.end() ? owner->Name : std::string(kEmptyPlace));
    Controls.TimeText.SetActive(false);
    Controls.JoinLabel->SetText(Locale::join_requests());
    Controls.JoinLabel.SetActive(isOwner);

    // With 500 needed and 120 medals, the bar runs from 0 to 500, stands at 120, and the label
    // asks for 380. The range is set before the value, so the value meets the range of this reply
    // and not the previous one.
    const int next = Clan::MedalsForNextChest(clan.ChestsInSeason);
    Controls.ProgressLeftText->SetText("0");
    Controls.ProgressRightText->SetNumber(next);
    Controls.Progress->SetRange(0, static_cast<float>(next));
    Controls.Progress->SetValue(static_cast<float>(clan.Medals), widgets::Notify::No);
    Controls.ProgressBadgeText->SetNumber(clan.Medals);
    Controls.MedalsLabel->SetText(Locale::medals_for_next_chest_0(next - clan.Medals));

    // Two holders contain two of these buttons each: expand or left medals, and right medals or
    // leave. The conditions within a holder must stay opposite, or both of its buttons show
    // together.
    Controls.BuyMedalsLeft.SetActive(!isOwner);
    Controls.LeaveButton.SetActive(!isOwner);
    Controls.ExpandBtn.SetActive(isOwner);
    Controls.BuyMedalsRight.SetActive(isOwner);
    Controls.BuyMedalsLeftText->SetText(Locale::buy_medals());
    Controls.BuyMedalsRightText->SetText(Locale::buy_medals());
    Controls.LeaveButtonText->SetText(Locale::leave_clan());
    Controls.ExpandBtnText->SetText(Locale::expand_clan());

    Controls.BadgePlayers->Controls.CountText->SetText(fmt::format("{}/{}", members.size(), clan.MaxPlayers));
    Controls.BadgePlayers->Controls.Label->SetText(Locale::players_in_clan());
    const bool isPrivate = clan.PrivacyType == ClanPrivacyType::Private;
    Controls.BadgeType->Controls.Label->SetText(isPrivate ? Locale::private_clan() : Locale::public_clan());
    Controls.BadgeType->Controls.CountText->SetText("");
    Controls.BadgeType->Controls.Image->SetSprite(Screen->PrivacySprite(clan.PrivacyType));
    Controls.BadgeMedals->Controls.CountText->SetNumber(clan.TotalMedals);
    Controls.BadgeMedals->Controls.Label->SetText(Locale::medals());
    Controls.BadgeChests->Controls.CountText->SetNumber(clan.ChestsInSeason);
    Controls.BadgeChests->Controls.Label->SetText(Locale::chests());
    Controls.BadgeTrophies.SetActive(false);
    Controls.BadgeSieges.SetActive(false);

    FillMembers(playerItems, Controls.PlayersHolder->GetNode(), *Screen, members, clan.OwnerId, isOwner, true);
    Controls.Content->SetAnchoredPosition({Controls.Content->AnchoredPosition().x, 0});
    UpdateState();
}

Routine ClansMyPage::loadRequests() {
    // If load 4 starts while load 3 waits, load 3 finds 4 in `_requestsLoads` and ends without
    // touching the rows or the flag, which then speaks for load 4.
    const int load = ++_requestsLoads;
    _loadingRequests = true;
    Received<nlohmann::json> reply;
    co_await GameController().Client->ClanGetRequests(reply);
    if (load != _requestsLoads) co_return;
    _loadingRequests = false;
    Node& holder = Controls.JoinRequestsHolder->GetNode();
    if (!reply || !reply->is_array()) {
        MyExtensions::DestroyAllChildren(holder);
        co_return;
    }
    // A request that is still listed keeps its row, picture and all, so that a tap under way on it is not lost.
    std::map<std::string, Handle<ClansInviteItem>, std::less<>> shown;
    for (Node* child : holder.Children()) {
        const Handle<ClansInviteItem> row = child->GetComponent<ClansInviteItem>();
        if (row && !child->IsBeingDestroyed() && shown.emplace(row->relationId, row).second) continue;
        child->Destroy();
    }
    std::vector<Handle<ImageLoader>> loaders;
    int place = 0;
    for (const nlohmann::json& entry : *reply) {
        if (!entry.is_object()) continue;
        const auto relation = Member<std::string>(entry, "RelationId", "");
        // `extract` takes the row out of `shown`, so what remains there after the loop is no
        // longer listed and is destroyed. A relation listed twice finds the kept row once and gets
        // a new row the second time.
        const auto kept = shown.extract(relation);
        const bool isNew = kept.empty();
        ClansInviteItem& row =
            isNew ? GetWorld().Instantiate(Screen->InviteItemPrefab, &holder).Require<ClansInviteItem>()
                  : *kept.mapped();
        row.Init(Member<int>(entry, "Level", 0), Member<std::string>(entry, "Name", ""),
                 Member<std::string>(entry, "Id", ""), relation, *Screen);
        row.GetNode().SetSiblingIndex(place++);
        if (isNew) {
            loaders.push_back(
                ImageLoader::AddTo(row.GetNode(), *row.Controls.Pic, Member<std::string>(entry, "ActiveSkin", "")));
        }
    }
    for (const auto& [relation, row] : shown) row->GetNode().Destroy();
    Controls.JoinLabel.SetActive(place > 0);
    // Waits for the pictures after rows, order and label are complete, so a slow picture does not
    // hold up the list.
    co_await ImageLoader::LoadInTurn(std::move(loaders), true);
}

}  // namespace tarnwick
