/*
 * Starts the game up without a battle room, registers the avatar and the dummies by actor id, and
 * then lets the developer search for weapons, choose one and edit its features. Typing only raises
 * a flag that a routine turns into a list of results; a click on a result leads to ChangeWeapon,
 * which applies the saved overrides and builds the feature rows. A row's edit comes back through
 * WeaponFeatureChanged, which stores it, writes the file and works out a shotgun's total damage
 * again. Start-up order matters: the catalogue must be loaded before anyone is equipped, and the
 * row pools must exist before the first search or weapon change.
 */
#include "game/devtools/TestStand1Controller.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/UiSystem.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/PlayerCamera.h"
#include "game/backend/Utils.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/GrenadeController.h"
#include "game/battle/ProjectileController.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/LoadingController.h"
#include "game/core/Profile.h"
#include "game/devtools/TestDummyController.h"
#include "game/devtools/TestPlayerController.h"
#include "game/devtools/TestStandRows.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(TestStand1Controller);

namespace {

constexpr int kMaxHealth = 100;
constexpr int kAvatarId = 1;
constexpr int kDummyTeam = 1;
constexpr float kMessageSeconds = 2, kMessageFade = 0.5f;
// The feature key that ChangeWeapon leaves without a row.
constexpr std::string_view kNotListed = "rate";
// The keys by their place on the keyboard, right of P.
constexpr auto kLeftBracket = static_cast<input::Key>(47);
constexpr auto kRightBracket = static_cast<input::Key>(48);

/// Latin, Greek and Cyrillic letters, so that a name is found in any case in every language that has one.
std::string Lowered(std::string_view text) {
    return ToLower(text);
}

// Throws unless exactly one weapon has the id. The reference points into the catalogue's own list,
// so a caller that keeps the weapon copies the pointer, as ChangeWeapon does.
const ItemWeaponPtr& SingleWeapon(const std::string& id) {
    const auto& catalogue = GameController::Instance().Weapons;
    const auto matches = std::ranges::count_if(catalogue, [&](const ItemWeaponPtr& w) { return w->Id == id; });
    if (matches != 1) throw Error("The catalogue has {} weapons \"{}\"", matches, id);
    return *std::ranges::find_if(catalogue, [&](const ItemWeaponPtr& w) { return w->Id == id; });
}

}  // namespace

// Row pools.

Node& RowPool::Spawn(World& world) {
    // Rows may have been destroyed along with their parent; their handles are dropped first, since
    // the loop below uses each one without a check.
    std::erase_if(_rows, [](const Handle<Node>& row) { return !row; });
    for (const Handle<Node>& row : _rows) {
        if (row->IsActive()) continue;
        // A reused row would otherwise keep its old place among its siblings. Moved to the end
        // (index 4 of 5 children), rows appear in the order in which they are spawned.
        row->SetSiblingIndex(row->Parent() ? static_cast<int>(row->Parent()->Children().size()) - 1 : 0);
        row->SetActive(true);
        return *row;
    }
    Node& row = world.Instantiate(_original, _parent);
    _rows.emplace_back(row);
    return row;
}

void RowPool::DespawnAll() {
    // The rows stay in the list, switched off, for Spawn to hand out again.
    for (const Handle<Node>& row : _rows) {
        if (row) row->SetActive(false);
    }
}

// The stand.

void TestStand1Controller::Describe(FieldTable& fields) {
    fields("PlayerController", PlayerController);
    fields("ItemPrefab", ItemPrefab);
    fields("FeatureItemPrefab", FeatureItemPrefab);
    fields("NetworkUIPrefab", NetworkUIPrefab);
    fields("Holder", Holder);
    fields("FeatureHolder", FeatureHolder);
    fields("NetworkUIHolder", NetworkUIHolder);
    fields("MessageText", MessageText);
    fields("InputField", InputField);
    fields("ExportButton", ExportButton);
    fields("ImportButton", ImportButton);
    fields("GrenadeText", GrenadeText);
    fields("DummyControllers", DummyControllers);
    fields("TouchControls", TouchControls);
}

