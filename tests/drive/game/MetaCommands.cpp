/// What the meta-game's scenario tests read back from a client: the player as this client holds it, the settings and
/// what they are applied to, the arsenal's stat rows, the weapon upgrade's page, and in a battle how each avatar is
/// dressed and which weapon it holds, what the player's own weapon does, and where the touch controls stand.
#include "drive/Driver.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Text.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/WeaponState.h"
#include "game/battle/BattleController.h"
#include "game/core/AudioManager.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/core/LobbyController.h"
#include "game/locale/Locale.h"
#include "game/menus/ArsenalDescItem.h"
#include "game/menus/ArsenalScreen.h"
#include "game/menus/UpgradeItems.h"
#include "game/menus/UpgradePages.h"
#include "game/menus/UpgradeScreen.h"
#include "game/ui/ControlsLayout.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick::drive {
namespace {

/// "Assault Rare Capacity" for each chip, in the stored order.
Json ChipsOf(const std::vector<Chip>& chips) {
    Json names = Json::array();
    for (const Chip& chip : chips) names.push_back(chip.ToString());
    return names;
}

Json PlayerOf(const Character& character) {
    Json items = Json::array();
    for (const InventoryItemPtr& entry : character.Inventory.Items()) {
        items.push_back({{"id", entry->Item->Id},
                         {"quantity", entry->Quantity},
                         {"slot", EnumName(entry->QuickSlot)},
                         {"chips", ChipsOf(entry->Chips)}});
    }
    Json quests = Json::array();
    for (const UserDailyQuest& quest : character.DailyQuests.Items) {
        quests.push_back({{"id", quest.Id},
                          {"type", EnumName(quest.Type)},
                          {"state", EnumName(quest.State)},
                          {"count", quest.Count},
                          {"target", quest.TargetCount},
                          {"reward", quest.RewardMoney1}});
    }
    return {{"id", character.Id},
            {"name", character.Name},
            {"level", character.Level},
            {"exp", character.Experience},
            {"money", character.Money},
            {"crystals", character.Crystalls},
            {"chest_keys", character.ChestKeys},
            {"chips", ChipsOf(character.Chips)},
            {"items", std::move(items)},
            {"quests", std::move(quests)}};
}

Json SettingsOf(const GameController& root, World& world) {
    const Settings& settings = root.Settings;
    // The lobby's music, or else the root object's own source.
    Handle<audio::AudioSource> music = root.AudioSource;
    if (const Handle<LobbyController> lobby = world.FindComponent<LobbyController>()) {
        if (auto* source = lobby->GetNode().FindComponent<audio::AudioSource>()) music = Handle(source);
    }
    Json positions = Json::object();
    for (const auto& [name, at] : settings.ControlsPositions) positions[name] = {at.x, at.y, at.z};
    return {{"music", settings.MusicEnabled},
            {"sound", settings.SoundEnabled},
            {"volume", settings.Volume},
            {"fps_auto", settings.FpsAuto},
            {"fps60", settings.Fps60},
            {"invert_camera", settings.InvertCamera},
            {"sensitivity", settings.Sensitivity},
            {"lang", EnumName(settings.Lang)},
            {"tutorial_on_start", settings.ShowTutorialOnStartUp},
            {"controls_scale", settings.ControlsScale},
            {"controls_alpha", settings.ControlsAlpha},
            {"controls_positions", std::move(positions)},
            // What the settings act on, as the game finds it now.
            {"applied",
             {{"music_muted", music ? Json(music->Mute) : Json()},
              {"music_volume", music ? Json(music->Volume) : Json()},
              {"sfx_enabled", AudioManager::SfxEnabled()},
              {"sfx_volume", AudioManager::Volume()},
              {"frame_rate", world.Get<input::Device>().TargetFrameRate},
              {"battle_label", Locale::battle()}}}};
}

/// The stat rows of the open arsenal: text, and the arrow's picture or "-".
Json ArsenalRows(const ScreenManager& manager) {
    const Handle<ArsenalScreen> arsenal = manager.Screens.Arsenal.As<ArsenalScreen>();
    if (!arsenal || !arsenal->GetNode().IsActive()) return nullptr;
    Json rows = Json::array();
    for (Node* node : arsenal->Controls.DescHolder->Children()) {
        const auto* row = node->FindComponent<ArsenalDescItem>();
        if (node->IsBeingDestroyed() || !row) continue;
        const bool hasArrow = row->CompareImage && row->CompareImage->GetNode().IsActive();
        rows.push_back(
            {{"text", row->Text->GetText()},
             {"arrow", hasArrow && row->CompareImage->GetSprite() ? row->CompareImage->GetSprite()->Name : "-"}});
    }
    return {{"selected", arsenal->selectedItem ? Json(arsenal->selectedItem->Id) : Json()},
            {"busy", arsenal->IsBusy()},
            {"rows", std::move(rows)}};
}

/// The open weapon upgrade: its page, the weapon in the middle and its chips, the chosen chip, and the chip rows of a
/// chip page with whether each is chosen and tappable.
Json UpgradeOf(const ScreenManager& manager) {
    const Handle<UpgradeScreen> upgrade = manager.Screens.Upgrade.As<UpgradeScreen>();
    if (!upgrade || !upgrade->GetNode().IsActive()) return nullptr;
    const ItemWeaponPtr weapon = upgrade->CurrentWeapon();
    Json rows = Json::array();
    const UpgradeChipPage* page = nullptr;
    if (upgrade->ActiveState() == UpgradeScreen::ChooseChip) page = upgrade->Controls.State2.Get();
    if (upgrade->ActiveState() == UpgradeScreen::LoadChip) page = upgrade->Controls.State3.Get();
    if (page) {
        for (const Handle<UpgradeChipItemController>& row : page->chipItems) {
            if (!row) continue;
            rows.push_back({{"chip", row->Chip.ToString()},
                            {"selected", row->IsSelected()},
                            {"tappable", row->Controls.Button->IsInteractable()}});
        }
    }
    return {{"page", upgrade->ActiveState()},
            {"busy", upgrade->IsBusy},
            {"weapon", weapon ? Json(weapon->Id) : Json()},
            {"weapon_chips", ChipsOf(upgrade->CurrentWeaponChips())},
            {"chosen", upgrade->CurrentChip ? Json(upgrade->CurrentChip->ToString()) : Json()},
            {"rows", std::move(rows)}};
}

/// The player's own weapon in the battle: its chips, and what they make of it where it is fired and loaded.
Json ArmsOf(const BattlePlayerModel& model) {
    if (!model.Weapon) return nullptr;
    const ItemWeapon& weapon = *model.Weapon;
    Json arms = {{"weapon", weapon.Id},
                 {"chips", ChipsOf(weapon.Chips)},
                 {"damage", weapon.Damage()},
                 {"fire_rate", weapon.FireRate()},
                 {"capacity", weapon.Capacity()}};
    if (model.WeaponState) {
        arms["magazine"] = model.WeaponState->Count;
        arms["shot_damage"] = model.WeaponState->GetDamage(0);
    }
    return arms;
}

/// How a remote avatar looks on this client: the picture on its skinned meshes and the armour pieces it wears.
Json LookOf(const BasePlayerController& avatar) {
    Json look = Json::object();
    for (render::MeshRenderer* mesh :
         avatar.GetNode().GetComponentsInChildren<render::MeshRenderer>(Include::Inactive)) {
        if (mesh->IsSkinned() && mesh->MainTexture) {
            look["skin_picture"] = mesh->MainTexture->Name;
            break;
        }
    }
    if (const auto* remote = dynamic_cast<const NetworkPlayerController*>(&avatar)) {
        Json pieces = Json::array();
        for (const Handle<Node>& piece : remote->ArmorGO) {
            if (piece) pieces.push_back(piece->Name);
        }
        look["armor_pieces"] = std::move(pieces);
    }
    return look;
}

Json BattleLooks(const BattleController& battle, const GameController& root) {
    Json players = Json::array();
    for (const auto& [actor, model] : battle.PlayerModels) {
        if (!model) continue;
        Json entry = {{"actor", actor},
                      {"user", model->UserId},
                      {"weapon", model->WeaponId},
                      {"skin", model->Inventory.SkinAsset},
                      {"armor", model->Inventory.ArmorAsset ? Json(*model->Inventory.ArmorAsset) : Json()}};
        const auto avatar = battle.PlayerControllers.find(actor);
        if (avatar != battle.PlayerControllers.end() && avatar->second) entry["look"] = LookOf(*avatar->second);
        players.push_back(std::move(entry));
    }
    Json controls = Json::object();
    for (const Handle<Node>& node : root.Draggable) {
        if (!node) continue;
        const Vector3 at = node->LocalPosition();
        controls[node->Name]["position"] = {at.x, at.y, at.z};
        // As the settings keep it, whatever the screen's shape.
        const Vector3 kept = ControlsLayout::Stored(*node);
        controls[node->Name]["layout"] = {kept.x, kept.y, kept.z};
    }
    for (const Handle<Node>& node : root.ControlsToScale) {
        if (node) controls[node->Name]["scale"] = node->LocalScale().x;
    }
    for (const Handle<widgets::CanvasGroup>& group : root.ControlsToAlpha) {
        if (group) controls[group->GetNode().Name]["alpha"] = group->Alpha();
    }
    Json arms = battle.PlayerModel ? ArmsOf(*battle.PlayerModel) : Json();
    return {{"players", std::move(players)}, {"controls", std::move(controls)}, {"arms", std::move(arms)}};
}

}  // namespace

DRIVER_STATE(Meta) {
    const Handle<GameController>& root = GameController::Existing();
    if (!root) return;
    if (root->Character) state["player"] = PlayerOf(*root->Character);
    state["settings"] = SettingsOf(*root, driver.GetWorld());
    if (root->ScreenManager) {
        if (Json rows = ArsenalRows(*root->ScreenManager); !rows.is_null()) state["arsenal"] = std::move(rows);
        if (Json upgrade = UpgradeOf(*root->ScreenManager); !upgrade.is_null()) state["upgrade"] = std::move(upgrade);
    }
    if (BattleController::Instance) state["looks"] = BattleLooks(*BattleController::Instance, *root);
}

}  // namespace tarnwick::drive
