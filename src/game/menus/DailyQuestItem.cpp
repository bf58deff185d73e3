/*
 * Turns one quest record into the texts, picture and button of a list row or a swap card. Set
 * keeps the record and fills everything as for a list row; SetMode then restyles the button for a
 * card, so it has to come after Set. The click is handled by the screen, which reads Mode and Data
 * back from the item.
 */
#include "game/menus/DailyQuestItem.h"

#include <algorithm>

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Format.h"
#include "game/locale/Locale.h"
#include "game/locale/LocaleManager.h"
#include "game/menus/DailyQuestsScreen.h"

namespace tarnwick {

TARNWICK_COMPONENT(DailyQuestItem);

void DailyQuestItem::Describe(FieldTable& fields) {
    fields("ButtonBGSprites", ButtonBGSprites);
}

std::string DailyQuestItem::TitleText(const UserDailyQuest& quest) {
    std::string text = LocaleManager::GetString(fmt::format("daily_{}_title", EnumName(quest.Type)));
    const std::string slot = "{0}", marked = "<color=#ffcc00>{0}</color>";
    // The search resumes behind the inserted text, which holds "{0}" itself and would otherwise be
    // matched forever. In "Do {0} now" the slot at 3 grows to 26 characters, so the next search
    // starts at 29.
    for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + marked.size())) {
        text.replace(at, slot.size(), marked);
    }
    return Format(text, quest.TargetCount);
}

void DailyQuestItem::Set(const UserDailyQuest& quest, DailyQuestsScreen& owner) {
    Data = quest;
    screen = &owner;
    const bool finished = quest.State == DailyQuestState::Finished;
    Controls.Title->SetRichText(TitleText(quest));
    Controls.ProgressText->SetRichText(
        Format("<color=#ffcc00>{0}</color> / <color=#ffcc00>{1}</color>", quest.Count, quest.TargetCount));
    Controls.Image->SetSprite(GameController::Instance().DailyQuestIconGet(quest.Type));
    SetButtonSprite(0);
    Controls.ButtonLabel->SetText(Locale::change_task());
    Controls.CompletedText->SetText(Locale::finished());
    const auto& quests = owner.Player().DailyQuests.Items;
    // A spare is a quest in state None. Without one, even an unfinished quest gets no button, as
    // there is nothing to swap it for.
    const bool hasSpare =
        std::ranges::any_of(quests, [](const UserDailyQuest& q) { return q.State == DailyQuestState::None; });
    Controls.Button.SetActive(!finished && hasSpare);
    Controls.Completed.SetActive(finished);
    Controls.Reward.SetActive(!finished);
    Controls.ProgressText.SetActive(!finished);
    Controls.RewardCoinsText->SetNumber(quest.RewardMoney1);
}

void DailyQuestItem::SetMode(ItemMode m) {
    mode = m;
    switch (m) {
        case ItemMode::ChangeRight:
            Controls.ButtonLabel->SetText(Locale::change());
            SetButtonSprite(1);
            break;
        case ItemMode::ChangeLeft:
            Controls.ButtonLabel->SetText(Locale::daily_item_leave());
            SetButtonSprite(2);
            break;
        case ItemMode::Normal: break;
    }
}

void DailyQuestItem::SetButtonSprite(size_t index) {
    // With too few sprites the button keeps the picture it has.
    if (index >= ButtonBGSprites.size()) return;
    if (auto* image = Controls.Button->GetNode().FindComponent<widgets::Image>())
        image->SetSprite(ButtonBGSprites[index]);
}

void DailyQuestItem::OnUpdate() {
    // Without a screen, as before the first Set, the button stays usable.
    Controls.Button->SetInteractable(!screen || !screen->IsBusy);
}

}  // namespace tarnwick
