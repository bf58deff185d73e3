#pragma once

#include "drive/Driver.h"

namespace tarnwick::drive {

/// Reads the items of the host's game data into the root object, as the started game has them, unless it has them
/// already; with `withPacks` also the item packs. Throws when the host fails or does not answer in time.
void LoadCatalogue(Driver& driver, bool withPacks = false);

}  // namespace tarnwick::drive
