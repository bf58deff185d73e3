#pragma once

#include "engine/render/Texture.h"
#include "game/battle_ui/BattleEndScreenTab.h"
#include "game/battle_ui/BattleView.h"

namespace tarnwick {

struct BattleViewPlayer;
struct BattleViewTeam;
namespace widgets {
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
class BattleDuelScreenTab : public BattleEndScreenTab {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    struct ControlsClass : ControlsRecord {
        BattleEndControls End{this};
        Control<BattleDuelScreenTabItem> LeftItem{this, "core/left item"};
        Control<BattleDuelScreenTabItem> RightItem{this, "core/right item"};
        Control<Node> Time{this, "time"};
        Control<widgets::Text> TimeText{this, "time/text"};
        Control<widgets::Text> TimeLabel{this, "time/label"};
        Control<widgets::Text> AutoenterText{this, "autoenter text"};
        Control<widgets::Image> CenterImage{this, "core/for end/center image"};
        Control<widgets::Text> CenterText{this, "core/for end/center text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// [0] draw, [1] defeat, [2] victory, [3] start.
    std::vector<SpriteRef> CenterIcons;

    void Show() override;
    void ShowStart();
    void ShowEnd();
    void SetItems();
    void Clear();
    /// The records SetItems gave the cards: the local player's and the opponent's, if any.
    std::optional<BattleViewPlayer> modelOwn, modelOther;

protected:
    BattleEndControls& EndControls() override { return Controls.End; }
    Routine updateStats() override;
    void Describe(FieldTable& fields) override;
    /// The refresh, whose failure names the step it reached.
    void OnUpdate() override;

private:
    /// `step`: 1 before the battle is read, 2 the clock, 4 the labels, 5 the automatic entry.
    void Refresh(int& step);

    bool _isStart = true;
};

}  // namespace tarnwick
