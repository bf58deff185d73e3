/*
 * Draws one card of the arsenal list and passes its presses on to the screen. Init binds the card
 * to an item and a screen; until then UpdateState returns at once. The toggle is the record of
 * selection: hovering or pressing switches it on, its listener tells the screen, and the redraw
 * enables the buttons. Ownership, level lock and equipped state are read afresh from the player's
 * character at each redraw, not stored. Buying and equipping are handed to the screen, and the
 * picture arrives later through loadImage.
 */
#include "game/menus/ArsenalItem.h"

#include "engine/base/Log.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/AssetManager.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Format.h"
#include "game/locale/Locale.h"
#include "game/menus/ArsenalScreen.h"
#include "game/menus/UpgradeScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(ArsenalItem);

namespace {

/// The ammunition picture of a weapon card, and its locked form; empty for weapons without one.
std::pair<std::string_view, std::string_view> BulletPictures(WeaponType type) {
    switch (type) {
        case WeaponType::Pistol:
        case WeaponType::Machine:
        case WeaponType::Assault:
        case WeaponType::Rifle: return {"av_bullett_icon", "av_bullett_red_icon"};
        case WeaponType::Shotgun: return {"sh_bullett_icon", "sh_bullett_red_icon"};
        case WeaponType::Heavy: return {"he_bullet_icon", "he_bullet_red_icon"};
        default: return {};
    }
}

}  // namespace

void ArsenalItem::Describe(FieldTable& fields) {
    fields("BackSprites", BackSprites);
    fields("LockedColor", LockedColor);
}

bool ArsenalItem::IsStackable(const Item& item) {
    if (item.Tab == InventoryTab::Consumables) return true;
    // Grenades sit in the Weapon tab, so the tab test above misses them and the weapon type has to
    // decide.
    const auto* weapon = dynamic_cast<const ItemWeapon*>(&item);
    return weapon && weapon->Type == WeaponType::Grenade;
}

bool ArsenalItem::IsSelected() const {
    return Controls.Toggle->IsOn();
}

bool ArsenalItem::IsEquipped() const {
    // The slot is looked up by item, so the owned card and the sale card of one stack give the
    // same answer.
    return item && GameController::Instance().Character->Inventory.ItemQuickSlot(*item) != ItemSlot::None;
}

bool ArsenalItem::IsInInventory() const {
    if (!item) return false;
    const bool has = GameController::Instance().Character->Inventory.HasItem(*item);
    // A stackable item can have two cards. Only the one made with isPlayerOwned counts as owned,
    // so with 3 grenades in the inventory the sale card still shows its price. For other items the
    // flag is ignored.
    return IsStackable(*item) ? has && consumablePlayerOwned : has;
}

bool ArsenalItem::IsLocked() const {
    // The comparison is strict: an item of MinLevel 5 is locked at level 4 and open at level 5.
    return item && GameController::Instance().Character->Level < item->MinLevel;
}

