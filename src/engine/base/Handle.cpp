#include "engine/base/Handle.h"

#include "engine/base/Error.h"
#include "engine/base/Fiber.h"
#include "engine/base/Text.h"

namespace tarnwick {

void Tracked::EndLife() {
    _life->IsAlive = false;
    for (const std::weak_ptr<Fiber>& watcher : std::exchange(_life->Fibers, {})) {
        if (const auto fiber = watcher.lock()) fiber->DropDeadFrames();
    }
}

void ThrowEmptyHandle(const std::type_info& pointerType) {
    std::string name = TypeName(pointerType);
    name.pop_back();
    throw Error("A handle to a {} is empty: its target was destroyed or never set", name);
}

}  // namespace tarnwick
