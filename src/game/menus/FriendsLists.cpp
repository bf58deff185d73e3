/*
 * Fills the friends page and the invites page and handles the buttons of their rows. Each page
 * reloads when it is enabled: UpdateList clears the content, fetches the players, sorts them and
 * hands them to ShowPlayers for the rows. Row actions go through the backend, and a row is
 * destroyed only when its callback reports success. The rows share the screen's IsBusy, so one
 * running request locks the buttons of them all.
 */
#include "game/menus/FriendsLists.h"

#include <algorithm>

#include "engine/base/ScopeGuard.h"
#include "engine/scene/FieldTable.h"
#include "game/core/GameController.h"
#include "game/core/MyExtensions.h"
#include "game/locale/Locale.h"
#include "game/menus/FriendsScreen.h"

namespace tarnwick {

TARNWICK_COMPONENT(FriendsItem);
TARNWICK_COMPONENT(FriendsInviteItem);
TARNWICK_COMPONENT(FriendsFriendsPage);
TARNWICK_COMPONENT(FriendsInvitePage);

// Highest level first, and equal levels keep the order they came in: levels 3, 7, 3 become 7, then
// the first 3, then the second.
void SortByLevel(std::vector<UserInfoFriend>& friends) {
    std::ranges::stable_sort(friends, std::ranges::greater{}, &UserInfoFriend::Level);
}

// Rows being destroyed can still be among the children, so they are left out. After the last
// friend is removed this gives 0 at once, and the page can show its empty text.
size_t RowCount(const widgets::Rect& content) {
    return static_cast<size_t>(
        std::ranges::count_if(content.GetNode().Children(), [](const Node* row) { return !row->IsBeingDestroyed(); }));
}

// The rows.

void FriendsRow::ShowPlayer(const UserInfoFriend& shown, FriendsScreen& screen, widgets::Text& level,
                            widgets::Text& name) {
    // The record and the screen stay with the row, since its later clicks and updates work from
    // them.
    Friend = shown;
    Screen = &screen;
    level.SetNumber(Friend.Level);
    name.SetText(Friend.UserName);
}

void FriendsRow::OnPointerClick(const widgets::PointerEvent&) {
    if (Screen && HasProfile()) Screen->ProfileShow(Friend.UserId);
}

void FriendsItem::Init(const UserInfoFriend& shown, FriendsScreen& screen) {
    ShowPlayer(shown, screen, *Controls.LevelText, *Controls.NameText);
    Controls.DeleteButtonLabel->SetText(Locale::friend_delete());
}

void FriendsItem::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    // The row can be enabled more than once; a second handler would send the removal twice for one
    // click.
    if (std::exchange(_init, true)) return;
    Controls.DeleteButton->OnClick.Add(*this, [this] {
        if (!Screen) return;
        // The answer may come after the row is gone, for example when the page has rebuilt its
        // list, so the callback checks its handle first.
        Screen->RemoveFriend(Friend.UserId, [row = Handle<FriendsItem>(this)] {
            if (row) row->GetNode().Destroy();
        });
    });
}

void FriendsItem::OnUpdate() {
    if (Screen) Controls.DeleteButton->SetInteractable(!Screen->IsBusy);
}

// The invite row.

void FriendsInviteItem::Init(const UserInfoFriend& shown, FriendsScreen& screen) {
    ShowPlayer(shown, screen, *Controls.LevelText, *Controls.NameText);
    Controls.AcceptButtonLabel->SetText(Locale::friend_accept());
    Controls.DeclineButtonLabel->SetText(Locale::friend_decline());
}

void FriendsInviteItem::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    if (std::exchange(_init, true)) return;
    // Started on the root object and not on the row, because a successful answer destroys the row
    // while the routine still has to update the screen.
    Controls.AcceptButton->OnClick.Add(*this, [this] { GameController::Instance().StartRoutine(accept()); });
    Controls.DeclineButton->OnClick.Add(*this, [this] { GameController::Instance().StartRoutine(reject()); });
}

