#pragma once

#include <map>
#include <memory>

#include "engine/render/DrawQueue.h"
#include "engine/render/Environment.h"
#include "engine/render/gles/Resources.h"
#include "engine/render/gles/SceneShader.h"

namespace tarnwick::render::gles {

/// Draws what a camera sees: solid things near to far, the sky in what is left, outlines, then blended things.
class ScenePass {
public:
    explicit ScenePass(Resources& resources) : _resources(resources) {}

    /// `queue` was collected for this camera. `time` moves clouds and scrolling textures.
    void Paint(const Camera& camera, const DrawQueue& queue, const Atmosphere& atmosphere, Target target, double time);

private:
    enum class Role { Surface, Hull, Mask };

    void Clear(const Camera& camera) const;
    void PaintSolid();
    void PaintSky(const Camera& camera, const Matrix& projection);
    void PaintOutlines();
    void PaintBlended();

    void Paint(const DrawQueue::Draw& draw, Role role = Role::Surface);
    const SceneShader& Use(SceneShader::Traits traits);
    void SetPlacement(const SceneShader& shader, std::span<const Matrix> matrices) const;

    Resources& _resources;
    std::map<SceneShader::Traits, SceneShader> _shaders;
    QuadStream _quads{kVertexAttributes, sizeof(Vertex)};
    std::unique_ptr<Mesh> _sky;
    Atmosphere _skyAtmosphere;

    // Of the camera that is being painted.
    const DrawQueue* _queue = nullptr;
    const Atmosphere* _atmosphere = nullptr;
    const SceneShader* _shader = nullptr;
    Matrix _viewProjection;
    bool _isFlipped = false;
    double _time = 0;
};

}  // namespace tarnwick::render::gles
