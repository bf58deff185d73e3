/*
 * Keeps the rounds of one weapon in a magazine and a reserve. Construction fills both, shots drain
 * the magazine, reloads move rounds across without changing the total, and pickups add to it up to
 * a limit. Spin-up is worked out from the times of the trigger pulls.
 */
#include "game/avatar/WeaponState.h"

#include <algorithm>
#include <cmath>

#include "game/core/Item.h"

namespace tarnwick {

namespace {

bool IsMachine(const ItemWeapon& weapon) {
    return weapon.Type == WeaponType::Machine;
}

}  // namespace

WeaponState::WeaponState(std::shared_ptr<const ItemWeapon> weapon, const Bonus& bonus) : Item(std::move(weapon)) {
    // Item is used from here on, as the parameter has been moved from.
    const auto bonusOf = [&](std::string_view name) { return bonus ? bonus(*Item, name) : 0.0f; };
    Count = Capacity();
    // A machine gun's whole supply is its magazine.
    const int magazines = ItemWeapon::Quantity + static_cast<int>(std::trunc(bonusOf("quantity")));
    Rest = IsMachine(*Item) ? 0 : Capacity() * magazines;
    ReloadTime = Item->ReloadTime() - bonusOf("speed");
}

int WeaponState::Capacity() const {
    return Item->Capacity();
}

int WeaponState::MaxCapacity() const {
    return IsMachine(*Item) ? Capacity() : Capacity() + Capacity() * ItemWeapon::Quantity;
}

bool WeaponState::Reload() {
    // With 12 of 30 loaded and 50 in reserve, 18 move; with 5 in reserve, just those 5.
    const int moved = std::min(Capacity() - Count, Rest);
    if (moved <= 0) return false;
    Count += moved;
    Rest -= moved;
    return true;
}

float WeaponState::CheckPrewarm(double time) {
    const float prewarm = Item->PrewarmTime();
    if (prewarm == 0) return 1;
    if (EmptyCage()) return 0;
    // Pulls at most 0.5 s apart belong to one spin-up. With a prewarm of 2 s, pulls held from 10 s
    // give 0.5 at 11 s and 1 at 12 s.
    if (time - _lastShotTime > kSpinUpPause) _startShootingTime = time;
    _lastShotTime = time;
    return static_cast<float>((time - _startShootingTime) / prewarm);
}

bool WeaponState::AddPickupAmmo() {
    switch (Item->Type) {
        case WeaponType::Pistol:
        case WeaponType::Shotgun:
        case WeaponType::Assault:
        case WeaponType::Rifle:
        case WeaponType::Heavy:
            if (Count + Rest >= MaxCapacity()) return false;
            // The cap covers magazine and reserve together: at a limit of 120 with 25 loaded and
            // 80 in reserve, a magazine of 30 raises the reserve to 95, not 110.
            Rest = std::min(MaxCapacity() - Count, Rest + Capacity());
            if (EmptyCage()) Reload();
            return true;
        case WeaponType::Machine:
            if (Count >= MaxCapacity()) return false;
            // The division drops the remainder, so a capacity of 100 gives 33 rounds.
            Count = std::min(MaxCapacity(), Count + Capacity() / 3);
            return true;
        case WeaponType::Melee: return false;
        default: return true;
    }
}

void WeaponState::Shoot() {
    if (Count > 0) --Count;
}

float WeaponState::GetDamage(float /*distance*/) const {
    return Item->Damage();
}

}  // namespace tarnwick
