/*
 * Shows a duel as two cards with a centre picture, before the fight and after it. ShowStart and
 * ShowEnd set _isStart and then share Show, which picks the picture and shows the rewards and the
 * outcome text only at the end. The updateStats loop calls SetItems once a second to hand the
 * current records to the cards, while OnUpdate keeps the clock, labels and automatic entry fresh.
 * A card holds a copy of its last player, so an opponent who leaves stays visible until Clear and
 * a later Set.
 */
#include "game/battle_ui/BattleDuelScreenTab.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/GameAudioClips.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleStartItem.h"
#include "game/battle_ui/BattleUiRules.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/AudioManager.h"
#include "game/core/GameController.h"
#include "game/core/ImageLoader.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleDuelScreenTabItem);
TARNWICK_COMPONENT(BattleDuelScreenTab);

void BattleDuelScreenTabItem::Describe(FieldTable& fields) {
    fields("EmptySprite", EmptySprite);
}

void BattleDuelScreenTabItem::Set(const BattleViewPlayer* model, const BattleViewTeam* side) {
    team = side ? std::optional(side->Id) : std::nullopt;
    if (model) battlePlayerModel = *model;
    // A card that has never had a player, or was cleared, is hidden; one that loses its player
    // stays at 0.3 opacity.
    GetNode().SetActive(battlePlayerModel.has_value());
    if (!battlePlayerModel) return;
    Controls.CanvasGroup->SetAlpha(model ? 1 : 0.3f);
    const std::string& skin = battlePlayerModel->SkinAsset;
    if (skin.empty() || skin == BattleStartItem::kDefaultSkin) {
        Controls.Image->SetSprite(EmptySprite);
    } else if (skin != skinAsset) {
        // Set comes again every second, so a skin that is already loaded is not requested anew.
        GameController::Instance().StartRoutine(init(skin));
    }
    Controls.NameText->SetText(battlePlayerModel->UserName);
    if (side) writeTeam(*side);
}

void BattleDuelScreenTabItem::OnEnable() {
    const auto battle = BattleView::Current;
    // The side is kept by id and looked up again here, so no pointer into a battle that has gone
    // is used.
    const BattleViewTeam* side = battle && team ? battle->TeamGet(*team) : nullptr;
    if (side) writeTeam(*side);
}

void BattleDuelScreenTabItem::writeTeam(const BattleViewTeam& side) {
    Controls.KillsText->SetNumber(side.TotalKills);
    Controls.DeathsText->SetNumber(side.TotalDeaths);
    Controls.ScoresText->SetNumber(side.TotalScores);
}

// The name is taken by value because the load outlasts the call, and the player record it came
// from may be replaced meanwhile.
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
    BattleEndScreenTab::Describe(fields);
}

void BattleDuelScreenTab::SetItems() {
    const auto battle = BattleView::Current;
    const BattleViewPlayer* own = battle ? battle->Local() : nullptr;
    // Without the local player's record the cards keep what they show.
    if (!own) return;
    const BattleViewPlayer* other = nullptr;
    for (const BattleViewPlayer& player : battle->Players) {
        if (player.ActorId != own->ActorId) other = &player;
    }
    modelOwn = *own;
    modelOther = other ? std::optional(*other) : std::nullopt;
    Controls.LeftItem->Set(own, battle->TeamGet(own->TeamId));
    // With no opponent both arguments are null: the card fades its last player and keeps the last
    // numbers.
    Controls.RightItem->Set(other, other ? battle->TeamGet(other->TeamId) : nullptr);
}

void BattleDuelScreenTab::Clear() {
    // Only the player is forgotten here; the next Set without an opponent then hides the card
    // instead of fading the old one.
    Controls.RightItem->Clear();
}

void BattleDuelScreenTab::ShowStart() {
    _isStart = true;
    Show();
}

void BattleDuelScreenTab::ShowEnd() {
    // Checked before the flag changes, because Show goes on to the rewards when it is not a start.
    if (!BattleResult) throw Error("BattleDuelScreenTab: BattleResult not set");
    _isStart = false;
    Show();
}

void BattleDuelScreenTab::Show() {
    ShowWithEnd();
    OnUpdate();
    Controls.End.Rewards.SetActive(!_isStart);
    Controls.CenterText.SetActive(!_isStart);
    const auto icon = [this](size_t index) {
        // An icon missing from the list leaves the picture as it is.
        if (index < CenterIcons.size()) Controls.CenterImage->SetSprite(CenterIcons[index]);
    };
    const auto battle = BattleView::Current;
    const BattleViewPlayer* own = battle ? battle->Local() : nullptr;
    // Without a local player there is no side to judge the result from, so the start icon is used.
    if (_isStart || !own) {
        icon(3);
    } else {
        const BattleViewTeam* mine = battle->TeamGet(own->TeamId);
        const BattleViewTeam& other = battle->OtherTeam(own->TeamId);
        // The sign is read from the local player's side: 0 is a tie, below 0 a defeat, above 0 a
        // victory. If that side is not found, -1 makes it a defeat.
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
    Controls.End.SetLabels();
    if (!_isStart) ShowRewards();
}

void BattleDuelScreenTab::OnUpdate() {
    int step = 1;
    try {
        // Refresh advances `step` by reference, so its value survives the exception: a failure in
        // RefreshClock is reported with step 2.
        Refresh(step);
    } catch (const std::exception& error) {
        throw Error("BattleDuelScreenTab.Update {}: {}", step, error.what());
    }
}

void BattleDuelScreenTab::Refresh(int& step) {
    const auto battle = BattleView::Current;
    if (!battle) return;
    step = 2;
    RefreshClock(*battle, *Controls.Time, *Controls.TimeText, *Controls.TimeLabel);
    step = 4;
    Controls.End.SetLabels();
    step = 5;
    RefreshAutoenter(*battle, Controls.AutoenterText.GetNode(), *Controls.AutoenterText, GetClock().Time());
}

Routine BattleDuelScreenTab::updateStats() {
    while (_active) {
        // SetItems copes with a missing battle itself, so unlike the deathmatch loops this one
        // goes on until _active is cleared.
        SetItems();
        co_await Seconds{1};
    }
}

}  // namespace tarnwick
