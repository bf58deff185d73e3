#pragma once

#include "game/ui/Controls.h"

namespace tarnwick {

class ItemWeapon;
namespace widgets {
class Image;
class Text;
}  // namespace widgets

/// The killer's weapon on the death tab: its large picture, its name and its numbers.
class BattleDeathWeaponItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> ItemImage{this, "image"};
        Control<widgets::Text> NameText{this, "name"};
        Control<widgets::Text> EffectLabel{this, "props/effectiveness/label"};
        Control<widgets::Text> EffectValue{this, "props/effectiveness/value"};
        Control<widgets::Text> RateLabel{this, "props/rate fire/label"};
        Control<widgets::Text> RateValue{this, "props/rate fire/value"};
        Control<widgets::Text> CapacityLabel{this, "props/capacity/label"};
        Control<widgets::Text> CapacityValue{this, "props/capacity/value"};
        Control<widgets::Text> MassLabel{this, "props/mass/label"};
        Control<widgets::Text> MassValue{this, "props/mass/value"};
        Control<widgets::Text> SpecialValue{this, "props/special/value"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// Fills the card from the killer's copy of the weapon; the picture follows when it has loaded.
    void Init(const ItemWeapon& weapon);

protected:
    void OnUpdate() override;
};

/// One cell of the killer's equipment grid: a category's name over an empty slot.
class BattleDeathItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> ItemImage{this, "image"};
        Control<widgets::Text> Label{this, "label"};
        Control<widgets::Image> EmptyOverlay{this, "empty overlay"};
        Control<widgets::Image> Bg{this, "bg"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The empty placeholder of category `category`, 1 to 9.
    void Init(int category);
};

}  // namespace tarnwick
