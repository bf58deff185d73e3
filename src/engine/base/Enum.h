#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

/// The member names and numbers of one enumeration that was declared with TARNWICK_ENUM.
class EnumTable {
public:
    struct Member {
        std::string Name;
        int Number;
    };

    /// `members` is the enumeration's body: "A, B = 5, C".
    EnumTable(std::string_view typeName, std::string_view members);

    const std::vector<Member>& Members() const { return _members; }
    bool IsDefined(int number) const;
    /// The member's name, or the number in decimal when no member has it.
    std::string Name(int number) const;
    /// The number that a member's name or a decimal text stands for. Throws for any other text.
    int Parse(std::string_view text, bool ignoreCase) const;

private:
    std::string _typeName;
    std::vector<Member> _members;
};

/// Declares an enumeration whose members know their names. Explicit values are decimal literals.
#define TARNWICK_ENUM(Type, ...) TARNWICK_ENUM_AS(inline, Type, __VA_ARGS__)
/// The same inside a class.
#define TARNWICK_MEMBER_ENUM(Type, ...) TARNWICK_ENUM_AS(friend, Type, __VA_ARGS__)
/// The table is never destroyed: the destructor of another static may still name the members at exit.
#define TARNWICK_ENUM_AS(linkage, Type, ...)                                             \
    enum class Type : int { __VA_ARGS__ };                                               \
    [[maybe_unused]] linkage const ::tarnwick::EnumTable& TableOf(Type) {                \
        static const auto* const table = new ::tarnwick::EnumTable(#Type, #__VA_ARGS__); \
        return *table;                                                                   \
    }                                                                                    \
    static_assert(true)

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { TableOf(value); };

template <NamedEnum E>
std::string EnumName(E value) {
    return TableOf(value).Name(static_cast<int>(value));
}

template <NamedEnum E>
bool IsDefined(E value) {
    return TableOf(value).IsDefined(static_cast<int>(value));
}

template <NamedEnum E>
E ParseEnum(std::string_view text, bool ignoreCase = false) {
    return static_cast<E>(TableOf(E{}).Parse(text, ignoreCase));
}

/// Every member, in the order of declaration.
template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const EnumTable::Member& member : TableOf(E{}).Members()) values.push_back(static_cast<E>(member.Number));
    return values;
}

}  // namespace tarnwick
