#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/Log.h"

namespace tarnwick {

/// Listeners, called in the order in which they were added.
///
/// A listener falls silent when its owner dies, so it may capture the owner's `this`. It may add or remove
/// listeners and destroy the event itself. An exception ends that one listener and goes to the log.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    void Add(const Tracked& owner, Listener listener) {
        std::erase_if(_entries, [](const auto& entry) { return !entry->Owner->IsAlive; });
        _entries.push_back(std::make_shared<Entry>(Entry{owner.GetLife(), std::move(listener)}));
    }

    /// `button.OnClick.Add(*this, &Lobby::OnBattleClick);`
    template <class Owner, class Base, class... Params>
    void Add(Owner& owner, void (Base::*method)(Params...)) {
        Add(owner, [&owner, method](Args... args) { (owner.*method)(args...); });
    }

    /// Replaces every listener.
    void Set(const Tracked& owner, Listener listener) {
        Clear();
        Add(owner, std::move(listener));
    }

    /// Removes the listeners of one owner.
    void Remove(const Tracked& owner) {
        std::erase_if(_entries, [&](const auto& entry) { return entry->IsRemoved = entry->Owner == owner.GetLife(); });
    }

    void Clear() {
        for (const auto& entry : _entries) entry->IsRemoved = true;
        _entries.clear();
    }

    bool HasListeners() const {
        for (const auto& entry : _entries) {
            if (entry->Owner->IsAlive) return true;
        }
        return false;
    }

    void operator()(Args... args) const {
        for (const auto& entry : std::vector(_entries)) {
            if (!entry->IsRemoved && entry->Owner->IsAlive) RunGuarded([&] { entry->Call(args...); });
        }
    }

private:
    struct Entry {
        std::shared_ptr<const Life> Owner;
        Listener Call;
        bool IsRemoved = false;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
};

}  // namespace tarnwick
