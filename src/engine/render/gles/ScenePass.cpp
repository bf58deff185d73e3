/*
 * Turns one camera's draw queue into GL calls, in an order that the depth and stencil buffers
 * depend on. The public Paint keeps the camera's inputs in members that the later steps read.
 * Solid draws fill the depth buffer and mark outlined meshes in the stencil; sky, rims and blended
 * draws follow without writing depth. Meshes and quads go through the private Paint, which picks a
 * shader variant from the look and the role, while Use uploads the camera's uniforms when the
 * program changes.
 */
#include "engine/render/gles/ScenePass.h"

#include "engine/render/Camera.h"
#include "engine/render/Sky.h"
#include "engine/scene/Node.h"

namespace tarnwick::render::gles {

namespace {

/// In the stencil buffer: an outlined mesh or its rim is here, so no rim is painted over it.
constexpr GLint kOutlined = 1;
constexpr GLuint kAllBits = 0xFF;

void SetColor(GLint uniform, Color color) {
    glUniform4f(uniform, color.R, color.G, color.B, color.A);
}

void SetLight(GLint uniform, Color color) {
    glUniform3f(uniform, color.R, color.G, color.B);
}

}  // namespace

void ScenePass::Paint(const Camera& camera, const DrawQueue& queue, const Atmosphere& atmosphere, Target target,
                      double time) {
    _queue = &queue;
    _atmosphere = &atmosphere;
    // The variants outlive this camera and still hold the uniforms of the last one. Forgetting the
    // current shader makes the first Use upload them again.
    _shader = nullptr;
    _isFlipped = target.IsFlipped();
    _time = time;
    Matrix projection = camera.ProjectionMatrix();
    // Turning the picture over also reverses the winding of its triangles, which the private Paint
    // makes up for through _isFlipped.
    if (_isFlipped) projection[1][1] *= -1;
    _viewProjection = projection * camera.ViewMatrix();

    target.Bind();
    Clear(camera);
    // Draws without geometry index into these quads, so they must be uploaded before the first
    // draw.
    _quads.Fill<DrawQueue::Quad>(queue.Quads());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    PaintSolid();

    glDepthMask(GL_FALSE);
    // Coming after the solid draws, the sky shades only pixels that they left open. It is opaque,
    // so blending is still off.
    if (camera.Clear == ClearMode::Sky) PaintSky(camera, projection);
    glEnable(GL_BLEND);
    // The shader has already multiplied colour by alpha. Colour 0.8 at alpha 0.5 arrives as 0.4
    // and gives 0.4 + 0.5 * background; an additive draw arrives with alpha 0 and gives 0.4 +
    // background.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    PaintOutlines();
    PaintBlended();

    // glClear obeys the depth mask, so the next Clear would leave old depths in place if this
    // stayed off.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

void ScenePass::Clear(const Camera& camera) const {
    const Color color = camera.Background;
    glClearColor(color.R, color.G, color.B, color.A);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (camera.Clear == ClearMode::Color ? GL_COLOR_BUFFER_BIT : 0));
}

void ScenePass::PaintSolid() {
    glStencilFunc(GL_ALWAYS, kOutlined, kAllBits);
    // Only pixels that pass the depth test are marked. Draws without a rim run with the test off,
    // which also stops stencil writes.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (const DrawQueue::Draw& draw : _queue->Solid()) {
        Switch(GL_STENCIL_TEST, draw.Rim != nullptr);
        Paint(draw);
    }
    glDisable(GL_STENCIL_TEST);
}

