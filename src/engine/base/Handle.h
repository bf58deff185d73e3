#pragma once

#include <concepts>
#include <memory>
#include <typeinfo>
#include <vector>

namespace tarnwick {

class Fiber;

/// Outlives a tracked object and says whether it is still there.
struct Life {
    bool IsAlive = true;
    /// Routines that run in a member function of the object.
    std::vector<std::weak_ptr<Fiber>> Fibers;
};

/// Base of whatever may be held through a Handle, own a listener, or have routines as member functions.
///
/// Its life ends at the latest in its destructor; nodes and components end it earlier, when they are destroyed in
/// the scene. At that moment every handle reads as empty, its listeners fall silent and its routines are unwound.
/// A copy is another object with a life of its own. Main thread only.
class Tracked {
public:
    const std::shared_ptr<Life>& GetLife() const { return _life; }
    bool IsAlive() const { return _life->IsAlive; }

protected:
    Tracked() = default;
    Tracked(const Tracked&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it copies nothing, so it has nothing to guard
    Tracked& operator=(const Tracked&) { return *this; }
    ~Tracked() { EndLife(); }

    void EndLife();

private:
    std::shared_ptr<Life> _life = std::make_shared<Life>();
};

/// Takes the handle's own type, whose type information does not need T's: T may be a class whose virtual functions
/// are defined nowhere yet.
[[noreturn]] void ThrowEmptyHandle(const std::type_info& handleType);

/// A reference that never dangles: it reads as empty once its target is destroyed, and using it then throws.
/// It owns nothing. T may be incomplete wherever the handle is only stored, tested or copied.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : _target(target), _life(target ? target->GetLife() : nullptr) {}
    Handle(T& target) : Handle(&target) {}
    template <class Derived>
        requires(!std::same_as<Derived, T> && std::convertible_to<Derived*, T*>)
    Handle(const Handle<Derived>& other) : Handle(other.Get()) {}

    /// The target or null. Do not keep the pointer past the present frame.
    T* Get() const { return _life && _life->IsAlive ? _target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!*this) ThrowEmptyHandle(typeid(Handle));
        return *_target;
    }

    /// The same target as a derived type; empty when it is not one.
    template <class Derived>
    Handle<Derived> As() const {
        return dynamic_cast<Derived*>(Get());
    }

    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* _target = nullptr;
    std::shared_ptr<const Life> _life;
};

}  // namespace tarnwick
