/*
 * Keeps a session in two places, by token and in its player's list, which runs from oldest to
 * newest, so Open and Sweep change both. Nothing here locks, so calls must not overlap.
 */
#include "host/Sessions.h"

#include "host/Secrets.h"

namespace tarnwick::host {

std::string Sessions::Open(const std::string& playerId) {
    auto& tokens = _tokensByPlayer[playerId];
    // Expired sessions count until Sweep removes them. A fifth sign-in ends the first session,
    // however recently that was renewed.
    if (tokens.size() == kMostPerPlayer) {
        _byToken.erase(tokens.front());
        tokens.erase(tokens.begin());
    }
    const std::string& token = tokens.emplace_back(NewSecret());
    _byToken[token] = {playerId, _clock() + kLifetime};
    return token;
}

std::optional<std::string> Sessions::Renew(const std::string& token, std::chrono::minutes lifetime) {
    const auto found = _byToken.find(token);
    const DateTime now = _clock();
    if (found == _byToken.end() || found->second.End <= now) return std::nullopt;
    // A renewal never shortens a session: with 60 minutes granted, a plain call 5 minutes later
    // would end it at minute 15, and max keeps 60.
    found->second.End = std::max(found->second.End, now + lifetime);
    return found->second.PlayerId;
}

void Sessions::Sweep() {
    const DateTime now = _clock();
    std::erase_if(_byToken, [&](const auto& entry) {
        const auto& [token, session] = entry;
        if (session.End > now) return false;
        auto& tokens = _tokensByPlayer.at(session.PlayerId);
        std::erase(tokens, token);
        if (tokens.empty()) _tokensByPlayer.erase(session.PlayerId);
        return true;
    });
}

}  // namespace tarnwick::host
