#pragma once

#include "engine/scene/Template.h"
#include "game/avatar/ThirdPersonController.h"

namespace tarnwick {

namespace widgets {
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace widgets
class DamageText;
class TestNetworkUIController;
class TestPlayerController;

/// A target dummy of the weapon test stand. It takes the stand avatar's hits by the battle's damage rules, shows
/// them on its name plate, falls, lies for a while, vanishes and comes back with full health.
///
/// Alive, then dead on a killing hit (the fall takes 2.1 s), then hidden for 1 s, then alive again.
class TestDummyController : public ThirdPersonController {
public:
    static constexpr double kHiddenSeconds = 1;

    /// Prepared by the stand, as actor 2 and on.
    std::shared_ptr<BattlePlayerModel> model = std::make_shared<BattlePlayerModel>();
    /// Its plate, which registers itself here.
    Handle<TestNetworkUIController> NetworkUiController;

    std::shared_ptr<BattlePlayerModel> Model() const override { return model; }

    /// Damage by the battle's rules, or the override; the plate shows it and a killing hit starts the death.
    std::vector<BattleActions> SendOnHit(int shooterId, int targetId, bool headshot,
                                         std::optional<float> damageOverride, bool isGrenade) override;
    /// A blast's damage, worked out by the shooter. A killing one is credited to a grenade or to a rocket.
    void SendOnCaughtInExplosion(int shooterId, int targetId, int damage, bool isGrenade) override;
    void OnDeath(std::optional<int> shooterId, std::optional<WeaponType> weaponType) override;

protected:
    void OnCreate() override;
    std::shared_ptr<BattlePlayerModel> FindModel(int actorId) const override;
    Handle<BasePlayerController> FindAvatar(int actorId) const override;

private:
    Routine death();
    void showDamage(BasePlayerController& target, int damage, bool headshot);

    RoutineHandle _death;
};

/// The name plate of a target dummy: health bar, name, clan and the damage numbers. It shows for a while after a
/// hit, and a teammate's also while nothing of the map is between.
class TestNetworkUIController : public Component {
public:
    Handle<widgets::Text> NameText;
    Handle<widgets::Slider> HPSlider;
    Handle<widgets::CanvasGroup> CanvasGroup;
    Handle<TestDummyController> PlayerController;
    Handle<TestPlayerController> MainPlayerController;
    TemplateRef DamageTextPrefab;
    Handle<Node> DamageSpawnPosition;
    /// Seconds that the plate stays after a hit, and after a killing hit.
    float ShowDuration = 3;
    float ShowDurationDeath = 0.5f;
    Color ColorEnemy, ColorFriend;
    Handle<widgets::Image> SliderImage;
    bool IsFriend = false;
    Handle<Node> Clan;
    Handle<widgets::Image> ClanIcon;
    Handle<widgets::Text> ClanName;
    static constexpr bool Visible = true;
    /// Metres above both players' feet from which the line of sight is taken.
    static constexpr float kEyeRise = 0.5f;

    void OnDamage(int damage, bool headshot, bool isDead);

private:
    void Describe(FieldTable& fields) override;
    void OnLateUpdate() override;

    double _hideTime = -1;
    Handle<DamageText> _text;
};

}  // namespace tarnwick