void FriendsInviteItem::OnUpdate() {
    if (!Screen) return;
    Controls.AcceptButton->SetInteractable(!Screen->IsBusy);
    Controls.DeclineButton->SetInteractable(!Screen->IsBusy);
}

Routine FriendsInviteItem::accept() {
    return answer(true);
}

Routine FriendsInviteItem::reject() {
    return answer(false);
}

Routine FriendsInviteItem::answer(bool isAccept) {
    // The row goes when the backend agrees, so what follows must not need it.
    const Handle<FriendsScreen> screen = Screen;
    if (!screen) co_return;
    {
        // The inner block ends the busy state before UpdateState runs below, and also when the
        // request throws.
        const ScreenBusy busy(*screen);
        const auto answered = [row = Handle<FriendsInviteItem>(this)](bool ok) {
            if (ok && row) row->GetNode().Destroy();
        };
        Client& client = *GameController::Instance().Client;
        if (isAccept) {
            co_await client.FriendPendingAccept(Friend.UserId, answered);
        } else {
            co_await client.FriendPendingReject(Friend.UserId, answered);
        }
    }
    // Also after a lost reply: the badge then shows what the backend holds. A refusal ends the routine before this.
    if (screen) screen->UpdateState();
}

// The friends page.

void FriendsFriendsPage::Describe(FieldTable& fields) {
    FriendsTab::Describe(fields);
    fields("ItemPrefab", ItemPrefab);
}

void FriendsFriendsPage::OnEnable() {
    FriendsTab::OnEnable();
    if (!Screen) return;
    Screen->Controls.PageTitle->SetText(Locale::friends());
    Controls.NoFriendsText->SetText(Locale::friend_no_friends());
    StartRoutine(UpdateList());
    OnUpdate();
}

void FriendsFriendsPage::OnUpdate() {
    // Hidden until the first load has ended, so a list still being fetched is not taken for an
    // empty one.
    Controls.NoFriendsText.SetActive(loadedOnce && RowCount(*Controls.Content) == 0);
}

Routine FriendsFriendsPage::UpdateList() {
    // Runs however the routine ends, so a failed request also counts as a load and an empty page
    // then shows its text.
    const ScopeGuard loaded([page = Handle<FriendsFriendsPage>(this)] {
        if (page) page->loadedOnce = true;
    });
    // Cleared before the request, so the old rows cannot be clicked while the new list is on its
    // way.
    MyExtensions::DestroyAllChildren(Controls.Content->GetNode());
    std::vector<UserInfoFriend> friends;
    co_await GameController().Client->FriendsList(Into(friends));
    SortByLevel(friends);
    co_await ShowPlayers<FriendsItem>(Screen, ItemPrefab, Controls.Content, std::move(friends));
}

// The invites page.

void FriendsInvitePage::Describe(FieldTable& fields) {
    FriendsTab::Describe(fields);
    fields("ItemPrefab", ItemPrefab);
}

void FriendsInvitePage::OnEnable() {
    FriendsTab::OnEnable();
    // Without a screen there is no page title to set and no screen to give the rows, so nothing is
    // loaded.
    if (!Screen) return;
    Controls.Header->SetText(Locale::friend_invites());
    Screen->Controls.PageTitle->SetText(Locale::invites());
    StartRoutine(UpdateList());
}

Routine FriendsInvitePage::UpdateList() {
    MyExtensions::DestroyAllChildren(Controls.Content->GetNode());
    std::vector<UserInfoFriend> invites;
    co_await GameController().Client->FriendsPendingList(Into(invites));
    // Sorted before the rows are made, since ShowPlayers receives the finished list and takes it
    // over by move.
    SortByLevel(invites);
    co_await ShowPlayers<FriendsInviteItem>(Screen, ItemPrefab, Controls.Content, std::move(invites));
}

}  // namespace tarnwick
