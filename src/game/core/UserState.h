#pragma once

#include <nlohmann/json.hpp>

#include "game/backend/Utils.h"

namespace tarnwick {

/// The counters that are polled from the backend.
struct UserState {
    int FriendsPending = 0;
    int ClanInvites = 0;
    /// Of the clan season; the empty time when there is none.
    DateTime SeasonEnd{};

    /// From the backend's state reply: a missing or null member is 0, or no season. Throws Error for a member of
    /// another kind.
    static UserState Read(const nlohmann::json& reply);
};

}  // namespace tarnwick
