#pragma once

#include "engine/scene/Template.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class BattleScreen;
class BattleExitControl;
class BattleDeathWeaponItem;
class CharacterEquipper;
struct BattleInventory;
namespace render {
class Camera;
class RenderTexture;
}  // namespace render
namespace widgets {
class Button;
class RawImage;
class Text;
}  // namespace widgets

/// Shown when the local avatar dies: a banner with the killer's name for 3 s, then the killer's card (the killer
/// in 3D with the weapon, skin and armour, the weapon's numbers, the equipment categories) with the respawn
/// countdown, a leave button and a respawn button that wakes 5 s later.
class BattleDeathScreenTab : public BaseScreenTab<BattleScreen> {
public:
    static constexpr float kBannerSeconds = 3, kRespawnLockSeconds = 5;
    static constexpr int kCategories = 9;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> LeaveButton{this, "Canvas/leave button"};
        Control<widgets::Text> LeaveButtonLabel{this, "Canvas/leave button/label"};
        Control<widgets::Button> BattleButton{this, "Canvas/battle button"};
        Control<widgets::Text> BattleButtonLabel{this, "Canvas/battle button/label"};
        Control<widgets::RawImage> ModelRawImage{this, "Canvas/RawImage"};
        Control<widgets::Text> KillerHeader{this, "Canvas/killer inventory/header/text"};
        Control<BattleDeathWeaponItem> KillerWeaponItem{this, "Canvas/killer inventory/weapon item"};
        Control<Node> KillerHolder{this, "Canvas/killer inventory/grid"};
        Control<widgets::Text> RespawnLabel{this, "Canvas/respawn/label"};
        Control<widgets::Text> RespawnText{this, "Canvas/respawn/text"};
        /// The recommended part of the card: laid out beside the killer's arsenal, but kept hidden and never filled.
        Control<Node> RecommendInventory{this, "Canvas/recommend inventory"};
        Control<widgets::Text> RecommendedHeader{this, "Canvas/recommend inventory/header/text"};
        Control<BattleDeathWeaponItem> RecommendedWeaponItem{this, "Canvas/recommend inventory/weapon item"};
        Control<BattleDeathWeaponItem> RecommendedWeaponItem2{this, "Canvas/recommend inventory/weapon item 2"};
        Control<Node> RecommendedHolder{this, "Canvas/recommend inventory/grid"};
        Control<BattleExitControl> ExitControl{this, "exit"};
        Control<widgets::Text> Header1{this, "Canvas/header1"};
        Control<widgets::Text> Header2{this, "Canvas/header2"};
        Control<Node> Main{this, "Canvas/main"};
        Control<widgets::Text> KillerText{this, "Canvas/killer text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// One cell of the equipment grid (BattleDeathItem).
    TemplateRef ItemPrefab;
    /// The killer's figure ("figure", with its CharacterEquipper) and the camera that films it ("camera"), made
    /// when the tab is first shown.
    TemplateRef HeroPrefab;
    Handle<CharacterEquipper> Equipper;
    Handle<render::Camera> ModelCamera;

    /// Starts the banner and the card on the root object. `inventory` and `weaponId` are those of the killer's
    /// record; without a weapon the card shows no weapon.
    void ShowKiller(std::string userName, const BattleInventory& inventory, std::string weaponId);
    /// Back to the first arrangement when the battle is left.
    void OnExitBattle();

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Routine showKiller(std::string userName, std::shared_ptr<const BattleInventory> inventory, std::string weaponId);
    void makeModel();
    void fillCard(const BattleInventory& inventory, const std::string& weaponId);

    std::shared_ptr<render::RenderTexture> _target;
    Handle<Node> _hero;
    /// Counts the deaths shown, so that the card of one that the tab no longer shows does not come up late.
    int _shows = 0;
};

}  // namespace tarnwick
