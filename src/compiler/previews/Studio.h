#pragma once

#include <memory>
#include <mutex>

#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"
#include "engine/scene/World.h"

/// Pictures that the content compiler draws of its own models and maps, with the game's renderer and no display.
namespace tarnwick::compiler::previews {

/// A world that draws into memory, with a camera and an atmosphere. One job draws at a time: the studio holds a lock
/// for as long as it lives, since the graphics library has one context per process here.
class Studio {
public:
    explicit Studio(glm::ivec2 size);
    ~Studio();

    World& GetWorld() { return *_world; }
    render::Camera& GetCamera() { return *_camera; }
    render::Environment& GetAir() { return *_air; }

    /// A node that draws the mesh, whose parts take `texture`.
    Node& Show(const render::Mesh& mesh, const assets::Ref<render::Texture>& texture,
               Quaternion rotation = kNoRotation);
    render::Image Shoot();

private:
    struct Screen;

    std::unique_lock<std::mutex> _lock;
    std::unique_ptr<Screen> _screen;
    std::unique_ptr<World> _world;
    render::Camera* _camera = nullptr;
    render::Environment* _air = nullptr;
};

/// What lies behind the model in a picture that is to have a clear background.
inline constexpr render::Pixel kKey{255, 0, 255, 255};

/// Shrinks a picture drawn on kKey by a whole factor; the share of each pixel that is not key becomes its alpha.
render::Image CutOut(const render::Image& picture, int factor);
/// Shrinks an opaque picture by a whole factor.
render::Image Shrink(const render::Image& picture, int factor);
/// Puts a rim of `colour`, `width` pixels wide, around what is not clear.
void AddRim(render::Image& picture, float width, render::Pixel colour);

}  // namespace tarnwick::compiler::previews
