/*
 * Turns a name into a sprite and puts it on an image. The name may be a web address to download, a
 * skin's asset name, or an item id that is first looked up for its asset. Each way that yields a
 * sprite ends in Show, which also keeps it in loadedSprite.
 */
#include "game/core/ImageLoader.h"

#include "engine/net/WebRequest.h"
#include "engine/scene/FieldTable.h"
#include "game/core/AssetManager.h"
#include "game/core/GameController.h"

namespace tarnwick {

TARNWICK_COMPONENT(ImageLoader);

void ImageLoader::Describe(FieldTable& fields) {
    fields("Image", Image);
    fields("IconName", IconName);
}

Routine ImageLoader::LoadImage(bool nameAsId) {
    if (!IconName || !Image) return {};
    if (IconName->starts_with("http")) return download(*IconName);
    if (!nameAsId) return LoadSkin(*IconName);
    for (const ItemPtr& item : GameController::Instance().AllItems()) {
        if (item->Id == *IconName) return LoadSkin(item->Asset);
    }
    // No item has this id: the sprite loaded last is shown again, or null if there was none.
    Show(loadedSprite);
    return {};
}

Handle<ImageLoader> ImageLoader::AddTo(Node& row, widgets::Image& image, std::string iconName) {
    ImageLoader& loader = row.AddComponent<ImageLoader>();
    loader.Image = Handle<widgets::Image>(&image);
    loader.IconName = std::move(iconName);
    return Handle<ImageLoader>(&loader);
}

Routine ImageLoader::LoadInTurn(std::vector<Handle<ImageLoader>> loaders, bool nameAsId) {
    for (const Handle<ImageLoader>& loader : loaders) {
        if (loader) co_await loader->LoadImage(nameAsId);
    }
}

Routine ImageLoader::LoadSkin(std::string assetName) {
    Received<AssetManager::SpriteRef> sprite;
    co_await AssetManager::GetSkinSmallPreview(assetName, sprite);
    // A missing preview replaces the old sprite with null, whereas a failed download leaves the
    // old one in place.
    Show(sprite.ValueOr(nullptr));
}

Routine ImageLoader::download(std::string url) {
    net::WebRequest request(url);
    co_await request;
    if (request.HasFailed()) co_return;
    const auto sprite = render::Sprite::Create(render::Texture::Create(render::Image::Decode(request.Text())));
    sprite->Pivot = {0, 0};
    Show(sprite);
}

void ImageLoader::Show(assets::Ref<render::Sprite> sprite) {
    loadedSprite = std::move(sprite);
    // The image may be gone after the wait; the sprite is kept all the same.
    if (Image) Image->SetSprite(loadedSprite);
}

}  // namespace tarnwick
