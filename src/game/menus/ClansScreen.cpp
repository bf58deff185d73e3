/*
 * Runs the clan screen: menu entries that switch pages, a profile shown in their stead, and the
 * membership actions. Activation gives the pages their screen, opens the player's clan or the
 * search, and refreshes the menu. Each membership action has a public method that starts a routine
 * on the game controller; the routine holds the busy mark, asks in a popup where needed and calls
 * the backend. Local player data is adjusted or reloaded where the action calls for it, and the
 * pages redraw through callbacks or direct calls.
 */
#include "game/menus/ClansScreen.h"

#include <algorithm>

#include "engine/scene/FieldTable.h"
#include "game/core/AssetManager.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/ui/BadgeController.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/ToastController.h"

namespace tarnwick {

TARNWICK_COMPONENT(ClansMenuButton);
TARNWICK_COMPONENT(ClansScreen);
TARNWICK_COMPONENT(ClansBadgeItem);
TARNWICK_COMPONENT(ClanProfileStatItem);

namespace {

/// The menu's entries by their place.
enum MenuEntry : size_t { kFind, kTop, kCreate, kEdit, kMine, kInvites, kEntries };

}  // namespace

void ClansMenuButton::Describe(FieldTable& fields) {
    ControlsMonoBehavior::Describe(fields);
    fields("Page", Page);
    fields("Disabled", Disabled);
}

void ClansMenuButton::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    if (!std::exchange(_init, true)) {
        // Handles changes that notify. `SelectPage` sets the toggles without notification and
        // switches the pages itself, so the two do not work against each other.
        Controls.Toggle->OnValueChanged.Add(*this, [this](bool isOn) {
            if (Page) Page->SetActive(isOn);
            if (isOn) Controls.BackImage->SetEnabled(true);
        });
    }
    OnUpdate();
}

// Reads the state on each update, so a toggle set without notification and a `Disabled` changed by
// `updateState` take effect without a call. An entry without a page cannot be chosen.
void ClansMenuButton::OnUpdate() {
    Controls.BackImage->SetEnabled(Controls.Toggle->IsOn());
    Controls.Toggle->SetInteractable(Page && !Disabled);
}

void ClansScreen::Describe(FieldTable& fields) {
    BaseScreen::Describe(fields);
    fields("PrivacySprites", PrivacySprites);
    fields("ItemPrefab", ItemPrefab);
    fields("PlayerItemPrefab", PlayerItemPrefab);
    fields("InviteItemPrefab", InviteItemPrefab);
}

// With 12 icons, index -1 gives the first and 40 the last. The empty case must return before
// `std::clamp`, whose upper bound would be -1, below the lower one.
ClansScreen::SpriteRef ClansScreen::ClanIcon(int index) {
    const auto& icons = GameController::Instance().ClanIcons;
    if (icons.empty()) return nullptr;
    return icons[std::clamp(index, 0, static_cast<int>(icons.size()) - 1)];
}

// A negative value turns into a huge `size_t`, so the single comparison catches both ends and
// gives null.
ClansScreen::SpriteRef ClansScreen::PrivacySprite(ClanPrivacyType type) const {
    const auto index = static_cast<size_t>(type);
    return index < PrivacySprites.size() ? PrivacySprites[index] : nullptr;
}

// `sendRequest` adds such a relation on success, so this turns true without a reload of the
// player.
bool ClansScreen::HasAskedToJoin(const Character& player, const std::string& clanId) {
    return std::ranges::any_of(player.ClanRelations, [&clanId](const UserRelation& relation) {
        return relation.Type == UserRelationType::ClanJoinRequest && relation.ClanId == clanId;
    });
}

std::vector<Handle<ClansScreen::Tab>> ClansScreen::TabsGet() {
    return {Controls.SearchPage, Controls.TopPage,     Controls.EditPage,
            Controls.MyPage,     Controls.InvitesPage, Controls.Profile};
}

BaseScreen& ClansScreen::Show() {
    SetAsShown();
    return BaseScreenWithTabs::Show();
}

void ClansScreen::OnEnable() {
    BaseScreen::OnEnable();
    // Has to come before a page is activated, because the my-clan and profile pages do nothing
    // useful on activation without a screen.
    GiveTabsTheirScreen();
    InitExecute([this] { Controls.CloseButton->OnClick.Add(*this, [this] { Close(); }); });
    ProfileSet(false);
    // Cleared before the page starts its own request, whose flag then holds until that request ends.
    IsBusy = false;
    // `Character` is tested before `Player()` is used; without a character the search page opens.
    const bool hasClan = GameController().Character && Player().Clan;
    if (hasClan) {
        SelectPage([](ClansScreen& screen) -> Node& { return screen.Controls.MyPage->GetNode(); });
    } else {
        SelectPage([](ClansScreen& screen) -> Node& { return screen.Controls.SearchPage->GetNode(); });
    }
    UpdateState(false);
}

