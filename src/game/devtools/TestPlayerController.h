#pragma once

#include "engine/scene/Template.h"
#include "game/avatar/FirstPersonController.h"

namespace tarnwick {

namespace widgets {
class Rect;
class Text;
}  // namespace widgets

/// The avatar of the weapon test stand. Its aiming, zoom, spread, spin-up, shots and reloads are the battle avatar's
/// own (FirstPersonController), so that what is tuned on the stand is what is played. Outside a room every call stays
/// on this client, players are found in the stand's tables, and the magazine never runs dry for good.
///
/// Keyboard and mouse: the buttons "Shoot Weapon", "Aim" and "Reload", the walking axes, and G throws the grenade. On
/// a phone build the crosshair fires by itself at a dummy under it. Rockets and grenades are the battle's own too;
/// their blasts hurt only the dummies.
class TestPlayerController : public FirstPersonController {
public:
    /// The reserve that every reload refills.
    static constexpr int kEndlessReserve = 99999;
    /// Of the crosshair group, in canvas units, at rest and at full spread.
    static constexpr float kAimSize = 33, kAimSpread = 13.2f;

    /// Prepared by the stand, as actor 1.
    std::shared_ptr<BattlePlayerModel> model = std::make_shared<BattlePlayerModel>();
    Handle<widgets::Slider> Prewarm;
    /// The rounds of the weapon in the hand.
    Handle<widgets::Text> AmmoText;
    std::vector<Handle<widgets::Image>> Aim;
    Handle<widgets::Rect> AimGroup;
    Handle<Node> SniperScope;
    TemplateRef ShootEffectPrefab;
    /// Projectile bodies, found by name.
    std::vector<TemplateRef> EffectPrefabs;
    /// Set by the stand; thrown with G, as often as wanted.
    std::shared_ptr<const ItemWeapon> Grenade;
    /// Metres a second.
    float WalkSpeed = 5;

    std::string_view PathToGun() const override;
    std::shared_ptr<BattlePlayerModel> Model() const override { return model; }
    /// The spread of the next shot, 0..1, which also widens the crosshair.
    float AimDispersionRatio() const { return ShootingDispersion(); }

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void AfterLoadWeapon(const std::shared_ptr<const ItemWeapon>& weapon) override;
    void OnReload() override;

    std::shared_ptr<BattlePlayerModel> FindModel(int actorId) const override;
    Handle<BasePlayerController> FindAvatar(int actorId) const override;
    Node& CreateProjectileByName(const std::string& name) override;
    void ReleaseProjectile(Node& projectile, const std::string& name, float delay) override;
    assets::Ref<Template> MuzzleFlashTemplate() const override;
    bool IsSteeredHere() const override { return true; }
    bool IsHurtByBlastOf(const BasePlayerController& avatar) const override;
    /// The stand logs its rockets' bursts and what each blast deals, for tuning.
    void OnProjectileBurst(std::optional<int> collisionPlayerId) override;
    void OnBlastReached(int targetId, float distance, float explosionRadius, float baseDamage, int damage) override;
    Routine throwGrenade() override;

    /// On a phone build every weapon fires by itself at a dummy under the crosshair, the rifle and the launcher too.
    bool AllowsAutoFire(const ItemWeapon& /*weapon*/) const override { return true; }
    std::vector<Handle<widgets::Image>> Crosshair() const override { return Aim; }
    Handle<widgets::Slider> SpinUpSlider() const override { return Prewarm; }

private:
    bool isTyping() const;
};

}  // namespace tarnwick
