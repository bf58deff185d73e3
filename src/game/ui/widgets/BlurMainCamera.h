#pragma once

#include "engine/widgets/Image.h"

namespace tarnwick {

/// A still, blurred picture of the 3D scene behind a menu. Each activation draws the main camera once, with its blur
/// effect on, into a texture of the screen's size, which Image shows until the next deactivation destroys it.
/// Without a main camera or its blur effect, nothing is shown.
class BlurMainCamera : public Component {
public:
    Handle<widgets::RawImage> Image;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tarnwick
