/*
 * Joins the player's item records with the catalogue into one list of entries and answers lookups
 * by scanning it. Which slot an item occupies is stored on the entry itself, so there is no second
 * table to keep in step. Equip keeps each slot to one entry by emptying it first.
 */
#include "game/core/Inventory.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "game/core/Sequences.h"

namespace tarnwick {
namespace {

template <class Kind>
std::shared_ptr<Kind> Cast(const ItemPtr& item) {
    // The cast gives null both for no item and for an item of another kind; the check of `item`
    // tells them apart, and only the second throws.
    auto cast = std::dynamic_pointer_cast<Kind>(item);
    if (item && !cast) throw Error("The item \"{}\" is no {}", item->Id, TypeName(typeid(Kind)));
    return cast;
}

ItemSlot SlotOf(WeaponType type) {
    const ItemSlot slot = WeaponSlot(type);
    // None must not get through as a weapon's slot, because Equip takes it to mean "unequip".
    if (slot == ItemSlot::None) throw Error("No ItemSlot: {}", EnumName(type));
    return slot;
}

}  // namespace

ItemWeaponPtr InventoryItem::Weapon() const {
    return Cast<ItemWeapon>(Item);
}

ItemArmorPtr InventoryItem::Armor() const {
    return Cast<ItemArmor>(Item);
}

ItemConsumablePtr InventoryItem::Consumable() const {
    return Cast<ItemConsumable>(Item);
}

void Inventory::Load(const std::vector<UserItem>& userItems, const std::vector<ItemPtr>& allItems) {
    _items.clear();
    // The keys and pointers refer into the items of allItems, so this map must not outlive the
    // call.
    std::map<std::string_view, const Item*> catalogue;
    for (const ItemPtr& item : allItems) {
        // The old entries are already cleared here, so a duplicate id leaves the inventory empty.
        if (!catalogue.emplace(item->Id, item.get()).second) throw Error("Two items have the id \"{}\"", item->Id);
    }
    for (const UserItem& owned : userItems) {
        if (const auto found = catalogue.find(owned.Id); found != catalogue.end()) {
            // The entry gets its own copy of the catalogue item with the player's chips, so the
            // shared item stays unchanged.
            _items.push_back(std::make_shared<InventoryItem>(
                InventoryItem{found->second->CreateForUser(owned.Chips), owned.Quantity, owned.Slot, owned.Chips}));
        } else {
            Log::Warning("Item not found: {}", owned.Id);
        }
    }
}

InventoryItemPtr Inventory::ItemById(std::string_view id) const {
    const auto* entry = SingleOrNull(_items, "owned item with one id", [id](auto& e) { return e->Item->Id == id; });
    return entry ? *entry : nullptr;
}

// Compares ids and not addresses, since entries usually hold copies of the catalogue's objects.
bool Inventory::HasItem(const Item& item) const {
    return std::ranges::any_of(_items, [&](const auto& entry) { return entry->Item->Id == item.Id; });
}

ItemSlot Inventory::ItemQuickSlot(const Item& item) const {
    const auto found = std::ranges::find_if(_items, [&](const auto& entry) { return entry->Item->Id == item.Id; });
    return found == _items.end() ? ItemSlot::None : (*found)->QuickSlot;
}

// None is compared like any other slot, so asking for it gives the first entry that is not
// equipped.
InventoryItemPtr Inventory::ItemByQuickSlot(ItemSlot slot) const {
    const auto found = std::ranges::find(_items, slot, &InventoryItem::QuickSlot);
    return found == _items.end() ? nullptr : *found;
}

ItemWeaponPtr Inventory::WeaponInQuickSlot(ItemSlot slot) const {
    const InventoryItemPtr entry = ItemByQuickSlot(slot);
    return entry ? entry->Weapon() : nullptr;
}

void Inventory::Equip(InventoryItem& item, ItemSlot slot) {
    if (slot != ItemSlot::None) {
        const auto* present =
            SingleOrNull(_items, "item in one slot", [slot](auto& e) { return e->QuickSlot == slot; });
        // Emptied before the new item is set, which also covers an item already in this slot: it
        // is cleared and then put back. An item moved from Light to Main leaves Light empty, as it
        // has only one slot field.
        if (present) (*present)->QuickSlot = ItemSlot::None;
    }
    item.QuickSlot = slot;
}

// Adding 2 to an owned 3 makes that entry 5, and its slot and chips stay as they are. A new entry
// holds the given object itself, not a copy, and has no chips of its own.
void Inventory::AddItem(const ItemPtr& item, int /*slotNumber*/, int quantity) {
    if (const InventoryItemPtr owned = ItemById(item->Id)) {
        owned->Quantity = SaturatingAdd(owned->Quantity, quantity);
    } else {
        _items.push_back(std::make_shared<InventoryItem>(InventoryItem{item, quantity}));
    }
}

// The kinds are final classes, so at most one cast succeeds. Grenades are weapons and get their
// slot through SlotOf. A null item fails every cast and ends in the throw, with "null" as its
// description; a consumable other than a medkit ends there too.
ItemSlot Inventory::DesignatedQuickSlot(const Item* item) {
    if (const auto* weapon = dynamic_cast<const ItemWeapon*>(item)) return SlotOf(weapon->Type);
    if (dynamic_cast<const ItemArmor*>(item)) return ItemSlot::Armor;
    if (dynamic_cast<const ItemSkin*>(item)) return ItemSlot::Skin;
    if (dynamic_cast<const ItemPack*>(item)) return ItemSlot::None;
    const auto* consumable = dynamic_cast<const ItemConsumable*>(item);
    if (consumable && consumable->Type == ConsumableType::Medkit) return ItemSlot::Medkit;

    nlohmann::json description;
    if (item) description = {{"Id", item->Id}, {"Group", item->Group}, {"Asset", item->Asset}, {"Name", item->Name}};
    if (consumable) description["Type"] = consumable->Type;
    throw Error("No ItemSlot: {}", description.dump(2));
}

std::array<ItemWeaponPtr, Inventory::kWeaponSlots.size()> Inventory::EquippedWeapons() const {
    std::array<ItemWeaponPtr, kWeaponSlots.size()> weapons;
    // Position 0 is Melee and position 4 Special; an empty slot gives null in its place.
    std::ranges::transform(kWeaponSlots, weapons.begin(), [this](ItemSlot slot) { return WeaponInQuickSlot(slot); });
    return weapons;
}

ItemArmorPtr Inventory::EquippedArmor() const {
    const InventoryItemPtr entry = ItemByQuickSlot(ItemSlot::Armor);
    return entry ? entry->Armor() : nullptr;
}

std::string Inventory::EquippedSkinAsset() const {
    const InventoryItemPtr entry = ItemByQuickSlot(ItemSlot::Skin);
    return entry ? entry->Item->Asset : std::string(DefaultSkinName);
}

InventoryItemPtr Inventory::MostExpensiveEquippedWeapon() const {
    InventoryItemPtr best;
    for (const InventoryItemPtr& entry : _items) {
        // The tab is checked before Weapon() is called below, because that throws for an item of
        // another kind.
        if (!entry->IsEquipped() || entry->Item->Tab != InventoryTab::Weapon) continue;
        // The comparison is strict, so the earlier entry wins a tie: of worths 300, 500 and 500,
        // the second is returned.
        if (entry->Weapon()->Type != WeaponType::Grenade && (!best || entry->Item->Worth > best->Item->Worth))
            best = entry;
    }
    return best;
}

}  // namespace tarnwick
