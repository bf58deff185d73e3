#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace tarnwick {

/// Keeps one renderer's baked lighting, so that a scene can put it back after its lightmaps were replaced. The
/// battle flow does not use it; it is a scene set-up operation.
class LightmapParams : public Component {
public:
    /// The engine draws with the colour map; the direction map is kept with it for scenes that carry both.
    assets::Ref<render::Texture> lightmapDir;
    assets::Ref<render::Texture> lightmapColor;
    int lightmapIndex = 0;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};

    /// Puts every marked renderer's lighting back and makes the stage's lightmaps the marked ones; `removeAfterwards`
    /// removes the markers. The engine has one lightmaps mode and no static flag, so those two choices do nothing.
    static void RestoreAll(bool removeAfterwards, bool makeStatic = false);
    static void RemoveAll();

protected:
    void Describe(FieldTable& fields) override;
};

}  // namespace tarnwick
