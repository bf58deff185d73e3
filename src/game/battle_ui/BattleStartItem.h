#pragma once

#include "engine/render/Texture.h"
#include "game/ui/Controls.h"

namespace tarnwick {

struct BattleViewPlayer;
struct BattleViewTeam;
namespace widgets {
class Image;
class Text;
}  // namespace widgets

/// One line of a scoreboard: place, skin picture, name, scores, kills and deaths of a player; an empty slot; or the
/// line of a side's leavers. It shows live values: its owner gives it a player by actor number, and the line reads
/// that player from the battle each frame.
class BattleStartItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> Background{this, "bg"};
        Control<widgets::Image> BackgroundActive{this, "bg active"};
        Control<widgets::Text> NumberText{this, "number"};
        Control<widgets::Text> NameText{this, "name"};
        Control<widgets::Text> ScoresText{this, "scores"};
        Control<widgets::Text> DeathsText{this, "deaths"};
        Control<widgets::Text> KillsText{this, "kills"};
        Control<widgets::Image> PlusImage{this, "plus"};
        Control<widgets::Image> Pic{this, "pic"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    bool IsMain = false;
    /// An empty slot keeps its name text.
    bool IsOwn = false;
    assets::Ref<render::Sprite> EmptySprite;
    /// The skin whose picture was loaded last.
    std::string skinAsset;
    static constexpr std::string_view kDefaultSkin = "Vesko";

    /// A player, or an empty slot for none.
    void Init(const BattleViewPlayer* model, int number, bool isMain);
    /// The leavers of a side.
    void Init(const BattleViewTeam& team);

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override { Refresh(); }

private:
    void Refresh();
    Routine init(std::string asset);

    std::optional<int> _actorId;
    std::optional<int> _teamId;
};

}  // namespace tarnwick
