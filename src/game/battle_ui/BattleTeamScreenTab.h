#pragma once

#include "engine/render/Texture.h"
#include "game/battle_ui/BattleEndScreenTab.h"

namespace tarnwick {

struct BattleViewTeam;
namespace widgets {
class Button;
class Image;
class Text;
}  // namespace widgets

/// The two sides of a team mode, the own one on the left.
class BattleTeamScreenTab : public BattleEndScreenTab {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    struct ControlsClass : ControlsRecord {
        BattleEndControls End{this};
        Control<Node> Time{this, "time"};
        Control<widgets::Text> TimeText{this, "time/text"};
        Control<widgets::Text> TimeLabel{this, "time/label"};
        Control<widgets::Text> AutoenterText{this, "autoenter text"};
        /// Another duel on the first map; every display hides it.
        Control<widgets::Button> ButtonNextDuel{this, "button next duel"};
        Control<Node> HolderLeft{this, "table left/Content"};
        Control<Node> HolderRight{this, "table right/Content"};
        Control<widgets::Text> TableLeftText{this, "table left/title/text"};
        Control<widgets::Text> TableLeftScores{this, "table left/title/scores"};
        Control<widgets::Text> TableRightScores{this, "table right/title/scores"};
        Control<widgets::Text> TableRightText{this, "table right/title/text"};
        Control<widgets::Image> CenterImage{this, "center/center image"};
        Control<widgets::Text> CenterLabel{this, "center/center label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    TemplateRef ItemLeftPrefab, ItemRightPrefab;
    /// [0] start, [1] victory, [2] defeat, [3] draw.
    std::vector<SpriteRef> CenterIcons;

    void Show() override;
    void ShowStart();
    void ShowEnd();
    void Peek() override;
    /// The outcome the end display shows: 1 won, -1 lost, 0 a draw.
    int Outcome() const;

protected:
    BattleEndControls& EndControls() override { return Controls.End; }
    Routine updateStats() override;
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    /// The refresh, whose failure names the step it reached.
    void OnUpdate() override;

private:
    /// `step` follows the refresh: 1 before the battle is read, then the clock, the victory points, the labels and
    /// the automatic entry.
    void Refresh(int& step);
    void fill(Node& holder, const BattleViewTeam& team, const TemplateRef& itemPrefab);

    bool _isStart = true;
    double _lastUpdate = 0;
};

}  // namespace tarnwick
