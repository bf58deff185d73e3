#pragma once

#include "game/ui/Controls.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {
namespace widgets {
class Image;
class Text;
}  // namespace widgets

/// The currency bar: the player's coins, crystals and, for a clan member, medals. A tap on one opens the bank on its
/// tab. Any of its controls may be missing on a given bar; it uses those it has, and redraws every physics step.
class GemsCoinsController : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        OptionalControl<ButtonExtended> CoinsButton{this, "coins"};
        OptionalControl<widgets::Text> CoinsCount{this, "coins/count"};
        OptionalControl<ButtonExtended> GemsButton{this, "gems"};
        OptionalControl<widgets::Text> GemsCount{this, "gems/count"};
        OptionalControl<widgets::Image> Medals{this, "medals"};
        OptionalControl<ButtonExtended> MedalsButton{this, "medals"};
        OptionalControl<widgets::Text> MedalsCount{this, "medals/count"};
        OptionalControl<widgets::Image> Bg{this, "bg"};
        OptionalControl<widgets::Image> BgSmall{this, "bg small"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

protected:
    void OnEnable() override;
    void OnPhysicsStep() override;

private:
    bool _bound = false;
};

}  // namespace tarnwick
