#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnwick::host {

/// The compiled content: one or more folders, of which the first that holds a file supplies it.
class ContentFiles {
public:
    explicit ContentFiles(std::vector<std::filesystem::path> folders) : _folders(std::move(folders)) {}

    /// A file that the host itself needs. Throws an Error when no folder has it.
    std::string Read(std::string_view name) const;

    /// The file that a client may download under this URL path. It never lies outside the folders, links included.
    std::optional<std::filesystem::path> Published(std::string_view urlPath) const;

private:
    std::optional<std::filesystem::path> find(const std::filesystem::path& name) const;

    std::vector<std::filesystem::path> _folders;
};

}  // namespace tarnwick::host
