/*
 * Checks the ammunition and spin-up arithmetic of a weapon's state against values worked out by
 * hand, with no world or running clock. WeaponOf supplies a weapon with its capacity, spin-up and
 * reload features. A state built from it starts full, and tests then overwrite its two counters to
 * reach the situation they need.
 */
#include "game/avatar/WeaponState.h"
#include "game/core/Item.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarnwick {
namespace {

std::shared_ptr<ItemWeapon> WeaponOf(WeaponType type, int capacity, float prewarm = 0) {
    auto weapon = std::make_shared<ItemWeapon>();
    weapon->Id = "test_weapon";
    weapon->Type = type;
    (*weapon->Features)["CAP"] = static_cast<float>(capacity);
    (*weapon->Features)["PT"] = prewarm;
    (*weapon->Features)["RT"] = 2;
    return weapon;
}

TEST(WeaponStateTest, StartsWithAFullMagazineAndThreeInReserveExceptAMachineGun) {
    const WeaponState pistol(WeaponOf(WeaponType::Pistol, 10));
    EXPECT_EQ(pistol.Count, 10);
    EXPECT_EQ(pistol.Rest, 30);
    EXPECT_EQ(pistol.MaxCapacity(), 40);
    EXPECT_TRUE(pistol.FullCage());

    const WeaponState machine(WeaponOf(WeaponType::Machine, 100));
    EXPECT_EQ(machine.Count, 100);
    EXPECT_EQ(machine.Rest, 0);
    EXPECT_EQ(machine.MaxCapacity(), 100);

    // Bonuses add whole magazines and take time off the reload.
    const WeaponState bonused(WeaponOf(WeaponType::Assault, 30), [](const ItemWeapon&, std::string_view name) {
        // Only the whole part of 1.7 counts: 3 + 1 = 4 magazines, or 120 rounds in reserve. The
        // speed bonus comes off in seconds, 2 - 0.5 = 1.5.
        return name == "quantity" ? 1.7f : name == "speed" ? 0.5f : 0.0f;
    });
    EXPECT_EQ(bonused.Rest, 30 * 4);
    EXPECT_FLOAT_EQ(bonused.ReloadTime, 1.5f);
}

TEST(WeaponStateTest, ReloadMovesWhatTheReserveHasAndTheMagazineLacks) {
    struct Case {
        int Count, Rest, MovedTo, RestAfter;
        bool Moved;
    };
    // With 3 of 10 loaded, 7 rounds move and the reserve drops from 30 to 23; a reserve of 5 moves
    // whole and makes 8. A full magazine or an empty reserve returns false and changes nothing.
    for (const Case& c :
         {Case{3, 30, 10, 23, true}, Case{3, 5, 8, 0, true}, Case{10, 30, 10, 30, false}, Case{4, 0, 4, 0, false}}) {
        WeaponState state(WeaponOf(WeaponType::Pistol, 10));
        state.Count = c.Count;
        state.Rest = c.Rest;
        EXPECT_EQ(state.Reload(), c.Moved) << c.Count << " + " << c.Rest;
        EXPECT_EQ(state.Count, c.MovedTo);
        EXPECT_EQ(state.Rest, c.RestAfter);
    }
}

TEST(WeaponStateTest, AmmunitionPickupsFollowTheWeaponType) {
    struct Case {
        WeaponType Type;
        int Capacity, Count, Rest;
        bool Taken;
        int CountAfter, RestAfter;
    };
    // The pistol's reserve grows until both counts reach MaxCapacity, 4 + 36 = 40. The machine gun
    // takes a third of its 100 straight into the magazine, 40 + 33 = 73, and stops at 100. The
    // special weapon reports true although its counts stay the same.
    const std::vector<Case> cases{
        {WeaponType::Pistol, 10, 4, 30, true, 4, 36},
        {WeaponType::Pistol, 10, 10, 30, false, 10, 30},
        // An empty magazine is filled at once.
        {WeaponType::Rifle, 10, 0, 5, true, 10, 5},
        {WeaponType::Machine, 100, 40, 0, true, 73, 0},
        {WeaponType::Machine, 100, 90, 0, true, 100, 0},
        {WeaponType::Machine, 100, 100, 0, false, 100, 0},
        {WeaponType::Melee, 1, 0, 0, false, 0, 0},
        {WeaponType::Special, 5, 5, 15, true, 5, 15},
    };
    for (const Case& c : cases) {
        WeaponState state(WeaponOf(c.Type, c.Capacity));
        state.Count = c.Count;
        state.Rest = c.Rest;
        EXPECT_EQ(state.AddPickupAmmo(), c.Taken) << static_cast<int>(c.Type) << " at " << c.Count;
        EXPECT_EQ(state.Count, c.CountAfter) << static_cast<int>(c.Type) << " at " << c.Count;
        EXPECT_EQ(state.Rest, c.RestAfter) << static_cast<int>(c.Type) << " at " << c.Count;
    }
}

TEST(WeaponStateTest, SpinUpRestartsAfterAPauseAndNeedsRounds) {
    WeaponState machine(WeaponOf(WeaponType::Machine, 100, 2));
    EXPECT_FLOAT_EQ(machine.CheckPrewarm(10), 0);
    // Calls a quarter of a second apart keep the spin going. Counted from 10 with two seconds to
    // spin up, time 11 gives 1 / 2 = 0.5 and time 13.5 gives 3.5 / 2 = 1.75.
    for (double time = 10.25; time < 11; time += 0.25) machine.CheckPrewarm(time);
    EXPECT_FLOAT_EQ(machine.CheckPrewarm(11), 0.5f);
    for (double time = 11.25; time < 13.5; time += 0.25) machine.CheckPrewarm(time);
    EXPECT_FLOAT_EQ(machine.CheckPrewarm(13.5), 1.75f);  // Not clamped: the caller fires from 1 on.
    EXPECT_FLOAT_EQ(machine.CheckPrewarm(14.1), 0);      // After a pause of more than half a second.

    machine.Count = 0;
    EXPECT_FLOAT_EQ(machine.CheckPrewarm(14.2), 0);
    // A spin-up time of zero means ready at once.
    EXPECT_FLOAT_EQ(WeaponState(WeaponOf(WeaponType::Assault, 30)).CheckPrewarm(5), 1);
}

}  // namespace
}  // namespace tarnwick
