/*
 * Shows another player's profile and keeps its action buttons in step with how the two players are
 * related. When the page becomes active, Fill reads Data, sets friendId and the texts, has Dress
 * equip the camera model's figure and ends in UpdateState. A click hands friendId to the screen
 * together with a callback that runs UpdateState again. The turn buttons only record that they are
 * held; the physics step reads that and rotates the figure.
 */
#include "game/menus/FriendsProfile.h"

#include <algorithm>

#include "engine/base/Text.h"
#include "game/avatar/CameraModel.h"
#include "game/avatar/CharacterEquipper.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/FriendsScreen.h"
#include "game/menus/ProfileReply.h"

namespace tarnwick {

TARNWICK_COMPONENT(PressButton);
TARNWICK_COMPONENT(FriendsProfilePage);

// The turn buttons.

void PressButton::OnPointerDown(const widgets::PointerEvent&) {
    IsButtonPressed = true;
}

void PressButton::OnPointerUp(const widgets::PointerEvent&) {
    IsButtonPressed = false;
}

void PressButton::OnDisable() {
    // A release while hidden never arrives.
    IsButtonPressed = false;
    Widget::OnDisable();
}

// The page.

namespace {

/// The asset of the one catalogue item with that id; none when no item has it, or more than one.
std::optional<std::string> AssetOf(const std::optional<std::string>& itemId) {
    if (!itemId) return std::nullopt;
    std::optional<std::string> asset;
    // The search goes on after a hit, because a second item with the same id turns the answer into
    // none: 0 or 2 matches give nullopt, exactly 1 gives the asset.
    int matches = 0;
    for (const ItemPtr& item : GameController::Instance().AllItems()) {
        if (item->Id == *itemId) {
            asset = item->Asset;
            ++matches;
        }
    }
    return matches == 1 ? asset : std::nullopt;
}

}  // namespace

std::string FriendsProfilePage::LevelLabel() {
    // The space before the placeholder goes with it, so a text like "Level {0}" becomes "Level",
    // while "{0} level" would stay as it is.
    return ReplaceAll(Locale::level_0(), " {0}", "");
}

void FriendsProfilePage::OnEnable() {
    FriendsTab::OnEnable();
    // Leaving before _init is set means that an activation without a screen adds no handlers, and
    // a later one with a screen still does.
    if (!Screen) return;
    if (!std::exchange(_init, true)) {
        // The relation routines run on the root object and can end after this page is gone, so the
        // callback holds a Handle and tests it first.
        const auto self = Handle<FriendsProfilePage>(this);
        const auto refresh = [self] {
            if (self) self->UpdateState();
        };
        Controls.ReturnButton->OnClick.Add(*this, [this] { Screen->ProfileSet(false); });
        // friendId is read at the moment of the click, so handlers added once serve whichever
        // player Fill showed last.
        Controls.UnfriendButton->OnClick.Add(*this, [this, refresh] { Screen->RemoveFriend(friendId, refresh); });
        Controls.InviteClanButton->OnClick.Add(*this, [this, refresh] { Screen->ClanInvite(friendId, refresh); });
        Controls.FriendButton->OnClick.Add(*this, [this, refresh] { Screen->BeFriend(friendId, refresh); });
        Controls.KickClanButton->OnClick.Add(*this, [this, refresh] { Screen->ClanKick(friendId, refresh); });
    }
    Fill();
}

void FriendsProfilePage::Fill() {
    Screen->Controls.PageTitle->SetText(Locale::player_profile());
    if (const Handle<CameraModel>& model = GameController().CameraModel) model->Enable(*Controls.RawImage);
    const ProfileReply shown = ProfileReply::Read(Data);
    friendId = shown.Id;
    Controls.IdText->SetText("ID: " + friendId);
    Controls.NameText->SetText(shown.Name);
    Controls.LvlText->SetText(shown.Level);
    Controls.LvlLabel->SetText(LevelLabel());
    Dress();
    Controls.InviteClanButtonText->SetText(Locale::invite_to_clan());
    Controls.UnfriendButtonLabel->SetText(Locale::unfriend());
    Controls.KickClanButtonText->SetText(Locale::kick_from_clan());
    Controls.FriendButtonText->SetText(Locale::befriend());
    UpdateState();
}

void FriendsProfilePage::Dress() {
    const Handle<CameraModel>& model = GameController().CameraModel;
    if (!model) return;
    CharacterEquipper& figure = *model->Controls.Model;
    const ProfileReply shown = ProfileReply::Read(Data);
    figure.EquipArmor(AssetOf(shown.Armor));
    figure.EquipSkin(AssetOf(shown.Skin));
    // The figure is reused from one profile to the next, so the previous player's weapon is taken
    // off before the new one is looked up.
    figure.UnEquipWeapon();
    // A weapon that this build's catalogue lacks leaves the hands empty.
    const auto& weapon = shown.Weapon;
    if (weapon && std::ranges::count(GameController().Weapons, *weapon, &ItemWeapon::Id) == 1) {
        figure.EquipWeapon(*weapon);
    }
}

void FriendsProfilePage::UpdateState() {
    const std::shared_ptr<Character>& player = GameController().Character;
    const std::shared_ptr<Clan> clan = player ? player->Clan : nullptr;
    const ProfileReply shown = ProfileReply::Read(Data);
    const std::optional<std::string>& shownClan = shown.ClanId;
    const bool isOwner = player && player->IsClanOwner();
    // A shown player without a clan has an empty optional, which never equals an id.
    const bool isMember = clan && shownClan == clan->Id;
    // player is dereferenced only behind the clan test; clan is non-null only when player is.
    const bool isInvited = clan && std::ranges::any_of(player->ClanRelations, [&](const UserRelation& relation) {
                               return relation.ClanId == clan->Id && relation.UserId1 == friendId &&
                                      relation.Type == UserRelationType::ClanJoinInvite;
                           });
    // An outsider can be invited by the owner, or by any member when the clan is public, as long
    // as there is room and no invitation is recorded yet. The relation that clanInvite adds
    // therefore hides this button at the next call.
    Controls.InviteClanButton.SetActive(clan && !isMember &&
                                        (isOwner || clan->PrivacyType == ClanPrivacyType::Public) &&
                                        clan->HasFreeSpace() && !isInvited);
    Controls.KickClanButton.SetActive(isMember && isOwner);
    Controls.UnfriendButton.SetActive(shown.IsFriend);
    Controls.FriendButton.SetActive(shown.CanBeFriend);
}

void FriendsProfilePage::OnPhysicsStep() {
    const Handle<CameraModel>& model = GameController().CameraModel;
    if (!model) return;
    float turn = 0;
    // Left wins when both buttons are held. At 5 degrees a step, a full turn takes 72 steps.
    if (Controls.ButtonRotLeft->IsButtonPressed) {
        turn = kTurnStep;
    } else if (Controls.ButtonRotRight->IsButtonPressed) {
        turn = -kTurnStep;
    }
    if (turn != 0) model->Controls.Model->GetNode().Rotate({0, turn, 0});
}

void FriendsProfilePage::OnDisable() {
    // Counterpart of the Enable call in Fill: the image and the camera model are switched off
    // together whenever the page is hidden.
    Controls.RawImage->SetEnabled(false);
    if (const Handle<CameraModel>& model = GameController().CameraModel) model->Disable();
    FriendsTab::OnDisable();
}

}  // namespace tarnwick