void ArsenalItem::Init(ItemPtr shown, ArsenalScreen& screen, int number, bool isPlayerOwned) {
    item = std::move(shown);
    arsenalController = &screen;
    consumablePlayerOwned = isPlayerOwned;
    if (item->Asset.empty()) Log::Info("Item: {}", item->Id);

    widgets::Toggle& toggle = *Controls.Toggle;
    // The group is searched among the parents, so the card must already hang in the list when Init
    // runs.
    if (const Handle<widgets::ToggleGroup> group = GetNode().GetComponentInParent<widgets::ToggleGroup>()) {
        toggle.SetGroup(group);
    }
    // The first card starts selected. The screen is told directly, hence the toggle is switched on
    // without a notification.
    if (number == 1) {
        screen.OnItemSelected(item, consumablePlayerOwned);
        toggle.SetIsOn(true, widgets::Notify::No);
    }
    toggle.OnValueChanged.Add(*this, [this](bool isOn) {
        if (isOn && arsenalController) arsenalController->OnItemSelected(item, consumablePlayerOwned);
        UpdateState();
    });
    Controls.ButtonBuy->OnClick.Add(*this, [this] {
        if (arsenalController) arsenalController->OnBuyItem(item);
    });
    Controls.ButtonSelect->OnClick.Add(*this, [this] {
        if (arsenalController) arsenalController->OnEquipChangeItem(item);
    });
    Controls.ButtonUpgrade->OnClick.Add(*this, [this] { OpenUpgrade(); });

    // This needs the item and the screen set above, and comes after the toggle so that the first
    // card is drawn as selected.
    UpdateState();
    GetNode().SetActive(true);

    const auto weapon = std::dynamic_pointer_cast<ItemWeapon>(item);
    Controls.BulletImage.SetActive(false);
    if (weapon && item->Tab == InventoryTab::Weapon) {
        const auto [normal, locked] = BulletPictures(weapon->Type);
        const std::string_view wanted = IsLocked() ? locked : normal;
        for (const SpriteRef& sprite : screen.BulletSprites) {
            // An empty name, or one that no sprite carries, leaves the bullet image hidden.
            if (wanted.empty() || !sprite || sprite->Name != wanted) continue;
            Controls.BulletImage->SetSprite(sprite);
            Controls.BulletImage.SetActive(true);
            break;
        }
    }
}

void ArsenalItem::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    UpdateState();
}

void ArsenalItem::UpdateState() {
    // OnEnable can run before Init has supplied the item and the screen.
    if (!item || !arsenalController) return;
    const Character& player = *GameController::Instance().Character;
    const bool isSelected = IsSelected(), isLocked = IsLocked(), isOwned = IsInInventory(), isEquipped = IsEquipped();

    // The buttons of a card that is not selected let a press through to the card, which selects it.
    for (widgets::Button* button : {static_cast<widgets::Button*>(&*Controls.ButtonBuy), &*Controls.ButtonSelect}) {
        button->SetInteractable(isSelected);
        if (auto* image = button->GetNode().FindComponent<widgets::Image>()) image->IsRaycastTarget = isSelected;
    }
    Controls.ButtonSelectLabel->SetText(Locale::select());
    Controls.ButtonBuyLabel->SetText(Locale::buy());
    Controls.ButtonUpgradeLabel->SetText(Locale::upgrade());
    Controls.ButtonSelect.SetActive(isOwned && !isEquipped);

    if (isOwned) {
        Controls.Bottom.SetActive(false);
        Controls.BottomLeftText.SetActive(false);
    } else {
        Controls.Bottom.SetActive(true);
        // A crystal price takes precedence: PriceCrystalls 20 with Price 500 shows 20 beside the
        // gem, while PriceCrystalls 0 shows 500 beside the coin.
        const bool isCrystals = item->PriceCrystalls > 0;
        Controls.BottomText->SetNumber(isCrystals ? item->PriceCrystalls : item->Price);
        Controls.BottomImage->SetSprite(isCrystals ? arsenalController->GemSprite : arsenalController->CoinSprite);
    }
    // The index is 2 for a lock plus 1 for selection, matching the order of BackSprites. A list
    // that is too short gives a null sprite instead of a read past its end.
    const auto back = [this](size_t index) { return index < BackSprites.size() ? BackSprites[index] : nullptr; };
    if (isLocked) {
        Controls.BackActive->SetSprite(back(isSelected ? 3 : 2));
        Controls.BottomLeftText->SetText(Locale::level_0(item->MinLevel));
        Controls.BottomLeftText->SetColor(LockedColor);
        Controls.BottomLeftText.SetActive(!isOwned);
    } else {
        Controls.BackActive->SetSprite(back(isSelected ? 1 : 0));
        Controls.BottomLeftText.SetActive(false);
    }
    Controls.ButtonBuy.SetActive(!isOwned && !isLocked);
    Controls.TopLeftText.SetActive(true);
    Controls.Stars.SetActive(false);
    if (Controls.SelectedFrame) Controls.SelectedFrame.SetActive(isSelected);

    const InventoryItemPtr entry = player.Inventory.ItemById(item->Id);
    const auto weapon = std::dynamic_pointer_cast<ItemWeapon>(item);
    // The upgrade button needs a selected, owned firearm whose inventory entry holds fewer than
    // five chips.
    Controls.ButtonUpgrade.SetActive(isSelected && isOwned && weapon && item->Tab == InventoryTab::Weapon &&
                                     weapon->Type != WeaponType::Melee && weapon->Type != WeaponType::Grenade &&
                                     entry && entry->Chips.size() < 5);
    const std::vector<Color>& colors = GameController::Instance().ChipColors;
    for (size_t k = 0; k < Controls.Upgrades.size(); ++k) {
        const std::vector<Chip> chips = entry ? entry->Chips : std::vector<Chip>{};
        // The images are filled from the last one backwards. With 5 images and 2 chips, image 4
        // shows chip 0, image 3 shows chip 1, and images 0 to 2 are hidden.
        const size_t chip = Controls.Upgrades.size() - 1 - k;
        const bool hasChip = chip < chips.size();
        Controls.Upgrades[k]->GetNode().SetActive(hasChip);
        if (!hasChip) continue;
        const auto quality = static_cast<size_t>(chips[chip].Quality);
        if (quality < colors.size()) Controls.Upgrades[k]->SetColor(colors[quality]);
    }

    // Selecting again on a redraw makes the screen fetch the inventory entry anew, so its
    // description follows changes to the player's copy.
    if (isSelected) arsenalController->OnItemSelected(item, consumablePlayerOwned);
    std::string name = item->NameLocalized();
    // A stack shows twice, owned and for sale: the mark goes on the owned card, which is the one in the slot.
    if (isEquipped && isOwned) name += Format(" ({0})", Locale::selected());
    Controls.TopLeftText->SetText(name);
}

