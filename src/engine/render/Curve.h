#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace tarnwick::render {

/// The value at `time`, 0..1, of a curve through evenly spaced keys; `fallback` when there are none.
template <class T>
T Sample(const std::vector<T>& keys, float time, T fallback) {
    if (keys.empty()) return fallback;
    const float place = Clamp01(time) * static_cast<float>(keys.size() - 1);
    const auto before = static_cast<size_t>(place);
    return Lerp(keys[before], keys[std::min(before + 1, keys.size() - 1)], place - static_cast<float>(before));
}

}  // namespace tarnwick::render
