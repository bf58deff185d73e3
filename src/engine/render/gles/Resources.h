#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/render/Painter.h"
#include "engine/render/gles/Gl.h"

namespace tarnwick::render::gles {

/// How a Vertex reaches the scene's shaders.
inline constexpr std::array<Attribute, 8> kVertexAttributes{{
    {0, 3, GL_FLOAT, offsetof(Vertex, Position)},
    {1, 3, GL_FLOAT, offsetof(Vertex, Normal)},
    {2, 2, GL_FLOAT, offsetof(Vertex, Uv)},
    {3, 2, GL_FLOAT, offsetof(Vertex, LightmapUv)},
    {4, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, Tint), true},
    {5, 1, GL_UNSIGNED_SHORT, offsetof(Vertex, Layer)},
    {6, 1, GL_UNSIGNED_BYTE, offsetof(Vertex, Bone)},
    {7, 1, GL_UNSIGNED_BYTE, offsetof(Vertex, Glow), true},
}};

/// The graphics card's copies of textures and meshes: made on first use, and dropped once the original is gone.
class Resources {
public:
    struct TextureCopy {
        TextureObject Name;
        std::optional<unsigned> Version;
        /// Nothing shows through it.
        bool IsOpaque = false;
        /// Outside this part, in texture coordinates, it is wholly transparent.
        Vector2 UsedMin{0}, UsedMax{1};
        // For a render texture.
        std::optional<Framebuffer> Frame;
        std::optional<Renderbuffer> Depth;
        bool HasPixels = false;
        /// Made only once it is drawn where it may be smaller than its pixels.
        bool HasMipmaps = false;
        /// Its pixels come back from its bundle, so the copy may go while it is not drawn.
        bool CanComeBack = false;
        std::chrono::steady_clock::time_point LastUsed;
        /// What it is, for a count of the memory held.
        Painter::HeldTexture Held;
    };

    /// Also binds it to the active texture unit. `mayShrink` is false where it is drawn at about its own size or
    /// larger, as the interface draws: a texture that has mipmaps gets them only once it is drawn where it shrinks.
    TextureCopy& Bind(const Texture& texture, bool mayShrink = true);
    Target TargetOf(const RenderTexture& texture);
    /// With `withHull`, attribute 8 is the direction in which each vertex moves to make the mesh thicker.
    void Bind(const Mesh& mesh, bool withHull = false);

    /// Drops the copies of what is gone, and of pictures that have not been drawn for a while: those of a screen that
    /// is hidden, and of the scene that is not shown behind a battle. They come back when they are drawn again.
    void DropUnused();
    size_t Count() const { return _textures.size() + _meshes.size(); }
    std::vector<Painter::HeldTexture> HeldTextures() const;

private:
    struct MeshCopy {
        VertexArray Layout;
        Buffer Vertices;
        Buffer Indices;
        std::optional<Buffer> Hull;
    };

    std::unordered_map<std::shared_ptr<Life>, TextureCopy> _textures;
    std::unordered_map<std::shared_ptr<Life>, MeshCopy> _meshes;
    std::chrono::steady_clock::time_point _now = std::chrono::steady_clock::now();
};

}  // namespace tarnwick::render::gles
