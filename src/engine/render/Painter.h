#pragma once

#include <memory>

#include "engine/render/Image.h"
#include "engine/scene/World.h"

namespace tarnwick::render {

class Camera;

/// Paints the stage every frame with OpenGL ES 3.0: `world.Get<Painter>()`. A world without one draws nothing, and
/// works the same otherwise.
///
/// It needs a current context whose screen has depth and stencil buffers, for as long as the world lives.
class Painter final : public System {
public:
    /// A texture of which the graphics card holds a copy.
    struct HeldTexture {
        std::string Name;
        glm::ivec2 Size{0};
        int Layers = 1;
        bool HasMipmaps = false;
        /// What the copy takes, its mipmaps included, at four bytes a pixel.
        size_t Bytes = 0;
    };

    explicit Painter(World& world);
    ~Painter() override;

    void OnDraw() override;
    /// Paints the stage as it is now, and reads the screen.
    Image Screenshot();
    /// Paints what one camera sees into its target texture, and reads that. Throws for a camera without a texture.
    Image ShootCamera(const Camera& camera);
    /// How many textures and meshes the graphics card holds.
    size_t ResourceCount() const;
    std::vector<HeldTexture> HeldTextures() const;
    /// The wall time that the last frame's painting took, in seconds, not counting the screen's swap.
    double LastPaintSeconds() const { return _lastPaintSeconds; }

private:
    class Passes;

    std::unique_ptr<Passes> _passes;
    double _lastPaintSeconds = 0;
};

}  // namespace tarnwick::render
