/*
 * Fills the root object's item lists, and with packs the item packs, for driver commands that need
 * them, and offers the same as a command of its own. Each load runs as a routine while the driver
 * waits up to 30 seconds for it, items before packs, and a failure of either is raised once at the
 * end.
 */
#include "drive/game/CatalogueCommands.h"

#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"

namespace tarnwick::drive {

void LoadCatalogue(Driver& driver, bool withPacks) {
    GameController& root = GameController::Instance();
    Config::SetServerAddresses();
    Data::BaseUrl = Config::ResourcesUrl();
    // Shared rather than a plain local, because the routines hold the callback and may outlive
    // this call when a wait throws.
    const auto failed = std::make_shared<bool>(false);
    const auto onError = [failed] { *failed = true; };
    // The weapon list alone decides: once it has entries, the other three lists are not read again
    // either.
    if (root.Weapons.empty()) {
        const Handle<GameController> game(&root);
        const RoutineHandle items = root.StartRoutine(Data::ItemsLoad(
            true,
            [game](auto weapons, auto dresses, auto skins, auto consumables) {
                if (!game) return;
                game->Weapons = std::move(weapons);
                game->Dresses = std::move(dresses);
                game->Skins = std::move(skins);
                game->Consumales = std::move(consumables);
            },
            onError));
        driver.AwaitAnswer([&items] { return items.IsDone(); }, 30, "The catalogue took too long");
    }
    if (withPacks) {
        const RoutineHandle packs = root.StartRoutine(Data::ItemPacksLoad(onError));
        driver.AwaitAnswer([&packs] { return packs.IsDone(); }, 30, "The item packs took too long");
    }
    Data::Clear();
    if (*failed) throw Error("The catalogue did not load");
}

/// catalogue [packs]: reads the items of the host's game data, and the item packs with "packs", as the started game
/// has them; the menus' sign-in leaves them out.
DRIVER_COMMAND(catalogue) {
    const std::string what = arguments.Rest();
    if (!what.empty() && what != "packs") throw Error("catalogue takes nothing or \"packs\"");
    LoadCatalogue(driver, what == "packs");
    return {};
}

}  // namespace tarnwick::drive
