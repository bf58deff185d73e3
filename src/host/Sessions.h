#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/WallClock.h"

namespace tarnwick::host {

/// Who is signed in. Sessions live in memory alone: after a restart every client signs in again.
class Sessions {
public:
    static constexpr std::chrono::minutes kLifetime{10};
    /// For a client that is about to be busy with a video.
    static constexpr std::chrono::minutes kExtendedLifetime{60};
    static constexpr std::size_t kMostPerPlayer = 4;

    explicit Sessions(WallClock clock) : _clock(std::move(clock)) {}

    /// Returns the new token. A player's oldest session makes room for it.
    std::string Open(const std::string& playerId);
    /// The player whose token this is; the session then lasts for at least `lifetime` more.
    /// None for an unknown or expired token.
    std::optional<std::string> Renew(const std::string& token, std::chrono::minutes lifetime = kLifetime);
    /// Gives back the memory of expired sessions.
    void Sweep();

private:
    struct Session {
        std::string PlayerId;
        DateTime End;
    };

    WallClock _clock;
    std::unordered_map<std::string, Session> _byToken;
    std::unordered_map<std::string, std::vector<std::string>> _tokensByPlayer;
};

}  // namespace tarnwick::host