Routine ArsenalItem::loadImage() {
    if (!item || item->Asset.empty()) co_return;
    // The list may be cleared while the preview loads. The handle is therefore tested after the
    // wait, before the image is touched.
    const Handle<widgets::Image> image = Controls.ItemImage;
    Received<SpriteRef> preview;
    switch (item->Tab) {
        case InventoryTab::Consumables: co_await AssetManager::GetConsumablePreview(item->Asset, preview); break;
        case InventoryTab::Dress:
            co_await (item->DesignatedQuickSlot() == ItemSlot::Armor
                          ? AssetManager::GetArmorPreview(item->Asset, preview)
                          : AssetManager::GetSkinPreview(item->Asset, preview));
            break;
        case InventoryTab::Weapon: co_await AssetManager::GetWeaponPreview(item->Asset, preview, false); break;
        default: co_return;
    }
    if (!image) co_return;
    const SpriteRef picture = preview.ValueOr(nullptr);
    image->SetSprite(picture);
    // Without a picture the image turns fully transparent; a later success restores its alpha.
    image->SetAlpha(picture ? 1.0f : 0.0f);
}

// Hover and press both come here. A press that follows a hover finds the toggle on and does
// nothing more.
void ArsenalItem::Choose() {
    if (!item || !arsenalController) return;
    // The listener selects the item on the screen and redraws the card; the card switched off redraws itself.
    if (!IsSelected()) Controls.Toggle->SetIsOn(true);
}

void ArsenalItem::OpenUpgrade() {
    // Leaving for the upgrade would stop a purchase or an equip half-way.
    if (!item || !arsenalController || arsenalController->IsBusy()) return;
    if (const Handle<UpgradeScreen> upgrade = arsenalController->ScreenManager->Screens.Upgrade.As<UpgradeScreen>()) {
        upgrade->Open(item);
    }
}

void ArsenalItem::OnPointerEnter(const widgets::PointerEvent& /*event*/) {
    Choose();
}

void ArsenalItem::OnPointerDown(const widgets::PointerEvent& /*event*/) {
    Choose();
}

}  // namespace tarnwick