void ScenePass::PaintSky(const Camera& camera, const Matrix& projection) {
    constexpr double kCloudDegreesPerSecond = 0.12;
    if (!_sky || _skyAtmosphere != *_atmosphere) {
        _skyAtmosphere = *_atmosphere;
        _sky = BuildSky(_skyAtmosphere);
    }
    const SceneShader& shader = Use({.IsSky = true});
    // Only the camera's rotation is undone, not its position, so the sky stays centred on the
    // viewer. This replaces the matrix that Use has just uploaded.
    const Matrix viewProjection = projection * glm::mat4_cast(glm::conjugate(camera.GetNode().Rotation()));
    glUniformMatrix4fv(shader.ViewProjection, 1, GL_FALSE, &viewProjection[0].x);
    SetColor(shader.Tint, Colors::White);
    glDisable(GL_CULL_FACE);
    _resources.Bind(*_sky);
    for (size_t i = 0; i < _sky->Parts.size(); ++i) {
        // A full turn takes 360 / 0.12 = 3000 seconds. Wrapping in double before the cast keeps
        // the angle fine after a long run: 3100 seconds give 372, hence 12 degrees.
        const double drift = i == kCloudPart ? std::fmod(_time * kCloudDegreesPerSecond, 360) : 0;
        const Matrix placement = glm::mat4_cast(Euler(0, static_cast<float>(drift), 0));
        SetPlacement(shader, {&placement, 1});
        DrawTriangles(_sky->Parts[i].FirstIndex, _sky->Parts[i].IndexCount);
    }
}

void ScenePass::PaintOutlines() {
    const auto paintAll = [this](bool isSeenThroughWalls, Role role) {
        for (const DrawQueue::Draw& draw : _queue->Solid()) {
            if (draw.Rim && draw.Rim->IsSeenThroughWalls == isSeenThroughWalls) Paint(draw, role);
        }
    };
    glEnable(GL_STENCIL_TEST);
    // The stencil operation from PaintSolid still holds, so a rim pixel that passes also writes
    // the mark. Overlapping triangles of a rim therefore blend only once per pixel.
    glStencilFunc(GL_NOTEQUAL, kOutlined, kAllBits);
    paintAll(false, Role::Hull);

    // Marking the hidden parts too leaves a hollow rim behind a wall.
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Masks of all these meshes come before their hulls, or one rim could be painted across the
    // body of another.
    paintAll(true, Role::Mask);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    paintAll(true, Role::Hull);
    glDisable(GL_STENCIL_TEST);
}

void ScenePass::PaintBlended() {
    for (const DrawQueue::Draw& draw : _queue->Blended()) {
        // PaintOutlines leaves the depth test off, so it has to be set here for each draw.
        Switch(GL_DEPTH_TEST, !draw.Style.IsSeenThroughWalls);
        Paint(draw);
    }
}

void ScenePass::Paint(const DrawQueue::Draw& draw, Role role) {
    const Look& look = draw.Style;
    const bool isSurface = role == Role::Surface;
    // Rims and masks need the picture of a cutout too, so that they follow its visible shape and
    // not its full polygons.
    const bool isCutout = look.Picture && look.Blending == Blend::Cutout;
    const Texture* picture = isSurface || isCutout ? look.Picture : nullptr;
    const size_t boneCount = draw.Geometry ? draw.Geometry->Bones.size() : 0;
    const SceneShader& shader = Use({.HasTexture = picture != nullptr,
                                     .HasLayers = picture && picture->Layers > 1,
                                     .HasBones = boneCount > 0,
                                     .IsLit = isSurface && look.Lighting == Shading::Lit,
                                     .IsBaked = isSurface && look.Lighting == Shading::Baked,
                                     .IsCutout = isCutout,
                                     .IsBlended = !isSurface || look.IsBlended(),
                                     .IsHull = !isSurface});

    if (look.Lightmap) {
        glActiveTexture(GL_TEXTURE0 + SceneShader::kLightmapUnit);
        _resources.Bind(*look.Lightmap);
        glActiveTexture(GL_TEXTURE0 + SceneShader::kPictureUnit);
        glUniform4fv(shader.LightmapScaleOffset, 1, &look.LightmapScaleOffset.x);
    }
    if (picture) {
        _resources.Bind(*picture);
        // Only the fraction matters on a picture that repeats: 0.25 per second after 7 seconds is
        // 1.75, so 0.75. Doing this in double keeps the scroll from growing jerky as time grows.
        const Vector2 offset = glm::fract(glm::dvec2(look.Scroll) * _time);
        glUniform2f(shader.UvOffset, offset.x, offset.y);
    }
    SetColor(shader.Tint, isSurface ? look.Tint : draw.Rim->Tint);
    const bool hasFog = look.Blending != Blend::Additive;
    SetColor(shader.FogColor, hasFog ? _atmosphere->SkyHorizon.WithAlpha(1) : Colors::Clear);
    if (!isSurface) {
        constexpr float kThinnestRimPixels = 1.3f;
        // A mask has zero width and so covers just the mesh. For a hull the second number is a
        // floor that grows with depth: with a pixel size of 0.001, a rim of 0.01 metres is widened
        // to 0.013 at 10 metres.
        const Vector2 width =
            Vector2(draw.Rim->Width, kThinnestRimPixels * _queue->PixelSize()) * (role == Role::Hull ? 1.0f : 0.0f);
        glUniform2f(shader.HullWidth, width.x, width.y);
    }

    static const Matrix kInTheWorld(1);
    const std::span<const Matrix> matrices(draw.Geometry ? &_queue->Matrices()[draw.FirstMatrix] : &kInTheWorld,
                                           std::max<size_t>(boneCount, 1));
    SetPlacement(shader, matrices);
    // A mirroring placement reverses the winding and so does a flipped target; both together
    // cancel out. Front faces are clockwise in the plain case. A mesh with bones is judged by its
    // first matrix.
    const bool isMirrored = glm::determinant(glm::mat3(matrices.front())) < 0;
    glFrontFace(isMirrored == _isFlipped ? GL_CW : GL_CCW);
    // A hull shows its far faces, which nothing that hides the mesh itself lets through.
    glCullFace(role == Role::Hull ? GL_FRONT : GL_BACK);
    Switch(GL_CULL_FACE, !look.IsDoubleSided);

    if (draw.Geometry) {
        _resources.Bind(*draw.Geometry, !isSurface);
        DrawTriangles(draw.First, draw.Count);
    } else {
        _quads.Draw(draw.First, draw.Count);
    }
}

