#pragma once

#include <map>
#include <set>

#include "engine/base/Callback.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "game/core/AssetEntry.h"
#include "game/core/Singleton.h"

namespace tarnwick {

class Item;
class ItemArmor;
namespace render {
struct Mesh;
}

/// Models, skins, previews and maps from the resources host, each bundle downloaded on first use.
///
/// Every getter calls back, with null on any failure: at once when the bundle is present. A routine waits like so:
///
///     Received<TemplateRef> model;
///     co_await AssetManager::GetWeapon(weapon->Asset, model);
class AssetManager : public Singleton<AssetManager> {
public:
    using SpriteRef = assets::Ref<render::Sprite>;
    using TextureRef = assets::Ref<render::Texture>;
    using EntryPtr = std::shared_ptr<AssetEntry>;

    /// 0 until SpriteAtlasLoader has fetched it.
    static inline int Version = 0;
    static std::string Url();
    /// Of the last bundle operation that finished.
    std::optional<std::string> Error;

    static RoutineHandle GetWeapon(std::string pAsset, Callback<TemplateRef> pAction);
    /// The template's root carries an ArmorInfo.
    static RoutineHandle GetArmor(std::string pAsset, Callback<TemplateRef> pAction);
    static RoutineHandle GetSkin(std::string pAsset, Callback<TextureRef> pAction);
    static void GetIcon(const Item& pItem, Callback<TextureRef> pAction);
    /// A surface of the world is its texture.
    static void GetWorldMaterial(std::string pName, Callback<TextureRef> pAction);
    static void GetDressTemplate(const ItemArmor& pDress, Callback<TemplateRef> pAction);
    static Routine GetLoaderBackTexture(std::string pName, Callback<TextureRef> pAction);

    static RoutineHandle GetWeaponPreview(std::string_view pAsset, Callback<SpriteRef> pAction, bool isSmall = false);
    static RoutineHandle GetConsumablePreview(std::string key, Callback<SpriteRef> pAction);
    static RoutineHandle GetMapPreview(std::string mapAssetName, Callback<SpriteRef> pAction);
    static RoutineHandle GetSkinPreview(std::string assetName, Callback<SpriteRef> pAction);
    static RoutineHandle GetSkinSmallPreview(std::string assetName, Callback<SpriteRef> pAction);
    static RoutineHandle GetArmorPreview(std::string assetName, Callback<SpriteRef> pAction);

    // These give an entry without loading it.
    static EntryPtr GetLevelAsset(const std::string& pLavel) { return Instance().GetEntry("Scenes/" + pLavel); }
    static EntryPtr GetWeaponAsset() { return Instance().GetEntry("weapon"); }
    static EntryPtr GetWorldAsset() { return Instance().GetEntry("World"); }
    static EntryPtr GetCharacterAsset() { return Instance().GetEntry("Character"); }
    static EntryPtr GetDecorAsset(const std::string& /*pName*/) { return Instance().GetEntry("Decor"); }
    static EntryPtr GetLoaderAsset() { return Instance().GetEntry("Loader"); }
    static EntryPtr GetTutorialAsset() { return Instance().GetEntry("Tutorial"); }
    static EntryPtr GetMusicMenuMainAsset() { return Instance().GetEntry("Music/MenuMain"); }
    /// Throws unless the tutorial's bundle is loaded.
    static TextureRef GetTutorialStepTexture(int pStep);

    // After each of these two, Error says whether the map can be played.
    static RoutineHandle LoadMapAssets(std::string key);
    static RoutineHandle LoadMapScene(std::string mapName);
    static RoutineHandle LoadTexture(std::string pUrl, Callback<TextureRef> pAction);

    EntryPtr GetEntry(const std::string& key, const std::optional<std::string>& urlOverride = std::nullopt);
    static EntryPtr CreateEntry(const std::string& key, const std::optional<std::string>& urlOverride = std::nullopt);

    template <class T>
    Routine GetResource(std::string key, std::string name, Callback<assets::Ref<T>> callback) {
        const EntryPtr entry = GetEntry(key);
        co_await entry->Load();
        Error = entry->Error;
        callback(entry->Ready() ? entry->template Find<T>(name) : nullptr);
    }
    /// A sprite brings its atlas with it, from the same bundle.
    Routine GetSpriteFromAtlas(std::string bundleName, std::string spriteName, Callback<SpriteRef> callback);
    Routine LoadBundle(std::string key);
    Routine LoadScene(std::string key, std::string name);
    /// The next request downloads it again. What is still held stays valid.
    void UnloadBundle(const std::string& key) { mAssets.erase(key); }
    /// Lets what failed while the host was away be tried again.
    void ForgetFailures();
    /// A PNG or JPEG picture.
    Routine GetTexture(std::string url, Callback<TextureRef> callback);

private:
    template <class T>
    static RoutineHandle Fetch(std::string key, std::string name, Callback<assets::Ref<T>> callback) {
        return Instance().StartRoutine(Instance().GetResource<T>(std::move(key), std::move(name), std::move(callback)));
    }
    static RoutineHandle FetchPreview(std::string atlas, std::string name, Callback<SpriteRef> callback);

    std::map<std::string, EntryPtr> mAssets;
    std::map<std::string, TextureRef> mTextures;
    std::set<std::string> mLoading;
};

/// Fetches the bundles' version number when the game boots.
class SpriteAtlasLoader : public Singleton<SpriteAtlasLoader> {
protected:
    void OnStart() override { StartRoutine(loadVersion()); }

private:
    Routine loadVersion();
};

}  // namespace tarnwick
