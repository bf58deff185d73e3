/*
 * Fills the equipment cells: a weapon cell with its figures and a preview that loads later, and a
 * cell of any other category as a labelled empty slot. The weapon's values are written once by
 * Init, its labels anew on each update.
 */
#include "game/battle_ui/BattleDeathItems.h"

#include "engine/widgets/Widgets.h"
#include "game/core/AssetManager.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/locale/Format.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleDeathWeaponItem);
TARNWICK_COMPONENT(BattleDeathItem);

namespace {

// Takes its arguments by value because it goes on after Init has returned. The cell may be gone
// when the preview arrives, so the handle is tested after the wait; a preview that did not load
// leaves the image transparent.
Routine LoadPreview(Handle<widgets::Image> image, std::string asset) {
    Received<AssetManager::SpriteRef> preview;
    co_await AssetManager::GetWeaponPreview(asset, preview, false);
    if (!image) co_return;
    const AssetManager::SpriteRef picture = preview.ValueOr(nullptr);
    image->SetSprite(picture);
    image->SetAlpha(picture ? 1.0f : 0.0f);
}

}  // namespace

void BattleDeathWeaponItem::Init(const ItemWeapon& weapon) {
    Controls.ItemImage->SetAlpha(0);
    // Started on the game controller and not on this cell, so the loading does not depend on the
    // cell. A weapon without an asset keeps the transparent image.
    if (!weapon.Asset.empty()) GameController::Instance().StartRoutine(LoadPreview(Controls.ItemImage, weapon.Asset));
    Controls.NameText->SetText(weapon.NameLocalized());
    // Damage times rate: 20 damage at a rate of 5 shows 100.
    Controls.EffectValue->SetText(DecimalText(weapon.Damage() * weapon.HitRate()));
    Controls.RateValue->SetText(DecimalText(weapon.HitRate()));
    Controls.CapacityValue->SetNumber(weapon.Capacity());
    Controls.MassValue->SetText("N/A");
    Controls.SpecialValue->SetText("N/A");
}

void BattleDeathWeaponItem::OnUpdate() {
    // Set on every update, so that a change of language reaches a cell already on screen.
    Controls.EffectLabel->SetText(Locale::efficiency());
    Controls.RateLabel->SetText(Locale::rate_of_fire());
    Controls.CapacityLabel->SetText(Locale::capacity());
    Controls.MassLabel->SetText(Locale::mass());
}

void BattleDeathItem::Init(int category) {
    switch (category) {
        case 1: Controls.Label->SetText(Locale::hat()); break;
        case 2: Controls.Label->SetText(Locale::armor()); break;
        case 3: Controls.Label->SetText(Locale::cloak()); break;
        case 4: Controls.Label->SetText(Locale::boots()); break;
        case 5: Controls.Label->SetText(Locale::mask()); break;
        case 6: Controls.Label->SetText(Locale::pet()); break;
        case 7: Controls.Label->SetText(Locale::grenades()); break;
        case 8: Controls.Label->SetText(Locale::items()); break;
        case 9: Controls.Label->SetText(Locale::help()); break;
        // An unknown category keeps the text that the label already has; the cell is still shown
        // as empty.
        default: break;
    }
    Controls.Bg.SetActive(false);
    Controls.ItemImage.SetActive(false);
    Controls.EmptyOverlay.SetActive(true);
}

}  // namespace tarnwick
