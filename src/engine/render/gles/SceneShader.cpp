/*
 * Compiles one pair of shader sources into many variants, switched by preprocessor lines that
 * Defines derives from the traits. The vertex stage works out fog and, for lit variants, the whole
 * light; baked variants pass the sunlight on, since the lightmap shadows it per pixel. The
 * constructor then ties the samplers to their texture units.
 */
#include "engine/render/gles/SceneShader.h"

#include "engine/render/Mesh.h"

namespace tarnwick::render::gles {

namespace {

// The columns of `model` hold the rows of the placement, so a vector times `model` is transformed
// by it; w = 1 adds the translation and w = 0 leaves it out. Fog stays unclamped here because
// clamped values would interpolate wrongly across a large triangle. Hull growth gets its original
// length back after the transform: at scale 2 a vector of length 1 becomes 2 and is halved, so
// widths stay in metres. The sky's depth is just short of the far plane and passes against a
// cleared buffer.
constexpr std::string_view kVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aLightmapUv;
layout(location = 4) in vec4 aTint;
layout(location = 5) in float aLayer;
layout(location = 6) in float aBone;
layout(location = 7) in float aGlow;
layout(location = 8) in vec3 aHull;

uniform mat4 uViewProjection;
uniform vec4 uRows[3 * BONES];
uniform vec4 uTint, uLightmapScaleOffset;
uniform vec3 uSunDirection, uSunColor, uAmbientSky, uAmbientGround, uFog;
uniform vec2 uUvOffset, uHullWidth;

out vec4 vTint;
out vec2 vUv, vLightmapUv;
out float vFog;
flat out vec3 vSun;
flat out float vLayer, vGlow;

void main() {
    int row = BONES > 1 ? 3 * int(aBone) : 0;
    mat3x4 model = mat3x4(uRows[row], uRows[row + 1], uRows[row + 2]);
    gl_Position = uViewProjection * vec4(vec4(aPosition, 1) * model, 1);
    vUv = aUv + uUvOffset;
    vLayer = aLayer;
    vFog = gl_Position.w * uFog.x + uFog.y;
    vTint = aTint * uTint;

#if LIT || BAKED
    vec3 normal = normalize(vec4(aNormal, 0) * model);
    vec3 sun = uSunColor * max(dot(normal, uSunDirection), 0.0);
#endif
#if LIT
    // Faces along x are a little darker, so that two sides in the shade still differ.
    vec3 ambient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5) * (1.0 - 0.1 * normal.x * normal.x);
    vTint.rgb *= mix(ambient + sun, vec3(1), aGlow);
#elif BAKED
    vSun = sun;
    vGlow = aGlow;
    vLightmapUv = aLightmapUv * uLightmapScaleOffset.xy + uLightmapScaleOffset.zw;
#elif HULL
    vec3 growth = vec4(aHull, 0) * model;
    growth *= length(aHull) / max(length(growth), 1e-6);
    gl_Position += uViewProjection * vec4(growth * max(uHullWidth.x, uHullWidth.y * gl_Position.w), 0);
    vTint = uTint;
#elif SKY
    gl_Position.z = gl_Position.w * 0.999999;
#endif
}
)";

// LAYERS is tested first because a layered variant has TEXTURE set as well. Doubling the baked
// colour lets the map hold light up to 2. Its alpha is the share of sun, sharpened around the
// middle: 0.3 gives 0, 0.5 gives 0.5 and 0.7 gives 1.
constexpr std::string_view kFragmentSource = R"(
#if LAYERS
uniform sampler2DArray uPicture;
#define SAMPLE texture(uPicture, vec3(vUv, vLayer))
#elif TEXTURE
uniform sampler2D uPicture;
#define SAMPLE texture(uPicture, vUv)
#else
#define SAMPLE vec4(1)
#endif
uniform sampler2D uLightmap;
uniform vec4 uFogColor;
uniform vec3 uFog;

in vec4 vTint;
in vec2 vUv, vLightmapUv;
in float vFog;
flat in vec3 vSun;
flat in float vLayer, vGlow;
out vec4 oColor;

void main() {
    vec4 texel = SAMPLE;
#if CUTOUT
    if (texel.a < 0.5) discard;
#endif
#if HULL
    vec4 color = vTint;
#else
    vec4 color = texel * vTint;
#endif
#if BAKED
    vec4 baked = texture(uLightmap, vLightmapUv);
    vec3 light = baked.rgb * 2.0 + vSun * clamp(baked.a * 2.5 - 0.75, 0.0, 1.0);
    color.rgb *= max(light, vGlow);
#endif
#if !SKY && !HULL
    color.rgb = mix(color.rgb, uFogColor.rgb, clamp(vFog, 0.0, uFog.z));
#endif
#if BLENDED
    oColor = vec4(color.rgb, uFogColor.a) * color.a;
#else
    oColor = vec4(color.rgb, 1);
#endif
}
)";

std::string Defines(SceneShader::Traits traits) {
    // The values are numbers so that flags print as 0 or 1, not as words. Flags that are off are
    // written too, as GLSL ES rejects an undefined name in #if.
    const std::initializer_list<std::pair<std::string_view, size_t>> values{
        {"TEXTURE", traits.HasTexture}, {"LAYERS", traits.HasLayers}, {"BONES", traits.HasBones ? Mesh::kMostBones : 1},
        {"LIT", traits.IsLit},          {"BAKED", traits.IsBaked},    {"CUTOUT", traits.IsCutout},
        {"BLENDED", traits.IsBlended},  {"HULL", traits.IsHull},      {"SKY", traits.IsSky}};
    std::string defines;
    for (const auto& [name, value] : values) defines += fmt::format("#define {} {}\n", name, value);
    return defines;
}

}  // namespace

SceneShader::SceneShader(Traits traits) : Program(Defines(traits), kVertexSource, kFragmentSource) {
    // glUniform1i writes to the program in use, so this one must be bound first.
    Use();
    glUniform1i(Uniform("uPicture"), kPictureUnit);
    glUniform1i(Uniform("uLightmap"), kLightmapUnit);
}

}  // namespace tarnwick::render::gles
