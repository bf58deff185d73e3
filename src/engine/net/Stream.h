#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Math.h"

namespace tarnwick::net {

/// A property's value, or an argument of a remote call.
using Value = std::variant<std::monostate, bool, int, float, double, std::string, Vector3>;
using Properties = std::map<std::string, Value, std::less<>>;

/// Writes values to bytes or reads them back, so that one function serves both directions:
///
///     void Serialize(net::Stream& stream) { stream(Active, Velocity, State); }
///
/// Input is untrusted. Reading throws Error at the first value that is cut short or malformed, and leaves that value
/// as it was. Numbers are finite in both directions.
class Stream {
public:
    /// Appends to `bytes`.
    static Stream Writing(std::string& bytes) { return {&bytes, {}}; }
    static Stream Reading(std::string_view bytes) { return {nullptr, bytes}; }

    bool IsWriting() const { return _output != nullptr; }
    bool IsReading() const { return !IsWriting(); }
    bool AtEnd() const { return _input.empty(); }
    std::size_t BytesLeft() const { return _input.size(); }

    template <class... Values>
    void operator()(Values&... values) {
        (Serialize(values), ...);
    }

private:
    Stream(std::string* output, std::string_view input) : _output(output), _input(input) {}

    void Serialize(std::monostate&) {}
    void Serialize(bool& value);
    void Serialize(std::uint64_t& value);
    void Serialize(int& value);
    void Serialize(float& value);
    void Serialize(double& value);
    void Serialize(std::string& value);
    void Serialize(Vector3& value);
    /// Reads back normalised, to about a hundredth of a degree.
    void Serialize(Quaternion& value);

    /// An enumeration that knows its members must be one of them.
    template <class Enum>
        requires std::is_enum_v<Enum>
    void Serialize(Enum& value) {
        int number = static_cast<int>(value);
        Serialize(number);
        if constexpr (requires { TableOf(value); }) Require(TableOf(value).IsDefined(number));
        value = static_cast<Enum>(number);
    }

    template <class Record>
        requires requires(Record record, Stream& stream) { record.Serialize(stream); }
    void Serialize(Record& record) {
        record.Serialize(*this);
    }

    template <class... Kinds>
    void Serialize(std::variant<Kinds...>& value) {
        std::uint64_t kind = value.index(), index = 0;
        Serialize(kind);
        Require(kind < sizeof...(Kinds));
        if (IsReading()) ((index++ == kind ? void(value.template emplace<Kinds>()) : void()), ...);
        std::visit(*this, value);
    }

    template <class Element>
    void Serialize(std::vector<Element>& list) {
        const std::size_t count = Count(list.size());
        if (IsReading()) list.clear();
        for (std::size_t index = 0; index < count; ++index) Serialize(IsReading() ? list.emplace_back() : list[index]);
    }

    template <class Key, class Entry, class Less>
    void Serialize(std::map<Key, Entry, Less>& table) {
        std::size_t count = Count(table.size());
        if (IsWriting()) {
            for (auto& [key, entry] : table) (*this)(const_cast<Key&>(key), entry);
            return;
        }
        for (table.clear(); count > 0; --count) {
            Key key{};
            Serialize(key);
            Serialize(table[key]);
        }
    }

    /// A length, which can never be more than the bytes that are left.
    std::size_t Count(std::size_t count);
    /// A number of fixed size, least significant byte first.
    template <class Number>
    void Fixed(Number& value);
    static void Require(bool isWellFormed);

    std::string* _output;
    std::string_view _input;
};

/// The bytes of one value.
template <class T>
std::string Encode(const T& value) {
    std::string bytes;
    Stream::Writing(bytes)(const_cast<T&>(value));
    return bytes;
}

}  // namespace tarnwick::net
