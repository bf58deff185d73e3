/*
 * Reads the values of a request's query and turns bad ones into a Refusal, so endpoints can use
 * what they get without checking its form again.
 */
#include "host/api/Call.h"

#include "engine/base/Text.h"
#include "host/http/Url.h"

namespace tarnwick::host {
namespace {

// The shortest length of 0 lets an empty search through, which the friend search answers with
// recommendations.
constexpr TextLimits kSearchLimits{"A search", 0, 100};

}  // namespace

std::string Call::Text(std::string_view name) const {
    return std::string(Url.Value(name));
}

int Call::Int(std::string_view name) const {
    const auto number = ParseInt(Url.Value(name));
    if (!number) throw Refusal("\"{}\" must be a whole number", name);
    return *number;
}

int Call::member(std::string_view name, const EnumTable& table) const {
    const std::string_view text = Url.Value(name);
    for (const EnumTable::Member& member : table.Members()) {
        // Text that is no number parses to nothing and equals no member's number, so it can match
        // by name alone.
        if (text == member.Name || ParseInt(text) == member.Number) return member.Number;
    }
    throw Refusal("There is no such {}", name);
}

std::string CheckedText(std::string_view text, const TextLimits& limits) {
    // The game tells a player the same rules before it sends.
    switch (PlayerText::FaultOf(text, {limits.Shortest, limits.Longest})) {
        case PlayerText::Fault::None: break;
        case PlayerText::Fault::Unprintable: throw Refusal("{} has characters that cannot be shown", limits.What);
        case PlayerText::Fault::TooShort:
        case PlayerText::Fault::TooLong:
            throw Refusal("{} must have {} to {} characters", limits.What, limits.Shortest, limits.Longest);
    }
    // Callers must store this trimmed copy, not the text they passed in.
    return std::string(PlayerText::Trimmed(text));
}

std::string SearchText(const Call& call) {
    return CheckedText(call.Text("query"), kSearchLimits);
}

}  // namespace tarnwick::host
