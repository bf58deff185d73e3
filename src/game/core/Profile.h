#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/World.h"

namespace tarnwick {

/// One player's folder on this machine, locked for as long as the world lives.
class Profile : public System {
public:
    /// Opens the profile that the launch options name. Throws when it is in use.
    explicit Profile(World& world);

    /// The application's persistent data folder.
    const std::filesystem::path& Folder() const { return _folder; }
    /// A random secret, made on first use: whoever holds it holds the account.
    const std::string& DeviceUniqueIdentifier() const { return _deviceId; }

private:
    std::filesystem::path _folder;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> _lock{nullptr, std::fclose};
    std::string _deviceId;
};

}  // namespace tarnwick
