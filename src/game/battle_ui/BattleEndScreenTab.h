#pragma once

#include "engine/scene/Template.h"
#include "game/backend/BattleRecords.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class BattleScreen;
class TextNumberEffect;
struct BattleView;
namespace widgets {
class Button;
class Text;
}  // namespace widgets

/// The four buttons under a table: leave, change map, arsenal and into battle.
struct BattleBottomButtons {
    /// Under "for end/bottom" on an end display, else under "bottom".
    BattleBottomButtons(ControlsRecord* record, bool isUnderEnd);

    Control<widgets::Button> BottomLobbyButton, BottomMapButton, BottomArsenalButton, BottomBattleButton;
    Control<widgets::Text> BottomLobbyLabel, BottomMapLabel, BottomArsenalLabel, BottomBattleLabel;

    /// `guard` runs each action, or refuses it.
    void Wire(Component& owner, const std::function<void(const std::function<void()>&)>& guard) const;
    void SetLabels() const;
    void ShowMenuButtons(bool isShown) const;
};

/// What every end display has under "for end": the battle's rewards, its finished daily quests and the buttons.
/// Crystals, keys and league points are labelled, but no battle reward fills them, so they stay hidden.
struct BattleEndControls {
    explicit BattleEndControls(ControlsRecord* record);

    Control<Node> ForEnd, DailyHolder, Rewards, Medals;
    Control<widgets::Text> BottomRewardLabel;
    Control<TextNumberEffect> ExpValueText, CoinsValueText, CrystallsValueText, KeysValueText, LeagueValueText,
        MedalsValueText;
    Control<widgets::Text> ExpLabelText, CoinsLabelText, CrystallsLabelText, KeysLabelText, LeagueLabelText,
        MedalsLabelText;
    BattleBottomButtons Buttons;

    /// The rewards' and the buttons' labels.
    void SetLabels() const;
    void SetRewards(const BattleResult& result) const;
};

/// A display of the room's sides or ranking, shown before the round (start), after it (end, with the outcome and
/// the rewards) and during it while the player holds the peek.
class BattleEndScreenTab : public BaseScreenTab<BattleScreen> {
public:
    /// A daily quest finished in the battle (BattleDailyItem).
    TemplateRef DailyPrefab;
    std::optional<tarnwick::BattleResult> BattleResult;
    /// Shown as the start or end display, not as a peek: the UI camera clears to a solid colour.
    bool ActiveForCamera = false;

    virtual void Peek();
    void PeekStop();
    /// Back in the lobby: only the leave button stays.
    void UpdateFromLobby();

protected:
    virtual BattleEndControls& EndControls() = 0;
    /// Refreshes the table once a second while `_active`.
    virtual Routine updateStats() = 0;

    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnDisable() override;

    /// Switches on the end part with its menu buttons and shows the tab.
    void ShowWithEnd();
    /// The rewards of BattleResult and its daily quests.
    void ShowRewards();
    /// The round's clock under "time", and the countdown to the automatic entry.
    static void RefreshClock(const BattleView& view, Node& time, widgets::Text& text, widgets::Text& label);
    static void RefreshAutoenter(const BattleView& view, Node& node, widgets::Text& text, double now);

    bool _active = false;
};

}  // namespace tarnwick
