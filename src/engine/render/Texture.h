#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/base/Enum.h"
#include "engine/base/Handle.h"
#include "engine/render/Image.h"

namespace tarnwick::render {

TARNWICK_ENUM(Filter, Nearest, Linear);
TARNWICK_ENUM(Wrap, Clamp, Repeat);

/// A picture to draw with. Texture coordinates run from (0, 0) at the top left to (1, 1) at the bottom right.
///
/// It reaches the graphics card on first use, and leaves it when the last holder lets go. One that is made at run
/// time may be painted on afterwards: change Picture, then call MarkChanged.
struct Texture : assets::Asset, Tracked {
    static constexpr std::string_view Kind = "texture";
    static constexpr int kMostLayers = 256;

    static std::shared_ptr<Texture> Create(Image picture, Filter filter = Filter::Linear);

    Image Picture;
    Filter Filtering = Filter::Nearest;
    Wrap Wrapping = Wrap::Clamp;
    bool HasMipmaps = false;
    /// Above 1, Picture is that many equal tiles from the top down, and each vertex names its own. Meshes only.
    int Layers = 1;

    virtual glm::ivec2 Size() const { return {Picture.Width, Picture.Height / Layers}; }
    void MarkChanged() { ++_version; }
    unsigned Version() const { return _version; }

    /// A texture from a bundle never changes, so Picture can let go of its pixels and keep only its size: the bundle
    /// still has them. It does so as soon as it is decoded, since a screen may hold a picture that it never shows,
    /// and the graphics card's copy is made from pixels decoded again. One made at run time keeps them.
    bool CanLetGoOfPixels() const { return !_source.expired() && !Name.empty(); }
    void LetGoOfPixels() const;
    void OnShared() const override { LetGoOfPixels(); }
    /// Picture, or a copy decoded again from the bundle when it has let go of its pixels. Throws when that bundle is
    /// gone.
    std::shared_ptr<const Image> Pixels() const;
    /// Takes its pixels back.
    void OnBundleClosing(const assets::Bundle& bundle) const override;

    void Serialize(assets::Archive& archive) {
        archive(Picture, Filtering, Wrapping, HasMipmaps, Layers);
        archive.Require(IsDefined(Filtering) && IsDefined(Wrapping), "a texture's sampling");
        archive.Require(Layers >= 1 && Layers <= kMostLayers && Picture.Height % Layers == 0, "a texture's layers");
        if (archive.IsReading()) _source = archive.Source();
    }

private:
    unsigned _version = 0;
    /// Held weakly: a sprite that the bundle keeps holds its atlas.
    std::weak_ptr<const assets::Bundle> _source;
    bool _hasLetGo = false;
};

/// A texture that a camera draws into, with a depth buffer. It is transparent until then, and has no Picture.
class RenderTexture final : public Texture {
public:
    static std::shared_ptr<RenderTexture> Create(int width, int height);

    explicit RenderTexture(glm::ivec2 size);
    glm::ivec2 Size() const override { return _size; }

private:
    glm::ivec2 _size;
};

/// A named part of a texture. Sprites that share an atlas are drawn together.
struct Sprite : assets::Asset {
    static constexpr std::string_view Kind = "sprite";

    /// The whole of a texture.
    static std::shared_ptr<Sprite> Create(assets::Ref<Texture> texture);

    assets::Link<Texture> Atlas;
    Region Area;
    /// From (0, 0) at the bottom left to (1, 1) at the top right.
    Vector2 Pivot{0.5f};
    /// The edges that do not stretch when it is sliced, in pixels: left, bottom, right, top.
    Vector4 Border{0};
    /// Pixels for one unit of the UI: 2 for a sprite drawn at twice its size, 0.25 for coarse pixel art.
    float PixelsPerUnit = 1;

    /// In units of the UI.
    Vector2 Size() const { return Vector2(Area.Width, Area.Height) / PixelsPerUnit; }
    /// The texture coordinates of a point of the sprite, from (0, 0) at its bottom left to (1, 1) at its top right.
    Vector2 Uv(Vector2 point) const;

    void Serialize(assets::Archive& archive) {
        archive(Atlas, Area, Pivot, Border, PixelsPerUnit);
        archive.Require(!Atlas.Name.empty() && PixelsPerUnit > 0, "a sprite");
        archive.Require(!Atlas.Target || Atlas.Target->Picture.Contains(Area), "a sprite's area");
    }
};

}  // namespace tarnwick::render
