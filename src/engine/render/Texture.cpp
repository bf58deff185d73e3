#include "engine/render/Texture.h"

namespace tarnwick::render {

std::shared_ptr<Texture> Texture::Create(Image picture, Filter filter) {
    auto texture = std::make_shared<Texture>();
    texture->Picture = std::move(picture);
    texture->Filtering = filter;
    return texture;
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

Vector2 Sprite::Uv(Vector2 point) const {
    const Vector2 pixel(Area.X + point.x * Area.Width, Area.Y + (1 - point.y) * Area.Height);
    return pixel / Vector2(glm::max(Atlas.Target->Size(), 1));
}

}  // namespace tarnwick::render
