#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/app/Application.h"

namespace tarnwick {

/// What the command line chose. A world has one, which the game reads as it starts.
struct LaunchOptions : System {
    /// HOST[:PORT] of the backend, the resources, the remote log and the rooms.
    std::string Server = "127.0.0.1:7449";
    std::string Profile = "default";
    std::filesystem::path DataFolder;
    bool IsTouch = false;
    glm::ivec2 Size{1280, 720};
    std::string Scene = "boot";
    /// Configuration keys, which win over the built-in values.
    std::map<std::string, std::string> Overrides;

    /// A switch that only one program has.
    struct Flag {
        std::string Name, Description;
        bool* Value;
    };
    /// Returns the exit status when the program should end instead of starting: after --help, or after a message
    /// about a bad option.
    std::optional<int> Parse(int argc, const char* const* argv, const std::vector<Flag>& flags = {});

    Application::Options ForApplication() const;
    /// Not in a developer's or a test's scene.
    bool StartsInGame() const { return Scene == "boot"; }
    /// Puts these options into the world, opens the profile and loads the first scene.
    void Launch(World& world) const;
};

}  // namespace tarnwick
