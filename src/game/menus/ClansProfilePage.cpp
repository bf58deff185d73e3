/*
 * Shows one clan in full from the detail reply that `ClansScreen::profileShow` stores in `Data`
 * before it activates the page. Activation does the drawing: it parses `Data`, fills the texts and
 * statistics and borrows the member rows of `ClansMyPage`. `UpdateState` then chooses between the
 * request button and the note that a request went out, and runs again once a request succeeds.
 */
#include "game/menus/ClansProfilePage.h"

#include <algorithm>

#include "engine/scene/FieldTable.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/ClansScreen.h"

namespace tarnwick {

TARNWICK_COMPONENT(ClansProfilePage);

void ClansProfilePage::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    if (!Screen) return;
    if (!std::exchange(_init, true)) {
        Controls.ReturnButton->OnClick.Add(*this, [this] { Screen->ProfileSet(false); });
        Controls.RequestButton->OnClick.Add(*this, [this] {
            if (!Screen) return;
            // The request may end after this page is gone, hence the handle. `sendRequest` records
            // the relation before it calls back, so `UpdateState` then finds it and swaps the
            // button for the text.
            const Handle<ClansProfilePage> page(this);
            Screen->SendRequest(clan.Id, [page] {
                if (page) page->UpdateState();
            });
        });
    }
    Controls.ReturnButtonText->SetText(Locale::back());
    // Without an object the return button already works, but the rest keeps its earlier content.
    if (!Data.is_object()) return;
    clan = FromJsonTree<Clan>(Data);
    const bool viewerOwns = clan.OwnerId == Player().Id;
    Screen->Controls.PageTitle->SetText(clan.Name);
    Screen->Controls.Title->SetText(Locale::clan_information());
    Controls.RequestButtonLabel->SetText(Locale::request_to_join());
    Controls.IdText->SetText(fmt::format("Id: {}", clan.Id));
    Controls.NameText->SetText(clan.Name);
    Controls.MottoText->SetText(clan.Description);
    Controls.ClanIcon->SetSprite(ClansScreen::ClanIcon(clan.IconIndex));

    // `false` leaves the members behind the owner in the order of the reply, unlike on the my-clan
    // page.
    const std::vector<ClanMember> members = OrderMembers(ClanMember::Read(Data), clan.OwnerId, false);
    Controls.UsersStatItem->Controls.CountText->SetNumber(static_cast<long long>(members.size()));
    Controls.UsersStatItem->Controls.Text->SetText(Locale::players_in_clan());
    const bool isPrivate = clan.PrivacyType == ClanPrivacyType::Private;
    Controls.PrivacyStatItem->Controls.Text->SetText(isPrivate ? Locale::private_clan() : Locale::public_clan());
    Controls.PrivacyStatItem->Controls.CountText->SetText("");
    Controls.PrivacyStatItem->Controls.Image->SetSprite(Screen->PrivacySprite(clan.PrivacyType));
    Controls.MedalStatItem->Controls.CountText->SetNumber(clan.TotalMedals);
    Controls.MedalStatItem->Controls.Text->SetText(Locale::medals());
    Controls.ChestStatItem->Controls.CountText->SetNumber(clan.ChestsInSeason);
    Controls.ChestStatItem->Controls.Text->SetText(Locale::chests());

    const auto owner = std::ranges::find(members, clan.OwnerId, &ClanMember::Id);
    Controls.MasterText->SetText(owner != members.end() ? owner->Name : std::string(ClansMyPage::kEmptyPlace));
    ClansMyPage::FillMembers(playerItems, Controls.Holder->GetNode(), *Screen, members, clan.OwnerId, viewerOwns,
                             false);
    Controls.Holder->SetAnchoredPosition({Controls.Holder->AnchoredPosition().x, 0});
    UpdateState();
}

// Puts back the screen's title, which activation replaced with the clan information heading.
void ClansProfilePage::OnDisable() {
    if (Screen) Screen->Controls.Title->SetText(Locale::clans());
    ControlsMonoBehavior::OnDisable();
}

// A plain member of clan A sees the button on clan B but not on A; a clan owner sees it on
// neither. The state is worked out for the clan held in `clan` at the time of the call.
void ClansProfilePage::UpdateState() {
    const Character& player = Player();
    const bool hasAsked = ClansScreen::HasAskedToJoin(player, clan.Id);
    const bool isOwnClan = player.Clan && player.Clan->Id == clan.Id;
    Controls.RequestButton.SetActive(!player.IsClanOwner() && !isOwnClan && !hasAsked);
    Controls.RequestText.SetActive(hasAsked);
    if (hasAsked) Controls.RequestText->SetText(Locale::request_sent());
}

}  // namespace tarnwick
