#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/devtools/ItemSaveData.h"

namespace tarnwick {

namespace widgets {
class Button;
class InputField;
class Text;
}  // namespace widgets
class BasePlayerController;
class BattlePlayerModel;
class ItemWeapon;
class TestDummyController;
class TestFeatureEditor;
class TestPlayerController;

/// Copies of one row template below one parent, switched off instead of destroyed and handed out again.
class RowPool {
public:
    RowPool() = default;
    RowPool(TemplateRef original, Handle<Node> parent) : _original(std::move(original)), _parent(std::move(parent)) {}

    /// An active row, last in its parent.
    Node& Spawn(World& world);
    void DespawnAll();

private:
    TemplateRef _original;
    Handle<Node> _parent;
    std::vector<Handle<Node>> _rows;
};

/// The weapon test stand: a scene in which a developer shoots the catalogue's weapons at target dummies, without a
/// battle room, and tunes each weapon's features live. Every edit goes into the catalogue's weapon at once and into
/// the profile's overrides file, which is applied again whenever that weapon is chosen.
///
/// The stand starts the game up itself. The avatar and the dummies find each other through the stand's tables by
/// actor id: 1 is the avatar, and the dummies follow from 2 in their order.
class TestStand1Controller : public Component {
public:
    static constexpr std::string_view FirstWeapon = "pi_5";
    static constexpr std::string_view FirstGrenade = "gr_1_1";
    /// Fewer characters than this search for nothing.
    static constexpr size_t kShortestSearch = 2;

    Handle<TestPlayerController> PlayerController;
    TemplateRef ItemPrefab, FeatureItemPrefab, NetworkUIPrefab;
    Handle<Node> Holder, FeatureHolder, NetworkUIHolder;
    Handle<widgets::Text> MessageText;
    Handle<widgets::InputField> InputField;
    Handle<widgets::Button> ExportButton, ImportButton;
    Handle<widgets::Text> GrenadeText;
    std::vector<Handle<TestDummyController>> DummyControllers;
    /// Shown on a phone build only: the pad that turns the view where the mouse would.
    Handle<Node> TouchControls;

    /// For as long as the process runs; a new stand overwrites them by id.
    static inline std::map<int, std::shared_ptr<BattlePlayerModel>> modelDict;
    static inline std::map<int, Handle<BasePlayerController>> playerDict;
    /// The rows now shown, by feature code.
    static inline std::map<std::string, Handle<TestFeatureEditor>> featureEditors;

    static std::shared_ptr<BattlePlayerModel> PlayerModelGet(int playerId);
    static Handle<BasePlayerController> PlayerControllerGet(int playerId);

    /// The overrides file of this profile.
    std::filesystem::path savePath() const;
    const ItemSaveData& SaveData() const { return saveData; }
    /// The weapon last chosen, grenades included; empty before the first.
    const std::string& WeaponId() const { return weaponId; }
    /// Whether start-up has finished.
    bool IsReady() const { return _isReady; }

    /// Shows the weapon's features, and puts a gun in the avatar's hand or a grenade in its pocket. Throws for an id
    /// that is not exactly once in the catalogue, before anything changes.
    void ChangeWeapon(const std::string& id);
    /// Stores and saves a feature row's edit.
    void WeaponFeatureChanged(const std::string& code, float value);
    /// Takes a whole overrides file handed in by a page, as Base64 of UTF-8 text behind one leading character.
    void OnFileLoaded(std::string_view base64);
    /// For two seconds, then it fades.
    void ShowMessage(const std::string& message);

private:
    void Describe(FieldTable& fields) override;
    void OnStart() override;
    void OnLateUpdate() override;

    Routine startUp();
    Routine searchLoop();
    Routine showMessage(std::string message);
    void search();
    void prepare(BattlePlayerModel& model, int actorId, BasePlayerController& avatar);
    void writeFile() const;
    /// Says which overrides are not used, and why.
    void tellRefused(const std::vector<std::string>& refused);

    RowPool itemPool, featurePool;
    std::string searchString;
    bool enableSearch = false;
    std::string weaponId;
    std::shared_ptr<ItemWeapon> itemWeapon;
    ItemSaveData saveData;
    RoutineHandle messageCoroutine;
    bool _isReady = false;
};

}  // namespace tarnwick
