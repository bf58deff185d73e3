#pragma once

#include "game/backend/BattleModes.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {
namespace widgets {
class Button;
class Text;
}  // namespace widgets
class MapChooserItem;

/// The battle-mode chooser, `Screens.MapChooser`: one card per mode, with the backend's room counters, polled while
/// the chooser is in front. A press on an open card starts a battle in its mode on a random map.
///
/// The battle launch closes every screen some time after it starts, so the chooser takes one card's press and ignores
/// the others until it is activated again: a second press, or a press that a hover already led to, starts no second
/// battle.
class MapChooserScreen : public BaseScreen {
public:
    static constexpr float kPollSeconds = 5;

    struct ControlsClass : ControlsRecord {
        Control<ButtonExtended> ButtonLobby{this, "button lobby"};
        Control<widgets::Text> ButtonLobbyLabel{this, "button lobby/label"};
        Control<ButtonExtended> ButtonArsenal{this, "button arsenal"};
        Control<widgets::Text> ButtonArsenalLabel{this, "button arsenal/label"};
        Control<widgets::Text> HeaderText{this, "header text"};
        Control<widgets::Text> HeaderText2{this, "header text2"};
        ControlArray<MapChooserItem> Items{this, "Scroll View/Viewport/Content"};
        Control<widgets::Button> CloseButton{this, "close button"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// How the chosen battle starts: by default the root object's StartBattle. A test may count instead.
    std::function<void(const MapInfo&, const BattleModeInfo&)> StartBattle;

    /// Polls the rooms overview and hands every card its mode's counters; once, or every kPollSeconds until stopped.
    Routine updateState(bool once);
    /// Highlights this card alone.
    void SelectItem(const MapChooserItem& selectedItem);
    /// A card was pressed. True when this started the battle; false after an earlier press did.
    bool Choose(BattleMode mode);
    /// A card's press has started a battle since the chooser was last activated.
    bool HasChosen() const { return _hasChosen; }

protected:
    void OnEnable() override;

private:
    bool _hasChosen = false;
};

}  // namespace tarnwick
