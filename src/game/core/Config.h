#pragma once

#include <optional>
#include <string>

#include "engine/base/Routine.h"

namespace tarnwick {

/// The text configuration. What the command line sets wins over Set, and Set over the built-in values, which are
/// one table in Config.cpp. It lives as long as the world.
struct Config {
    static void Set(const std::string& key, std::string value);
    /// T is std::string, bool or int. Throws when the stored text is no T.
    template <class T>
    static T Get(const std::string& key, T defaultValue = T{});
    /// Reads "key = value" lines from a file in the content folder. Lines that begin with "#" are comments.
    static Routine Load(std::string path);

    /// Sets the addresses that follow from the server that was chosen at launch.
    static void SetServerAddresses();

    static std::string ServerUrl();
    static std::string ResourcesUrl();
    static std::string BundlesUrl();
    static std::string LogUrl();
    static std::string RealtimeHost();
    static int RealtimePort();
    static std::string RealtimeAppId();
    static bool NetworkLog();
    static bool IsDebug();
    static bool DisableAnalytics();
    static int RoundLength();

    // Chosen in the debug panel.
    static inline std::optional<std::string> OverrideMap;
    static inline bool OverrideFriendlyFire = false;
    static inline bool OverrideMobile = false;
};

}  // namespace tarnwick
