/// The menus call GameController::StartBattle, which the battle side defines. Until a build has that definition, this
/// weak one lets the menus link and says plainly that no battle starts; the real one takes its place at link time.
#include "game/core/GameController.h"

namespace tarnwick {

[[gnu::weak]] void GameController::StartBattle(MapInfo mapInfo, BattleModeInfo modeInfo) {
    Log::Error("This build cannot start battles yet ({} on {})", EnumName(modeInfo.Mode), mapInfo.ID);
}

}  // namespace tarnwick
