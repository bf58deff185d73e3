#pragma once

#include "game/avatar/CameraRoll.h"
#include "game/avatar/FirstPersonController.h"

namespace tarnwick {

struct InventoryItem;
class BattleIngameScreenTab;
class PlayerMove;
class PlayerState;

/// The battle avatar that this client steers. It is alive, then dead, then respawning until it has been moved to a
/// spawn point, then alive again. Its template is "Male player".
class PlayerController : public FirstPersonController {
public:
    /// Seconds from a death to the automatic respawn.
    static constexpr double kRespawnDelay = 15;

    /// The feet point; the avatar's node unless it is authored.
    Handle<Node> Bottom;
    /// Alive and in play.
    bool IsActive = false;
    bool IsRespawning = false;
    /// Empty when nobody killed it, or the killer has left.
    Handle<BasePlayerController> LastKiller;
    Handle<Node> HealingFX;
    Handle<render::Camera> DeathCam;

    /// At every spawn, also when an avatar that is in play (even dead or reloading) is placed anew for a round. It
    /// levels the view.
    void Init(std::shared_ptr<BattlePlayerModel> model);

    std::string_view PathToGun() const override;
    std::shared_ptr<BattlePlayerModel> Model() const override { return _model; }
    bool IsMain() const override { return true; }

    /// What is equipped in the player's inventory, or null.
    std::shared_ptr<InventoryItem> Grenade() const;
    std::shared_ptr<InventoryItem> Medkit() const;
    std::shared_ptr<InventoryItem> Armor() const;
    /// Whole seconds until the automatic respawn.
    int RespawnIn() const;

    /// Ignored while reloading.
    void LoadWeapon(const std::string& weaponId) override;
    /// Nothing for an empty slot.
    void LoadWeaponInSlot(ItemSlot slot);

    void OnDeath(std::optional<int> shooterId, std::optional<WeaponType> weaponType) override;
    void OnRespawn() override;
    bool OnPickup(PickupType type) override;
    /// Starts the heal effect.
    void MedkitEffectPlay();

    /// The battle screen's heads-up display, of which the local avatar writes the reticle, the spin-up bar and
    /// messages; empty without a battle screen. It may be hidden.
    static Handle<BattleIngameScreenTab> Hud();

private:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void AfterLoadWeapon(const std::shared_ptr<const ItemWeapon>& weapon) override;
    void OnAfterHit(int shooterId, int targetId, bool headshot) override;
    std::vector<Handle<widgets::Image>> Crosshair() const override;
    Handle<widgets::Slider> SpinUpSlider() const override;
    void OnRayHit(ThirdPersonController& target, bool headshot) override;
    void OnRayFired(const ItemWeapon& weapon) override;
    bool CkeckAutoShooting() const override;

    void writeState();
    void checkDoubleTap();
    void UpdateVisuals(float timeDelta);
    bool usePickup(PickupType type);
    void setInPlay(bool isInPlay);
    void startDeathCamera();
    void endDeathCamera();
    void levelView();
    Routine respawn();
    Routine showHealing();

    std::shared_ptr<BattlePlayerModel> _model;
    Handle<PlayerState> _playerState;
    Handle<PlayerMove> _move;
    CameraRoll _roll;
    /// None once the respawn has been asked for.
    std::optional<double> _deathTime;
    RoutineHandle _healing;
    /// The last tap that may begin a double tap.
    std::optional<double> _lastTapTime;
    Vector2 _lastTapPosition{0};
};

}  // namespace tarnwick