// An unknown id gives null here, and an empty handle in PlayerControllerGet, without adding an
// entry as operator[] would.
std::shared_ptr<BattlePlayerModel> TestStand1Controller::PlayerModelGet(int playerId) {
    const auto found = modelDict.find(playerId);
    return found != modelDict.end() ? found->second : nullptr;
}

Handle<BasePlayerController> TestStand1Controller::PlayerControllerGet(int playerId) {
    const auto found = playerDict.find(playerId);
    return found != playerDict.end() ? found->second : Handle<BasePlayerController>();
}

std::filesystem::path TestStand1Controller::savePath() const {
    return GetWorld().Get<Profile>().Folder() / ItemSaveData::FileName;
}

void TestStand1Controller::OnStart() {
    if (TouchControls) TouchControls->SetActive(GameController::IsMobile());
    StartRoutine(startUp());
}

Routine TestStand1Controller::startUp() {
    // Numbers are read and written with a decimal point on every machine (TestFeatureEditor), so the stand needs no
    // language of its own.
    // A rocket's burst is told to nobody, and a grenade goes off when it strikes a dummy, on every build.
    ProjectileController::IsOfflineMode = true;
    GrenadeController::OverrideExplodeOnContact = true;
    // An unreadable file stops the stand here, and is never written over.
    saveData = ItemSaveData::Load(savePath());

    if (InputField) {
        // Only notes the text and raises the flag. Several changes within one frame thus cost a
        // single search, made by searchLoop.
        InputField->OnValueChanged.Add(*this, [this](const std::string& text) {
            searchString = text;
            enableSearch = true;
        });
    }

    GameController& root = GameController::Instance();
    // Started on the game controller, so the routine belongs to it and not to the stand. The wait
    // below is needed because the items and weapons are read right after it.
    root.StartRoutine(root.Init());
    while (!GameController::IsInit) co_await NextFrame{};
    LoadingController::StopLoading();

    const std::vector<ItemPtr> everything = root.AllItems();
    if (PlayerController) {
        BattlePlayerModel& model = *PlayerController->model;
        model.Inventory.Items = everything;
        prepare(model, kAvatarId, *PlayerController);
    }
    for (size_t i = 0; i < DummyControllers.size(); ++i) {
        const Handle<TestDummyController>& dummy = DummyControllers[i];
        // An empty slot is skipped but keeps its number: with slot 1 empty, slots 0 and 2 get the
        // ids 2 and 4.
        if (!dummy) continue;
        BattlePlayerModel& model = *dummy->model;
        model.Inventory.Items = everything;
        model.TeamId = kDummyTeam;
        prepare(model, static_cast<int>(i) + 2, *dummy);
        if (NetworkUIPrefab && NetworkUIHolder) {
            Node& plate = GetWorld().Instantiate(NetworkUIPrefab, NetworkUIHolder);
            auto& ui = plate.Require<TestNetworkUIController>();
            ui.PlayerController = dummy;
            ui.MainPlayerController = PlayerController;
        }
    }

    // Before the search loop and the first ChangeWeapon, which both take rows from these pools.
    itemPool = RowPool(ItemPrefab, Holder);
    featurePool = RowPool(FeatureItemPrefab, FeatureHolder);
    StartRoutine(searchLoop());

    // Called while _isReady is still false, so ChangeWeapon keeps quiet about refused overrides;
    // the check at the end of start-up reports those of the whole file in one message.
    ChangeWeapon(std::string(FirstWeapon));
    if (PlayerController) PlayerController->Grenade = SingleWeapon(std::string(FirstGrenade));
    _isReady = true;
    // The numbers out of bounds stay in the file, unused, until the developer types others in their place.
    if (const std::vector<std::string> refused = saveData.Refusals(); !refused.empty()) {
        tellRefused(refused);
    }
}

void TestStand1Controller::tellRefused(const std::vector<std::string>& refused) {
    std::string lines;
    for (const std::string& line : refused) lines += (lines.empty() ? "" : "\n") + line;
    Log::Warning("The weapon overrides in {} left unused: {}", savePath().string(), lines);
    ShowMessage(lines);
}

