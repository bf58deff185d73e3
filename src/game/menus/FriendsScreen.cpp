/*
 * Runs the friends screen: menu toggles activate their pages, and the profile overlay takes the
 * place of the menu and page area. Each relation action starts a coroutine that awaits the
 * backend, brings the local Character up to date where needed and then calls back, so that the
 * caller can redraw from the new state. Pages must have their screen before they are activated,
 * and menu entries must be prepared before the badge refresh starts.
 */
#include "game/menus/FriendsScreen.h"

#include <algorithm>

#include "engine/scene/FieldTable.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(FriendsMenuButton);
TARNWICK_COMPONENT(FriendsMessagePlayerItem);
TARNWICK_COMPONENT(FriendsMessageItem);
TARNWICK_COMPONENT(FriendsMessagePage);
TARNWICK_COMPONENT(FriendsScreen);

// The menu.

void FriendsMenuButton::Describe(FieldTable& fields) {
    ControlsMonoBehavior::Describe(fields);
    fields("Page", Page);
}

void FriendsMenuButton::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    Prepare();
}

void FriendsMenuButton::Prepare() {
    // Both OnEnable and the screen call this, in either order; the flag keeps the toggle from
    // getting a second handler and a later call from hiding a badge already set.
    if (std::exchange(_init, true)) return;
    Controls.BackImage->SetEnabled(false);
    Controls.Toggle->OnValueChanged.Add(*this, [this](bool isOn) {
        if (Page) Page->SetActive(isOn);
    });
    Controls.Badge->GetNode().SetActive(false);
    Controls.Toggle->SetInteractable(static_cast<bool>(Page));
}

void FriendsMenuButton::OnPhysicsStep() {
    // The glow is polled from the toggle instead of set in its handler, so it also follows a
    // toggle that was switched without notification.
    Controls.BackImage->SetEnabled(Controls.Toggle->IsOn());
}

// The messages page.

void FriendsMessagePage::OnEnable() {
    FriendsTab::OnEnable();
    if (Screen) Screen->Controls.PageTitle->SetText(Locale::messages());
    // Writes the placeholder at once, so that the page does not show its authored text until the
    // first update.
    OnUpdate();
}

void FriendsMessagePage::OnUpdate() {
    Controls.InputField->Placeholder().SetText(Locale::write_a_message());
}

// The screen.

std::vector<Handle<FriendsScreen::Tab>> FriendsScreen::TabsGet() {
    // Messages is not in this list, so GiveScreen hands it the screen separately.
    return {Controls.Friends, Controls.Invites, Controls.Search, Controls.Profile};
}

void FriendsScreen::GiveScreen() {
    GiveTabsTheirScreen();
    Controls.Messages->Screen = this;
}

BaseScreen& FriendsScreen::Show() {
    GiveScreen();
    return BaseScreenWithTabs::Show();
}

void FriendsScreen::Close() {
    BaseScreenWithTabs::Close();
    // Puts the overlay away, so that the next showing starts on the menu and its pages.
    ProfileSet(false);
}

void FriendsScreen::OnEnable() {
    BaseScreen::OnEnable();
    // Shown without Show, as the driver and tests may, the pages still need their screen.
    GiveScreen();
    InitExecute([this] {
        const Handle<FriendsMenuButton> first = Controls.MenuButtons[0];
        // The toggle is set silently because its handler may not be attached yet: Prepare runs
        // further down. The page is therefore activated by hand, and its OnEnable already finds
        // the screen that GiveScreen set.
        first->Controls.Toggle->SetIsOn(true, widgets::Notify::No);
        if (first->Page) first->Page->SetActive(true);
        Controls.CloseButton->OnClick.Add(*this, [this] { Close(); });
    });
    // Profile loads of rows and an earlier badge refresh; the relation routines run on the root object.
    StopAllRoutines();
    for (const Handle<FriendsMenuButton>& button : Controls.MenuButtons) button->Prepare();
    UpdateState();
    OnUpdate();
}

void FriendsScreen::OnUpdate() {
    Controls.Title->SetText(Locale::friends());
    // Labels go by position, so the menu's order matters: index 2 is invites, the same entry that
    // kInvitesButton picks for the badge. With three entries the last label is left out; a fifth
    // entry would keep its own text.
    const Locale::Key labels[] = {Locale::friends, Locale::find_friends, Locale::invites, Locale::messages};
    for (size_t i = 0; i < std::size(labels) && i < Controls.MenuButtons.size(); ++i) {
        Controls.MenuButtons[i]->Controls.Text->SetText(labels[i]());
    }
}

void FriendsScreen::ProfileSet(bool value) {
    Controls.Profile.SetActive(value);
    Controls.PageArea.SetActive(!value);
    Controls.Menu.SetActive(!value);
}

void FriendsScreen::ProfileShow(std::string userId) {
    StartRoutine(profileShow(std::move(userId)));
}

