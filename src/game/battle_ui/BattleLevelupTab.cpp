/*
 * Shows the congratulation on a new level with its money, its crystals and the weapons that open
 * at it. The tab's Show empties both lists, creates a line from a template for each entry and then
 * shows itself. Weapon lines get their text at once and their picture later, from a routine. The
 * OK button just hides the node, and the end sequence of BattleScreen waits for that.
 */
#include "game/battle_ui/BattleLevelupTab.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/core/AssetManager.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/Sequences.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleLevelupRewardItem);
TARNWICK_COMPONENT(BattleLevelupModeItem);
TARNWICK_COMPONENT(BattleLevelupTab);

void BattleLevelupRewardItem::Init(const assets::Ref<render::Sprite>& sprite, const std::string& label, int count) {
    Controls.Image->SetSprite(sprite);
    Controls.LabelText->SetText(label);
    Controls.ValueText->SetNumber(count);
}

void BattleLevelupRewardItem::Init(const ItemWeapon& weapon) {
    // The routine is started on the GameController and runs on while the rest of the line is
    // filled.
    GameController::Instance().StartRoutine(loadImage(weapon.Asset));
    Controls.LabelText->SetText(weapon.NameLocalized());
    Controls.ValueText.SetActive(false);
}

Routine BattleLevelupRewardItem::loadImage(std::string itemAsset) {
    // Taken before the wait: the tab may destroy this line while the picture loads, and afterwards
    // the handle is tested instead of a member being read.
    const Handle<widgets::Image> image = Controls.Image.Get();
    Received<AssetManager::SpriteRef> preview;
    co_await AssetManager::GetWeaponPreview(itemAsset, preview, false);
    // A weapon without a picture keeps the authored one; a line that has gone wants none.
    if (const AssetManager::SpriteRef picture = preview.ValueOr(nullptr); picture && image) image->SetSprite(picture);
}

void BattleLevelupTab::Describe(FieldTable& fields) {
    fields("Sprites", Sprites);
    fields("LevelupItemPrefab", LevelupItemPrefab);
    fields("LevelupArsenalItemPrefab", LevelupArsenalItemPrefab);
    fields("ModeItemPrefab", ModeItemPrefab);
}

void BattleLevelupTab::OnCreate() {
    Controls.OkButton->OnClick.Add(*this, [this] { GetNode().SetActive(false); });
}

void BattleLevelupTab::Show(int level, int moneyChange, int crystalsChange) {
    const auto sprite = [this](std::string_view name) {
        // The null test comes before the name is read, so empty entries in Sprites are passed
        // over.
        return Single(Sprites, fmt::format("level-up picture \"{}\"", name),
                      [name](const auto& sprite) { return sprite && sprite->Name == name; });
    };
    Controls.Title->SetText(Locale::level_0(level));
    Controls.Title2->SetText(Locale::congratulation_on_your_new_level());
    Controls.ModeLabel->SetText(Locale::new_mode());
    Controls.ModeScroll.SetActive(false);
    Controls.RewardsLabel->SetText(Locale::reward());
    for (Node* line : Controls.RewardHolder->Children()) line->Destroy();
    const auto line = [this](const TemplateRef& prefab, Node& holder) -> BattleLevelupRewardItem& {
        return GetWorld().Instantiate(prefab, &holder).Require<BattleLevelupRewardItem>();
    };
    // Zero or a negative change makes no line: with 100 money and 0 crystals the list holds the
    // coin line alone.
    if (moneyChange > 0)
        line(LevelupItemPrefab, *Controls.RewardHolder).Init(sprite("coin"), Locale::coins(), moneyChange);
    if (crystalsChange > 0) {
        line(LevelupItemPrefab, *Controls.RewardHolder).Init(sprite("crystall"), Locale::crystalls(), crystalsChange);
    }
    Controls.ItemsLabel->SetText(Locale::new_items_available());
    for (Node* old : Controls.ItemsHolder->Children()) old->Destroy();
    int unlocked = 0;
    for (const ItemWeaponPtr& weapon : GameController().Weapons) {
        // The level must match exactly: for level 5 a weapon with MinLevel 5 is listed and one
        // with MinLevel 4 is not.
        if (!weapon || weapon->MinLevel != level) continue;
        line(LevelupArsenalItemPrefab, *Controls.ItemsHolder).Init(*weapon);
        ++unlocked;
    }
    // A level that opens no weapon hides the whole scroll area.
    Controls.ItemsScroll.SetActive(unlocked > 0);
    BaseScreenTab::Show();
}

}  // namespace tarnwick
