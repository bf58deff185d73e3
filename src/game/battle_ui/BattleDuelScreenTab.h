#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "game/backend/BattleRecords.h"
#include "game/battle_ui/BattleView.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class BattleScreen;
class TextNumberEffect;
struct BattleViewPlayer;
struct BattleViewTeam;
namespace widgets {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace widgets

/// One side of a duel: the player's name and picture, and the side's totals.
class BattleDuelScreenTabItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::CanvasGroup> CanvasGroup{this};
        Control<widgets::Image> Image{this, "holder/Image"};
        Control<widgets::Text> ScoresText{this, "scores text"};
        Control<widgets::Text> DeathsText{this, "deaths text"};
        Control<widgets::Text> KillsText{this, "kills text"};
        Control<widgets::Text> NameText{this, "name text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    assets::Ref<render::Sprite> EmptySprite;

    /// A card given no player keeps the last one, faded: the opponent has left. The numbers are the side's totals,
    /// written when a side is given.
    void Set(const BattleViewPlayer* model, const BattleViewTeam* team);
    void Clear() { battlePlayerModel.reset(); }
    bool HasPlayer() const { return battlePlayerModel.has_value(); }
    /// The player shown: the last one given.
    const std::optional<BattleViewPlayer>& Player() const { return battlePlayerModel; }

protected:
    void Describe(FieldTable& fields) override;
    /// The side's numbers again, as they are now.
    void OnEnable() override;

private:
    Routine init(std::string asset);
    void writeTeam(const BattleViewTeam& side);

    std::optional<BattleViewPlayer> battlePlayerModel;
    /// The side of the last Set, by its id.
    std::optional<int> team;
    /// The skin whose picture was loaded last.
    std::string skinAsset;
};

/// The duel's tab: the local player's card on the left, the opponent's on the right; start, end and peek as the
/// team scoreboard has them.
class BattleDuelScreenTab : public BaseScreenTab<BattleScreen> {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    /// A daily quest finished in the battle (BattleDailyItem).
    TemplateRef DailyPrefab;

    struct ControlsClass : ControlsRecord {
        Control<Node> ForEnd{this, "for end"};
        Control<Node> DailyHolder{this, "for end/daily holder"};
        Control<Node> Medals{this, "for end/reward/medals"};
        Control<TextNumberEffect> MedalsValueText{this, "for end/reward/medals/holder/value"};
        Control<widgets::Text> MedalsLabelText{this, "for end/reward/medals/holder/label"};
        Control<BattleDuelScreenTabItem> LeftItem{this, "core/left item"};
        Control<BattleDuelScreenTabItem> RightItem{this, "core/right item"};
        Control<widgets::Text> BottomRewardLabel{this, "for end/reward/reward label"};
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
        Control<widgets::Text> TimeText{this, "time/text"};
        Control<widgets::Text> TimeLabel{this, "time/label"};
        Control<widgets::Button> BottomLobbyButton{this, "for end/bottom/lobby"};
        Control<widgets::Text> BottomLobbyLabel{this, "for end/bottom/lobby/title"};
        Control<widgets::Button> BottomMapButton{this, "for end/bottom/map"};
        Control<widgets::Text> BottomMapLabel{this, "for end/bottom/map/title"};
        Control<widgets::Button> BottomArsenalButton{this, "for end/bottom/arsenal"};
        Control<widgets::Text> BottomArsenalLabel{this, "for end/bottom/arsenal/title"};
        Control<widgets::Button> BottomBattleButton{this, "for end/bottom/battle"};
        Control<widgets::Text> BottomBattleLabel{this, "for end/bottom/battle/title"};
        Control<Node> Time{this, "time"};
        Control<widgets::Text> AutoenterText{this, "autoenter text"};
        Control<widgets::Image> CenterImage{this, "core/for end/center image"};
        Control<widgets::Text> CenterText{this, "core/for end/center text"};
        Control<Node> Rewards{this, "for end/reward"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// [0] draw, [1] defeat, [2] victory, [3] start.
    std::vector<SpriteRef> CenterIcons;
    std::optional<tarnwick::BattleResult> BattleResult;
    bool ActiveForCamera = false;

    void Show() override;
    void ShowStart();
    void ShowEnd();
    void Peek();
    void PeekStop();
    void UpdateFromLobby();
    void SetItems();
    void Clear();
    /// The records SetItems gave the cards: the local player's and the opponent's, if any.
    std::optional<BattleViewPlayer> modelOwn, modelOther;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnDisable() override;
    /// The refresh, whose failure names the step it reached.
    void OnUpdate() override;

private:
    /// `step`: 1 before the battle is read, 2 the clock, 4 the labels, 5 the automatic entry, 6 its countdown.
    void Refresh(int& step);
    Routine updateStats();

    bool _isStart = true;
    bool _active = false;
};

}  // namespace tarnwick
