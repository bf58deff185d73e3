#pragma once

#include "game/ui/Controls.h"

namespace tarnwick {
class CharacterEquipper;
namespace render {
class Camera;
}
namespace widgets {
class RawImage;
}

/// The menus' model viewer: a dressed figure seen by a camera of its own, drawn into a raw image of a screen. Active
/// only between Enable and Disable.
class CameraModel : public ControlsMonoBehavior {
public:
    static constexpr float kYaw = 239;

    struct ControlsClass : ControlsRecord {
        Control<CharacterEquipper> Model{this, "Male"};
        Control<render::Camera> Camera{this, "camera"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// Draws into a new texture of the screen's size and shows it in `image`.
    void Enable(widgets::RawImage& image);
    /// Destroys the texture of the last Enable.
    void Disable();

private:
    Handle<widgets::RawImage> _image;
};

}  // namespace tarnwick
