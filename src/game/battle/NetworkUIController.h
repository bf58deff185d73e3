#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace tarnwick {

namespace widgets {
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace widgets
class DamageText;
class NetworkPlayerController;

/// The name plate over another player's puppet: name, health, clan and the numbers of damage dealt to it. An
/// opponent's plate shows for a while after it was hurt; a teammate's also while nothing of the map is between.
class NetworkUIController : public Component {
public:
    /// Seconds that a plate stays after damage or healing, and after a killing hit.
    float ShowDuration = 3;
    float ShowDurationDeath = 0.5f;
    /// Metres above the feet of both players from which the line of sight is taken.
    static constexpr float kEyeRise = 0.5f;

    Handle<NetworkPlayerController> PlayerController;
    Handle<widgets::Text> NameText;
    Handle<widgets::Slider> HPSlider;
    Handle<widgets::Image> SliderImage;
    Handle<widgets::CanvasGroup> CanvasGroup;
    Handle<Node> Clan;
    Handle<widgets::Image> ClanIcon;
    Handle<widgets::Text> ClanName;
    Color ColorFriend, ColorEnemy;
    TemplateRef DamageTextTemplate;
    Handle<Node> DamageSpawnPosition;
    /// Set by the puppet from its stream.
    bool Visible = false;
    bool IsFriend = false;

    void OnDamage(int damage, bool headshot, bool dead);
    void OnHeal(int amount);

protected:
    void Describe(FieldTable& fields) override;
    void OnLateUpdate() override;

private:
    DamageText& MakeNumber(int amount, bool headshot, bool heal);

    double _hideTime = -1;
    Handle<DamageText> _current;
};

}  // namespace tarnwick
