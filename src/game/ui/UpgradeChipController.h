#pragma once

#include <optional>

#include "game/backend/PlayerRecords.h"
#include "game/ui/Controls.h"

namespace tarnwick {
namespace widgets {
class Image;
}

/// A chip's icon: its quality, its class of weapon and what it improves, stacked over a placeholder for no chip.
class UpgradeChipController : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> EmptyImage{this};
        Control<widgets::Image> Bg{this, "bg"};
        Control<widgets::Image> Type{this, "type"};
        Control<widgets::Image> Target{this, "target"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// Without a chip, the empty slot.
    void Init(const std::optional<Chip>& chip);
};

/// The chip texts of the upgrade screen, which the chip information popup shares. Each is empty for a value that has
/// no text.
struct ChipTexts {
    static std::string ChipQualityNameGet(ChipQuality quality);
    static std::string ChipTargetNameGet(ChipTarget target);
    /// Empty for melee, special and grenades.
    static std::string ChipWeaponGet(WeaponType type);
};

}  // namespace tarnwick
