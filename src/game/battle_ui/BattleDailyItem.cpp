/*
 * Builds the rows of finished daily quests and plays their entrance. FillDailyRows finds the
 * quests, instantiates a row for each and calls Set, which puts the row in its starting pose;
 * OnEnable starts the animation, which takes about 1.8 seconds from that pose to rest.
 */
#include "game/battle_ui/BattleDailyItem.h"

#include "engine/widgets/Widgets.h"
#include "game/backend/BattleRecords.h"
#include "game/backend/PlayerRecords.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleDailyItem);

void BattleDailyItem::Set(const UserDailyQuest& quest) {
    Controls.Image->SetSprite(GameController::Instance().DailyQuestIconGet(quest.Type));
    widgets::Rect& core = *Controls.Core;
    core.SetAnchoredPosition({core.AnchoredPosition().x, kStartHeight});
    Controls.Tick->SetAlpha(0);
    Controls.Tick->GetNode().SetLocalScale(Vector3(0.3f));
}

void BattleDailyItem::OnEnable() {
    StartRoutine(appear());
}

Routine BattleDailyItem::appear() {
    co_await Seconds{1};
    const Handle<widgets::Rect> core = Controls.Core.Get();
    // Read after the first second, so that the drop starts from the height given by Set even if
    // the row was enabled before Set ran.
    const Vector2 from = core->AnchoredPosition();
    GetTweens()
        .To(*core, from.y, 0.0f, 0.5f,
            [core, x = from.x](float y) {
                // The row can be destroyed while the tween runs, hence the check of the handle.
                if (core) core->SetAnchoredPosition({x, y});
            })
        .SetEase(Ease::OutQuad);
    co_await Seconds{0.5};
    const Handle<Node> tick = Controls.Tick->GetNode();
    Controls.Tick->FadeTo(1, 0.2f).SetEase(Ease::OutQuad);
    const auto scale = [tick](float s) {
        if (tick) tick->SetLocalScale(Vector3(s));
    };
    // Starts at the 0.3 that Set gave the tick, so change both together or the tick jumps. It
    // grows past its size to 1.2 and then settles at 1.
    GetTweens().To(*tick, 0.3f, 1.2f, 0.2f, scale).SetEase(Ease::OutQuad);
    co_await Seconds{0.2};
    GetTweens().To(*tick, 1.2f, 1.0f, 0.1f, scale).SetEase(Ease::OutQuad);
    co_await Seconds{0.1};
}

void FillDailyRows(Node& holder, const TemplateRef& prefab, const BattleResult& result, const Character& player) {
    for (Node* row : holder.Children()) row->Destroy();
    std::vector<const UserDailyQuest*> quests;
    quests.reserve(result.DailyQuestsCompletedIds.size());
    // All ids are looked up before the first row is made, and before the test for a prefab, so an
    // unknown id throws even when there is nothing to instantiate.
    for (const int id : result.DailyQuestsCompletedIds) quests.push_back(&player.DailyQuests.GetById(id));
    if (!prefab) return;
    for (const UserDailyQuest* quest : quests) {
        holder.GetWorld().Instantiate(prefab, &holder).Require<BattleDailyItem>().Set(*quest);
    }
}

void ShowDailyRows(Node& holder, const TemplateRef& prefab, const BattleResult& result, const Character& player) {
    try {
        // The holder is emptied before the lookups, so after a failure no rows of an earlier
        // battle remain.
        FillDailyRows(holder, prefab, result, player);
    } catch (const std::exception& error) {
        Log::Error("The battle's daily quests: {}", error.what());
    }
}

}  // namespace tarnwick
