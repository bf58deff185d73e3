/*
 * Turns bundle and asset names into templates, textures and sprites that reach the caller through
 * a callback. Most getters pick a bundle key and start GetResource on the singleton; previews take
 * the same path through GetSpriteFromAtlas. GetEntry keeps one entry for each bundle key, so later
 * requests share its state, while GetTexture has its own cache of pictures by URL.
 * SpriteAtlasLoader stores the version number that CreateEntry hands to new entries, so entries
 * made earlier keep the value they were given.
 */
#include "game/core/AssetManager.h"

#include "engine/base/ScopeGuard.h"
#include "engine/net/WebRequest.h"
#include "game/core/Config.h"
#include "game/core/Item.h"

namespace tarnwick {

TARNWICK_COMPONENT(AssetManager);
TARNWICK_COMPONENT(SpriteAtlasLoader);

std::string AssetManager::Url() {
    return Config::BundlesUrl();
}

RoutineHandle AssetManager::GetWeapon(std::string pAsset, Callback<TemplateRef> pAction) {
    return Fetch("weapon", std::move(pAsset), std::move(pAction));
}

RoutineHandle AssetManager::GetArmor(std::string pAsset, Callback<TemplateRef> pAction) {
    return Fetch("armor", std::move(pAsset), std::move(pAction));
}

RoutineHandle AssetManager::GetSkin(std::string pAsset, Callback<TextureRef> pAction) {
    return Fetch("skins", std::move(pAsset), std::move(pAction));
}

// The handle from Fetch is dropped here, as in the next two getters, so a caller cannot wait on
// the routine and learns of the result through the callback.
void AssetManager::GetIcon(const Item& pItem, Callback<TextureRef> pAction) {
    Fetch("Icons", pItem.Id, std::move(pAction));
}

void AssetManager::GetWorldMaterial(std::string pName, Callback<TextureRef> pAction) {
    Fetch("World", std::move(pName), std::move(pAction));
}

void AssetManager::GetDressTemplate(const ItemArmor& pDress, Callback<TemplateRef> pAction) {
    Fetch("Dress", pDress.Asset, std::move(pAction));
}

// Does not call StartRoutine as Fetch does: the caller receives the Routine and has to run or
// await it.
Routine AssetManager::GetLoaderBackTexture(std::string pName, Callback<TextureRef> pAction) {
    return GetLoaderAsset()->GetResource<render::Texture>(std::move(pName), std::move(pAction));
}

RoutineHandle AssetManager::FetchPreview(std::string atlas, std::string name, Callback<SpriteRef> callback) {
    return Instance().StartRoutine(
        Instance().GetSpriteFromAtlas(std::move(atlas), std::move(name), std::move(callback)));
}

RoutineHandle AssetManager::GetWeaponPreview(std::string_view pAsset, Callback<SpriteRef> pAction, bool isSmall) {
    // Variants of one model, named model_number_variant, share its preview.
    const size_t first = pAsset.find('_');
    // Cuts at the second underscore: in "rifle_12_gold" the first is at 5 and the second at 8,
    // which leaves "rifle_12". For "rifle_12" the second search gives npos, and substr then keeps
    // the whole name.
    const std::string_view model =
        first == std::string_view::npos ? pAsset : pAsset.substr(0, pAsset.find('_', first + 1));
    // The formatted name is a string of its own, such as "rifle_12_render_small", so the view
    // pAsset need not outlive this call.
    return FetchPreview("weapon_prev", fmt::format("{}_render{}", model, isSmall ? "_small" : ""), std::move(pAction));
}

RoutineHandle AssetManager::GetConsumablePreview(std::string key, Callback<SpriteRef> pAction) {
    return FetchPreview("weapon_prev", std::move(key), std::move(pAction));
}

RoutineHandle AssetManager::GetMapPreview(std::string mapAssetName, Callback<SpriteRef> pAction) {
    return FetchPreview("map_prev", std::move(mapAssetName), std::move(pAction));
}

RoutineHandle AssetManager::GetSkinPreview(std::string assetName, Callback<SpriteRef> pAction) {
    return FetchPreview("skins_prev", std::move(assetName), std::move(pAction));
}

RoutineHandle AssetManager::GetSkinSmallPreview(std::string assetName, Callback<SpriteRef> pAction) {
    return FetchPreview("skins_prev_small", std::move(assetName), std::move(pAction));
}

RoutineHandle AssetManager::GetArmorPreview(std::string assetName, Callback<SpriteRef> pAction) {
    return FetchPreview("armor_prev", std::move(assetName), std::move(pAction));
}

AssetManager::TextureRef AssetManager::GetTutorialStepTexture(int pStep) {
    const EntryPtr entry = GetTutorialAsset();
    // GetTutorialAsset creates a missing entry but starts no download, so some earlier step must
    // have loaded the bundle.
    if (!entry->Ready()) throw tarnwick::Error("The tutorial's bundle is not loaded");
    return entry->Find<render::Texture>(fmt::format("Step {}", pStep));
}

RoutineHandle AssetManager::LoadMapAssets(std::string key) {
    return Instance().StartRoutine(Instance().LoadBundle(std::move(key)));
}

RoutineHandle AssetManager::LoadMapScene(std::string mapName) {
    return Instance().StartRoutine(Instance().LoadScene(std::move(mapName), "scene"));
}

RoutineHandle AssetManager::LoadTexture(std::string pUrl, Callback<TextureRef> pAction) {
    return Instance().StartRoutine(Instance().GetTexture(std::move(pUrl), std::move(pAction)));
}

AssetManager::EntryPtr AssetManager::GetEntry(const std::string& key, const std::optional<std::string>& urlOverride) {
    // For a new key operator[] inserts a null pointer, and the reference lets the next line fill
    // it in place. urlOverride counts only at that moment; an entry that exists keeps its URL.
    EntryPtr& entry = mAssets[key];
    if (!entry) entry = CreateEntry(key, urlOverride);
    return entry;
}

AssetManager::EntryPtr AssetManager::CreateEntry(const std::string& key,
                                                 const std::optional<std::string>& urlOverride) {
    // The address keeps the key's case, while the entry also receives the key in lower case:
    // "Music/MenuMain" becomes "music/menumain".
    std::string url = urlOverride.value_or(Url() + key);
    // The random query varies the address between entries, so a web cache keyed by URL is unlikely
    // to answer with an old copy.
    if (!Url().starts_with("file://")) url += fmt::format("?r={}", Random::Value());
    return std::make_shared<AssetEntry>(std::move(url), Version, ToLower(key));
}

Routine AssetManager::GetSpriteFromAtlas(std::string bundleName, std::string spriteName, Callback<SpriteRef> callback) {
    return GetResource(std::move(bundleName), std::move(spriteName), std::move(callback));
}

Routine AssetManager::LoadBundle(std::string key) {
    // Clears what an earlier operation left, so it is not taken for this one's result during the
    // wait. GetResource and LoadScene write the same field, so read it as soon as the routine
    // ends.
    Error.reset();
    // This copy of the shared pointer keeps the entry alive across the wait, even if UnloadBundle
    // or ForgetFailures removes it from mAssets meanwhile.
    const EntryPtr entry = GetEntry(key);
    co_await entry->Load();
    Error = entry->Error;
}

Routine AssetManager::LoadScene(std::string key, std::string name) {
    Error.reset();
    const EntryPtr entry = GetEntry(key);
    co_await entry->LoadSceneAdditive(name);
    Error = entry->Error;
}

// The next GetEntry for an erased key builds a new entry with the current Version. Entries without
// an error, including those still loading, stay.
void AssetManager::ForgetFailures() {
    std::erase_if(mAssets, [](const auto& keyed) { return keyed.second->Error.has_value(); });
}

Routine AssetManager::GetTexture(std::string url, Callback<TextureRef> callback) {
    while (mLoading.contains(url)) co_await NextFrame{};
    if (!mTextures.contains(url)) {
        mLoading.insert(url);
        // Runs when the block is left, by an exception too; otherwise routines waiting for this
        // URL would wait forever. It also runs before the callback, which may therefore ask for
        // the same URL again.
        const ScopeGuard loaded([&] { mLoading.erase(url); });
        net::WebRequest request(url);
        co_await request;
        // The null entry is inserted before decoding, so a failure is remembered as null and later
        // calls for this URL get null without another download.
        TextureRef& texture = mTextures[url];
        try {
            if (request.HasFailed()) throw std::runtime_error(request.ErrorText());
            texture = render::Texture::Create(render::Image::Decode(request.Text()));
        } catch (const std::runtime_error& error) {
            Log::Error("{}: {}", url, error.what());
        }
    }
    callback(mTextures[url]);
}

// A failed request is logged and leaves Version as it was, while a reply that does not parse as a
// number throws.
Routine SpriteAtlasLoader::loadVersion() {
    net::WebRequest request(fmt::format("{}/bundle_version?p={}", Config::ResourcesUrl(), Random::Value()));
    co_await request;
    if (request.HasFailed()) {
        Log::Error("Unable to get bundle_version");
    } else if (const auto version = ParseInt(request.Text())) {
        AssetManager::Version = *version;
    } else {
        throw Error("bundle_version is not a number");
    }
}

}  // namespace tarnwick
