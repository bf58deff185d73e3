/*
 * Shows one daily quest as an icon with a percentage or a tick; the press is bound once on
 * creation, while Set can be called again to show another quest.
 */
#include "game/menus/LobbyDailyQuestItem.h"

#include "engine/widgets/Widgets.h"
#include "game/core/GameController.h"
#include "game/menus/MenuButtons.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(LobbyDailyQuestItem);

int LobbyDailyQuestItem::Percent(const UserDailyQuest& quest) {
    if (quest.TargetCount == 0) return 0;
    // Widened before the multiplication, so a large count does not overflow. 1 of 3 gives 33, and
    // 25 of 20 gives 125, cut to 100.
    return std::min<long long>(100, static_cast<long long>(quest.Count) * 100 / quest.TargetCount);
}

void LobbyDailyQuestItem::OnCreate() {
    const Handle<BaseScreen> quests = GameController::Instance().ScreenManager->Screens.DailyQuests;
    MenuButtons::OpenOrSoon(*Controls.Button, quests.Get(), [quests] { quests->Show(); }, SoonDirection::Left);
}

void LobbyDailyQuestItem::Set(const UserDailyQuest& quest) {
    Controls.Image->SetSprite(GameController::Instance().DailyQuestIconGet(quest.Type));
    Controls.Text.SetActive(quest.State == DailyQuestState::Active);
    Controls.Tick.SetActive(quest.State == DailyQuestState::Finished);
    Controls.Text->SetText(fmt::format("{}%", Percent(quest)));
}

}  // namespace tarnwick
