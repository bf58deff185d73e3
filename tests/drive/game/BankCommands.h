#pragma once

#include "drive/Driver.h"
#include "game/core/BankItem.h"

namespace tarnwick::drive {

/// Reads the bank's catalogue from the signed-in host, the first time, and shows the bank on that tab.
void ShowBank(Driver& driver, BankItemType tab);

}  // namespace tarnwick::drive