void FriendsScreen::UpdateState() {
    // A closed screen refreshes its badge when it is next shown.
    if (GetNode().IsActiveInHierarchy()) StartRoutine(updateState());
}

void FriendsScreen::BeFriend(std::string userId, std::function<void()> callback) {
    // The id travels by value into the coroutine's frame. The profile page passes its friendId
    // member, which Fill may overwrite with another player's id while the request still runs.
    GameController().StartRoutine(beFriend(std::move(userId), std::move(callback)));
}

void FriendsScreen::RemoveFriend(std::string userId, std::function<void()> callback) {
    GameController().StartRoutine(removeFriend(std::move(userId), std::move(callback)));
}

void FriendsScreen::ClanInvite(std::string userId, std::function<void()> callback) {
    GameController().StartRoutine(clanInvite(std::move(userId), std::move(callback)));
}

void FriendsScreen::ClanKick(std::string userId, std::function<void()> callback) {
    GameController().StartRoutine(clanKick(std::move(userId), std::move(callback)));
}

Routine FriendsScreen::profileShow(std::string userId) {
    co_await GameController().Client->FriendDetailedGet(userId, [this](nlohmann::json data) {
        // Data is stored even when the screen has closed. If the overlay is already up,
        // ProfileSet(true) does not fill it again, so the callers below run their callback
        // afterwards to refresh the buttons.
        Controls.Profile->Data = std::move(data);
        // A request that ends after the screen closed must not open the overlay for the next showing.
        if (IsShown) ProfileSet(true);
    });
}

Routine FriendsScreen::updateState() {
    // Awaited first, so that the badge gets the pending count as it stands after the refresh.
    co_await GameController().UpdatePlayerState(true);
    if (kInvitesButton < Controls.MenuButtons.size()) {
        Controls.MenuButtons[kInvitesButton]->Controls.Badge->Set(GameController().PlayerState.FriendsPending);
    }
}

Routine FriendsScreen::beFriend(std::string userId, std::function<void()> callback) {
    const ScreenBusy busy(*this);
    bool sent = false;
    co_await GameController().Client->FriendCreateInvite(userId, [&sent](bool ok) { sent = ok; });
    // A request that was refused or got no reply was not made.
    if (!sent) co_return;
    Character& player = Player();
    // In a friend request UserId1 is the sender and UserId2 the player asked; in a clan invitation
    // UserId1 is the player invited.
    player.ClanRelations.push_back({.UserId1 = player.Id, .UserId2 = userId, .Type = UserRelationType::FriendRequest});
    co_await profileShow(userId);
    if (callback) callback();
}

Routine FriendsScreen::removeFriend(std::string userId, std::function<void()> callback) {
    const ScreenBusy busy(*this);
    bool result = false;
    co_await GameController().Client->FriendRemove(userId, [&result](bool removed) { result = removed; });
    if (!result) co_return;
    // No local relation is edited here. The reloaded profile carries the new friend state, so it
    // has to arrive before the callback reads Data.
    co_await profileShow(userId);
    if (callback) callback();
}

Routine FriendsScreen::clanInvite(std::string userId, std::function<void()> callback) {
    const ScreenBusy busy(*this);
    // Capturing userId and callback by reference works because both live in this coroutine's
    // frame, which stays suspended until the request ends. The profile is not reloaded: the invite
    // button depends on ClanRelations, which is extended here before the callback runs.
    co_await GameController().Client->ClanInviteJoin(userId, [this, &userId, &callback](bool invited) {
        if (!invited) return;
        Character& player = Player();
        if (player.Clan) {
            player.ClanRelations.push_back(
                {.UserId1 = userId, .ClanId = player.Clan->Id, .Type = UserRelationType::ClanJoinInvite});
        }
        if (callback) callback();
    });
}

Routine FriendsScreen::clanKick(std::string userId, std::function<void()> callback) {
    const ScreenBusy busy(*this);
    bool kicked = false;
    co_await GameController().Client->ClansKickUser(userId, [&kicked](bool ok) { kicked = ok; });
    Character& player = Player();
    // The local member list is corrected only after a confirmed kick.
    if (kicked && player.Clan) std::erase(player.Clan->UserIds, userId);
    const std::string clanId = player.Clan ? player.Clan->Id : std::string();
    // A leftover invitation to this clan would make the profile page treat the player as still
    // invited and keep its invite button hidden after the kick.
    std::erase_if(player.ClanRelations, [&](const UserRelation& relation) {
        return relation.UserId1 == userId && relation.ClanId == clanId &&
               relation.Type == UserRelationType::ClanJoinInvite;
    });
    // UpdateState compares the clan id in Data with the player's own clan, so the fresh profile
    // must be in place before the callback chooses between the kick and invite buttons.
    co_await profileShow(userId);
    if (callback) callback();
}

}  // namespace tarnwick
