#pragma once

#include <utility>

namespace tarnwick {

/// Runs an action on every way out of a scope. Inside a routine that includes an exception and a stop.
template <class Action>
class [[nodiscard]] ScopeGuard {
public:
    explicit ScopeGuard(Action action) : _action(std::move(action)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() { _action(); }

private:
    Action _action;
};

/// Sets a flag for as long as the scope lasts: `const auto busy = HoldFlag(_isBusy);`
inline auto HoldFlag(bool& flag) {
    flag = true;
    return ScopeGuard([&flag] { flag = false; });
}

}  // namespace tarnwick
