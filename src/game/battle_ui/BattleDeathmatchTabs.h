/*
 * Declares the ranking tables shown before and after a deathmatch, with the helpers they share.
 * Both tabs hand their controls to BattleBottomButtons for wiring and labelling, and both pass
 * their Holder and ItemPrefab to FillRanking. Their _active flags keep the coroutines that refill
 * the rows alive, and OnDisable clears them. The end tab is set up from outside: its result has to
 * be assigned before Show, while Peek works without one.
 */
#pragma once

#include "engine/scene/Template.h"
#include "game/backend/BattleRecords.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class BattleScreen;
class TextNumberEffect;
namespace widgets {
class Button;
class Text;
}  // namespace widgets

/// Fills `rows` lines of a table with every player of the room, highest scores first, reusing the lines by index.
void FillRanking(Node& holder, const TemplateRef& itemPrefab, int rows);

/// The four buttons under a table: leave, change map, arsenal and into battle.
struct BattleBottomButtons {
    // Both tabs fill this struct by position, so the order of these fields and of the labels below
    // is part of the contract: lobby, map, arsenal, battle.
    Handle<widgets::Button> Lobby, Map, Arsenal, Battle;
    Handle<widgets::Text> LobbyLabel, MapLabel, ArsenalLabel, BattleLabel;

    /// `guard` runs each action, or refuses it.
    void Wire(Component& owner, const std::function<void(const std::function<void()>&)>& guard);
    void SetLabels() const;
    // Covers Battle, Map and Arsenal, but not Lobby, so the way out stays whatever is passed.
    void ShowMenuButtons(bool isShown) const;
};

/// The room's ranking before the local player enters a deathmatch: the mode's name, the clock and the buttons.
class BattleStartDeathmatchScreenTab : public BaseScreenTab<BattleScreen> {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> BottomLobbyButton{this, "bottom/lobby"};
        Control<widgets::Text> BottomLobbyLabel{this, "bottom/lobby/title"};
        Control<widgets::Button> BottomMapButton{this, "bottom/map"};
        Control<widgets::Text> BottomMapLabel{this, "bottom/map/title"};
        Control<widgets::Button> BottomArsenalButton{this, "bottom/arsenal"};
        Control<widgets::Text> BottomArsenalLabel{this, "bottom/arsenal/title"};
        Control<widgets::Button> BottomBattleButton{this, "bottom/battle"};
        Control<widgets::Text> BottomBattleLabel{this, "bottom/battle/title"};
        Control<widgets::Text> TimeText{this, "time/text"};
        Control<widgets::Text> TimeLabel{this, "time/label"};
        Control<widgets::Text> TableTitleText{this, "table/title/text"};
        // Parent of the ranking lines. FillRanking takes its children by index and requires a
        // BattleStartItem on them, so nothing else may hang here.
        Control<Node> Holder{this, "Content"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    // One ranking line; it must carry a BattleStartItem, which FillRanking requires.
    TemplateRef ItemPrefab;

    // Also starts the loop that fills the ranking; merely activating the node does not.
    void Show() override;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    // Ends the ranking loop, which sees the flag when it next wakes.
    void OnDisable() override { _active = false; }
    // The clock needs refreshing more often than the ranking, which follows once a second in
    // updateStats.
    void OnUpdate() override { Refresh(); }

private:
    void Refresh();
    Routine updateStats();
    BattleBottomButtons Buttons() const;

    // True from Show until the tab is disabled.
    bool _active = false;
};

/// The final ranking of a deathmatch with the rewards, or the live ranking while the player peeks.
class BattleEndDeathmatchScreenTab : public BaseScreenTab<BattleScreen> {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> Title{this, "for end/main title"};
        Control<widgets::Text> BottomRewardLabel{this, "for end/reward/reward label"};
        Control<widgets::Button> BottomLobbyButton{this, "for end/bottom/lobby"};
        Control<widgets::Text> BottomLobbyLabel{this, "for end/bottom/lobby/title"};
        Control<widgets::Button> BottomMapButton{this, "for end/bottom/map"};
        Control<widgets::Text> BottomMapLabel{this, "for end/bottom/map/title"};
        Control<widgets::Button> BottomArsenalButton{this, "for end/bottom/arsenal"};
        Control<widgets::Text> BottomArsenalLabel{this, "for end/bottom/arsenal/title"};
        Control<widgets::Button> BottomBattleButton{this, "for end/bottom/battle"};
        Control<widgets::Text> BottomBattleLabel{this, "for end/bottom/battle/title"};
        Control<TextNumberEffect> ExpValueText{this, "for end/reward/exp/holder/value"};
        Control<widgets::Text> ExpLabelText{this, "for end/reward/exp/holder/label"};
        Control<TextNumberEffect> CoinsValueText{this, "for end/reward/coins/holder/value"};
        Control<widgets::Text> CoinsLabelText{this, "for end/reward/coins/holder/label"};
        /// Labelled, but no battle reward fills them, so they stay hidden.
        Control<TextNumberEffect> CrystallsValueText{this, "for end/reward/crystalls/holder/value"};
        Control<widgets::Text> CrystallsLabelText{this, "for end/reward/crystalls/holder/label"};
        Control<TextNumberEffect> KeysValueText{this, "for end/reward/keys/holder/value"};
        Control<widgets::Text> KeysLabelText{this, "for end/reward/keys/holder/label"};
        Control<TextNumberEffect> LeagueValueText{this, "for end/reward/league/holder/value"};
        Control<widgets::Text> LeagueLabelText{this, "for end/reward/league/holder/label"};
        Control<widgets::Text> TableTitleText{this, "table/title/text"};
        Control<Node> Holder{this, "Content"};
        // Holds the title, rewards, daily rows and buttons. The table's title and Content lie
        // outside it, so the ranking stays visible when Peek hides this node.
        Control<Node> ForEnd{this, "for end"};
        Control<Node> DailyHolder{this, "for end/daily holder"};
        // The whole medals block, shown only when the result brings a positive change.
        Control<Node> Medals{this, "for end/reward/medals"};
        Control<TextNumberEffect> MedalsValueText{this, "for end/reward/medals/holder/value"};
        Control<widgets::Text> MedalsLabelText{this, "for end/reward/medals/holder/label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    TemplateRef ItemPrefab;
    /// A daily quest finished in the battle (BattleDailyItem).
    TemplateRef DailyPrefab;
    // Must be set before Show, which throws without it. The type is qualified because the member
    // bears the same name.
    std::optional<tarnwick::BattleResult> BattleResult;
    // True while the tab stands as the final screen: Show sets it, and Peek and OnDisable clear
    // it, so a peek does not count.
    bool ActiveForCamera = false;

    // Shows the final arrangement with rewards and all four buttons, whatever an earlier peek had
    // hidden.
    void Show() override;
    // Shows the live ranking alone; it may be called repeatedly without starting a second loop.
    void Peek();
    void PeekStop();
    // Takes away the buttons for battle, map and arsenal until the next Show.
    void UpdateFromLobby();

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine updateStats();
    BattleBottomButtons Buttons() const;

    // Besides keeping the loop alive, it tells Peek whether one has already been started.
    bool _active = false;
};

}  // namespace tarnwick
