#pragma once

#include <vector>

#include "game/backend/Enums.h"
#include "game/ui/Controls.h"

namespace tarnwick {

namespace widgets {
class Button;
class Dropdown;
class Rect;
class Text;
class Toggle;
}  // namespace widgets
struct Chip;

/// The developer's overlay on the root object, shown only with the configuration key "debug": a map for the next
/// battles, the friendly-fire and mobile-catalogue switches, and a chip maker that grants the player a chip through
/// the backend's developer endpoint. The overrides live in Config, for the process's lifetime.
class DebugController : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Rect> Holder{this, "holder"};
        Control<widgets::Dropdown> MapDropdown{this, "holder/MapDropdown"};
        Control<widgets::Toggle> FriendlyDamageToggle{this, "holder/FriendlyDamageToggle"};
        Control<widgets::Toggle> MobileToggle{this, "holder/MobileToggle"};
        Control<widgets::Text> ChipsLabel{this, "holder/chips/label"};
        Control<widgets::Dropdown> ChipsQuality{this, "holder/chips/quality"};
        Control<widgets::Dropdown> ChipsTarget{this, "holder/chips/target"};
        Control<widgets::Dropdown> ChipsWeapon{this, "holder/chips/weapon"};
        Control<widgets::Button> ChipsAddButton{this, "holder/chips/add button"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The kinds of weapon that a chip can be made for, in the order of the chip maker's list.
    static std::vector<WeaponType> WeaponTypes() {
        return {WeaponType::Pistol, WeaponType::Shotgun, WeaponType::Assault,
                WeaponType::Rifle,  WeaponType::Machine, WeaponType::Heavy};
    }

    /// Binds the controls, once.
    void Init();

private:
    void OnEnable() override;
    void OnUpdate() override;

    void addChip();
    Routine sendChip(Chip chip);

    bool isInit = false;
};

}  // namespace tarnwick
