#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Enum.h"

namespace tarnwick {
class DataValue;
}

namespace tarnwick::compiler {

/// One value of a hand-written JSON file. Every read checks it, and every failure is an Error that starts with
/// "file:line:". It remembers which members were read, so that a misspelt one is reported instead of ignored.
class JsonSource {
public:
    static JsonSource Parse(std::string_view file, const std::string& text);

    /// This value's name in its object.
    const std::string& Key() const { return _key; }

    /// A member that must be there.
    const JsonSource& operator[](std::string_view key) const;
    /// Null for an absent member.
    const JsonSource* Find(std::string_view key) const;
    /// The members of an object, in the file's order.
    const std::vector<JsonSource>& Members() const;
    const std::vector<JsonSource>& Elements() const;

    int Int(int least = 0, int most = kLargest) const;
    double Number(double least = 0, double most = kLargest) const;
    bool Flag() const;
    /// Never empty.
    std::string Text() const;
    template <NamedEnum E>
    E Enum() const {
        return static_cast<E>(memberOf(TableOf(E{}), Text()));
    }
    template <NamedEnum E>
    E KeyAsEnum() const {
        return static_cast<E>(memberOf(TableOf(E{}), _key));
    }

    /// The whole value as it stands. This does not count as reading its members.
    DataValue ToData() const;
    /// Fails at the first member, at any depth, that nothing has asked for.
    void RejectUnread() const;
    [[noreturn]] void Fail(std::string_view problem) const;

private:
    /// Small enough that sums and percentages of authored numbers stay inside 32 bits.
    static constexpr int kLargest = 10'000'000;

    int memberOf(const EnumTable& table, const std::string& name) const;
    const std::vector<JsonSource>& readChildren() const;

    std::string _place;
    std::string _key;
    nlohmann::json _value;  ///< Objects and arrays are empty here; their contents are the children.
    std::vector<JsonSource> _children;
    mutable bool _isRead = false;
};

}  // namespace tarnwick::compiler
