#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace tarnwick::assets {

/// The encoded objects of one bundle, by kind and name.
using BundleEntries = std::map<std::pair<std::string, std::string>, std::string>;

/// One compressed file of named objects. It is data only: a name is a key, never a path.
///
/// Objects are decoded on first use and then kept. What a bundle lacks is looked for in its parent, which is the
/// built-in bundle. Anything malformed is an Error that names the bundle.
class Bundle : public std::enable_shared_from_this<Bundle> {
public:
    static Ref<Bundle> Parse(std::string name, std::string_view bytes, Ref<Bundle> parent = nullptr);
    static Ref<Bundle> Open(const std::filesystem::path& file, Ref<Bundle> parent = nullptr);
    static std::string Pack(const BundleEntries& entries);

    Bundle(std::string name, BundleEntries entries, Ref<Bundle> parent);
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;
    ~Bundle();

    const std::string& Name() const { return _name; }
    /// The names of this bundle's own objects of a kind, sorted.
    std::vector<std::string> Names(std::string_view kind) const;
    bool Contains(std::string_view kind, std::string_view name) const;

    /// Null when neither this bundle nor its parent has it.
    template <AssetType T>
    Ref<T> Find(std::string_view name) const {
        return std::static_pointer_cast<const T>(Find(T::Kind, name, [](Archive& archive) -> std::shared_ptr<Asset> {
            auto asset = std::make_shared<T>();
            asset->Serialize(archive);
            return asset;
        }));
    }

    /// A copy of its own, decoded again, which no other caller shares: for an asset that has let go of some of its
    /// data. Throws when there is none.
    template <AssetType T>
    Ref<T> DecodeAgain(std::string_view name) const {
        Ref<T> asset = std::static_pointer_cast<const T>(Find(
            T::Kind, name,
            [](Archive& archive) -> std::shared_ptr<Asset> {
                auto asset = std::make_shared<T>();
                asset->Serialize(archive);
                return asset;
            },
            true));
        if (!asset) ThrowMissing(T::Kind, name);
        return asset;
    }

    /// Throws when there is none.
    template <AssetType T>
    Ref<T> Get(std::string_view name) const {
        Ref<T> asset = Find<T>(name);
        if (!asset) ThrowMissing(T::Kind, name);
        return asset;
    }

private:
    using Decoder = std::shared_ptr<Asset> (*)(Archive&);
    struct Decoded {
        Ref<Asset> Kept;
        std::weak_ptr<const Asset> Shared;
        bool IsDecoding = false;
    };

    Ref<Asset> Find(std::string_view kind, std::string_view name, Decoder decode, bool isFresh = false) const;
    [[noreturn]] void ThrowMissing(std::string_view kind, std::string_view name) const;

    std::string _name;
    /// Each object's bytes, compressed by itself when the bundle is packed.
    BundleEntries _entries;
    bool _isPacked = false;
    Ref<Bundle> _parent;
    mutable std::map<const std::string*, Decoded> _decoded;
};

}  // namespace tarnwick::assets
