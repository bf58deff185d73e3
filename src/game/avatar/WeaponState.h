#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace tarnwick {

class ItemWeapon;

/// The ammunition of one equipped weapon, from a round start or a respawn to the next.
class WeaponState final {
public:
    /// Gives the player's bonus of that name ("quantity", "speed") for a weapon. None is 0 for every name.
    using Bonus = std::function<float(const ItemWeapon&, std::string_view)>;

    /// Seconds without a trigger pull after which a spin-up starts again.
    static constexpr double kSpinUpPause = 0.5;

    explicit WeaponState(std::shared_ptr<const ItemWeapon> weapon, const Bonus& bonus = nullptr);

    std::shared_ptr<const ItemWeapon> Item;
    /// In the magazine. A melee weapon's goes below zero.
    int Count = 0;
    /// In reserve. A machine gun has none.
    int Rest = 0;
    float ReloadTime = 0;

    int Capacity() const;
    /// The magazine and a full reserve.
    int MaxCapacity() const;
    bool EmptyCage() const { return Count <= 0; }
    bool FullCage() const { return Count >= Capacity(); }

    /// Whether any rounds were moved.
    bool Reload();
    /// For a trigger pull at that time: how far the weapon has spun up. It fires from 1 on.
    float CheckPrewarm(double time);
    /// Whether the pickup was taken.
    bool AddPickupAmmo();
    void Shoot();
    float GetDamage(float distance) const;

private:
    double _lastShotTime = -2 * kSpinUpPause;
    double _startShootingTime = 0;
};

}  // namespace tarnwick
