/*
 * Reads the polled counters from a JSON object, giving absent ones their empty value.
 */
#include "game/core/UserState.h"

#include "engine/base/Error.h"
#include "game/backend/RecordJson.h"

namespace tarnwick {
namespace {

template <class T>
T Member(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? T{} : FromJsonTree<T>(*found);
}

}  // namespace

UserState UserState::Read(const nlohmann::json& reply) {
    if (!reply.is_object()) throw Error("The state reply is not an object");
    // The values are matched by position, so they must follow the order of the struct's members:
    // two swapped ints would still compile.
    return {Member<int>(reply, "friendsPending"), Member<int>(reply, "clanInvites"),
            Member<DateTime>(reply, "seasonEnd")};
}

}  // namespace tarnwick
