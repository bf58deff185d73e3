/*
 * Shows the player's current quests in a fixed number of rows and runs the swap of one for a
 * spare. Show goes through UpdateState, which refills the rows and returns to the list view. A
 * row's button leads through OnItemButtonClicked to the change view with two cards: the left card
 * goes back, the right one starts changeTask, which asks the backend and reloads the player. The
 * items read IsBusy to lock their buttons while that routine runs.
 */
#include "game/menus/DailyQuestsScreen.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/DailyQuestItem.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(DailyQuestsScreen);

namespace {
int SpareQuests(const Character& player) {
    return static_cast<int>(
        std::ranges::count(player.DailyQuests.Items, DailyQuestState::None, &UserDailyQuest::State));
}
}  // namespace

void DailyQuestsScreen::Describe(FieldTable& fields) {
    BaseScreen::Describe(fields);
    fields("ItemPrefab", ItemPrefab);
}

void DailyQuestsScreen::OnEnable() {
    BaseScreen::OnEnable();
    InitExecute([this] {
        Controls.CloseButton->OnClick.Add(*this, [this] { Close(); });
        Controls.BackButton->OnClick.Add(*this, [this] { SetChangeMode(false); });
    });
}

BaseScreen& DailyQuestsScreen::Show() {
    UpdateState();
    return BaseScreen::Show();
}

DailyQuestItem& DailyQuestsScreen::CreateItem(Node& holder) {
    auto& item = GetWorld().Instantiate(ItemPrefab, &holder).Require<DailyQuestItem>();
    // The click handler holds a handle instead of the reference, because cards are destroyed when
    // another swap is proposed.
    const Handle<DailyQuestItem> handle(&item);
    item.Controls.Button->OnClick.Add(*this, [this, handle] {
        if (handle) OnItemButtonClicked(*handle);
    });
    return item;
}

void DailyQuestsScreen::UpdateState() {
    const Character& player = Player();
    std::vector<UserDailyQuest> quests;
    for (const UserDailyQuest& quest : player.DailyQuests.Items) {
        if (quest.State == DailyQuestState::Active || quest.State == DailyQuestState::Finished) quests.push_back(quest);
    }
    // Rows follow Position, and equal positions keep the record's order. Quests beyond kQuestRows
    // get no row.
    std::ranges::stable_sort(quests, {}, &UserDailyQuest::Position);

    Node& holder = Controls.ItemHolder->GetNode();
    // Copied first: new rows join the end of the children.
    const auto& current = holder.Children();
    const std::vector<Node*> children(current.begin(), current.end());
    for (size_t row = 0; row < kQuestRows; ++row) {
        // Existing rows are refilled, not rebuilt, so each keeps the one click handler that
        // CreateItem gave it.
        DailyQuestItem* item = row < children.size() ? children[row]->FindComponent<DailyQuestItem>() : nullptr;
        if (!item) item = &CreateItem(holder);
        // A row without a quest has nothing to show.
        item->GetNode().SetActive(row < quests.size());
        if (row < quests.size()) item->Set(quests[row], *this);
    }

    Controls.Title->SetText(Locale::daily_tasks());
    Controls.TimeLabel->SetText(Locale::tasks_will_end_in());
    endDate = player.DailyQuests.Date + std::chrono::hours(24);
    SetChangeMode(false);
    Controls.RightText2->SetText(Locale::daily_text2());
    Controls.RightText3->SetText(Locale::daily_text3());
    Controls.RightText4->SetText(Locale::possible_changes_0(SpareQuests(player)));
}

void DailyQuestsScreen::SetChangeMode(bool v) {
    _isChangeMode = v;
    Controls.ItemHolder.SetActive(!v);
    Controls.ItemChangeHolder.SetActive(v);
    Controls.Arrows.SetActive(v);
    Controls.RightText2.SetActive(!v);
    Controls.RightText3.SetActive(!v);
    Controls.RightText4.SetActive(!v);
    Controls.CloseButton.SetActive(!v);
    Controls.BackButton.SetActive(v);
    // The first text serves both views and changes its words, while the other three belong to the
    // list view alone.
    Controls.RightText1->SetText(v ? Locale::daily_change_text() : Locale::daily_text1());
}

