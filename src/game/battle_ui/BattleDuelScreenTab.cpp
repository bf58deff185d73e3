#include "game/battle_ui/BattleDuelScreenTab.h"

#include "game/battle_ui/BattleDailyItem.h"

#include <cmath>

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/GameAudioClips.h"
#include "game/battle_ui/BattleDeathmatchTabs.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleStartItem.h"
#include "game/battle_ui/BattleUiRules.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/AudioManager.h"
#include "game/core/GameController.h"
#include "game/core/ImageLoader.h"
#include "game/locale/Locale.h"
#include "game/ui/FakeProgress.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleDuelScreenTabItem);
TARNWICK_COMPONENT(BattleDuelScreenTab);

void BattleDuelScreenTabItem::Describe(FieldTable& fields) {
    fields("EmptySprite", EmptySprite);
}

void BattleDuelScreenTabItem::Set(const BattleViewPlayer* model, const BattleViewTeam* side) {
    team = side ? std::optional(side->Id) : std::nullopt;
    if (model) battlePlayerModel = *model;
    GetNode().SetActive(battlePlayerModel.has_value());
    if (!battlePlayerModel) return;
    Controls.CanvasGroup->SetAlpha(model ? 1 : 0.3f);
    const std::string& skin = battlePlayerModel->SkinAsset;
    if (skin.empty() || skin == BattleStartItem::kDefaultSkin) {
        Controls.Image->SetSprite(EmptySprite);
    } else if (skin != skinAsset) {
        GameController::Instance().StartRoutine(init(skin));
    }
    Controls.NameText->SetText(battlePlayerModel->UserName);
    if (side) writeTeam(*side);
}

void BattleDuelScreenTabItem::OnEnable() {
    const auto battle = BattleView::Current;
    const BattleViewTeam* side = battle && team ? battle->TeamGet(*team) : nullptr;
    if (side) writeTeam(*side);
}

void BattleDuelScreenTabItem::writeTeam(const BattleViewTeam& side) {
    Controls.KillsText->SetNumber(side.TotalKills);
    Controls.DeathsText->SetNumber(side.TotalDeaths);
    Controls.ScoresText->SetNumber(side.TotalScores);
}

Routine BattleDuelScreenTabItem::init(std::string asset) {
    ImageLoader* loader = GetNode().FindComponent<ImageLoader>();
    if (!loader) loader = &GetNode().AddComponent<ImageLoader>();
    loader->Image = Controls.Image;
    // A peer chose this name: it is only ever a skin's asset name, never an address to fetch.
    co_await loader->LoadSkin(asset);
    skinAsset = asset;
}

void BattleDuelScreenTab::Describe(FieldTable& fields) {
    fields("CenterIcons", CenterIcons);
    fields("DailyPrefab", DailyPrefab);
}

void BattleDuelScreenTab::OnCreate() {
    BattleBottomButtons{Controls.BottomLobbyButton,  Controls.BottomMapButton,  Controls.BottomArsenalButton,
                        Controls.BottomBattleButton, Controls.BottomLobbyLabel, Controls.BottomMapLabel,
                        Controls.BottomArsenalLabel, Controls.BottomBattleLabel}
        .Wire(*this, [this](const std::function<void()>& action) { Screen->RunIfNotDisabled(action); });
}

void BattleDuelScreenTab::OnDisable() {
    ActiveForCamera = false;
    _active = false;
}

void BattleDuelScreenTab::SetItems() {
    const auto battle = BattleView::Current;
    const BattleViewPlayer* own = battle ? battle->Local() : nullptr;
    if (!own) return;
    const BattleViewPlayer* other = nullptr;
    for (const BattleViewPlayer& player : battle->Players) {
        if (player.ActorId != own->ActorId) other = &player;
    }
    modelOwn = *own;
    modelOther = other ? std::optional(*other) : std::nullopt;
    Controls.LeftItem->Set(own, battle->TeamGet(own->TeamId));
    Controls.RightItem->Set(other, other ? battle->TeamGet(other->TeamId) : nullptr);
}

void BattleDuelScreenTab::Clear() {
    Controls.RightItem->Clear();
}

void BattleDuelScreenTab::ShowStart() {
    _isStart = true;
    Show();
}

void BattleDuelScreenTab::ShowEnd() {
    if (!BattleResult) throw Error("BattleDuelScreenTab: BattleResult not set");
    _isStart = false;
    Controls.ExpValueText->Value = BattleResult->ExpChange;
    Controls.CoinsValueText->Value = BattleResult->BattleMoneyReward;
    Controls.Medals.SetActive(BattleResult->MedalsChange > 0);
    Controls.MedalsValueText->Value = BattleResult->MedalsChange;
    Show();
}

