/*
 * Fills one scoreboard row. The two public Init calls say whom the row stands for and keep just a
 * number: setting an actor clears the team and the other way round. Refresh then looks that number
 * up in the current battle, on each update as well as at once, so the texts follow the battle
 * without the owner's help. The picture takes another path: init loads it in a routine when a
 * player is set.
 */
#include "game/battle_ui/BattleStartItem.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/GameController.h"
#include "game/core/ImageLoader.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleStartItem);

void BattleStartItem::Describe(FieldTable& fields) {
    fields("EmptySprite", EmptySprite);
    fields("IsOwn", IsOwn);
}

void BattleStartItem::Init(const BattleViewPlayer* model, int number, bool isMain) {
    IsMain = isMain;
    _teamId.reset();
    _actorId = model ? std::optional(model->ActorId) : std::nullopt;
    Controls.NumberText->SetNumber(number);
    Refresh();
    if (!model) {
        Controls.Pic->SetSprite(EmptySprite);
    } else if (model->SkinAsset.empty() || model->SkinAsset != skinAsset) {
        // Owners may set the same player again and again; a skin equal to the last one loaded
        // starts no new load.
        GameController::Instance().StartRoutine(init(model->SkinAsset));
    }
}

Routine BattleStartItem::init(std::string asset) {
    if (asset.empty() || asset == kDefaultSkin) {
        Controls.Pic->SetSprite(EmptySprite);
        co_return;
    }
    ImageLoader* loader = GetNode().FindComponent<ImageLoader>();
    if (!loader) loader = &GetNode().AddComponent<ImageLoader>();
    loader->Image = Controls.Pic;
    // A peer chose this name: it is only ever a skin's asset name, never an address to fetch.
    co_await loader->LoadSkin(asset);
    // Set only once the load is through, so a load that throws leaves the old name and the next
    // Init tries again.
    skinAsset = asset;
}

void BattleStartItem::Init(const BattleViewTeam& team) {
    _teamId = team.Id;
    _actorId.reset();
    Refresh();
}

// A team line wins over a player. An actor number that the battle no longer lists falls through to
// the dashes, just like an empty slot.
void BattleStartItem::Refresh() {
    Controls.Background.SetActive(!IsMain);
    Controls.BackgroundActive.SetActive(IsMain);
    Controls.PlusImage.SetActive(!IsMain && !_teamId);
    const auto battle = BattleView::Current;
    if (_teamId) {
        const BattleViewTeam* team = battle ? battle->TeamGet(*_teamId) : nullptr;
        Controls.Pic.SetActive(false);
        Controls.NumberText->SetText("");
        Controls.ScoresText->SetText("");
        Controls.DeathsText->SetText("");
        if (team) {
            Controls.NameText->SetText(Locale::players_left_the_match(team->Left));
            Controls.KillsText->SetNumber(team->SavedKills);
        }
        return;
    }
    Controls.Pic.SetActive(true);
    const BattleViewPlayer* model = nullptr;
    if (battle && _actorId) {
        for (const BattleViewPlayer& player : battle->Players) {
            if (player.ActorId == *_actorId) model = &player;
        }
    }
    if (model) {
        Controls.NameText->SetText(model->UserName);
        Controls.ScoresText->SetNumber(model->Scores);
        Controls.KillsText->SetNumber(model->Kills);
        Controls.DeathsText->SetNumber(model->Deaths);
        return;
    }
    if (!IsOwn) Controls.NameText->SetText("<" + Locale::empty() + ">");
    for (const auto* text : {&Controls.ScoresText, &Controls.KillsText, &Controls.DeathsText}) (*text)->SetText("-");
}

}  // namespace tarnwick
