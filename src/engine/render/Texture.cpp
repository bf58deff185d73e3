/*
 * Makes textures and sprites, and lets a bundle's texture drop its pixels and get them back. Once
 * LetGoOfPixels has run, Pixels decodes a fresh copy for each call, until OnBundleClosing restores
 * Picture for good. The flag _hasLetGo tells which state holds.
 */
#include "engine/render/Texture.h"

#include "engine/base/Error.h"

namespace tarnwick::render {

std::shared_ptr<Texture> Texture::Create(Image picture, Filter filter) {
    auto texture = std::make_shared<Texture>();
    texture->Picture = std::move(picture);
    texture->Filtering = filter;
    return texture;
}

void Texture::LetGoOfPixels() const {
    if (!CanLetGoOfPixels() || _hasLetGo) return;
    // Nothing that a bundle decodes is made const: the Ref only keeps its holders from changing it.
    auto& self = const_cast<Texture&>(*this);
    // Swapping with an empty vector frees the memory, which clear() would keep as capacity.
    std::vector<Pixel>().swap(self.Picture.Pixels);
    self._hasLetGo = true;
}

std::shared_ptr<const Image> Texture::Pixels() const {
    // This pointer owns nothing, so the texture must outlive it. The one returned at the end keeps
    // its decoded copy alive.
    if (!_hasLetGo) return {std::shared_ptr<const Image>(), &Picture};
    const auto bundle = _source.lock();
    if (!bundle) throw Error("The pixels of the texture \"{}\" are gone with its bundle", Name);
    const assets::Ref<Texture> again = bundle->DecodeAgain<Texture>(Name);
    if (again->Picture.Width != Picture.Width || again->Picture.Height != Picture.Height) {
        throw Error("The texture \"{}\" has changed in its bundle", Name);
    }
    return {again, &again->Picture};
}

void Texture::OnBundleClosing(const assets::Bundle& bundle) const {
    if (!_hasLetGo) return;
    auto& self = const_cast<Texture&>(*this);
    self.Picture.Pixels = bundle.DecodeAgain<Texture>(Name)->Picture.Pixels;
    self._hasLetGo = false;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    return std::make_shared<RenderTexture>(glm::ivec2(width, height));
}

RenderTexture::RenderTexture(glm::ivec2 size) : _size(glm::clamp(size, 1, Image::kLargestSide)) {
    Filtering = Filter::Linear;
}

std::shared_ptr<Sprite> Sprite::Create(assets::Ref<Texture> texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = texture->Name;
    sprite->Area = {0, 0, texture->Size().x, texture->Size().y};
    sprite->Atlas.Name = texture->Name;
    sprite->Atlas.Target = std::move(texture);
    return sprite;
}

// Turns y over, as Area counts from the top. With an Area of 32 x 32 at (64, 0) in a 128 x 128
// atlas, (0, 0) is pixel (64, 32), hence (0.5, 0.25).
Vector2 Sprite::Uv(Vector2 point) const {
    const Vector2 pixel(Area.X + point.x * Area.Width, Area.Y + (1 - point.y) * Area.Height);
    return pixel / Vector2(glm::max(Atlas.Target->Size(), 1));
}

}  // namespace tarnwick::render
