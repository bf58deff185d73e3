#pragma once

#include <compare>

#include "engine/render/gles/Gl.h"

namespace tarnwick::render::gles {

/// One variant of the shader that draws everything in the world. Each does only what its traits ask for, and as
/// much of that as it can per vertex: in software, the cost of a frame is the cost of its pixels.
struct SceneShader : Program {
    struct Traits {
        bool HasTexture = false;
        bool HasLayers = false;
        bool HasBones = false;
        bool IsLit = false;
        bool IsBaked = false;
        bool IsCutout = false;
        /// Its colour comes out multiplied by its alpha.
        bool IsBlended = false;
        /// Draws the thickened mesh in the tint alone.
        bool IsHull = false;
        /// Lies at the far plane, without fog.
        bool IsSky = false;

        auto operator<=>(const Traits&) const = default;
    };

    static constexpr GLint kPictureUnit = 0, kLightmapUnit = 1;

    explicit SceneShader(Traits traits);

    // The same for all that a camera draws.
    const GLint ViewProjection = Uniform("uViewProjection");
    const GLint SunDirection = Uniform("uSunDirection");
    const GLint SunColor = Uniform("uSunColor");
    const GLint AmbientSky = Uniform("uAmbientSky");
    const GLint AmbientGround = Uniform("uAmbientGround");
    /// Fog at a depth is `depth * x + y`, at most z.
    const GLint Fog = Uniform("uFog");

    /// The first three rows of the placement, or of each bone's.
    const GLint Rows = Uniform("uRows");
    const GLint Tint = Uniform("uTint");
    const GLint UvOffset = Uniform("uUvOffset");
    const GLint LightmapScaleOffset = Uniform("uLightmapScaleOffset");
    /// The alpha says how much a blended pixel hides: 0 for one that only adds light.
    const GLint FogColor = Uniform("uFogColor");
    /// In metres: the width, and the least width at a depth of one metre.
    const GLint HullWidth = Uniform("uHullWidth");
};

}  // namespace tarnwick::render::gles
