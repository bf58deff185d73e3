#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

namespace tarnwick::assets {

class Archive;

/// Immutable data made by the content compiler, kept in a bundle under a kind and a name.
///
/// A kind of asset derives from this, is default-constructible, and has
///
///     static constexpr std::string_view Kind = "sound";
///     void Serialize(assets::Archive& archive) { archive(Rate, Samples); }
///
/// `Serialize` both writes and reads. Define it in the header: the compiler's cache notices a change only there.
/// When reading it throws for anything that would be unsafe to use, such as an index out of range.
struct Asset {
    virtual ~Asset() = default;
    /// For one that is still held as its bundle goes, and would find some of its data there later: it takes that
    /// data now.
    virtual void OnBundleClosing(const class Bundle& /*bundle*/) const {}
    /// Once its bundle has decoded and named the copy that its callers share: one whose data the bundle can give
    /// again may let go of it until it is needed.
    virtual void OnShared() const {}
    std::string Name;
};

template <class T>
concept AssetType = std::derived_from<T, Asset>;

/// A loaded asset stays valid for as long as it is held, also after its bundle is unloaded.
template <class T>
using Ref = std::shared_ptr<const T>;

/// One asset's reference to another. The compiler sets the name; reading finds the target, and fails if a name
/// that is not empty finds none.
template <class T>
struct Link {
    std::string Name;
    Ref<T> Target;
};

}  // namespace tarnwick::assets