// Sets health and id before the round is prepared, then enters the avatar in both tables. From
// then on the lookups by actor id, such as TestPlayerController::FindModel, can find it.
void TestStand1Controller::prepare(BattlePlayerModel& model, int actorId, BasePlayerController& avatar) {
    model.MaxHealth = kMaxHealth;
    model.ActorId = actorId;
    model.PrepareForRound(true);
    modelDict[actorId] = avatar.Model();
    playerDict[actorId] = avatar;
}

Routine TestStand1Controller::searchLoop() {
    while (true) {
        while (!enableSearch) co_await NextFrame{};
        // Lowered before the search, so that a change arriving during it raises the flag again and
        // is not lost.
        enableSearch = false;
        search();
    }
}

void TestStand1Controller::search() {
    // Cleared before the length check, so shortening the text below the minimum also empties the
    // list.
    itemPool.DespawnAll();
    if (searchString.size() < kShortestSearch) return;
    const std::string lowered = Lowered(searchString);
    for (const ItemWeaponPtr& weapon : GameController::Instance().Weapons) {
        // The id is compared exactly as typed, the localized name with case folded: "pi_" finds
        // the id "pi_5", while "PI_" can match only a name.
        const bool found = weapon->Id.find(searchString) != std::string::npos ||
                           Lowered(weapon->NameLocalized()).find(lowered) != std::string::npos;
        if (found) itemPool.Spawn(GetWorld()).Require<TestWeaponItem>().Set(weapon, *this);
    }
}

void TestStand1Controller::ChangeWeapon(const std::string& id) {
    const ItemWeaponPtr weapon = SingleWeapon(id);
    // A grenade leaves itemWeapon alone, so the gun stays in the hand. From then on weaponId names
    // the grenade and itemWeapon the last gun.
    if (weapon->Type == WeaponType::Grenade) {
        if (PlayerController) PlayerController->Grenade = weapon;
    } else {
        itemWeapon = weapon;
        if (PlayerController) PlayerController->LoadWeapon(id);
    }
    weaponId = id;
    // The pooled rows are about to be given to other features, so the old entries by code would
    // point at the wrong rows.
    featureEditors.clear();
    // Before the rows are built, so that they show the overridden numbers. The overrides go into
    // the catalogue's own weapon object, not into a copy.
    const std::vector<std::string> refused = saveData.Apply(*weapon);
    if (!refused.empty() && _isReady) tellRefused(refused);
    // Checked after the overrides are applied, so a saved "grainDmg" is kept and not replaced by
    // the total.
    if (weapon->Type == WeaponType::Shotgun && !weapon->Features->contains("grainDmg")) {
        // A shotgun's damage is worked out from its pellets: one whose data gives only the total starts its pellet
        // damage from that total, so that the first edit keeps the damage it had.
        (*weapon->Features)["grainDmg"] = weapon->DamageRaw();
    }

    // Choosing a weapon also closes the search results, whose text stays in the field.
    itemPool.DespawnAll();
    featurePool.DespawnAll();
    std::vector<std::string> keys;
    for (const auto& [key, value] : *weapon->Features) {
        if (key != kNotListed) keys.push_back(key);
    }
    // Text order, with case folded as a reader expects: "ACC" next to "acc".
    std::ranges::stable_sort(keys, [](const std::string& a, const std::string& b) { return Lowered(a) < Lowered(b); });
    for (const std::string& key : keys) {
        Node& node = featurePool.Spawn(GetWorld());
        node.Name = key;
        auto& row = node.Require<TestFeatureEditor>();
        // The row shares the weapon's own table, which is how an edit takes effect without being
        // copied back.
        row.Set(*this, key, weapon->Features);
        // A shotgun's "DAM" is a result, worked out in WeaponFeatureChanged; a number typed there
        // would be overwritten by the next edit.
        row.SetReadOnly(key == "DAM" && weapon->Type == WeaponType::Shotgun);
        featureEditors[key] = row;
    }
}

