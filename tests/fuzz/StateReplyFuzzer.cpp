#include "engine/base/Error.h"
#include "fuzz/Fuzzer.h"
#include "game/backend/RecordJson.h"
#include "game/core/UserState.h"

namespace tarnwick {

/// The polled counters read from the state reply, or an error; a missing member is 0.
void Fuzz(std::string_view input) {
    nlohmann::json reply;
    try {
        reply = ParseJson(input);
        const UserState state = UserState::Read(reply);
        if (!reply.contains("friendsPending")) Check(state.FriendsPending == 0, "no count reads as 0");
        if (!reply.contains("seasonEnd")) Check(state.SeasonEnd == DateTime{}, "no date reads as no season");
    } catch (const Error&) {
    }
}

}  // namespace tarnwick
