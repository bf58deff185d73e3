#pragma once

#include <string>

#include "engine/base/Event.h"

namespace tarnwick {

/// A product of a social platform's store, by its id. The rewarded videos' AdVideoEvent is with GameController.
using ProductEvent = Event<const std::string&>;

}  // namespace tarnwick
