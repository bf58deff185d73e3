#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/WallClock.h"

namespace tarnwick::host {

struct HostOptions {
    static constexpr std::uint16_t kDefaultPort = 7449;

    std::string Listen = "127.0.0.1";
    /// 0 takes any free port.
    std::uint16_t Port = kDefaultPort;
    /// Holds the database and the remote log. It is created when it is missing.
    std::filesystem::path Data;
    /// The compiled content. The first folder that has a file supplies it.
    std::vector<std::filesystem::path> Content;
    /// Changes to the game data for this run, such as "mode.*.duration=15" (see DataFiles).
    std::vector<std::string> Tweaks;
    /// Allows the developer panel's requests.
    bool IsDev = false;
    WallClock Clock = SystemTime;
};

/// Everything that the game talks to. It serves on threads of its own from construction to destruction.
class Host {
public:
    /// Throws an Error that says what is wrong with the content, the data folder or the address.
    explicit Host(const HostOptions& options);
    ~Host();

    std::uint16_t Port() const;
    /// The time since the last request, or since the start. A running client asks every 13 seconds.
    std::chrono::steady_clock::duration IdleTime() const;

private:
    class Implementation;
    std::unique_ptr<Implementation> _implementation;
};

}  // namespace tarnwick::host
