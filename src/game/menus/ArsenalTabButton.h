#pragma once

#include "game/ui/Controls.h"

namespace tarnwick {
namespace widgets {
class Image;
class Text;
class Toggle;
}  // namespace widgets

/// One tab of the arsenal, in the top row or in the row of sub-tabs below it. Its backgrounds follow its toggle.
class ArsenalTabButton : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Toggle> Toggle{this, "bg2"};
        Control<widgets::Image> Bg1{this, "bg1"};
        Control<widgets::Image> Bg2{this, "bg2"};
        Control<widgets::Image> Bg3{this, "bg3"};
        Control<widgets::Text> TitleText{this, "text"};
        Control<widgets::Image> Image{this, "Image"};
        Control<widgets::Text> IconText{this, "icon text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The row of sub-tabs.
    bool SecondRow = false;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool _hasSound = false;
};

}  // namespace tarnwick