// Called by the row after it has put the number into the weapon's table, so what remains is the
// override, the file and the values that depend on it. The recomputed "DAM" is not stored as an
// override.
void TestStand1Controller::WeaponFeatureChanged(const std::string& code, float value) {
    saveData.Set(weaponId, code, value);
    writeFile();
    if (itemWeapon && itemWeapon->Type == WeaponType::Shotgun) {
        ItemWeapon::FeatureTable& features = *itemWeapon->Features;
        const auto pellet = features.find("grainDmg");
        // Damage per pellet times the number of pellets: 12 with 8 pellets gives 96. Without a
        // "grainDmg" entry the total becomes 0.
        features["DAM"] =
            (pellet != features.end() ? pellet->second : 0) * static_cast<float>(itemWeapon->BulletCount());
        const auto row = featureEditors.find("DAM");
        // Setting the row again refreshes its number without a change event, so this does not come
        // back here as another edit.
        if (row != featureEditors.end() && row->second) row->second->Set(*this, "DAM", itemWeapon->Features);
    }
}

void TestStand1Controller::writeFile() const {
    try {
        saveData.Save(savePath());
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        // Passed on after logging, so the caller learns that nothing was saved; TestFeatureEditor
        // catches it and keeps the edit in the weapon.
        throw;
    }
}

void TestStand1Controller::OnFileLoaded(std::string_view base64) {
    // The text below is only a view into these bytes, so they have to live until the parsing is
    // done.
    const Bytes bytes = FromBase64(base64);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The page puts one character ahead of the file.
    if (!text.empty()) text.remove_prefix(1);
    // Replaces the whole set of overrides and does not merge. If parsing throws, the old set and
    // the file stay as they were. The new numbers reach a weapon when ChangeWeapon next chooses
    // it.
    saveData = ItemSaveData::Parse(text);
    writeFile();
    if (const std::vector<std::string> refused = saveData.Refusals(); !refused.empty()) tellRefused(refused);
}

void TestStand1Controller::ShowMessage(const std::string& message) {
    // Both the waiting routine and a fade already under way are stopped; otherwise the earlier
    // message's fade would go on dimming the new text.
    messageCoroutine.Stop();
    if (!MessageText) return;
    GetTweens().Stop(*MessageText);
    messageCoroutine = StartRoutine(showMessage(message));
}

// Takes the message by value, because the routine outlives the call and a reference could dangle
// after the first wait.
Routine TestStand1Controller::showMessage(std::string message) {
    widgets::Text& text = *MessageText;
    text.SetText(message);
    text.SetAlpha(1);
    co_await Seconds{kMessageSeconds};
    // The handle is tested again, since the text may have been destroyed during the two seconds.
    // The message is gone after 2 + 0.5 seconds.
    if (MessageText) co_await MessageText->FadeTo(0, kMessageFade).SetEase(Ease::OutCubic);
}

// Late, so that the sensitivity shown is the one that the camera has just set.
void TestStand1Controller::OnLateUpdate() {
    const auto& input = GetWorld().Get<input::Input>();
    const auto& selected = GetWorld().Get<widgets::UiSystem>().Selected();
    // Without this test, an "f" typed into the search or a number field would also switch the
    // mouse grab.
    const bool isTyping = selected && selected.As<widgets::InputField>();
    if (!isTyping) {
        if (input.WasPressed(input::Key::F)) PlayerCamera::DisableMouseGrab = !PlayerCamera::DisableMouseGrab;
        // The camera itself changes the sensitivity on these keys.
        if (input.WasPressed(kLeftBracket) || input.WasPressed(kRightBracket)) {
            // Shown as a percentage: a sensitivity of 0.35 reads 35%.
            const float sensitivity = GameController::Instance().Settings.Sensitivity;
            ShowMessage(fmt::format("{}{}%", Locale::mouse_sensitivity_(), Round(sensitivity * 100)));
        }
    }
    // Written anew every frame, so a grenade chosen through ChangeWeapon shows up without a notice
    // of its own.
    if (GrenadeText && PlayerController && PlayerController->Grenade) {
        const ItemWeapon& grenade = *PlayerController->Grenade;
        GrenadeText->SetText(fmt::format("Граната: {} ({})", grenade.NameLocalized(), grenade.Id));
    }
}

}  // namespace tarnwick
