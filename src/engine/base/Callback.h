#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/base/Error.h"
#include "engine/base/Handle.h"

namespace tarnwick {

/// Wraps a callback that captures `owner`'s `this`, so that it does nothing once the owner is gone.
/// Needed only when it is handed to something that may outlive the owner.
template <class Call>
auto WhileAlive(const Tracked& owner, Call call) {
    return [life = std::shared_ptr<const Life>(owner.GetLife()), call = std::move(call)](auto&&... args) {
        if (life->IsAlive) call(std::forward<decltype(args)>(args)...);
    };
}

/// A callback that keeps what it is given. Copies share the value.
///
///     Received<Player> player;
///     co_await client.GetPlayer(player);
///     if (player) Show(*player);
template <class T>
class Received {
public:
    void operator()(T value) const { *_value = std::move(value); }

    explicit operator bool() const { return _value->has_value(); }
    /// Lets a routine wait for the value.
    bool IsDone() const { return _value->has_value(); }
    T ValueOr(T fallback) const { return _value->value_or(std::move(fallback)); }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!*this) throw Error("A result is used that never arrived");
        return **_value;
    }

private:
    std::shared_ptr<std::optional<T>> _value = std::make_shared<std::optional<T>>();
};

/// A callback for work that may outlive its caller, such as a download. It cannot be made without an owner, and
/// does nothing once that is gone: `Fetch(name, {*this, [this](Picture picture) { ... }})`. A routine that waits for
/// the result passes a Received instead.
template <class T>
class Callback {
public:
    Callback() = default;
    Callback(const Tracked& owner, std::function<void(T)> call) : _call(WhileAlive(owner, std::move(call))) {}
    Callback(Received<T> result) : _call(std::move(result)) {}

    void operator()(T value) const {
        if (_call) _call(std::move(value));
    }

private:
    std::function<void(T)> _call;
};

}  // namespace tarnwick
