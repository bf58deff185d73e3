#pragma once

#include <array>

#include "game/avatar/ThirdPersonController.h"

namespace tarnwick {

namespace physics {
class Collider;
}
class NetworkUIController;
class PlayerState;

/// The puppet of another player. It shows that player's state stream and record. Its template is "Male".
class NetworkPlayerController : public ThirdPersonController {
public:
    /// What a hit marker points at.
    Handle<Node> MarkerHolder;
    /// Its name plate, which registers itself here.
    Handle<NetworkUIController> NetworkUiController;
    std::vector<Handle<Node>> ArmorGO;

    /// Enters the battle's avatar table at once. The result ends when the armour is on.
    RoutineHandle Init(int actorId);

    std::shared_ptr<BattlePlayerModel> Model() const override;
    void OnDeath(std::optional<int> shooterId, std::optional<WeaponType> weaponType) override;

    /// Tilts the head and the arms to a view's pitch.
    void SetTilt(float angle);
    /// None removes the highlight.
    void SetEmission(std::optional<Color> color);

private:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnUpdate() override;
    void AfterLoadWeapon(const std::shared_ptr<const ItemWeapon>& weapon) override;
    void ShowDamage(int damage, bool headshot, bool isDead) override;

    Routine wearArmor();
    void animate(bool isDead);

    Handle<PlayerState> _playerState;
    Handle<physics::Collider> _body;
    Handle<Node> _neck;
    Handle<Node> _rightArm;
    Handle<Node> _leftArm;
    int _actorId = 0;
    std::string _weaponId;
    /// Yaw and pitch as shown, which ease towards those of the stream. None while the figure is hidden.
    std::optional<Vector2> _look;
    RoutineHandle _death;
};

}  // namespace tarnwick
