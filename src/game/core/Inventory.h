#pragma once

#include <array>

#include "game/core/Item.h"

namespace tarnwick {

struct InventoryItem {
    ItemPtr Item;
    int Quantity = 0;
    ItemSlot QuickSlot = ItemSlot::None;
    std::vector<Chip> Chips;

    // Each throws when the item is of another kind, and is null when there is no item.
    ItemWeaponPtr Weapon() const;
    ItemArmorPtr Armor() const;
    ItemConsumablePtr Consumable() const;
    bool IsEquipped() const { return QuickSlot != ItemSlot::None; }
};
using InventoryItemPtr = std::shared_ptr<InventoryItem>;

/// What the player owns and has equipped. Lookups give null when there is nothing.
class Inventory {
public:
    static constexpr std::string_view DefaultSkinName = "Vesko";
    static constexpr std::array kWeaponSlots = {ItemSlot::Melee, ItemSlot::Light, ItemSlot::Main, ItemSlot::Heavy,
                                                ItemSlot::Special};

    /// Replaces every entry: one that is held from before stays valid, but is no longer in the inventory.
    void Load(const std::vector<UserItem>& userItems, const std::vector<ItemPtr>& allItems);
    const std::vector<InventoryItemPtr>& Items() const { return _items; }

    InventoryItemPtr ItemById(std::string_view id) const;
    bool HasItem(const Item& item) const;
    ItemSlot ItemQuickSlot(const Item& item) const;
    InventoryItemPtr ItemByQuickSlot(ItemSlot slot) const;
    ItemWeaponPtr WeaponInQuickSlot(ItemSlot slot) const;

    /// Unequips what is in the slot. None unequips the item.
    void Equip(InventoryItem& item, ItemSlot slot);
    /// A new entry is not equipped, whatever `slotNumber` says.
    void AddItem(const ItemPtr& item, int slotNumber, int quantity);
    /// Throws for an item that goes into no slot; a pack gives None.
    static ItemSlot DesignatedQuickSlot(const Item* item);

    /// By kWeaponSlots.
    std::array<ItemWeaponPtr, kWeaponSlots.size()> EquippedWeapons() const;
    InventoryItemPtr EquippedGrenade() const { return ItemByQuickSlot(ItemSlot::Grenade); }
    InventoryItemPtr EquippedMedkit() const { return ItemByQuickSlot(ItemSlot::Medkit); }
    ItemArmorPtr EquippedArmor() const;
    std::string EquippedSkinAsset() const;
    /// Grenades do not count.
    InventoryItemPtr MostExpensiveEquippedWeapon() const;

private:
    std::vector<InventoryItemPtr> _items;
};

}  // namespace tarnwick
