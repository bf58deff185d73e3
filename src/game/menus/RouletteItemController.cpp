/*
 * Turns one prize into a card: Init sets the texts and ready-made icons at once, and loadImage
 * later fetches the picture that an item prize needs. Init has to come first, because loadImage
 * works from the prize, catalogue item and fallback icon that it stores. The roulette calls Init
 * again on the card it lands on, so Init begins by clearing the pictures and amount of the earlier
 * prize.
 */
#include "game/menus/RouletteItemController.h"

#include "engine/widgets/Widgets.h"
#include "game/core/AssetManager.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/RouletteScreen.h"
#include "game/ui/UpgradeChipController.h"

namespace tarnwick {

TARNWICK_COMPONENT(RouletteItemController);

void RouletteItemController::Init(const tarnwick::RouletteItem& rouletteItem, const RouletteScreen& screen) {
    RouletteItem = rouletteItem;
    Item = nullptr;
    // Kept for loadImage, which is not given the screen.
    _consumableIcon = screen.Icons.Consumable;
    // Both pictures start hidden and the prize's own branch shows the one it uses; a card that
    // turns from a chip into coins would otherwise show both.
    Controls.Image.SetActive(false);
    Controls.Chip.SetActive(false);
    Controls.BottomText->SetText("");

    const auto showIcon = [this](const SpriteRef& icon) {
        Controls.Image->SetSprite(icon);
        Controls.Image.SetActive(true);
    };
    const std::string amount = Format("X {0}", rouletteItem.IntValue);
    switch (rouletteItem.Type) {
        case RouletteItemType::Coin:
            showIcon(screen.Icons.Coin);
            Controls.BottomText->SetText(amount);
            Controls.Label->SetText(Locale::coins());
            break;
        case RouletteItemType::Crystal:
            showIcon(screen.Icons.Crystal);
            Controls.BottomText->SetText(amount);
            Controls.Label->SetText(Locale::crystalls());
            break;
        case RouletteItemType::ChestKey:
            showIcon(screen.Icons.Key);
            Controls.BottomText->SetText(amount);
            Controls.Label->SetText(Locale::chest_keys());
            break;
        case RouletteItemType::Item: {
            for (const ItemPtr& item : GameController::Instance().AllItems()) {
                if (item->Id == rouletteItem.ItemId) Item = item;
            }
            // The picture comes with loadImage; until then the card keeps its frame alone.
            Controls.Image->SetSprite(nullptr);
            // A single item carries no amount: 1 leaves the text empty, 3 gives "X 3".
            if (rouletteItem.IntValue > 1) Controls.BottomText->SetText(amount);
            // An id that the catalogue lacks is shown as it is, so the card still has a label.
            Controls.Label->SetText(Item ? Item->NameLocalized() : rouletteItem.ItemId);
            break;
        }
        case RouletteItemType::Chip:
            if (rouletteItem.Chip) {
                Controls.Chip->Init(rouletteItem.Chip);
                Controls.Chip.SetActive(true);
                Controls.Label->SetText(
                    Format("{0} {1}", ChipTexts::ChipQualityNameGet(rouletteItem.Chip->Quality), Locale::chip()));
            }
            break;
        default: break;
    }
}

Routine RouletteItemController::loadImage() {
    if (RouletteItem.Type != RouletteItemType::Item || !Item || Item->Asset.empty()) co_return;
    Received<SpriteRef> preview;
    switch (Item->Tab) {
        case InventoryTab::Consumables: co_await AssetManager::GetConsumablePreview(Item->Asset, preview); break;
        case InventoryTab::Dress:
            // Dress covers two kinds of preview; the item's slot decides between armor and skin.
            co_await (Item->DesignatedQuickSlot() == ItemSlot::Armor
                          ? AssetManager::GetArmorPreview(Item->Asset, preview)
                          : AssetManager::GetSkinPreview(Item->Asset, preview));
            break;
        case InventoryTab::Weapon: co_await AssetManager::GetWeaponPreview(Item->Asset, preview); break;
        default: break;
    }
    // When no preview arrives, a consumable falls back to the screen's common icon; the other tabs
    // get an empty sprite.
    SpriteRef picture = preview.ValueOr(nullptr);
    if (!picture && Item->Tab == InventoryTab::Consumables) picture = _consumableIcon;
    Controls.Image->SetSprite(picture);
    Controls.Image.SetActive(true);
}

}  // namespace tarnwick
