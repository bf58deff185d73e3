#pragma once

#include "game/avatar/BasePlayerController.h"

namespace tarnwick {

namespace physics {
class CharacterBody;
struct Hit;
struct Ray;
}  // namespace physics
namespace render {
class Camera;
}
namespace widgets {
class Image;
class Slider;
}  // namespace widgets
class ThirdPersonController;

/// An avatar that is steered from this client and seen through its own eyes: trigger, spin-up, spread, aiming, zoom
/// and reloading. It knows nothing of the room or the battle screen, so the battle's local avatar and the weapon test
/// stand's are both made from it. A kind's OnUpdate calls the protected steps in its own order.
class FirstPersonController : public BasePlayerController {
public:
    /// Seconds.
    static constexpr float ShootingDispersionGainTime = 0.8f;
    static constexpr float ShootingDispersionFadeTime = 1.6f;
    static constexpr float AimingTime = 0.2f;

    /// Draws the arms and the weapon over the world, so that they never reach into a wall.
    Handle<render::Camera> WeaponCamera;
    /// The arms and the weapon.
    Handle<Node> CharModel;
    bool IsReloading = false;
    bool IsAiming = false;
    /// The walking velocity in the world, as a share of the walk speed.
    Vector3 MovementVector{0};

    /// One trigger pull.
    void Shoot();
    /// Aiming, and not interrupted by a reload.
    bool IsZoomed() const { return IsAiming && !IsReloading; }
    bool IsMoving() const { return isMoving; }
    void SetMoving(bool value);
    bool IsShooting() const { return isShooting; }
    /// How far automatic fire has spread, 0..1.
    float ShootingDispersion() const { return _shootingDispersion; }

    physics::CharacterBody& Body() const { return *controller; }
    /// The avatar's main camera, also while it is switched off.
    render::Camera& View() const { return *mainCamera; }
    /// Puts the feet there, at rest.
    void Teleport(Vector3 position);
    /// Turns the view to a point of the world.
    void Face(Vector3 point);

    /// Tilts the direction by up to `dispersionAngle` degrees, to a random side of the view's axis.
    Vector3 ApplyDispersionAngle(Vector3 direction, float dispersionAngle) const;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void AfterLoadWeapon(const std::shared_ptr<const ItemWeapon>& weapon) override;
    void OnReload() override;
    bool IsLookingThroughSights() const override { return IsAiming; }
    Vector3 ApparentPosition(Vector3 point) const override;

    // The steps of a frame.

    /// The reload button and, on desktop, the trigger.
    void UpdateTrigger();
    /// Colours the crosshair, and on a phone fires at an enemy under it.
    void UpdateAutoFire();
    /// `wantsAim` is obeyed only by a weapon that can aim now.
    void UpdateAiming(bool wantsAim);
    /// Both fields of view, and whether the arms show. `narrowing` is taken off the world's, in degrees.
    void UpdateZoom(float narrowing, bool showsArms);
    /// The shooting flag, the spread and the spin-up slider.
    void UpdateFireState();

    // What a kind supplies.

    virtual std::vector<Handle<widgets::Image>> Crosshair() const = 0;
    virtual Handle<widgets::Slider> SpinUpSlider() const = 0;
    /// In degrees, for the next ray.
    virtual float DispersionAngleGet(const ItemWeapon& weapon) const;
    virtual bool AllowsAutoFire(const ItemWeapon& weapon) const;
    /// A ray of a shot has reached a living avatar.
    virtual void OnRayHit(ThirdPersonController& target, bool headshot);
    /// A ray of a shot has left the weapon.
    virtual void OnRayFired(const ItemWeapon& /*weapon*/) {}

    /// Whether a living enemy is under the crosshair and within the weapon's reach.
    virtual bool CkeckAutoShooting() const;
    void CancelReload() { _reload.Stop(); }

    Handle<physics::CharacterBody> controller;
    Handle<render::Camera> mainCamera;
    double timeMovingChanged = kLongAgo;
    double timeShootingChanged = kLongAgo;

private:
    Routine shoot();
    Routine ReloadAsync();
    bool pullTrigger();
    physics::Ray viewRay() const;
    std::optional<physics::Hit> firstHitOnAvatar(const physics::Ray& ray, float distance, bool wantsHitBox) const;
    void testHit(const physics::Ray& ray, float distance);

    RoutineHandle _reload;
    double _shotTime = kLongAgo;
    /// The last pull that found the weapon spinning; none when it is idle.
    std::optional<double> _shootAttemptTime;
    float _shootingDispersion = 0;
    bool isShooting = false;
    bool isMoving = false;
    bool wasAiming = false;
    double aimingStartTime = kLongAgo;
    bool aimingChangedWeapon = false;
    float weaponFovWorld = 0;
};

}  // namespace tarnwick
