/*
 * Moves values between typed members and SimpleValue, the loose form that the readers and writers
 * share. GetSimple and SetSimple switch on the member's kind and go through its MemberType, while
 * the small converters decide which forms each kind accepts. A converter returns none for a form
 * it refuses, and Required turns that into an Error. VisitFields, AddEntry and ContentOf give
 * walkers access to records, dictionaries and nullables without knowing their C++ types.
 */
#include "game/backend/Record.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Text.h"

namespace tarnwick {

namespace {

using Kinds = MemberType::Kinds;

template <class T>
T Required(std::optional<T> value, std::string_view wanted) {
    if (!value) throw Error("The value is not {}", wanted);
    return *value;
}

std::optional<double> ToDouble(const SimpleValue& value) {
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return static_cast<double>(*number);
    if (const auto* text = std::get_if<std::string>(&value)) return ParseDouble(*text);
    return std::nullopt;
}

std::optional<std::int64_t> ToInteger(const SimpleValue& value) {
    // Up to 2^53 a double holds each integer exactly; beyond that, neighbouring integers share one
    // double.
    constexpr double kLargestExact = 1LL << 53;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
    if (const auto* text = std::get_if<std::string>(&value)) return ParseInt64(*text);
    const auto* number = std::get_if<double>(&value);
    // 3.0 gives 3 and 2.5 gives none. NaN passes the size test but differs from its own
    // truncation, so it gives none as well.
    if (!number || std::abs(*number) > kLargestExact || *number != std::trunc(*number)) return std::nullopt;
    return static_cast<std::int64_t>(*number);
}

// Integers count as true unless 0. A double, or a text such as "1" or "TRUE", gives none, which
// SetSimple reports as an error.
std::optional<bool> ToBoolean(const SimpleValue& value) {
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return *number != 0;
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (*text == "true" || *text == "True") return true;
        if (*text == "false" || *text == "False") return false;
    }
    return std::nullopt;
}

// No value gives an empty text, which is how a null clears a text member.
std::string ToText(const SimpleValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (const auto* number = std::get_if<double>(&value)) return fmt::to_string(*number);
    if (const auto* time = std::get_if<DateTime>(&value)) return FormatDateTime(*time);
    return {};
}

template <class Real>
Real ToFinite(const SimpleValue& value) {
    // The finite check comes after the cast: 1e39 fits a double but becomes infinity as a float,
    // and is refused there.
    const auto number = static_cast<Real>(Required(ToDouble(value), "a number"));
    if (!std::isfinite(number)) throw Error("The number is out of range");
    return number;
}

// For an enumeration with a name table, text is looked up there. Without one, text must be an
// integer.
std::int64_t ToNumberOf(const MemberType& type, const SimpleValue& value) {
    if (const auto* text = std::get_if<std::string>(&value); text && type.Names) return type.Names().Parse(*text, true);
    return Required(ToInteger(value), "an integer");
}

}  // namespace

void VisitFields(MemberRef record,
                 const std::function<void(const FieldVisitor::Field&, const OptionsAttribute&)>& visit) {
    // Target is a reference to the caller's function, so the forwarder must not outlive this call.
    // Options is passed anew with each field, so what a table sets in its first line is seen from
    // its first field on.
    struct Forwarder final : FieldVisitor {
        explicit Forwarder(decltype(visit) target) : Target(target) {}
        void Visit(const Field& field) override { Target(field, Options); }
        decltype(visit) Target;
    } forwarder(visit);
    record.Type->Fields(record.Address, forwarder);
}

SimpleValue GetSimple(MemberRef member) {
    switch (member.Type->Kind) {
        case Kinds::Boolean: return member.As<bool>();
        case Kinds::Integer:
        case Kinds::Enum: return member.Type->Get(member.Address);
        case Kinds::Float: return static_cast<double>(member.As<float>());
        case Kinds::Double: return member.As<double>();
        case Kinds::Text: return member.As<std::string>();
        case Kinds::Time: return member.As<DateTime>();
        case Kinds::Binary: return ToBase64(member.As<Bytes>());
        default: throw Error("The member is not a simple value");
    }
}

void SetSimple(MemberRef member, const SimpleValue& value) {
    switch (member.Type->Kind) {
        case Kinds::Boolean: member.As<bool>() = Required(ToBoolean(value), "a boolean"); break;
        case Kinds::Integer:
        case Kinds::Enum:
            // Set refuses a number that changes when cast to the member's type: 300 for an
            // eight-bit member would come back as 44. For an enumeration this checks the range
            // only, not that the number names a member.
            if (!member.Type->Set(member.Address, ToNumberOf(*member.Type, value)))
                throw Error("The integer is out of range");
            break;
        case Kinds::Float: member.As<float>() = ToFinite<float>(value); break;
        case Kinds::Double: member.As<double>() = ToFinite<double>(value); break;
        case Kinds::Text: member.As<std::string>() = ToText(value); break;
        case Kinds::Time: member.As<DateTime>() = ParseDateTime(ToText(value)); break;
        case Kinds::Binary: member.As<Bytes>() = FromBase64(ToText(value)); break;
        default: throw Error("The value is not an object or a list");
    }
}

MemberRef AddEntry(MemberRef dictionary, std::string_view keyText) {
    const MemberType& type = *dictionary.Type;
    SimpleValue key = std::string(keyText);
    // Add expects an integer for any key that is not text and would throw on a text here, so the
    // key is converted first.
    if (type.Key->Kind != Kinds::Text) key = ToNumberOf(*type.Key, key);
    // Add assigns a fresh value even when the key exists, so a repeated key replaces the earlier
    // entry. The result points into the map and is valid while that entry stays.
    return {type.Add(dictionary.Address, key), type.Element};
}

std::optional<MemberRef> ContentOf(MemberRef nullable) {
    std::optional<MemberRef> content;
    // ForEach calls back at most once for a nullable, and not at all when it is empty, which
    // leaves the result as none.
    nullable.Type->ForEach(nullable.Address, [&content](const SimpleValue&, MemberRef value) { content = value; });
    return content;
}

std::string KeyText(const SimpleValue& key) {
    return ToText(key);
}

}  // namespace tarnwick
