/*
 * Changes what a figure holds and wears by asking AssetManager for models and attaching them to
 * bones when they arrive. A weapon change empties the hand first and fills it from a callback,
 * while an armour change waits inside a routine for its set. Weapons go through a cached hand
 * bone, and armour is found again by its place among a bone's children, so the order of those
 * children matters.
 */
#include "game/avatar/CharacterEquipper.h"

#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldTable.h"
#include "game/avatar/ArmorInfo.h"
#include "game/core/AssetManager.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/MyExtensions.h"

namespace tarnwick {

TARNWICK_COMPONENT(CharacterEquipper);

void CharacterEquipper::Describe(FieldTable& fields) {
    fields("WeaponConnect", WeaponConnect);
    fields("Animator", Animator);
    fields("WeaponCameras", WeaponCameras);
}

int CharacterEquipper::WeaponPose(WeaponType type) {
    switch (type) {
        case WeaponType::Melee: return 0;
        case WeaponType::Pistol: return 1;
        case WeaponType::Heavy: return 3;
        default: return 2;
    }
}

// Heavy weapons have a pose of their own but share camera 2 with the types that fall to the
// default.
int CharacterEquipper::WeaponCameraIndex(WeaponType type) {
    switch (type) {
        case WeaponType::Melee: return 0;
        case WeaponType::Pistol: return 1;
        default: return 2;
    }
}

// Weapons.

RoutineHandle CharacterEquipper::EquipWeapon(std::string weaponId) {
    return GameController::Instance().StartRoutine(equipWeapon(std::move(weaponId)));
}

Routine CharacterEquipper::equipWeapon(std::string weaponId) {
    ItemWeaponPtr weapon;
    // Counts all matches instead of stopping at the first, so that a duplicate Id is caught as
    // well as a missing one. The throw comes before the hand is touched.
    int found = 0;
    for (const ItemWeaponPtr& each : GameController::Instance().Weapons) {
        if (each && each->Id == weaponId) weapon = each, ++found;
    }
    if (found != 1) throw Error("The catalogue has {} weapons of the Id \"{}\"", found, weaponId);

    hand(PathToGun);
    UnEquipWeapon();
    // A weapon without an asset is valid and leaves the hand empty.
    if (weapon->Asset.empty()) co_return;
    // The callback keeps its own copy of the weapon pointer, because the routine and its locals
    // end before the model needs to arrive.
    AssetManager::GetWeapon(weapon->Asset,
                            {*this, [this, weapon](const TemplateRef& model) { attachWeapon(*weapon, model); }});
    co_return;
}

void CharacterEquipper::attachWeapon(const ItemWeapon& weapon, const TemplateRef& model) {
    // The previous weapon is already gone at this point, so a failed load leaves an empty hand.
    if (!model) return;
    Node& instance = GetWorld().Instantiate(model);
    putInHand(instance);
    if (Animator) AfterLoadWeapon(weapon);
    if (!WeaponCameras.empty()) AfterLoadWeaponCamera(weapon);
    if (const Handle<physics::RigidBody> body = instance.GetComponentInChildren<physics::RigidBody>()) {
        // A kinematic body isn't moved by forces or gravity, so the weapon follows the hand.
        body->IsKinematic = true;
    }
}

void CharacterEquipper::EquipWeapon(const TemplateRef& weapon, bool /*isMelee*/, std::optional<std::string> pathToGun) {
    hand(pathToGun ? *pathToGun : PathToGun);
    UnEquipWeapon();
    putInHand(GetWorld().Instantiate(weapon));
}

void CharacterEquipper::putInHand(Node& model) {
    Weapon = model;
    const std::lock_guard lock(_handLock);
    Node& anchor = hand(PathToGun);
    // Two weapon changes can both be waiting for their models. Whichever arrives later clears away
    // what the other hung here, so the hand never keeps both.
    for (Node* child : anchor.Children()) {
        if (child != &model) child->Destroy();
    }
    SceneUtil::SetParent(model, anchor);
    SceneUtil::SetLayer(model, GetNode().GetLayer());
}

// The path counts only while WeaponConnect is unset. Once the bone is known, it is returned
// whatever path is passed.
Node& CharacterEquipper::hand(std::string_view path) {
    if (!WeaponConnect) WeaponConnect = GetNode().Get(path);
    return *WeaponConnect;
}

void CharacterEquipper::UnEquipWeapon() {
    if (Weapon) Weapon->Destroy();
    // Cleared at once, although the node itself lasts until the frame ends.
    Weapon = nullptr;
}

void CharacterEquipper::AfterLoadWeapon(const ItemWeapon& weapon) {
    Animator->SetInteger("weapon type", WeaponPose(weapon.Type));
    Animator->SetTrigger("reset top");
}

void CharacterEquipper::AfterLoadWeaponCamera(const ItemWeapon& weapon) {
    const int index = WeaponCameraIndex(weapon.Type);
    for (size_t i = 0; i < WeaponCameras.size(); ++i) {
        // An index beyond the list switches all the cameras off: with two cameras and index 2,
        // neither matches.
        if (WeaponCameras[i]) WeaponCameras[i]->GetNode().SetActive(static_cast<int>(i) == index);
    }
}

// The skin.

RoutineHandle CharacterEquipper::EquipSkin(std::optional<std::string> assetName) {
    if (!assetName || assetName->empty()) assetName = std::string(DefaultSkin);
    return AssetManager::GetSkin(*assetName,
                                 {*this, [this](const AssetManager::TextureRef& texture) { applySkin(texture); }});
}

void CharacterEquipper::applySkin(const assets::Ref<render::Texture>& texture) {
    // Inactive meshes are included, so that a part shown later already wears the skin.
    for (render::MeshRenderer* renderer : GetNode().GetComponentsInChildren<render::MeshRenderer>(Include::Inactive)) {
        if (renderer->IsSkinned()) renderer->MainTexture = texture;
    }
}

// Armour.

void CharacterEquipper::EquipArmor(std::optional<std::string> armorAsset) {
    GameController::Instance().StartRoutine(equipArmor(std::move(armorAsset)));
}

Routine CharacterEquipper::equipArmor(std::optional<std::string> armorAsset) {
    while (isArmorBusy) co_await NextFrame{};
    // Cleared on every way out, a failure included, unless the figure is gone by then.
    isArmorBusy = true;
    // The shared life record can still be read after the figure is destroyed, when the flag itself
    // can't be touched.
    const ScopeGuard done([this, life = std::shared_ptr<const Life>(GetLife())] {
        if (life->IsAlive) isArmorBusy = false;
    });

    Received<TemplateRef> set;
    if (armorAsset && !armorAsset->empty()) co_await AssetManager::GetArmor(*armorAsset, set);
    // No name, an empty name and a failed load all end up as null here, and each just takes the
    // armour off.
    const TemplateRef original = set.ValueOr(nullptr);
    if (!original) {
        // The cast picks the overload that changes the pieces at once, not the one that starts
        // another routine.
        EquipArmor(static_cast<const ArmorInfo*>(nullptr));
        co_return;
    }
    // The set's root only lists its pieces; a copy of it is read and dropped.
    Node& copy = GetWorld().Instantiate(original);
    // The copy must outlive the EquipArmor call below, which reads the pieces through a pointer
    // into it. This guard runs before the one that clears isArmorBusy, so the copy is gone before
    // a waiting change goes on.
    const ScopeGuard dropped([&copy] { copy.DestroyNow(); });
    const Handle<ArmorInfo> info = copy.GetComponent<ArmorInfo>();
    if (!info) Log::Error("The armour \"{}\" has no pieces", *armorAsset);
    EquipArmor(info.Get());
}

void CharacterEquipper::EquipArmor(const ArmorInfo* armor) {
    takeArmorOff();
    if (!armor) return;
    const std::pair<std::string_view, const TemplateRef*> pieces[] = {
        {TorsoPath, &armor->Torso},       {HeadPath, &armor->Head},       {LeftArmPath, &armor->LeftArm},
        {RightArmPath, &armor->RightArm}, {LeftLegPath, &armor->LeftLeg}, {RightLegPath, &armor->RightLeg},
    };
    const Layer layer = GetNode().Get(TorsoPath).GetLayer();
    for (const auto& [path, piece] : pieces) {
        // A set may lack some pieces; their bones stay bare, since the old armour is already off.
        if (!*piece) continue;
        Node& instance = GetWorld().Instantiate(*piece, GetNode().Get(path));
        SceneUtil::SetLayer(instance, layer);
    }
}

// The right arm can't simply be emptied: PathToGun runs on through that bone to the hand, so the
// hand and its weapon would go too.
void CharacterEquipper::takeArmorOff() {
    // These bones hold nothing but armour.
    for (const std::string_view path : {TorsoPath, HeadPath, LeftArmPath}) {
        MyExtensions::DestroyAllChildren(GetNode().Get(path));
    }
    // These hold a bone of their own first. Whatever follows it is armour: the piece that is on, and one that a
    // change earlier in this frame took off but that stays until the frame ends.
    for (const std::string_view path : {RightArmPath, LeftLegPath, RightLegPath}) {
        // Works on a copy of the list and starts at 1. For a bone followed by one armour piece,
        // index 0 stays and index 1 goes.
        const std::vector<Node*> children = GetNode().Get(path).Children();
        for (size_t i = 1; i < children.size(); ++i) children[i]->Destroy();
    }
}

}  // namespace tarnwick