void BattleDuelScreenTab::Show() {
    ActiveForCamera = true;
    Controls.ForEnd.SetActive(true);
    for (const auto* button :
         {&Controls.BottomBattleButton, &Controls.BottomMapButton, &Controls.BottomArsenalButton}) {
        button->SetActive(true);
    }
    BaseScreenTab::Show();
    _active = true;
    GameController().StartRoutine(updateStats());
    OnUpdate();
    Controls.Rewards.SetActive(!_isStart);
    Controls.CenterText.SetActive(!_isStart);
    const auto icon = [this](size_t index) {
        if (index < CenterIcons.size()) Controls.CenterImage->SetSprite(CenterIcons[index]);
    };
    const auto battle = BattleView::Current;
    const BattleViewPlayer* own = battle ? battle->Local() : nullptr;
    if (_isStart || !own) {
        icon(3);
    } else {
        const BattleViewTeam* mine = battle->TeamGet(own->TeamId);
        const BattleViewTeam& other = battle->OtherTeam(own->TeamId);
        const int outcome = mine ? VictoryOver(BattleMode::Duel, mine->TotalScores, other.TotalScores, mine->TotalKills,
                                               other.TotalKills)
                                 : -1;
        if (outcome == 0) {
            icon(0);
            Controls.CenterText->SetText(Locale::tie());
        } else if (outcome < 0) {
            icon(1);
            Controls.CenterText->SetText(Locale::defeat());
        } else {
            icon(2);
            Controls.CenterText->SetText(Locale::victory());
            AudioManager::Play(&GameAudioClips::BattleWin);
        }
    }
    Controls.BottomRewardLabel->SetText(Locale::reward() + ":");
    Controls.MedalsLabelText->SetText(Locale::medals());
    if (!_isStart && BattleResult) ShowDailyRows(*Controls.DailyHolder, DailyPrefab, *BattleResult, Player());
}

void BattleDuelScreenTab::Peek() {
    ActiveForCamera = false;
    Controls.ForEnd.SetActive(false);
    GetNode().SetActive(true);
    if (std::exchange(_active, true)) return;
    GameController().StartRoutine(updateStats());
}

void BattleDuelScreenTab::PeekStop() {
    GetNode().SetActive(false);
}

void BattleDuelScreenTab::UpdateFromLobby() {
    for (const auto* button :
         {&Controls.BottomBattleButton, &Controls.BottomMapButton, &Controls.BottomArsenalButton}) {
        button->SetActive(false);
    }
}

void BattleDuelScreenTab::OnUpdate() {
    int step = 1;
    try {
        Refresh(step);
    } catch (const std::exception& error) {
        throw Error("BattleDuelScreenTab.Update {}: {}", step, error.what());
    }
}

void BattleDuelScreenTab::Refresh(int& step) {
    const auto battle = BattleView::Current;
    if (!battle) return;
    step = 2;
    if (battle->Room == RoomState::RoundActive) {
        Controls.Time.SetActive(battle->TimeLeft >= 0);
        Controls.TimeText->SetText(FormatClock(std::max(0.0f, battle->TimeLeft)));
    } else {
        Controls.Time.SetActive(false);
    }
    step = 4;
    Controls.BottomArsenalLabel->SetText(Locale::arsenal());
    Controls.BottomBattleLabel->SetText(Locale::battle());
    Controls.BottomLobbyLabel->SetText(Locale::leave_battle());
    Controls.BottomMapLabel->SetText(Locale::change_map());
    Controls.CoinsLabelText->SetText(Locale::coins());
    Controls.CrystallsLabelText->SetText(Locale::crystalls());
    Controls.ExpLabelText->SetText(Locale::experience());
    Controls.KeysLabelText->SetText(Locale::keys());
    Controls.LeagueLabelText->SetText(Locale::league_points());
    Controls.TimeLabel->SetText(Locale::time_to_end());
    step = 5;
    Controls.AutoenterText.SetActive(battle->PrewarmTimerStart > 0);
    if (battle->PrewarmTimerStart > 0) {
        step = 6;
        const int left = static_cast<int>(std::ceil(40 - (GetClock().Time() - battle->PrewarmTimerStart)));
        Controls.AutoenterText->SetText(Locale::enter_battle_in_0(left));
    }
}

Routine BattleDuelScreenTab::updateStats() {
    while (_active) {
        SetItems();
        co_await Seconds{1};
    }
}

}  // namespace tarnwick