std::string DailyQuestsScreen::Countdown(std::chrono::milliseconds left) {
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    // Division and remainder keep the sign, so each part carries its own minus: 3661 seconds past
    // the end read "-01:-01:-01". The hours wrap at 24, so 90061 seconds left (25 h 1 min 1 s)
    // read "01:01:01".
    const auto part = [](long long n) { return n < 0 ? fmt::format("-{:02}", -n) : fmt::format("{:02}", n); };
    return fmt::format("{}:{}:{}", part(seconds / 3600 % 24), part(seconds / 60 % 60), part(seconds % 60));
}

void DailyQuestsScreen::OnUpdate() {
    const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    Controls.TimeTime->SetText(Countdown(endDate - now));
}

void DailyQuestsScreen::OnItemButtonClicked(DailyQuestItem& item) {
    switch (item.Mode()) {
        case DailyQuestItem::ItemMode::ChangeLeft: SetChangeMode(false); break;
        case DailyQuestItem::ItemMode::ChangeRight: {
            const auto& cards = Controls.ItemChangeHolder->GetNode().Children();
            for (Node* card : cards) {
                // Cards of an earlier proposal can still be among the children while they are
                // being destroyed. The first living card is the left one, which holds the quest to
                // give up.
                if (card->IsBeingDestroyed()) continue;
                if (auto* left = card->FindComponent<DailyQuestItem>()) {
                    StartRoutine(changeTask(left->Data));
                    break;
                }
            }
            break;
        }
        case DailyQuestItem::ItemMode::Normal: {
            const auto& quests = Player().DailyQuests.Items;
            const auto spare = std::ranges::find(quests, DailyQuestState::None, &UserDailyQuest::State);
            // The row shows its button only while a spare quest exists.
            if (spare == quests.end()) return;
            // Copied out of the player's list, so the proposal no longer depends on the iterator.
            const UserDailyQuest replacement = *spare;
            Node& holder = Controls.ItemChangeHolder->GetNode();
            for (Node* card : holder.Children()) card->Destroy();
            // The left card has to be created first: the confirm branch above takes the first
            // living card as the quest to replace.
            DailyQuestItem& left = CreateItem(holder);
            left.Set(item.Data, *this);
            left.SetMode(DailyQuestItem::ItemMode::ChangeLeft);
            DailyQuestItem& right = CreateItem(holder);
            right.Set(replacement, *this);
            right.SetMode(DailyQuestItem::ItemMode::ChangeRight);
            SetChangeMode(true);
            break;
        }
    }
}

// Asks the backend to replace the quest; the request carries the id of the old quest only, not the
// proposed one. The record is taken by value, because the card it came from may be gone while the
// routine waits.
Routine DailyQuestsScreen::changeTask(UserDailyQuest quest) {
    IsBusy = true;
    // Cleared on every way out, a refusal included.
    struct Idle {
        Handle<DailyQuestsScreen> screen;
        ~Idle() {
            if (screen) screen->IsBusy = false;
        }
    } idle{Handle<DailyQuestsScreen>(this)};
    bool done = false;
    try {
        co_await GameController().Client->DailyChange(quest.Id, [&done](bool ok) { done = ok; });
    } catch (const std::exception&) {
        // Logged and not passed on, so that the reload below runs after a failure too.
        Log::Exception(std::current_exception());
    }
    // Refused or never answered, the swap may still have been made: the quests are read afresh either way.
    const RoutineHandle reload = GameController().StartRoutine(GameController().LoadUser(true));
    co_await reload;
    const auto& quests = Player().DailyQuests.Items;
    // If the reply was lost but the swap was made, `done` is false, yet the reloaded quest is
    // missing or no longer Active, and the list view returns. If the quest is still Active, the
    // cards stay and the player can try again.
    const auto held = std::ranges::find(quests, quest.Id, &UserDailyQuest::Id);
    // The change view stays open while the quest is still there to swap.
    if (done || held == quests.end() || held->State != DailyQuestState::Active) UpdateState();
}

}  // namespace tarnwick
