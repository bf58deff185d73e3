#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "game/backend/BattleRecords.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class BattleScreen;
class TextNumberEffect;
struct BattleViewTeam;
namespace widgets {
class Button;
class Image;
class Text;
}  // namespace widgets

/// The two sides of a team mode, the own one on the left: before the round (start), after it (end, with the
/// outcome and the rewards) and during it while the player holds the peek.
class BattleTeamScreenTab : public BaseScreenTab<BattleScreen> {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> BottomLobbyButton{this, "for end/bottom/lobby"};
        Control<widgets::Text> BottomLobbyLabel{this, "for end/bottom/lobby/title"};
        Control<widgets::Button> BottomMapButton{this, "for end/bottom/map"};
        Control<widgets::Text> BottomMapLabel{this, "for end/bottom/map/title"};
        Control<widgets::Button> BottomArsenalButton{this, "for end/bottom/arsenal"};
        Control<widgets::Text> BottomArsenalLabel{this, "for end/bottom/arsenal/title"};
        Control<widgets::Button> BottomBattleButton{this, "for end/bottom/battle"};
        Control<widgets::Text> BottomBattleLabel{this, "for end/bottom/battle/title"};
        Control<widgets::Text> TimeText{this, "time/text"};
        Control<widgets::Text> TimeLabel{this, "time/label"};
        Control<widgets::Text> BottomRewardLabel{this, "for end/reward/reward label"};
        Control<TextNumberEffect> ExpValueText{this, "for end/reward/exp/holder/value"};
        Control<widgets::Text> ExpLabelText{this, "for end/reward/exp/holder/label"};
        Control<TextNumberEffect> CoinsValueText{this, "for end/reward/coins/holder/value"};
        Control<widgets::Text> CoinsLabelText{this, "for end/reward/coins/holder/label"};
        /// Crystals, keys and league points: labelled, but no battle reward fills them, so they stay hidden.
        Control<TextNumberEffect> CrystallsValueText{this, "for end/reward/crystalls/holder/value"};
        Control<widgets::Text> CrystallsLabelText{this, "for end/reward/crystalls/holder/label"};
        Control<TextNumberEffect> KeysValueText{this, "for end/reward/keys/holder/value"};
        Control<widgets::Text> KeysLabelText{this, "for end/reward/keys/holder/label"};
        Control<TextNumberEffect> LeagueValueText{this, "for end/reward/league/holder/value"};
        Control<widgets::Text> LeagueLabelText{this, "for end/reward/league/holder/label"};
        /// Another duel on the first map; every display hides it.
        Control<widgets::Button> ButtonNextDuel{this, "button next duel"};
        Control<Node> HolderLeft{this, "table left/Content"};
        Control<Node> HolderRight{this, "table right/Content"};
        Control<widgets::Text> TableLeftText{this, "table left/title/text"};
        Control<widgets::Text> TableLeftScores{this, "table left/title/scores"};
        Control<widgets::Text> TableRightScores{this, "table right/title/scores"};
        Control<widgets::Text> TableRightText{this, "table right/title/text"};
        Control<Node> Rewards{this, "for end/reward"};
        Control<widgets::Image> CenterImage{this, "center/center image"};
        Control<widgets::Text> CenterLabel{this, "center/center label"};
        Control<Node> Time{this, "time"};
        Control<widgets::Text> AutoenterText{this, "autoenter text"};
        Control<Node> ForEnd{this, "for end"};
        Control<Node> DailyHolder{this, "for end/daily holder"};
        Control<Node> Medals{this, "for end/reward/medals"};
        Control<TextNumberEffect> MedalsValueText{this, "for end/reward/medals/holder/value"};
        Control<widgets::Text> MedalsLabelText{this, "for end/reward/medals/holder/label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    TemplateRef ItemLeftPrefab, ItemRightPrefab;
    /// A daily quest finished in the battle (BattleDailyItem).
    TemplateRef DailyPrefab;
    /// [0] start, [1] victory, [2] defeat, [3] draw.
    std::vector<SpriteRef> CenterIcons;
    std::optional<tarnwick::BattleResult> BattleResult;
    /// Shown as the start or end display, not as a peek: the UI camera clears to a solid colour.
    bool ActiveForCamera = false;

    void Show() override;
    void ShowStart();
    void ShowEnd();
    void Peek();
    void PeekStop();
    /// Back in the lobby: only the leave button stays.
    void UpdateFromLobby();
    /// The outcome the end display shows: 1 won, -1 lost, 0 a draw.
    int Outcome() const;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnDisable() override;
    /// The refresh, whose failure names the step it reached.
    void OnUpdate() override;

private:
    /// `step` follows the refresh: 1 before the battle is read, then the clock, the victory points, the labels,
    /// the automatic entry and its countdown.
    void Refresh(int& step);
    Routine updateStats();
    void fill(Node& holder, const BattleViewTeam& team, const TemplateRef& itemPrefab);

    bool _isStart = true;
    bool _active = false;
    double _lastUpdate = 0;
};

}  // namespace tarnwick
