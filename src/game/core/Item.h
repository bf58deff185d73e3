#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "game/backend/PlayerRecords.h"

/// The catalogue. Its objects are shared by the whole process and do not change after loading; a player's own copy
/// is the same record with that player's chips.
namespace tarnwick {

class Item;
class ItemArmor;
class ItemConsumable;
class ItemPack;
class ItemSkin;
class ItemWeapon;
class Map;
using ItemPtr = std::shared_ptr<Item>;
using ItemArmorPtr = std::shared_ptr<ItemArmor>;
using ItemConsumablePtr = std::shared_ptr<ItemConsumable>;
using ItemPackPtr = std::shared_ptr<ItemPack>;
using ItemSkinPtr = std::shared_ptr<ItemSkin>;
using ItemWeaponPtr = std::shared_ptr<ItemWeapon>;

class Item {
public:
    virtual ~Item() = default;

    std::string Id;
    InventoryTab Tab{};
    /// Within Dress, 1 is armour and 2 a skin.
    int SubTab = 0;
    ItemGroup Group{};
    int Worth = 0;
    int Price = 0;
    int PriceCrystalls = 0;
    int MinLevel = 0;
    std::string Asset;
    std::string Name;
    /// The units that one purchase gives.
    int BuyQuantity = 1;
    bool DoNotShowInShop = false;
    std::vector<Chip> Chips;

    /// Fills it from a record of the game data.
    void Update(const Map& map);
    /// A copy of the same kind with these chips.
    virtual ItemPtr CreateForUser(std::vector<Chip> chips) const = 0;

    std::string LocaleNameCode() const;
    std::string NameLocalized() const;
    ItemSlot DesignatedQuickSlot() const;

protected:
    virtual void OnUpdate(const Map& /*map*/) {}
};

/// Gives a kind of item its CreateForUser.
template <class Kind>
class ItemOfKind : public Item {
public:
    ItemPtr CreateForUser(std::vector<Chip> chips) const override {
        auto copy = std::make_shared<Kind>(static_cast<const Kind&>(*this));
        copy->Chips = std::move(chips);
        return copy;
    }
};

/// A weapon's muzzle effect and camera.
struct ItemSettings {
    /// Of the flash, on the weapon's model.
    Vector3 Position;
    float ShootDelta = 0;
    float ShootScale = 0;
    ItemCamera Camera{};

    void Update(const Map& map, ItemCamera camera);
};

class ItemWeapon final : public ItemOfKind<ItemWeapon> {
public:
    using FeatureTable = std::map<std::string, float, std::less<>>;
    /// Spare magazines at the start of a battle.
    static constexpr int Quantity = 3;

    // Shared with every copy, and read afresh by every number below.
    std::shared_ptr<FeatureTable> Features = std::make_shared<FeatureTable>();
    std::shared_ptr<ItemSettings> Settings = std::make_shared<ItemSettings>();
    WeaponType Type{};

    /// Of one pellet. Throws without a "DAM" feature.
    float DamageRaw() const;
    float Damage() const { return DamageRaw() * (1 + ChipUpgrade(ChipTarget::Damage)); }
    int BulletCount() const { return WholeFeature("grainNum", 1); }
    float FireRateRaw() const { return Feature("FR"); }
    float FireRate() const { return FireRateRaw() * (1 + ChipUpgrade(ChipTarget::FireRate)); }
    /// Shots or swings a second.
    float HitRate() const;
    float ShootDelay() const { return 1 / HitRate(); }
    float Distance() const { return Feature("RCH", 100); }
    float Accuracy() const { return Feature("ACC"); }
    int CapacityRaw() const { return WholeFeature("CAP"); }
    int Capacity() const;
    float ReloadTime() const { return Feature("RT"); }
    float PrewarmTime() const { return Feature("PT"); }
    float AimingRatio() const { return Feature("AR"); }
    float ExplosionRadius() const { return Feature("ER"); }
    float ExplosionTime() const { return Feature("ET"); }
    float FlightSpeed() const { return Feature("FS"); }
    float FuseDelay() const { return Feature("FD"); }
    float Drag() const { return Feature("drag"); }
    float Bounciness() const { return Feature("bounciness"); }
    int GrenadeQuantity() const { return WholeFeature("QT"); }
    bool HasShootingDispersion() const { return Type == WeaponType::Machine || Type == WeaponType::Assault; }
    bool AllowAutoShootForMobile() const { return Type != WeaponType::Rifle && Type != WeaponType::Heavy; }
    float ChipDispersionOffset() const;

    /// The share that the chips add to a number.
    float ChipUpgrade(ChipTarget target) const;
    int ChipUpdgradeCount(ChipTarget target) const;

protected:
    void OnUpdate(const Map& map) override;

private:
    float Feature(std::string_view key, float fallback = 0) const;
    int WholeFeature(std::string_view key, float fallback = 0) const;
};

class ItemArmor final : public ItemOfKind<ItemArmor> {
public:
    int Defense = 0;
    int Durability = 0;
    float Absorbtion = 0.75f;

protected:
    void OnUpdate(const Map& map) override;
};

class ItemConsumable final : public ItemOfKind<ItemConsumable> {
public:
    ConsumableType Type{};
    /// What a medkit heals.
    float Value = 0;
    /// Seconds between two uses.
    float ReloadTime = 0;

protected:
    void OnUpdate(const Map& map) override;
};

class ItemPack final : public ItemOfKind<ItemPack> {
public:
    static inline std::vector<ItemPackPtr> Packs;

    std::string Type;
    /// What the pack gives.
    std::string ItemId;

protected:
    void OnUpdate(const Map& map) override;
};

class ItemSkin final : public ItemOfKind<ItemSkin> {
public:
    int ExpBonus = 0;

protected:
    void OnUpdate(const Map& map) override;
};

}  // namespace tarnwick
