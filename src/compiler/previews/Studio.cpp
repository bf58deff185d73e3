/*
 * Draws models into an off-screen window and turns the shots into finished pictures. A studio
 * takes a lock shared by the whole process, opens its window and connects a world to it; callers
 * then pose the camera, add models with Show and take the picture with Shoot. The functions after
 * the class work on pixels alone and need no studio: CutOut and Shrink average a large shot down,
 * and AddRim draws around the result of CutOut.
 */
#include "compiler/previews/Studio.h"

#include "engine/app/Window.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Painter.h"

namespace tarnwick::compiler::previews {

namespace {

// The lock is made on first use, which the language does once even when several threads arrive
// together.
std::mutex& DrawingLock() {
    static std::mutex lock;
    return lock;
}

bool IsKey(render::Pixel pixel) {
    // A pixel of 249, 6, 249 still counts as key, while 248, 0, 255 is 7 off in red and does not.
    constexpr int kSlack = 6;
    return std::abs(pixel.R - kKey.R) <= kSlack && std::abs(pixel.G - kKey.G) <= kSlack &&
           std::abs(pixel.B - kKey.B) <= kSlack;
}

}  // namespace

struct Studio::Screen {
    explicit Screen(glm::ivec2 size) : Surface({.Size = size, .IsOffscreen = true, .WaitsForDisplay = false}) {}
    Window Surface;
};

// The lock is taken before the window opens and, as the first member, released last, after the
// destructor has closed world and window. A thread that has a studio must not make a second one,
// since it would wait for itself.
Studio::Studio(glm::ivec2 size) : _lock(DrawingLock()) {
    _screen = std::make_unique<Screen>(size);
    _world = std::make_unique<World>();
    _screen->Surface.Connect(_world->Get<input::Device>());
    _world->Get<render::Painter>();
    _camera = &_world->CreateNode("camera").AddComponent<render::Camera>();
    _camera->IsMain = true;
    _air = &_world->CreateNode("air").AddComponent<render::Environment>();
}

Studio::~Studio() {
    // The world lets go of the graphics card before the window's context goes.
    _world.reset();
    _screen.reset();
}

Node& Studio::Show(const render::Mesh& mesh, const assets::Ref<render::Texture>& texture, Quaternion rotation) {
    // The parts get another texture, so the mesh is copied and the caller's stays as it was. Only
    // the four fields below reach the renderer.
    auto copy = std::make_shared<render::Mesh>();
    copy->Vertices = mesh.Vertices;
    copy->Indices = mesh.Indices;
    copy->Parts = mesh.Parts;
    copy->Bones = mesh.Bones;
    for (render::Mesh::Part& part : copy->Parts) part.Surface.MainTexture.Target = texture;
    Node& node = _world->CreateNode("model");
    node.SetRotation(rotation);
    node.AddComponent<render::MeshRenderer>().SetMesh(copy);
    return node;
}

render::Image Studio::Shoot() {
    _world->RunFrame(0);
    return _world->Get<render::Painter>().Screenshot();
}

render::Image CutOut(const render::Image& picture, int factor) {
    // A remainder is dropped: at a factor of 4, a width of 2050 gives 512 and the last two columns
    // are not read.
    render::Image result(picture.Width / factor, picture.Height / factor);
    for (int y = 0; y < result.Height; ++y) {
        for (int x = 0; x < result.Width; ++x) {
            int count = 0;
            glm::ivec3 sum{0};
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const render::Pixel pixel = picture.At(x * factor + dx, y * factor + dy);
                    if (IsKey(pixel)) continue;
                    ++count;
                    sum += glm::ivec3(pixel.R, pixel.G, pixel.B);
                }
            }
            if (count == 0) continue;
            // Key pixels are left out of the mean, so their magenta does not tint the model's
            // edge. With 8 of 16 pixels covered, the alpha becomes 8 * 255 / 16 = 127.
            const glm::ivec3 mean = sum / count;
            result.At(x, y) = {static_cast<std::uint8_t>(mean.r), static_cast<std::uint8_t>(mean.g),
                               static_cast<std::uint8_t>(mean.b),
                               static_cast<std::uint8_t>(count * 255 / (factor * factor))};
        }
    }
    return result;
}

render::Image Shrink(const render::Image& picture, int factor) {
    render::Image result(picture.Width / factor, picture.Height / factor);
    for (int y = 0; y < result.Height; ++y) {
        for (int x = 0; x < result.Width; ++x) {
            glm::ivec3 sum{0};
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const render::Pixel pixel = picture.At(x * factor + dx, y * factor + dy);
                    sum += glm::ivec3(pixel.R, pixel.G, pixel.B);
                }
            }
            const glm::ivec3 mean = sum / (factor * factor);
            result.At(x, y) = {static_cast<std::uint8_t>(mean.r), static_cast<std::uint8_t>(mean.g),
                               static_cast<std::uint8_t>(mean.b), 255};
        }
    }
    return result;
}

void AddRim(render::Image& picture, float width, render::Pixel colour) {
    // The rim's coverage at a pixel is how near the nearest covered pixel is, softened over one pixel.
    const int reach = static_cast<int>(std::ceil(width)) + 1;
    // Coverage is read from a copy, since rim pixels already written would otherwise count as
    // model and grow a rim of their own.
    const render::Image original = picture;
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            float rim = 0;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= picture.Width || sy >= picture.Height) continue;
                    const float alpha = original.At(sx, sy).A / 255.0f;
                    if (alpha == 0) continue;
                    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // At a width of 2.5 an opaque pixel gives a full rim up to 2 pixels away, 0.76
                    // at a distance of 2.24 and nothing from 3 on.
                    rim = std::max(rim, alpha * Clamp01(width + 0.5f - distance));
                }
            }
            // The model over its rim.
            const Color top = original.At(x, y).ToColor();
            const Color under = colour.ToColor().WithAlpha(rim * colour.A / 255.0f);
            const float alpha = top.A + under.A * (1 - top.A);
            if (alpha <= 0) continue;
            // Colours are stored without their alpha multiplied in, so the weighted sum is divided
            // by the joint alpha, which the line above keeps from being zero.
            const auto mix = [&](float a, float b) { return (a * top.A + b * under.A * (1 - top.A)) / alpha; };
            picture.At(x, y) =
                render::Pixel::From({mix(top.R, under.R), mix(top.G, under.G), mix(top.B, under.B), alpha});
        }
    }
}

}  // namespace tarnwick::compiler::previews
