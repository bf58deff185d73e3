#include "game/menus/FriendsSearch.h"

#include <algorithm>

#include "engine/scene/FieldTable.h"
#include "game/core/GameController.h"
#include "game/core/MyExtensions.h"
#include "game/core/SocialController.h"
#include "game/locale/Locale.h"
#include "game/menus/FriendsScreen.h"

namespace tarnwick {

TARNWICK_COMPONENT(FriendsSearchItem);
TARNWICK_COMPONENT(FriendsSearchPage);

namespace {

/// Characters, not bytes: one Cyrillic or Chinese letter is one.
size_t Letters(std::string_view text) {
    return static_cast<size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

// A row.

void FriendsSearchItem::Describe(FieldTable& fields) {
    ControlsMonoBehavior::Describe(fields);
    fields("EmptyVK", EmptyVK);
}

void FriendsSearchItem::Init(const UserInfoFriend& shown, FriendsScreen& screen) {
    ShowPlayer(shown, screen, *Controls.LevelText, *Controls.NameText);
    Controls.LevelLabel.SetActive(Friend.IsPlaying);
    Controls.LevelText.SetActive(Friend.IsPlaying);
    Controls.SocialInviteButtonLabel->SetText(Locale::friend_social_invite());
    Controls.InviteButtonLabel->SetText(Locale::friend_invite());
    Controls.SentLabel->SetText(Locale::friend_sent());
    if (!Friend.IsPlaying) Controls.PlayerImage->SetSprite(EmptyVK);
    OnUpdate();
}

void FriendsSearchItem::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    if (std::exchange(_init, true)) return;
    Controls.InviteButton->OnClick.Add(*this, [this] { GameController::Instance().StartRoutine(invite()); });
    Controls.SocialInviteButton->OnClick.Add(*this,
                                             [this] { GameController::Instance().StartRoutine(socialInvite()); });
}

void FriendsSearchItem::OnUpdate() {
    const bool isNone = Friend.Relation == UserRelationType::None;
    Controls.InviteButton.SetActive(isNone && Friend.IsPlaying);
    Controls.SocialInviteButton.SetActive(isNone && !Friend.IsPlaying);
    Controls.SentLabel.SetActive(!isNone);
}

Routine FriendsSearchItem::invite() {
    if (!Screen) co_return;
    const ScreenBusy busy(*Screen);
    bool sent = false;
    co_await GameController::Instance().Client->FriendCreateInvite(Friend.UserId, [&sent](bool ok) { sent = ok; });
    // Refused or without a reply, the row keeps its button.
    if (sent) Friend.Relation = UserRelationType::FriendRequest;
}

Routine FriendsSearchItem::socialInvite() {
    if (!Screen) co_return;
    const ScreenBusy busy(*Screen);
    std::string requestId;
    co_await SocialController::Worker().RequestCreate(Friend.UserId, std::string(kInviteMessage), {},
                                                      [&requestId](std::string id) { requestId = std::move(id); });
    if (requestId.empty()) co_return;
    bool sent = false;
    co_await GameController::Instance().Client->FriendCreateSocialInvite(Friend.UserId, requestId,
                                                                         [&sent](bool ok) { sent = ok; });
    if (sent) Friend.Relation = UserRelationType::SocialInvite;
}

// The page.

void FriendsSearchPage::Describe(FieldTable& fields) {
    FriendsTab::Describe(fields);
    fields("ItemPrefab", ItemPrefab);
}

void FriendsSearchPage::SearchTyped() {
    StopAllRoutines();
    StartRoutine(search(Controls.InputField->GetText()));
}

void FriendsSearchPage::OnEnable() {
    FriendsTab::OnEnable();
    if (!std::exchange(_init, true)) {
        Controls.SearchButton->OnClick.Add(*this, [this] { SearchTyped(); });
        // Return in the field searches too, busy or not.
        Controls.InputField->OnSubmit.Add(*this, [this](const std::string&) { SearchTyped(); });
    }
    if (!Screen) return;
    Screen->Controls.PageTitle->SetText(Locale::find_friends());
    Controls.SearchButtonLabel->SetText(Locale::search());
    Controls.InputField->Placeholder().SetText(Locale::enter_player_id_or_name());
    if (RowCount(*Controls.Holder) == 0) StartRoutine(search(std::nullopt));
    OnUpdate();
}

void FriendsSearchPage::OnUpdate() {
    if (Screen) Controls.SearchButton->SetInteractable(!Screen->IsBusy);
}

Routine FriendsSearchPage::search(std::optional<std::string> query) {
    const bool isSearch = query && Letters(*query) > 1;
    Controls.Header->SetText(isSearch ? Locale::search_result() : Locale::recommended());
    MyExtensions::DestroyAllChildren(Controls.Holder->GetNode());
    std::vector<UserInfoFriend> found;
    {
        const ScreenBusy busy(*Screen);
        co_await GameController().Client->FriendsSearch(query.value_or(""), Into(found));
    }
    // In the backend's order.
    co_await ShowPlayers<FriendsSearchItem>(Screen, ItemPrefab, Controls.Holder, std::move(found));
}

}  // namespace tarnwick
