/// JSON for records, and for anything else that a field table may hold (a vector of records, an enumeration).
///
/// Members are written in table order: enumerations as numbers, bytes as Base64, times as ISO 8601. Reading matches
/// names without regard to letter case, ignores unknown members and leaves missing ones as they are. A null text or
/// list reads as empty. Whatever does not fit throws Error.
#pragma once

#include <nlohmann/json.hpp>

#include "game/backend/Record.h"

namespace tarnwick {

/// Parses untrusted text. Throws Error when it is malformed or nested too deeply.
nlohmann::json ParseJson(std::string_view text);

std::string WriteJsonText(MemberRef value, bool indented, bool ignoreDefault);
nlohmann::json WriteJsonTree(MemberRef value);
void ReadJsonTree(const nlohmann::json& tree, MemberRef value);

/// With `ignoreDefault`, members that are 0, false, none or an empty text are left out.
template <class T>
std::string ToJson(const T& value, bool indented = false, bool ignoreDefault = false) {
    return WriteJsonText(RefTo(value), indented, ignoreDefault);
}

template <class T>
nlohmann::json ToJsonTree(const T& value) {
    return WriteJsonTree(RefTo(value));
}

template <class T>
T FromJsonTree(const nlohmann::json& tree) {
    T value{};
    ReadJsonTree(tree, RefTo(value));
    return value;
}

template <class T>
T FromJson(std::string_view text) {
    return FromJsonTree<T>(ParseJson(text));
}

}  // namespace tarnwick
