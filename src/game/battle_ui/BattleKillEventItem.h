#pragma once

#include "engine/render/Texture.h"
#include "game/backend/Enums.h"
#include "game/ui/Controls.h"

namespace tarnwick {

namespace widgets {
class CanvasGroup;
class Image;
class Text;
}  // namespace widgets

/// One line of the kill feed: killer, a picture of the weapon kind, victim, the names coloured by side.
class BattleKillEventItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::CanvasGroup> CanvasGroup{this};
        Control<widgets::Text> LeftText{this, "left text"};
        Control<widgets::Image> Image{this, "Image"};
        Control<widgets::Text> RightText{this, "right text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    static constexpr std::string_view FriendColor = "#00ffff";
    static constexpr std::string_view EnemyColor = "#ff0000";
    static constexpr float kShownSeconds = 5, kFadeSeconds = 1, kFadeWait = 0.9f;

    /// Weapon kinds, found by a part of their names; the first is the fallback.
    std::vector<assets::Ref<render::Sprite>> Sprites;

    /// Fills the line, keeps it 5 s, fades it and ends.
    Routine Show(std::string name1, bool isOwnTeam1, std::string name2, bool isOwnTeam2, WeaponType weaponType,
                 bool isSelf);

protected:
    void Describe(FieldTable& fields) override;
};

}  // namespace tarnwick
