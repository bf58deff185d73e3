/*
 * Finds content files by searching the folders in order, for the host's own use and for download.
 * Read accepts a name as given and throws when nothing is found, while Published first tests the
 * URL path against what clients may have. Both end in find, which resolves links before it decides
 * whether a file belongs to a folder.
 */
#include "host/data/ContentFiles.h"

#include "engine/base/Error.h"
#include "engine/base/Paths.h"

namespace tarnwick::host {
namespace {

constexpr std::string_view kModelViewerPath = "/tarnwick/weapon/weapon";
constexpr std::string_view kWeaponBundle = "Data/weapon";

bool IsPlainName(const std::filesystem::path& part) {
    const std::string& name = part.native();
    // Refusing a leading dot rules out hidden files as well as "." and "..".
    return !name.empty() && name.front() != '.' && std::ranges::all_of(name, [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

}  // namespace

std::string ContentFiles::Read(std::string_view name) const {
    const auto path = find(name);
    if (!path) {
        throw Error("The content has no file {}. Run scripts/build, or name the folder with --content.", name);
    }
    return ReadFile(*path);
}

std::optional<std::filesystem::path> ContentFiles::Published(std::string_view urlPath) const {
    if (urlPath == kModelViewerPath) {
        return find(kWeaponBundle);
    }
    if (!urlPath.starts_with('/')) {
        return std::nullopt;
    }
    const std::filesystem::path name = urlPath.substr(1);
    // "/data.amf" qualifies as a top-level file, but "/host/rules.amf" does not, because it has a
    // parent folder.
    const bool isPublic = urlPath == "/bundle_version" || urlPath.starts_with("/Data/") ||
                          (!name.has_parent_path() && name.extension() == ".amf");
    return isPublic && std::all_of(name.begin(), name.end(), IsPlainName) ? find(name) : std::nullopt;
}

std::optional<std::filesystem::path> ContentFiles::find(const std::filesystem::path& name) const {
    for (const auto& folder : _folders) {
        std::error_code error;
        const auto root = std::filesystem::canonical(folder, error);
        if (error) {
            continue;
        }
        auto file = std::filesystem::canonical(root / name, error);
        // Compares whole path components after links are resolved, so /srv/content2 does not pass
        // for a part of /srv/content.
        if (!error && std::filesystem::is_regular_file(file, error) &&
            std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first == root.end()) {
            return file;
        }
    }
    return std::nullopt;
}

}  // namespace tarnwick::host
