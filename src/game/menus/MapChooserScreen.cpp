/*
 * Runs the battle-mode chooser: polling feeds the cards, and a card's press comes back through
 * Choose and starts a battle. Activation hooks up the buttons and cards, clears the last choice
 * and highlight, and restarts the polling. _hasChosen is the latch between the first press and any
 * later one.
 */
#include "game/menus/MapChooserScreen.h"

#include "engine/input/Device.h"
#include "engine/widgets/Widgets.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/MapChooserItem.h"
#include "game/menus/MenuButtons.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {

TARNWICK_COMPONENT(MapChooserScreen);

void MapChooserScreen::OnEnable() {
    BaseScreen::OnEnable();
    // Opened from a battle's end on the desktop, it needs the mouse that the battle holds.
    GetWorld().Get<input::Device>().IsCursorCaptured = false;
    InitExecute([this] {
        Controls.CloseButton->OnClick.Add(*this, [this] { Close(); });
        Controls.ButtonLobby->OnClick.Add(*this, [this] { Close(); });
        const Handle<BaseScreen> arsenal = ScreenManager->Screens.Arsenal;
        MenuButtons::OpenOrSoon(
            *Controls.ButtonArsenal, arsenal.Get(), [arsenal] { arsenal->Show(); }, SoonDirection::Top);
        for (const Handle<MapChooserItem>& item : Controls.Items) item->Init(*this);
    });
    _hasChosen = false;
    for (const Handle<MapChooserItem>& item : Controls.Items) item->Controls.Selected.SetActive(false);

    Controls.HeaderText->SetText(Locale::choose_battle_mode());
    Controls.HeaderText2->SetText(Locale::into_battle());
    Controls.ButtonArsenalLabel->SetText(Locale::arsenal());
    Controls.ButtonLobbyLabel->SetText(Locale::back());
    // Stops the polling left from an earlier activation first, so that one loop runs at a time.
    StopAllRoutines();
    StartRoutine(updateState(false));
}

Routine MapChooserScreen::updateState(bool once) {
    // Before the first start-up there is nobody to ask.
    while (GameController().Client) {
        co_await GameController().Client->RoomsStateGet([this](std::optional<RoomsState> rooms) {
            // A failed request leaves the cards with their last counters; when polling repeatedly,
            // the loop tries again after the pause.
            if (!rooms) return;
            for (const Handle<MapChooserItem>& item : Controls.Items) {
                const auto found = rooms->State.find(item->Mode);
                // A mode that the overview leaves out has no rooms yet.
                item->UpdateState(found == rooms->State.end() ? RoomsState::ModeState{} : found->second);
            }
        });
        if (once) co_return;
        co_await Seconds{kPollSeconds};
    }
}

// Compares by identity, so the other cards lose their highlight in the same pass that sets this
// one.
void MapChooserScreen::SelectItem(const MapChooserItem& selectedItem) {
    for (const Handle<MapChooserItem>& item : Controls.Items) item->Controls.Selected.SetActive(item == &selectedItem);
}

bool MapChooserScreen::Choose(BattleMode mode) {
    if (_hasChosen) return false;
    const auto& modes = BattleModeInfo::Modes;
    const auto found = std::ranges::find(modes, mode, &BattleModeInfo::Mode);
    // The second search starts just past the first hit, so a mode listed twice throws just as a
    // missing one does. Both throw before the latch is set.
    if (found == modes.end() || std::ranges::find(found + 1, modes.end(), mode, &BattleModeInfo::Mode) != modes.end()) {
        throw Error("The mode {} is not in the game data once", EnumName(mode));
    }
    // Set before the launch, so a press that arrives while StartBattle is running already gets
    // false.
    _hasChosen = true;
    if (StartBattle) {
        StartBattle(MapInfo::Random(), *found);
    } else {
        GameController().StartBattle(MapInfo::Random(), *found);
    }
    return true;
}

}  // namespace tarnwick
