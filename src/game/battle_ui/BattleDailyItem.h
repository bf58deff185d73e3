#pragma once

#include "engine/scene/Template.h"
#include "game/ui/Controls.h"

namespace tarnwick {

struct Character;
struct BattleResult;
struct UserDailyQuest;
namespace widgets {
class Image;
class Rect;
}  // namespace widgets

/// A daily quest finished in this battle, on an end tab: its icon drops into place and a tick pops in.
class BattleDailyItem : public ControlsMonoBehavior {
public:
    static constexpr float kStartHeight = 120;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Rect> Core{this, "core"};
        Control<widgets::Image> Image{this, "core/Image"};
        Control<widgets::Image> Tick{this, "core/tick"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The quest's icon, raised and with its tick hidden, ready to drop.
    void Set(const UserDailyQuest& quest);

protected:
    void OnEnable() override;

private:
    Routine appear();
};

/// The end tabs' rows of the daily quests that the battle finished: the holder is emptied, then one row per id of
/// the result, in its order. An id that is not exactly once in the player's quests throws before any row is made.
void FillDailyRows(Node& holder, const TemplateRef& prefab, const BattleResult& result, const Character& player);
/// The same for an end tab that is already shown: a result that names a quest the player lacks leaves the rows out
/// and is logged, and the rest of the tab stands.
void ShowDailyRows(Node& holder, const TemplateRef& prefab, const BattleResult& result, const Character& player);

}  // namespace tarnwick
