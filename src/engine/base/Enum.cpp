/*
 * Builds a table of names and numbers from the text of an enumeration's body, and translates
 * between the two. Lookups go through the members in declaration order, so of two with the same
 * number the first gives the name.
 */
#include "engine/base/Enum.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Error.h"
#include "engine/base/Text.h"

namespace tarnwick {

EnumTable::EnumTable(std::string_view typeName, std::string_view members) : _typeName(typeName) {
    int next = 0;
    // A trailing comma leaves only blank text, which ends the loop without adding a member.
    while (!Trim(members).empty()) {
        const std::string_view member = members.substr(0, members.find(','));
        // The last member has no comma after it, hence the limit.
        members.remove_prefix(std::min(member.size() + 1, members.size()));
        const std::size_t equals = member.find('=');
        if (equals != std::string_view::npos) {
            const std::optional<int> number = ParseInt(Trim(member.substr(equals + 1)));
            if (!number) throw Error("The members of {} need decimal values: {}", _typeName, member);
            next = *number;
        }
        // "A, B = 5, C" gives 0, 5 and 6.
        _members.push_back({std::string(Trim(member.substr(0, equals))), next++});
    }
}

bool EnumTable::IsDefined(int number) const {
    return std::ranges::find(_members, number, &Member::Number) != _members.end();
}

std::string EnumTable::Name(int number) const {
    const auto member = std::ranges::find(_members, number, &Member::Number);
    return member != _members.end() ? member->Name : std::to_string(number);
}

int EnumTable::Parse(std::string_view text, bool ignoreCase) const {
    text = Trim(text);
    const auto same = [ignoreCase](unsigned char a, unsigned char b) {
        return ignoreCase ? std::tolower(a) == std::tolower(b) : a == b;
    };
    for (const Member& member : _members)
        if (std::ranges::equal(member.Name, text, same)) return member.Number;
    // Names come first. A number is accepted even when no member has it.
    if (const std::optional<int> number = ParseInt(text)) return *number;
    throw Error("\"{}\" is not a {}", text, _typeName);
}

}  // namespace tarnwick
