#pragma once

#include <functional>

#include "game/backend/Utils.h"

namespace tarnwick::host {

/// Tells the date and time. Several threads call it.
using WallClock = std::function<DateTime()>;

inline DateTime SystemTime() {
    return std::chrono::floor<DateTime::duration>(std::chrono::system_clock::now());
}

}  // namespace tarnwick::host
