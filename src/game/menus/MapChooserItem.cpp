/*
 * Draws one battle-mode card and passes pointer events on to the chooser that owns it. Fixed texts
 * are set when the card is enabled; UpdateState then fills in the counters and status, going
 * through UpdateDisabledState first. Init has to hand over the owner before hovering or pressing
 * has an effect, and a card locked by level ignores both.
 */
#include "game/menus/MapChooserItem.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/MapChooserScreen.h"

namespace tarnwick {

TARNWICK_COMPONENT(MapChooserItem);

void MapChooserItem::Describe(FieldTable& fields) {
    fields("MainSprites", MainSprites);
    fields("MainSpritesDisabled", MainSpritesDisabled);
    fields("Colors", Colors);
    fields("ColorDisabled", ColorDisabled);
    fields("OnlineSprites", OnlineSprites);
    fields("Mode", Mode);
    fields("UnlockLevel", UnlockLevel);
}

// Index 0 is also the fallback, so a mode without a case here draws the entries at 0 instead of
// failing.
int MapChooserItem::PictureIndex(BattleMode mode) {
    switch (mode) {
        case BattleMode::Deathmatch: return 1;
        case BattleMode::CaptureFlag: return 2;
        case BattleMode::CapturePoint: return 3;
        case BattleMode::Duel: return 4;
        default: return 0;
    }
}

// Without a loaded player the level counts as 0: UnlockLevel 1 is then locked and 0 is open. With
// UnlockLevel 5, level 4 is locked and level 5 is open.
bool MapChooserItem::IsDisabled() const {
    const auto& player = GameController::Instance().Character;
    return (player ? player->Level : 0) < UnlockLevel;
}

void MapChooserItem::Init(MapChooserScreen& owner) {
    screen = &owner;
}

void MapChooserItem::OnEnable() {
    const std::string mode(EnumName(Mode));
    Controls.HeaderText->SetText(LocaleManager::GetString("modename_" + mode));
    Controls.DescriptionText->SetText(LocaleManager::GetString("modedescription_" + mode));
    Controls.RoomsLabel->SetText(Locale::matches() + ":");
    Controls.PlayersLabel->SetText(Locale::players() + ":");
    Controls.FriendsLabel->SetText(Locale::friends() + ":");
}

void MapChooserItem::UpdateState(const RoomsState::ModeState& modeState) {
    // Runs first because it writes the status as if the mode were available; an open card
    // overwrites that below, while a locked one keeps its unlock level and lock picture.
    UpdateDisabledState();
    Controls.FriendsCount->SetNumber(modeState.FriendsCount);
    Controls.PlayersCount->SetNumber(modeState.PlayersCount);
    Controls.RoomsCount->SetNumber(modeState.RoomsCount);
    if (IsDisabled()) return;
    Controls.OnlineText->SetText(modeState.IsAvailable ? Locale::online() : Locale::offline());
    Controls.OnlineImage->SetSprite(OnlineSprites.at(modeState.IsAvailable ? 0 : 1));
}

void MapChooserItem::UpdateDisabledState() {
    const size_t index = PictureIndex(Mode);
    const bool isLocked = IsDisabled();
    // at() throws when a list is too short, so the sprite and colour lists have to reach index 4
    // for Duel.
    Controls.MainImage->SetSprite((isLocked ? MainSpritesDisabled : MainSprites).at(index));
    const Color border = isLocked ? ColorDisabled : Colors.at(index);
    Node& frame = Controls.Border->GetNode();
    // Inactive images are included so that the selection frame, which sits under the border, has
    // the colour before it is shown.
    for (widgets::Image* image : frame.GetComponentsInChildren<widgets::Image>(Include::Inactive)) {
        image->SetColor(border);
    }
    if (isLocked) {
        Controls.OnlineText->SetText(Locale::unlock_at_level_0(UnlockLevel));
        Controls.OnlineText->SetColor(tarnwick::Colors::White);
    } else {
        Controls.OnlineText->SetText(Locale::online());
        Controls.OnlineText->SetColor(kOnlineColor);
    }
    Controls.OnlineImage->SetSprite(OnlineSprites.at(isLocked ? 2 : 0));
}

void MapChooserItem::OnPointerEnter(const widgets::PointerEvent&) {
    // Passing over only highlights: a mouse that crosses the cards on its way starts nothing.
    if (!IsDisabled() && screen) screen->SelectItem(*this);
}

void MapChooserItem::OnPointerExit(const widgets::PointerEvent&) {
    Controls.Selected.SetActive(false);
}

void MapChooserItem::OnPointerClick(const widgets::PointerEvent&) {
    if (IsDisabled() || !screen) return;
    screen->Choose(Mode);
}

}  // namespace tarnwick
