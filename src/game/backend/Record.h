/// Field tables. A record is a struct with `void Fields(FieldVisitor& field)`, which names each member once:
///
///     field("Kills", Kills, "k");                     // "k" is its key in the flat form
///     field.Computed("IsDead", IsDead());             // written, never read
///
/// That one table gives the record its JSON (RecordJson.h) and its flat form (FlatSerializer.h), in both
/// directions. A member may be a boolean, a number, a text, a DateTime, Bytes, an enumeration, a record, or a
/// vector, map, optional or shared_ptr of those.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "engine/base/Enum.h"
#include "game/backend/Utils.h"

namespace tarnwick {

class FieldVisitor;
class ICustomSerialization;
struct MemberType;

/// A simple value, or none.
using SimpleValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, DateTime>;

/// Points at a value of any type that a field table may hold, so that the walkers need not be templates.
struct MemberRef {
    void* Address;
    const MemberType* Type;

    template <class T>
    T& As() const {
        return *static_cast<T*>(Address);
    }
};

/// How the walkers get at one C++ type. Only the operations of its kind are set.
struct MemberType {
    enum class Kinds { Boolean, Integer, Float, Double, Text, Time, Binary, Enum, Nullable, List, Dictionary, Record };
    using Each = std::function<void(const SimpleValue& key, MemberRef value)>;

    Kinds Kind;

    // Integer and Enum. Set is false when the number does not fit.
    std::int64_t (*Get)(void*) = nullptr;
    bool (*Set)(void*, std::int64_t) = nullptr;
    const EnumTable& (*Names)() = nullptr;

    // Nullable, List and Dictionary. Add makes a fresh element; only a dictionary looks at the key.
    const MemberType* Key = nullptr;
    const MemberType* Element = nullptr;
    void (*ForEach)(void*, const Each&) = nullptr;
    void* (*Add)(void*, const SimpleValue& key) = nullptr;
    void (*Clear)(void*) = nullptr;

    // Record.
    void (*Fields)(void*, FieldVisitor&) = nullptr;
    ICustomSerialization* (*Hooks)(void*) = nullptr;
};

template <class T>
constexpr MemberType DescribeMember();
template <class T>
inline constexpr MemberType MemberTypeOf = DescribeMember<T>();

/// Writers take a constant value through this too; they never change it.
template <class T>
MemberRef RefTo(const T& value) {
    return {const_cast<T*>(&value), &MemberTypeOf<T>};
}

/// How a record type takes part in the flat form.
struct OptionsAttribute {
    bool DisableAutoSerialization = false;
    bool IgnoreNonMarked = false;
    bool IgnoreDuplicates = false;
};

/// Marks a member for the flat form, where `Key` stands in place of its name.
struct MemberAttribute {
    MemberAttribute() = default;
    MemberAttribute(const char* key) : Key(key) {}

    std::string_view Key;
};

/// Keeps a member out of the flat form.
struct IgnoreAttribute {};

class FieldVisitor {
public:
    struct Field {
        std::string_view Name;
        MemberRef Value;
        std::optional<MemberAttribute> Mark;
        bool IsIgnored = false;
        bool IsComputed = false;
    };

    template <class T>
    void operator()(std::string_view name, T& member) {
        Visit({name, RefTo(member)});
    }
    template <class T>
    void operator()(std::string_view name, T& member, MemberAttribute mark) {
        Visit({name, RefTo(member), mark});
    }
    template <class T>
    void operator()(std::string_view name, T& member, IgnoreAttribute) {
        Visit({.Name = name, .Value = RefTo(member), .IsIgnored = true});
    }
    template <class T>
    void Computed(std::string_view name, const T& value) {
        Visit({.Name = name, .Value = RefTo(value), .IsComputed = true});
    }

