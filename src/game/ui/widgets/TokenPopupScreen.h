#pragma once

#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"
#include "game/ui/Controls.h"

namespace tarnwick {

/// The panel that comes up once the session token is gone ("Token not found" in a reply), and its reconnect button,
/// which signs in again and reloads the player. It lives on the always-present UI, watches the token itself each
/// frame, and is no screen: the stack and the back key leave it alone. Only a reconnect that ends with a token hides
/// it. It shows nothing of the session or the device: its texts are the two fixed ones.
class TokenPopupScreen : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Rect> Core{this, "core"};
        Control<widgets::Image> Image{this, "core/area/Image"};
        Control<widgets::Text> Text{this, "core/area/text"};
        Control<widgets::Button> BtnRight{this, "core/area/buttons/btn right"};
        Control<widgets::Text> BtnRightLabel{this, "core/area/buttons/btn right/core/label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// A reconnect is running; the button is disabled from the next frame on.
    bool isBusy = false;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Routine reconnect();
};

}  // namespace tarnwick
