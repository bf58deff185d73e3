#pragma once

#include "engine/assets/Bundle.h"
#include "engine/base/Paths.h"

namespace tarnwick {

/// The game's built-in bundle with tests/content laid over it.
inline assets::Ref<assets::Bundle> OpenTestContent() {
    return assets::Bundle::Open(Paths::Programs() / "../test-content/core.bundle",
                                assets::Bundle::Open(Paths::CompiledContent() / "core.bundle"));
}

}  // namespace tarnwick
