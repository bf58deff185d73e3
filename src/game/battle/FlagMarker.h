#pragma once

#include "engine/scene/Component.h"
#include "engine/widgets/Image.h"

namespace tarnwick {

namespace widgets {
class CanvasGroup;
}
class FlagController;

/// The HUD marker of a flag: over the flag, blue for the local player's team and red for the other; at the battle
/// screen's fixed anchor while the local player carries it.
class FlagUIController : public Component {
public:
    Handle<tarnwick::FlagController> FlagController;
    Handle<widgets::Image> Image;
    Handle<widgets::CanvasGroup> CanvasGroup;
    widgets::SpriteRef RedSprite, BlueSprite;

protected:
    void Describe(FieldTable& fields) override;
    void OnLateUpdate() override;
};

}  // namespace tarnwick
