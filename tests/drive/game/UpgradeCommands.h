#pragma once

#include "drive/Driver.h"

namespace tarnwick::drive {

/// Reads the catalogue from the signed-in host once, gives the player a few chips when the host lets a developer do
/// that, reads the player again, and shows the weapon upgrade on the assault rifle at page `page` (0 to 3): the chip
/// page with a chip chosen, the price of one, or the result of fitting it, which the host is asked for.
void ShowUpgrade(Driver& driver, int page);

}  // namespace tarnwick::drive
