#pragma once

namespace tarnwick {

class BattleScreen;

/// Hangs the battle screen on the battle object's seams, so that the battle reports its states, kills, results and
/// scored actions to it.
void ConnectBattleScreen(BattleScreen& screen);
/// Fills BattleView::Current from the battle object of the scene; empties it once that battle is gone. A view that
/// a test or the driver made stays as it is.
void RefreshBattleView();

}  // namespace tarnwick
