#pragma once

#include <future>
#include <memory>
#include <string>

#include "engine/scene/World.h"

/// Outside services, each behind an interface. The local implementations write to the log and send nothing.
namespace tarnwick::services {

class EventAnalytics {
public:
    static constexpr std::string_view kAvailable = "available";

    virtual ~EventAnalytics() = default;
    /// Gives kAvailable, or what is wrong. It may finish on another thread.
    virtual std::future<std::string> CheckDependencies() = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameter = {}, std::string_view value = {}) = 0;
    void LogLogin() { LogEvent("login"); }
};

class GameAnalytics {
public:
    struct Settings {
        std::string Platform, GameKey, SecretKey, CustomUserId;
    };

    virtual ~GameAnalytics() = default;
    virtual void Initialize(const Settings& settings) = 0;
};

class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void Initialize(const std::string& developerKey, const std::string& applicationId) = 0;
};

/// The implementations in use; the local ones unless replaced before start-up.
struct Services : System {
    Services();

    std::unique_ptr<EventAnalytics> Events;
    std::unique_ptr<GameAnalytics> Game;
    std::unique_ptr<Attribution> Installs;
};

}  // namespace tarnwick::services
