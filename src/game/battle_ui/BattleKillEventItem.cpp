/*
 * Fills one line of the kill feed, keeps it up, then starts its fade. BattleScreen takes the row
 * from a pool, awaits Show and gives the row back when the routine ends. A row is therefore used
 * again with what its last run left, and Show sets the picture, both names and the alpha anew.
 */
#include "game/battle_ui/BattleKillEventItem.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/battle_ui/BattleUiRules.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleKillEventItem);

void BattleKillEventItem::Describe(FieldTable& fields) {
    fields("Sprites", Sprites);
}

Routine BattleKillEventItem::Show(std::string name1, bool isOwnTeam1, std::string name2, bool isOwnTeam2,
                                  WeaponType weaponType, bool isSelf) {
    std::vector<std::string> names;
    names.reserve(Sprites.size());
    // A null sprite still adds an empty name, so that an index into names is also an index into
    // Sprites.
    for (const auto& sprite : Sprites) names.push_back(sprite ? sprite->Name : std::string());
    const std::optional<size_t> found = FindSpriteContaining(names, KillIconKey(weaponType, isSelf));
    if (isSelf) name1.clear();
    if (found) {
        Controls.Image->SetSprite(Sprites[*found]);
    } else if (!isSelf && !Sprites.empty()) {
        Controls.Image->SetSprite(Sprites[0]);
    }
    Controls.Image.SetActive(found || (!isSelf && !Sprites.empty()));
    // Player names are written literally: a name is never markup.
    const auto colour = [](const std::string& name, bool isOwn) {
        return fmt::format("<color={}>{}</color>", isOwn ? FriendColor : EnemyColor, widgets::Text::Escape(name));
    };
    Controls.LeftText->SetRichText(colour(name1, isOwnTeam1));
    Controls.RightText->SetRichText(colour(name2, isOwnTeam2));
    // A line back from the pool may still be finishing its last fade.
    Controls.CanvasGroup->StopFade();
    Controls.CanvasGroup->SetAlpha(1);
    co_await Seconds{kShownSeconds};
    Controls.CanvasGroup->FadeTo(0, kFadeSeconds).SetEase(Ease::OutCubic);
    // Waits 0.9 s of a 1 s fade, so the routine ends after 5.9 s with the fade still running.
    co_await Seconds{kFadeWait};
}

}  // namespace tarnwick
