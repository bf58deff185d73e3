/// The enumerations that the client, the host and the game data share. Their numbers and names are on the wire.
#pragma once

#include "engine/base/Enum.h"

namespace tarnwick {

TARNWICK_ENUM(Platform, None, VK, Droid, DroidAnonym);
TARNWICK_ENUM(AdRewards, R1, R2, R3, R4, Chest);
TARNWICK_ENUM(BattleMode, Team, Deathmatch, Survival, CaptureFlag, CapturePoint, Duel, InProgress);

TARNWICK_ENUM(WeaponType, Melee = 1, Pistol, Shotgun, Machine, Assault, Rifle, Special, Heavy, Grenade);
TARNWICK_ENUM(ItemSlot, None, Melee, Light, Main, Special = 7, Heavy, Grenade, Armor, Skin, Medkit);
TARNWICK_ENUM(ItemGroup, Weapon, Dress, Consumable);

/// The quick slot that a weapon of the type is fitted to; None for a type that no slot takes.
constexpr ItemSlot WeaponSlot(WeaponType type) {
    switch (type) {
        case WeaponType::Melee: return ItemSlot::Melee;
        case WeaponType::Pistol: return ItemSlot::Light;
        case WeaponType::Shotgun:
        case WeaponType::Assault: return ItemSlot::Main;
        case WeaponType::Machine:
        case WeaponType::Heavy: return ItemSlot::Heavy;
        case WeaponType::Rifle: return ItemSlot::Special;
        case WeaponType::Grenade: return ItemSlot::Grenade;
        default: return ItemSlot::None;
    }
}
TARNWICK_ENUM(InventoryTab, System, Weapon, Dress, Misc, Consumables);
TARNWICK_ENUM(DressType, Armor, Skin);
TARNWICK_ENUM(ConsumableType, Medkit);
TARNWICK_ENUM(ItemCamera, Melee = 1, Pistol, Gun);

TARNWICK_ENUM(ChipQuality, Common, Rare, Unique, Epic);
TARNWICK_ENUM(ChipTarget, Damage, FireRate, Capacity, Accuracy);
TARNWICK_ENUM(RouletteItemType, None, Coin, Crystal, Item, Chip, ChestKey);
TARNWICK_ENUM(ProductCurrency, Coin, Crystal, Medal);

TARNWICK_ENUM(UserNotificationType, None, Crystal, ClanAccept, ClanKick, ClanDecline, ChestReward, DailyQuest,
              DailyQuestAll);
TARNWICK_ENUM(UserRelationType, None, SocialInvite, FriendRequest, Friend, ClanJoinInvite, ClanJoinRequest);
TARNWICK_ENUM(ClanState, Normal, Deleted);
TARNWICK_ENUM(ClanPrivacyType, Public, Private);
TARNWICK_ENUM(ClanAcceptResult, OK, Full);

/// A quest in state None is a spare one that may replace another.
TARNWICK_ENUM(DailyQuestState, None, Active, Finished, Rejected);
TARNWICK_ENUM(DailyQuestType, Kills, KillsHeadshot, KillsGrenade, PickupAmmo, PickupArmor, PickupMedkit, BattleFinish,
              BattleWin, WeaponDamageMelee, WeaponDamagePistol, WeaponDamageShotgun, WeaponDamageAssault,
              WeaponDamageRifle, WeaponDamageHeavy);

}  // namespace tarnwick