void ClansScreen::Close() {
    BaseScreen::Close();
    ProfileSet(false);
}

void ClansScreen::SelectPage(const std::function<Node&(ClansScreen&)>& choose) {
    const Node& chosen = choose(*this);
    // Every page goes off first, so that the chosen one, which two entries may open, stays on.
    for (const Handle<ClansMenuButton>& button : Controls.MenuButtons) {
        const bool isChosen = button->Page && &*button->Page == &chosen;
        // With a notification the handler of each entry would switch its page on or off during
        // this loop. Entries that share the chosen page are both marked as on.
        button->Controls.Toggle->SetIsOn(isChosen, widgets::Notify::No);
        button->Controls.BackImage->SetEnabled(isChosen);
        if (button->Page && !isChosen) button->Page->SetActive(false);
    }
    for (const Handle<ClansMenuButton>& button : Controls.MenuButtons) {
        if (button->Page && &*button->Page == &chosen) button->Page->SetActive(true);
    }
}

void ClansScreen::UpdateState(bool updateUser) {
    // A routine that ends after the screen has closed has nothing to refresh: the next activation does it.
    if (GetNode().IsActiveInHierarchy()) StartRoutine(updateState(updateUser));
}

Routine ClansScreen::updateState(bool updateUser) {
    // The reload ends before anything below is read, so the menu reflects the reloaded player.
    if (updateUser) co_await GameController().LoadUser(true);
    const auto& buttons = Controls.MenuButtons;
    // The entries are addressed by fixed place, up to index 5, so a menu with fewer than six
    // buttons is left untouched.
    if (buttons.size() < kEntries) co_return;
    const bool hasClan = GameController().Character && Player().Clan;
    const bool owns = hasClan && Player().IsClanOwner();
    buttons[kFind]->Controls.Text->SetText(Locale::find_clans());
    buttons[kTop]->Controls.Text->SetText(Locale::top_clans());
    buttons[kMine]->Controls.Text->SetText(Locale::my_clan());
    buttons[kInvites]->Controls.Text->SetText(Locale::invites());
    buttons[kMine]->Disabled = !hasClan;
    Controls.Title->SetText(Locale::clans());
    // Create needs no clan and edit needs an owned one, so the two are not visible together; a
    // plain member sees neither.
    buttons[kCreate]->GetNode().SetActive(!hasClan);
    buttons[kEdit]->GetNode().SetActive(owns);
    buttons[kCreate]->Controls.Text->SetText(Locale::create_clan());
    buttons[kEdit]->Controls.Text->SetText(Locale::edit_clan());
    Controls.InvitesBadge->Set(GameController().PlayerState.ClanInvites);
}

void ClansScreen::ProfileShow(std::string clanId) {
    StartRoutine(profileShow(std::move(clanId)));
}

Routine ClansScreen::profileShow(std::string clanId) {
    Received<nlohmann::json> detail;
    co_await GameController().Client->ClanGetDetail(std::move(clanId), detail);
    if (!detail) co_return;
    // The profile draws itself on activation, so its data has to be in place before
    // `ProfileSet(true)`. Without a reply the current page simply stays.
    Controls.Profile->Data = *detail;
    ProfileSet(true);
}

void ClansScreen::ProfileSet(bool value) {
    Controls.PageArea.SetActive(!value);
    Controls.Menu.SetActive(!value);
    Controls.Profile.SetActive(value);
}

// The membership routines.

void ClansScreen::SendRequest(std::string clanId, std::function<void()> callback) {
    // Runs on the game controller and not on the screen, so a callback has to check its handles:
    // the row or page that asked may be gone by then.
    GameController().StartRoutine(sendRequest(std::move(clanId), std::move(callback)));
}

Routine ClansScreen::sendRequest(std::string clanId, std::function<void()> callback) {
    // This local lives in the routine's frame, so it lasts through the waits and ends at whichever
    // return is taken.
    const ScreenBusy busy(*this);
    bool ok = false;
    co_await GameController().Client->ClanRequestJoin(clanId, [&ok](bool isOk) { ok = isOk; });
    if (!ok) co_return;
    // Recorded locally so that `HasAskedToJoin` is true when the callback redraws. `clanId` was
    // passed on without a move because it is needed here.
    Player().ClanRelations.push_back({.ClanId = clanId, .Type = UserRelationType::ClanJoinRequest});
    if (callback) callback();
}

void ClansScreen::AcceptRelation(std::string relationId, bool userMode, std::function<void()> callback) {
    GameController().StartRoutine(acceptRelation(std::move(relationId), userMode, std::move(callback)));
}

