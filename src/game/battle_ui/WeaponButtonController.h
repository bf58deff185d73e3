#pragma once

#include "engine/render/Texture.h"
#include "game/backend/Enums.h"
#include "game/ui/Controls.h"

namespace tarnwick {

struct BattleViewWeapon;
namespace widgets {
class Image;
class Text;
}  // namespace widgets

/// One weapon quick slot of the HUD: the key number, the weapon's name and its rounds; a press takes that weapon.
class WeaponButtonController : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> Background{this};
        Control<widgets::Text> NameText{this, "name text"};
        Control<widgets::Text> ClipText{this, "clip text"};
        Control<widgets::Text> NumberText{this, "number text"};
        /// The weapon's picture.
        Control<widgets::Image> WeaponImage{this, "Image"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// [0] not selected, [1] selected.
    std::vector<assets::Ref<render::Sprite>> Sprites;
    /// The quick slot whose weapon the button shows, None for an unbound button; and its key number, 0 for none.
    ItemSlot Slot = ItemSlot::None;
    int Number = 0;

    /// "30" for a machine gun, "7/21" for a pistol, nothing for a melee weapon.
    static std::string ClipText(WeaponType type, int count, int rest);

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;

private:
    Routine loadPicture(std::string asset);

    /// The asset whose picture was last asked for.
    std::string _savedItem;
};

}  // namespace tarnwick