const SceneShader& ScenePass::Use(SceneShader::Traits traits) {
    // Map entries never move, so the reference and _shader stay valid as more variants are added.
    const SceneShader& shader = _shaders.try_emplace(traits, traits).first->second;
    if (std::exchange(_shader, &shader) == &shader) return shader;

    constexpr float kShortestFog = 0.01f;
    const Atmosphere& air = *_atmosphere;
    const Vector3 sun = Normalized(air.SunDirection);
    // Strength 0.8 from 10 to 110 metres gives 0.008 per metre and an offset of -0.08, so 0.4 at
    // 60 metres. The floor avoids dividing by zero when both distances are equal.
    const float fogPerMetre = air.FogStrength / std::max(air.FogEnd - air.FogStart, kShortestFog);
    shader.Use();
    glUniformMatrix4fv(shader.ViewProjection, 1, GL_FALSE, &_viewProjection[0].x);
    glUniform3f(shader.SunDirection, sun.x, sun.y, sun.z);
    SetLight(shader.SunColor, air.SunColor);
    SetLight(shader.AmbientSky, air.AmbientSky);
    SetLight(shader.AmbientGround, air.AmbientGround);
    glUniform3f(shader.Fog, fogPerMetre, -air.FogStart * fogPerMetre, air.FogStrength);
    return shader;
}

void ScenePass::SetPlacement(const SceneShader& shader, std::span<const Matrix> matrices) const {
    constexpr int kRows = 3;
    std::array<float, Mesh::kMostBones * kRows * 4> numbers;
    auto next = numbers.begin();
    // Both the local array and the shader's uniform array end at kMostBones, so further matrices
    // are dropped.
    matrices = matrices.first(std::min(matrices.size(), Mesh::kMostBones));
    for (const Matrix& matrix : matrices) {
        for (int row = 0; row < kRows; ++row) {
            // Matrices are indexed by column first, while the shader wants rows. The fourth row is
            // left out, being 0, 0, 0, 1 for a placement.
            for (int column = 0; column < 4; ++column) *next++ = matrix[column][row];
        }
    }
    glUniform4fv(shader.Rows, static_cast<GLsizei>(matrices.size()) * kRows, numbers.data());
}

}  // namespace tarnwick::render::gles