Routine ClansScreen::acceptRelation(std::string relationId, bool userMode, std::function<void()> callback) {
    const ScreenBusy busy(*this);
    PopupScreen& popup = *ScreenManager->Screens.Popup;
    // The question applies to a player who accepts an invite while in another clan; an owner
    // accepting a request passes `userMode` as false and is not asked.
    if (userMode && Player().Clan) {
        Received<bool> answer;
        co_await popup.ShowSwitchClan(answer);
        // The left button joins; the back key answers nothing.
        if (!answer || *answer) co_return;
    }
    // No reply gives no result, and then nothing has happened.
    Received<ClanAcceptResult> result;
    co_await GameController().Client->ClanAcceptRelation(std::move(relationId), result);
    if (!result) co_return;
    // A full clan ends here without the callback, so the caller keeps its row.
    if (*result == ClanAcceptResult::Full) {
        co_await popup.ShowClanFull();
        co_return;
    }
    // The reload comes first, so the callback already sees the player with the new clan.
    if (userMode) co_await GameController().LoadUser(true);
    if (callback) callback();
}

void ClansScreen::RemoveRelation(std::string relationId, std::function<void()> callback) {
    GameController().StartRoutine(removeRelation(std::move(relationId), std::move(callback)));
}

Routine ClansScreen::removeRelation(std::string relationId, std::function<void()> callback) {
    const ScreenBusy busy(*this);
    bool ok = false;
    co_await GameController().Client->ClanRemoveRelation(std::move(relationId), [&ok](bool isOk) { ok = isOk; });
    if (ok && callback) callback();
}

void ClansScreen::KickUser(std::string userId, std::string userName, std::string skin, std::function<void()> callback) {
    GameController().StartRoutine(
        kickUser(std::move(userId), std::move(userName), std::move(skin), std::move(callback)));
}

Routine ClansScreen::kickUser(std::string userId, std::string userName, std::string skin,
                              std::function<void()> callback) {
    const ScreenBusy busy(*this);
    SpriteRef picture;
    const std::vector<ItemPtr> items = GameController().AllItems();
    const auto item = std::ranges::find_if(items, [&skin](const ItemPtr& each) { return each && each->Id == skin; });
    // An empty skin id, or one that matches no item, leaves `picture` null, and the popup is still
    // shown.
    if (!skin.empty() && item != items.end()) {
        Received<SpriteRef> preview;
        co_await AssetManager::GetSkinSmallPreview((*item)->Asset, preview);
        picture = preview.ValueOr(nullptr);
    }
    Received<bool> answer;
    co_await ScreenManager->Screens.Popup->ShowKickClan(answer, picture, userName);
    // `false` is the go-ahead here, as in the switch and leave popups; `true` or no answer
    // cancels.
    if (!answer || *answer) co_return;
    bool ok = false;
    co_await GameController().Client->ClansKickUser(userId, [&ok](bool isOk) { ok = isOk; });
    // Removes the member from the local clan only after the backend confirmed it. `userId` is
    // therefore not moved into the call above.
    if (ok && Player().Clan) std::erase(Player().Clan->UserIds, userId);
    // Without a reply too: the callback fetches the clan again, so the page shows whatever the backend holds.
    if (callback) callback();
}

void ClansScreen::ExpandClan(const std::function<void()>& /*callback*/) {
    GameController().StartRoutine(expandClan());
}

Routine ClansScreen::expandClan() {
    const ScreenBusy busy(*this);
    Received<bool> answer;
    co_await ScreenManager->Screens.Popup->ShowExpandClan(answer);
    // The reverse of the kick and leave popups: here `true` is the go-ahead.
    if (!answer || !*answer) co_return;
    bool ok = false;
    co_await GameController().Client->ClansExpand([&ok](bool isOk) { ok = isOk; });
    if (!ok) co_return;
    Character& player = Player();
    // Cost and places are applied to the local player only after success, without a reload. The
    // my-clan page takes its place count from the detail it fetches next, not from this field.
    player.Crystalls -= ClanExpandCost;
    if (player.Clan) player.Clan->MaxPlayers += kPlacesPerExpansion;
    Controls.MyPage->UpdateMain();
    GameController().ToastController->Show(Locale::clan_expanded(), kToastSeconds);
}

void ClansScreen::LeaveClan() {
    GameController().StartRoutine(leaveClan());
}

Routine ClansScreen::leaveClan() {
    const ScreenBusy busy(*this);
    Received<bool> answer;
    co_await ScreenManager->Screens.Popup->ShowLeaveClan(answer);
    // `true` or no answer keeps the player in the clan.
    if (!answer || *answer) co_return;
    bool ok = false;
    co_await GameController().Client->ClanLeave([&ok](bool isOk) { ok = isOk; });
    if (!ok) co_return;
    UpdateState(true);
    // The reload that the refresh waits for fetches the player again, without the clan.
    Player().Clan = nullptr;
    // Without a clan `ClansMyPage::show` returns at once, so the player is taken to the search
    // page instead.
    SelectPage([](ClansScreen& screen) -> Node& { return screen.Controls.SearchPage->GetNode(); });
}

}  // namespace tarnwick
