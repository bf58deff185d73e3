#pragma once

#include <span>

#include "game/battle_ui/BattleEndScreenTab.h"

namespace tarnwick {

struct BattleViewPlayer;
namespace widgets {
class Text;
}  // namespace widgets

/// Fills `rows` lines of a table with every player of the room, highest scores first, reusing the lines by index.
void FillRanking(Node& holder, const TemplateRef& itemPrefab, int rows);
/// The same for some of the room's players.
void FillRanking(Node& holder, const TemplateRef& itemPrefab, int rows, std::span<const BattleViewPlayer> players);

/// The room's ranking before the local player enters a deathmatch: the mode's name, the clock and the buttons.
class BattleStartDeathmatchScreenTab : public BaseScreenTab<BattleScreen> {
public:
    struct ControlsClass : ControlsRecord {
        BattleBottomButtons Buttons{this, false};
        Control<widgets::Text> TimeText{this, "time/text"};
        Control<widgets::Text> TimeLabel{this, "time/label"};
        Control<widgets::Text> TableTitleText{this, "table/title/text"};
        Control<Node> Holder{this, "Content"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    TemplateRef ItemPrefab;

    void Show() override;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnDisable() override { _active = false; }
    void OnUpdate() override { Refresh(); }

private:
    void Refresh();
    Routine updateStats();

    bool _active = false;
};

/// The final ranking of a deathmatch with the rewards, or the live ranking while the player peeks.
class BattleEndDeathmatchScreenTab : public BattleEndScreenTab {
public:
    struct ControlsClass : ControlsRecord {
        BattleEndControls End{this};
        Control<widgets::Text> Title{this, "for end/main title"};
        Control<widgets::Text> TableTitleText{this, "table/title/text"};
        Control<Node> Holder{this, "Content"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    TemplateRef ItemPrefab;

    void Show() override;

protected:
    BattleEndControls& EndControls() override { return Controls.End; }
    Routine updateStats() override;
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
};

}  // namespace tarnwick
