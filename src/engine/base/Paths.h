#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// Where things are on disk. Programs lie in <repository>/build/<preset>/bin, and everything is found from there.
namespace tarnwick::Paths {

std::filesystem::path Programs();
std::filesystem::path CompiledContent();
std::filesystem::path Repository();
/// The user's data folder for Tarnwick, by the XDG rules. It may not exist yet.
std::filesystem::path UserData();

}  // namespace tarnwick::Paths

namespace tarnwick {

/// Throws an Error that names the file.
std::string ReadFile(const std::filesystem::path& path);

/// Writes to a temporary name, flushes it to disk and renames it: a crash leaves the old file or the new one.
/// Creates missing folders. Throws an Error that names the file.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::filesystem::perms permissions = std::filesystem::perms{0644});

}  // namespace tarnwick
