/*
 * Fills the three repeated widgets of the upgrade screen: weapon cards, stat rows and chip rows.
 * Each Init takes plain data and pushes it into the controls, so the same widget can be filled
 * again for another entry. A card alone works over time: its Init records the item and starts a
 * routine, which waits for the preview picture and then compares against that record before
 * drawing.
 */
#include "game/menus/UpgradeItems.h"

#include "engine/base/Math.h"
#include "engine/widgets/Widgets.h"
#include "game/core/AssetManager.h"
#include "game/core/GameController.h"
#include "game/menus/UpgradeScreen.h"
#include "game/ui/UpgradeChipController.h"

namespace tarnwick {

TARNWICK_COMPONENT(UpgradeItemController);
TARNWICK_COMPONENT(UpgradeInfoItem);
TARNWICK_COMPONENT(UpgradeChipItemController);

void UpgradeItemController::Init(const InventoryItemPtr& item) {
    // Recorded even when null, and ahead of the early return, so that a load still waiting for the
    // previous weapon finds a mismatch and leaves the card alone.
    _shown = item;
    if (!item || !item->Item) {
        GetNode().SetActive(false);
        return;
    }
    GetNode().SetActive(true);
    GameController::Instance().StartRoutine(load(Handle<UpgradeItemController>(this), item));
}

Routine UpgradeItemController::load(Handle<UpgradeItemController> card, InventoryItemPtr item) {
    // Set ahead of the wait, so the name does not depend on the preview arriving.
    card->Controls.Label->SetText(item->Item->NameLocalized());
    Received<assets::Ref<render::Sprite>> preview;
    if (!item->Item->Asset.empty()) co_await AssetManager::GetWeaponPreview(item->Item->Asset, preview, false);
    // The card may be gone, or show another weapon by now: a later load fills it.
    if (!card || card->_shown != item) co_return;
    // An item with no asset name skips the wait and ends up here with a null picture, which the
    // alpha below turns into an invisible image.
    const assets::Ref<render::Sprite> picture = preview.ValueOr(nullptr);
    card->Controls.Image->SetSprite(picture);
    card->Controls.Image->SetAlpha(picture ? 1.0f : 0.0f);
    card->SetMarks(item->Chips);
}

void UpgradeItemController::SetMarks(const std::vector<Chip>& chips) {
    const size_t marks = Controls.Upgrades.size();
    for (size_t j = 0; j < marks; ++j) {
        // The marks fill from the end: the last one stands for the first chip.
        const size_t chip = marks - 1 - j;
        // With 4 marks and 1 chip, j = 3 maps to chip 0 and is shown, while j = 0 to 2 map to
        // chips 3 to 1 and are hidden. Chips beyond the number of marks are not drawn.
        const bool hasChip = chip < chips.size();
        Controls.Upgrades[j]->GetNode().SetActive(hasChip);
        if (hasChip) Controls.Upgrades[j]->SetColor(UpgradeScreen::ChipColor(chips[chip].Quality));
    }
}

void UpgradeInfoItem::Init(std::string_view label, float value, std::string_view iconName, const UpgradeScreen& screen,
                           int chips, std::optional<std::string> valueStr) {
    const std::string shown = valueStr ? *valueStr : std::to_string(Round(value));
    // A negative count is raised to 0 before the cast, which would otherwise ask for an enormous
    // string.
    Controls.Text->SetRichText(fmt::format("{}: <color=#ffcc00>{} {}</color>", label, shown,
                                           std::string(static_cast<size_t>(std::max(0, chips)), '+')));
    UpgradeScreen::SpriteRef icon;
    for (const UpgradeScreen::SpriteRef& sprite : screen.StatIcons) {
        // The first match wins, so the order of StatIcons matters when several names contain
        // iconName. Without a match the image is disabled.
        if (sprite && sprite->Name.find(iconName) != std::string::npos) {
            icon = sprite;
            break;
        }
    }
    Controls.Image->SetSprite(icon);
    Controls.Image->SetEnabled(icon != nullptr);
    GetNode().SetActive(true);
}

void UpgradeChipItemController::Init(const tarnwick::Chip& chip, const UpgradeScreen& screen,
                                     std::function<void(UpgradeChipItemController&)> select) {
    Chip = chip;
    onSelect = std::move(select);
    Controls.Chip->Init(chip);
    Controls.Bg->SetSprite(UpgradeScreen::ByQuality(screen.ChipBG, chip.Quality));
    Controls.Selected->SetSprite(UpgradeScreen::ByQuality(screen.ChipSelectedBG, chip.Quality));
    Controls.Button->OnClick.Set(*this, [this] {
        if (onSelect) onSelect(*this);
    });
    SetSelected(false);
}

void UpgradeChipItemController::UpdateState(const ItemWeapon* weapon) {
    // A null weapon fits nothing, so with no current weapon the row is dimmed and cannot be
    // tapped.
    const bool fits = Fits(weapon);
    Controls.CG->SetAlpha(fits ? 1.0f : kUnfitAlpha);
    Controls.Button->SetInteractable(fits);
}

void UpgradeChipItemController::SetSelected(bool value) {
    Controls.Selected.SetActive(value);
}

bool UpgradeChipItemController::IsSelected() const {
    return Controls.Selected->GetNode().IsActive();
}

}  // namespace tarnwick
