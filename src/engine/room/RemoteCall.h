#pragma once

#include <functional>
#include <optional>
#include <span>
#include <tuple>

#include "engine/net/Room.h"
#include "engine/scene/Component.h"

/// In a component's .cpp file, one line per handler, which is a public member function named as the call:
///
///     TARNWICK_REMOTE_CALL(Battle, PlayerJoinedRPC, Anyone);
///     TARNWICK_REMOTE_CALL(Battle, EndRoundRpc, Master);
///
/// The last word says whose calls are obeyed: Anyone, the Master, or the view's Owner. Parameters may be bool, int,
/// float, double, std::string, Vector3, an enumeration, or an optional of those; a last `const net::MemberPtr&` gets
/// the sender. A call whose arguments differ in number or kind, hold a number that is not finite, or name no member of
/// a TARNWICK_ENUM is dropped before the handler sees it.
#define TARNWICK_REMOTE_CALL(Type, Method, From)                                                     \
    [[maybe_unused]] static const bool kIsCallable##Type##Method = ::tarnwick::net::RemoteCall::Add( \
        #Method, ::tarnwick::net::RemoteCall::To<Type>(&Type::Method, ::tarnwick::net::Senders::From))

namespace tarnwick::net {

enum class Senders { Anyone, Master, Owner };

template <class T>
constexpr bool kIsOptional = false;
template <class T>
constexpr bool kIsOptional<std::optional<T>> = true;

template <class T>
Value ToValue(const T& argument) {
    if constexpr (std::is_same_v<T, std::nullopt_t>) {
        return {};
    } else if constexpr (kIsOptional<T>) {
        return argument ? ToValue(*argument) : Value();
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(argument);
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
        return std::string(argument);
    } else {
        return argument;
    }
}

/// False when the value is not a T.
template <class T>
bool FromValue(const Value& value, T& argument) {
    if constexpr (kIsOptional<T>) {
        return std::holds_alternative<std::monostate>(value) || FromValue(value, argument.emplace());
    } else if constexpr (std::is_enum_v<T>) {
        int number = 0;
        if (!FromValue(value, number)) return false;
        argument = static_cast<T>(number);
        if constexpr (requires { TableOf(argument); }) return TableOf(argument).IsDefined(number);
        return true;
    } else {
        const T* content = std::get_if<T>(&value);
        if (content) argument = *content;
        return content != nullptr;
    }
}

/// One registered handler.
struct RemoteCall {
    using Arguments = std::span<const Value>;

    Senders From;
    bool (*IsFor)(const Component&);
    bool (*Accepts)(Arguments);
    /// Only for a component that it is for, and arguments that it accepts.
    std::function<void(Component&, Arguments, const MemberPtr& sender)> Invoke;

    static bool Add(std::string_view name, RemoteCall call);
    /// Several classes may have a call of one name.
    static std::span<const RemoteCall> Named(std::string_view name);

    template <class Receiver, class Base, class... Parameters>
    static RemoteCall To(void (Base::*method)(Parameters...), Senders from) {
        using Unpacked = std::tuple<std::remove_cvref_t<Parameters>...>;
        return {from, [](const Component& component) { return dynamic_cast<const Receiver*>(&component) != nullptr; },
                [](Arguments arguments) { return Unpack<Unpacked>(arguments, nullptr).has_value(); },
                [method](Component& component, Arguments arguments, const MemberPtr& sender) {
                    std::apply([&](auto&&... values) { (dynamic_cast<Receiver&>(component).*method)(values...); },
                               *Unpack<Unpacked>(arguments, sender));
                }};
    }

private:
    template <class Unpacked>
    static std::optional<Unpacked> Unpack(Arguments arguments, const MemberPtr& sender) {
        std::size_t next = 0;
        const auto take = [&]<class T>(T& parameter) {
            if constexpr (std::is_same_v<T, MemberPtr>) {
                parameter = sender;
                return true;
            } else {
                return next < arguments.size() && FromValue(arguments[next++], parameter);
            }
        };
        Unpacked unpacked{};
        const bool fits = std::apply([&](auto&... parameters) { return (take(parameters) && ...); }, unpacked);
        return fits && next == arguments.size() ? std::optional(std::move(unpacked)) : std::nullopt;
    }
};

}  // namespace tarnwick::net
