#include "engine/base/Enum.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/base/Error.h"

namespace tarnwick {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

std::optional<int> ReadNumber(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace

EnumTable::EnumTable(std::string_view typeName, std::string_view members) : _typeName(typeName) {
    int next = 0;
    while (!TrimBlanks(members).empty()) {
        const std::string_view member = members.substr(0, members.find(','));
        members.remove_prefix(std::min(member.size() + 1, members.size()));
        const std::size_t equals = member.find('=');
        if (equals != std::string_view::npos) {
            const std::optional<int> number = ReadNumber(TrimBlanks(member.substr(equals + 1)));
            if (!number) throw Error("The members of {} need decimal values: {}", _typeName, member);
            next = *number;
        }
        _members.push_back({std::string(TrimBlanks(member.substr(0, equals))), next++});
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
    text = TrimBlanks(text);
    const auto same = [ignoreCase](unsigned char a, unsigned char b) {
        return ignoreCase ? std::tolower(a) == std::tolower(b) : a == b;
    };
    for (const Member& member : _members)
        if (std::ranges::equal(member.Name, text, same)) return member.Number;
    if (const std::optional<int> number = ReadNumber(text)) return *number;
    throw Error("\"{}\" is not a {}", text, _typeName);
}

}  // namespace tarnwick
