/*
 * Keeps the handlers that static initialisers register, grouped by call name; the map is a
 * function-local static, so it exists before the first of them adds to it.
 */
#include "engine/room/RemoteCall.h"

namespace tarnwick::net {

namespace {

auto& Registry() {
    static std::map<std::string, std::vector<RemoteCall>, std::less<>> calls;
    return calls;
}

}  // namespace

bool RemoteCall::Add(std::string_view name, RemoteCall call) {
    Registry()[std::string(name)].push_back(std::move(call));
    return true;
}

std::span<const RemoteCall> RemoteCall::Named(std::string_view name) {
    const auto calls = Registry().find(name);
    if (calls == Registry().end()) return {};
    return calls->second;
}

}  // namespace tarnwick::net
