#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/assets/Archive.h"
#include "engine/base/Routine.h"

namespace tarnwick {

/// One bundle on the resources host. It is downloaded on first use, once however many ask; a failure stays.
class AssetEntry : public Tracked {
public:
    AssetEntry(std::string url, int version, std::string key)
        : Url(std::move(url)), Version(version), Key(std::move(key)) {}

    const std::string Url;
    const int Version;
    /// In lower case.
    const std::string Key;
    assets::Ref<assets::Bundle> Bundle;
    std::optional<std::string> Error;

    bool Ready() const { return Bundle && !Error; }

    /// Ends with Bundle or Error set.
    Routine Load();

    /// Hands over the object, or null when the bundle lacks it. Does not call back when the bundle fails.
    template <class T>
    Routine GetResource(std::string name, std::function<void(assets::Ref<T>)> callback) {
        co_await Load();
        if (Ready()) callback(Find<T>(name));
    }

    /// From a bundle that is present. An object that is damaged is logged, and counts as missing.
    template <class T>
    assets::Ref<T> Find(const std::string& name) {
        if (!mObjects.contains(name)) Keep(name, T::Kind, [&] { return Bundle->Find<T>(name); });
        return std::dynamic_pointer_cast<const T>(mObjects.at(name));
    }

    /// Replaces the loaded scene with the bundle's own, and waits for that. Throws when it has none.
    Routine LoadSceneAdditive(std::string name, std::function<void(float)> progress = nullptr);
    /// What was loaded from it stays.
    void Unload() { Bundle = nullptr; }

private:
    void Keep(const std::string& name, std::string_view kind,
              const std::function<assets::Ref<assets::Asset>()>& decode);

    std::map<std::string, assets::Ref<assets::Asset>> mObjects;
    bool mLoadingBundle = false;
};

}  // namespace tarnwick