    /// Set by the first line of a table that wants other than the defaults.
    OptionsAttribute Options;

protected:
    ~FieldVisitor() = default;
    virtual void Visit(const Field& field) = 0;
};

/// Calls `visit(field, options)` for each line of a record's table.
void VisitFields(MemberRef record,
                 const std::function<void(const FieldVisitor::Field&, const OptionsAttribute&)>& visit);
/// The value of a member of a simple or enumeration kind.
SimpleValue GetSimple(MemberRef member);
/// Stores into such a member, converting as loosely as is unambiguous. Throws when the value does not fit.
void SetSimple(MemberRef member, const SimpleValue& value);
/// The entry of a dictionary under a key in text form, made afresh.
MemberRef AddEntry(MemberRef dictionary, std::string_view keyText);
/// The text form of a key that ForEach reports.
std::string KeyText(const SimpleValue& key);
/// What a nullable member holds.
std::optional<MemberRef> ContentOf(MemberRef nullable);

template <class T>
constexpr MemberType DescribeMember() {
    using enum MemberType::Kinds;
    if constexpr (std::is_same_v<T, bool>) {
        return {Boolean};
    } else if constexpr (std::is_same_v<T, float>) {
        return {Float};
    } else if constexpr (std::is_same_v<T, double>) {
        return {Double};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return {Text};
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return {Time};
    } else if constexpr (std::is_same_v<T, Bytes>) {
        return {Binary};
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        MemberType type{std::is_enum_v<T> ? Enum : Integer};
        type.Get = [](void* self) { return static_cast<std::int64_t>(*static_cast<T*>(self)); };
        type.Set = [](void* self, std::int64_t number) {
            if (static_cast<std::int64_t>(static_cast<T>(number)) != number) return false;
            *static_cast<T*>(self) = static_cast<T>(number);
            return true;
        };
        if constexpr (NamedEnum<T>) type.Names = []() -> const EnumTable& { return TableOf(T{}); };
        return type;
    } else if constexpr (requires(T record, FieldVisitor& field) { record.Fields(field); }) {
        MemberType type{Record};
        type.Fields = [](void* self, FieldVisitor& field) { static_cast<T*>(self)->Fields(field); };
        if constexpr (std::is_convertible_v<T*, ICustomSerialization*>)
            type.Hooks = [](void* self) -> ICustomSerialization* { return static_cast<T*>(self); };
        return type;
    } else if constexpr (requires { typename T::mapped_type; }) {
        using Key = typename T::key_type;
        using WireKey = std::conditional_t<std::is_same_v<Key, std::string>, std::string, std::int64_t>;
        MemberType type{
            .Kind = Dictionary, .Key = &MemberTypeOf<Key>, .Element = &MemberTypeOf<typename T::mapped_type>};
        type.ForEach = [](void* self, const MemberType::Each& each) {
            for (auto& [key, value] : *static_cast<T*>(self)) each(static_cast<WireKey>(key), RefTo(value));
        };
        type.Add = [](void* self, const SimpleValue& key) -> void* {
            return &((*static_cast<T*>(self))[static_cast<Key>(std::get<WireKey>(key))] = {});
        };
        type.Clear = [](void* self) { static_cast<T*>(self)->clear(); };
        return type;
    } else if constexpr (requires(T list) { list.emplace_back(); }) {
        MemberType type{.Kind = List, .Element = &MemberTypeOf<typename T::value_type>};
        type.ForEach = [](void* self, const MemberType::Each& each) {
            std::int64_t index = 0;
            for (auto& element : *static_cast<T*>(self)) each(index++, RefTo(element));
        };
        type.Add = [](void* self, const SimpleValue&) -> void* { return &static_cast<T*>(self)->emplace_back(); };
        type.Clear = [](void* self) { static_cast<T*>(self)->clear(); };
        return type;
    } else {
        using Content = std::remove_reference_t<decltype(*std::declval<T&>())>;
        MemberType type{.Kind = Nullable, .Element = &MemberTypeOf<Content>};
        type.ForEach = [](void* self, const MemberType::Each& each) {
            if (T& holder = *static_cast<T*>(self)) each({}, RefTo(*holder));
        };
        type.Add = [](void* self, const SimpleValue&) -> void* {
            if constexpr (std::is_same_v<T, std::shared_ptr<Content>>) {
                return (*static_cast<T*>(self) = std::make_shared<Content>()).get();
            } else {
                return &static_cast<T*>(self)->emplace();
            }
        };
        type.Clear = [](void* self) { static_cast<T*>(self)->reset(); };
        return type;
    }
}

}  // namespace tarnwick
