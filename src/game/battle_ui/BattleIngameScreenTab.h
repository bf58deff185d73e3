#pragma once

#include "engine/scene/Template.h"

#include "engine/base/Tween.h"
#include "engine/render/Texture.h"
#include "game/battle/BattleEnums.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class BattleScreen;
class TouchToggle;
class WeaponButtonController;
namespace widgets {
class Button;
class Image;
class Slider;
class Text;
}  // namespace widgets

/// The HUD: health and armour, the clock, the rank or the team scores, the reticle, grenades and medkits with their
/// cooldowns, medals, the hit flash and a message line; on phones the action buttons, the movement zone and the
/// look pad. It redraws itself each frame from the battle and keeps no game state.
class BattleIngameScreenTab : public BaseScreenTab<BattleScreen> {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    struct ControlsClass : ControlsRecord {
        /// Bound for the layout; nothing in the battle opens the arsenal from here.
        Control<widgets::Button> ArmoryButton{this, "armory button"};
        Control<widgets::Button> PauseButton{this, "pause button"};
        Control<widgets::Text> RankText{this, "top center/ranks/rank text group/rank"};
        Control<widgets::Text> RankMaxText{this, "top center/ranks/rank text group/rank max"};
        Control<widgets::Text> TimeText{this, "top center/time text"};
        Control<widgets::Text> ScoreText{this, "top center/ranks/score text"};
        Control<widgets::Slider> HealthBar{this, "status/health bar"};
        Control<widgets::Slider> ArmorBar{this, "status/armor bar"};
        Control<Node> MobileControls{this, "controls"};
        Control<Node> AimGroup{this, "aim"};
        /// The reticle's ticks; the local avatar colours them red over an enemy.
        ControlArray<widgets::Image> Aim{this, "aim"};
        Control<TouchToggle> MobileBtnJump{this, "controls/btn jump"};
        Control<widgets::Button> MobileBtnGrenade{this, "controls/btn grenade"};
        /// On phones the grenade button carries the grenade counter's cooldown and count.
        Control<widgets::Image> MobileBtnGrenadeFill{this, "controls/btn grenade/fill"};
        Control<widgets::Text> MobileBtnGrenadeText{this, "controls/btn grenade/Text"};
        Control<TouchToggle> MobileBtnReload{this, "controls/btn reload"};
        Control<TouchToggle> MobileBtnAim{this, "controls/btn aim"};
        Control<TouchToggle> MobileBtnShoot{this, "controls/btn shoot"};
        Control<widgets::Image> BloodBorderImage{this, "blood border"};
        Control<Node> GrenadeCtrl{this, "grenade"};
        Control<widgets::Image> GrenadeFill{this, "grenade/fill"};
        Control<widgets::Text> GrenadeText{this, "grenade/Text"};
        Control<widgets::Text> GrenadeLabel{this, "grenade/label"};
        Control<widgets::Text> TeamLeftScoreText{this, "top center/teams/left/score text"};
        Control<widgets::Image> TeamLeftStar{this, "top center/teams/left/star"};
        Control<widgets::Text> TeamRightScoreText{this, "top center/teams/right/score text"};
        Control<widgets::Image> TeamRightStar{this, "top center/teams/right/star"};
        Control<Node> Teams{this, "top center/teams"};
        Control<Node> Ranks{this, "top center/ranks"};
        Control<Node> ActionHolder{this, "action holder"};
        Control<Node> ObjectiveMarkers{this, "objective markers"};
        Control<widgets::Text> PrewarmText{this, "prewarm text"};
        Control<widgets::Image> PrewarmImage{this, "prewarm image"};
        /// A machine gun's spin-up, which the local avatar shows and fills.
        Control<widgets::Slider> Prewarm{this, "prewarm"};
        Control<Node> CountDownStartHolder{this, "count down start holder"};
        Control<widgets::Text> ToBattleText{this, "to battle text"};
        Control<widgets::Text> SniperText{this, "sniper text"};
        Control<Node> SniperScope{this, "sniper scope"};
        Control<widgets::Text> ArmorDurability{this, "status/armor durability"};
        Control<widgets::Text> MessageText{this, "message text"};
        Control<Node> Medkit{this, "medkit"};
        Control<widgets::Image> MedkitFill{this, "medkit/fill"};
        Control<widgets::Text> MedkitText{this, "medkit/Text"};
        Control<widgets::Text> MedkitLabel{this, "medkit/label"};
        Control<widgets::Button> MobileBtnMedkit{this, "controls/medkit mobile/Image"};
        Control<widgets::Image> MobileBtnMedkitFill{this, "controls/medkit mobile/fill"};
        Control<widgets::Text> MobileBtnMedkitText{this, "controls/medkit mobile/Text"};
        Control<widgets::Text> HelpText{this, "help text"};
        Control<Node> WeaponsHolder{this, "bottom"};
        /// Over the view while the local avatar heals.
        Control<Node> Healing_fx{this, "Healing_fx"};
        /// The same stars as TeamLeftStar and TeamRightStar, under the names the layout also knows them by.
        Control<widgets::Image> TeamsLeftStar{this, "top center/teams/left/star"};
        Control<widgets::Image> TeamsRightStar{this, "top center/teams/right/star"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// Written each frame by the local avatar: its shooting spread.
    float AimDispersionRatio = 0;
    /// Medal pictures, by the action's name in lower case.
    std::vector<SpriteRef> ActionSprites;
    /// The team scores' star: [0] team modes, [1] Duel.
    std::vector<SpriteRef> TopSprites;
    /// The warm-up's picture: [0] waiting for players, [1] a player joined.
    std::vector<SpriteRef> PrewarmSprites;
    /// One quick-slot button (a WeaponButtonController).
    TemplateRef WeaponButtonPrefab;
    /// The countdown of the round's last seconds (a CountdownController), and the one shown when a second player
    /// has joined the warm-up.
    TemplateRef CountdownPrefab, CountdownStartPrefab;

    void Show() override;
    /// The hit flash.
    void OnShot(bool headshot);
    /// A line that fades after 2 s.
    void ShowMessage(std::string message);
    /// Medals, one after another.
    void ShowBattleActions(std::vector<BattleActions> actions);
    void Clear();
    /// Makes the five quick-slot buttons again, in the order melee, light, main, heavy, special, each bound to the
    /// equipped weapon of its slot; a slot without one gets an unbound button. Two weapons in one slot are an error,
    /// raised at that slot: the later slots then get no button.
    void UpdateWeaponButtons();
    /// The buttons that UpdateWeaponButtons made, in slot order.
    const std::vector<Handle<WeaponButtonController>>& WeaponButtons() const { return _weaponButtons; }

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    /// A countdown under `parent`; `seconds` 0 keeps the template's own.
    void startCountdown(const TemplateRef& countdown, Node& parent, int seconds);
    void Refresh();
    Routine messageAsync(std::string message);
    Routine actionsAsync(std::vector<BattleActions> actions);

    RoutineHandle messageCoroutine;
    std::vector<Handle<WeaponButtonController>> _weaponButtons;
    /// The countdown on screen, if any; it destroys itself at its end.
    Handle<Node> _countdownController;
    /// A start countdown may still be shown in this warm-up.
    bool countdownStart = false;
    Tween _flash, _health, _armor, _message;
};

}  // namespace tarnwick
