#pragma once

#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace tarnwick::render {

/// Light, sky and fog. The defaults are a bright day.
struct Atmosphere {
    /// Points at the sun; of any length.
    Vector3 SunDirection{0.45f, 0.8f, -0.4f};
    Color SunColor{0.55f, 0.5f, 0.4f};
    /// The light on faces that look up, and on those that look down.
    Color AmbientSky{0.68f, 0.72f, 0.8f};
    Color AmbientGround{0.5f, 0.48f, 0.47f};

    Color SkyTop{0.2f, 0.5f, 0.95f};
    /// The colour of the fog too.
    Color SkyHorizon{0.72f, 0.88f, 1};
    Color SkyBottom{0.55f, 0.72f, 0.9f};
    /// The square of the sun or moon; an alpha of 0 hides it.
    Color SunDisc{1, 0.98f, 0.8f};
    Color CloudColor = Colors::White;
    /// The share of the sky under clouds, 0..1.
    float CloudCover = 0.25f;

    /// Fog grows evenly between these distances, in metres, from nothing to FogStrength (0..1).
    float FogStart = 30;
    float FogEnd = 220;
    float FogStrength = 0.8f;

    void Describe(FieldTable& fields);
    bool operator==(const Atmosphere&) const = default;
};

/// The atmosphere of a scene, whose fields are authored as this component's own. A camera uses the one on its own
/// node, else the one enabled last that is on no camera's node, else the defaults.
class Environment : public Component, public Atmosphere {
public:
    std::vector<assets::Ref<Texture>> Lightmaps;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tarnwick::render
