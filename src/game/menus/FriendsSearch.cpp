/*
 * Fills the friends screen's search page and lets each found row send an invitation. Enabling an
 * empty page or submitting a text starts one coroutine, which clears the old rows, waits for the
 * backend, makes a row per result and then loads the pictures. That search runs on the page, so
 * the page can stop it, while a row's invitations run on the GameController. Both raise the
 * screen's shared IsBusy, which the page's OnUpdate reads to disable the search button. A reply to
 * an invitation only changes Friend.Relation; the row's OnUpdate turns that into visible controls.
 */
#include "game/menus/FriendsSearch.h"

#include <algorithm>

#include "engine/base/ScopeGuard.h"
#include "engine/scene/FieldTable.h"
#include "game/core/GameController.h"
#include "game/core/ImageLoader.h"
#include "game/core/SocialController.h"
#include "game/locale/Locale.h"
#include "game/menus/FriendsScreen.h"

namespace tarnwick {

TARNWICK_COMPONENT(FriendsSearchItem);
TARNWICK_COMPONENT(FriendsSearchPage);

namespace {

/// Characters, not bytes: one Cyrillic or Chinese letter is one.
size_t Letters(std::string_view text) {
    // Skips UTF-8 continuation bytes, whose top two bits are 10. "Ян" is D0 AF D0 BD: four bytes,
    // of which AF and BD are skipped, so the result is 2.
    return static_cast<size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

/// Sets the screen's busy flag, and clears it on every way out.
auto Busy(const Handle<FriendsScreen>& screen) {
    if (screen) screen->IsBusy = true;
    // The caller must keep the guard in a named local, because a discarded one would clear the
    // flag at once. The handle is copied and tested again at the end, which may come many frames
    // later.
    return ScopeGuard([screen] {
        if (screen) screen->IsBusy = false;
    });
}

}  // namespace

// A row.

void FriendsSearchItem::Describe(FieldTable& fields) {
    ControlsMonoBehavior::Describe(fields);
    fields("EmptyVK", EmptyVK);
}

void FriendsSearchItem::Init(const UserInfoFriend& shown, FriendsScreen& screen) {
    Friend = shown;
    Screen = &screen;
    Controls.LevelText->SetNumber(Friend.Level);
    Controls.NameText->SetText(Friend.UserName);
    Controls.LevelLabel.SetActive(Friend.IsPlaying);
    Controls.LevelText.SetActive(Friend.IsPlaying);
    Controls.SocialInviteButtonLabel->SetText(Locale::friend_social_invite());
    Controls.InviteButtonLabel->SetText(Locale::friend_invite());
    Controls.SentLabel->SetText(Locale::friend_sent());
    if (!Friend.IsPlaying) Controls.PlayerImage->SetSprite(EmptyVK);
    // Sets the buttons at once, so the row does not wait for its next update to look right.
    OnUpdate();
}

void FriendsSearchItem::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    // A row can be enabled many times; adding the handlers again would send one press twice.
    if (std::exchange(_init, true)) return;
    Controls.InviteButton->OnClick.Add(*this, [this] { GameController::Instance().StartRoutine(invite()); });
    Controls.SocialInviteButton->OnClick.Add(*this,
                                             [this] { GameController::Instance().StartRoutine(socialInvite()); });
}

void FriendsSearchItem::OnUpdate() {
    // Exactly one of the three controls shows: a request button for a player, a social one for a
    // contact who does not play, or the sent label for any relation other than None.
    const bool isNone = Friend.Relation == UserRelationType::None;
    Controls.InviteButton.SetActive(isNone && Friend.IsPlaying);
    Controls.SocialInviteButton.SetActive(isNone && !Friend.IsPlaying);
    Controls.SentLabel.SetActive(!isNone);
}

void FriendsSearchItem::OnPointerClick(const widgets::PointerEvent&) {
    if (Friend.IsPlaying && Screen) Screen->ProfileShow(Friend.UserId);
}

Routine FriendsSearchItem::invite() {
    const auto idle = Busy(Screen);
    bool sent = false;
    co_await GameController::Instance().Client->FriendCreateInvite(Friend.UserId, [&sent](bool ok) { sent = ok; });
    // Refused or without a reply, the row keeps its button.
    if (sent) Friend.Relation = UserRelationType::FriendRequest;
}

Routine FriendsSearchItem::socialInvite() {
    const auto idle = Busy(Screen);
    std::string requestId;
    // The social network comes first, because the backend's call needs the id of the request made
    // there.
    co_await SocialController::Worker().RequestCreate(Friend.UserId, std::string(kInviteMessage), {},
                                                      [&requestId](std::string id) { requestId = std::move(id); });
    // Without an id there is nothing to report to the backend. The row keeps its button, and the
    // guard clears the busy flag on this way out too.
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
    // Must come before the new search: an older one still waiting could otherwise add its rows to
    // the new list.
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
    const auto& rows = Controls.Holder->GetNode().Children();
    // Destroyed rows can still be among the children, so they do not count. A page enabled again
    // with live rows keeps them and asks for nothing.
    if (std::ranges::none_of(rows, [](const Node* row) { return !row->IsBeingDestroyed(); })) {
        StartRoutine(search(std::nullopt));
    }
    OnUpdate();
}

void FriendsSearchPage::OnUpdate() {
    if (Screen) Controls.SearchButton->SetInteractable(!Screen->IsBusy);
}

Routine FriendsSearchPage::search(std::optional<std::string> query) {
    const bool isSearch = query && Letters(*query) > 1;
    Controls.Header->SetText(isSearch ? Locale::search_result() : Locale::recommended());
    // Destroying takes effect at the end of the frame, so the children can be walked while they
    // are being marked.
    for (Node* row : Controls.Holder->GetNode().Children()) row->Destroy();
    // Declared outside the busy block, since the reply's callback fills it and the picture loading
    // uses it afterwards.
    std::vector<Handle<ImageLoader>> loaders;
    {
        // The guard ends with this block, so the search button works again while the pictures
        // still load.
        const auto idle = Busy(Screen);
        co_await GameController().Client->FriendsSearch(
            query.value_or(""), [&](const std::vector<UserInfoFriend>& found) {
                for (const UserInfoFriend& shown : found) {
                    Node& row = GetWorld().Instantiate(ItemPrefab, &Controls.Holder->GetNode());
                    FriendsSearchItem& item = row.Require<FriendsSearchItem>();
                    item.Init(shown, *Screen);
                    loaders.push_back(AddPictureLoader(row, *item.Controls.PlayerImage, shown.Icon));
                }
            });
    }
    co_await LoadPictures(std::move(loaders));
}

}  // namespace tarnwick
