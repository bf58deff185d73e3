/*
 * Ends a tracked object's life, which unwinds the routines in its member functions, and throws the
 * error for an empty handle.
 */
#include "engine/base/Handle.h"

#include "engine/base/Error.h"
#include "engine/base/Fiber.h"
#include "engine/base/Text.h"

namespace tarnwick {

void Tracked::EndLife() {
    // Comes first, because DropDeadFrames finds dead frames by this flag.
    _life->IsAlive = false;
    for (const std::weak_ptr<Fiber>& watcher : std::exchange(_life->Fibers, {})) {
        if (const auto fiber = watcher.lock()) fiber->DropDeadFrames();
    }
}

void ThrowEmptyHandle(const std::type_info& handleType) {
    // "Handle<tarnwick::widgets::Text>" names a Text.
    std::string name = TypeName(handleType);
    name = name.substr(name.find('<') + 1);
    name.pop_back();
    name = name.substr(name.rfind("::") == std::string::npos ? 0 : name.rfind("::") + 2);
    throw Error("A handle to a {} is empty: its target was destroyed or never set", name);
}

}  // namespace tarnwick
