#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/backend/Enums.h"

namespace tarnwick {

class ArmorInfo;
class ItemWeapon;
namespace render {
class Animator;
class Camera;
}  // namespace render

/// Dresses a figure outside battle: the weapon in its right hand with the pose that goes with it, armour pieces on
/// six bones and the skin picture. It sits on the node that carries the figure's style, and every path below is
/// relative to that node. Models come from the bundles "weapon", "armor" and "skins"; each change shows when its
/// model arrives, and a model that cannot be loaded leaves its place empty.
///
///     <node name="hero" style="figure"><CharacterEquipper Animator="model"/></node>
///
/// Weapon and armour changes run on the root object, so that a figure that is switched off meanwhile still gets
/// them. Armour changes on one figure run one at a time, and each first takes off what the last one put on.
class CharacterEquipper : public Component {
public:
    static constexpr std::string_view PathToGun =
        "model/root_bone_jnt/spine1/spine2/R_shoulder_NO_ANIM/R_arm_jnt/R_hand_jnt";
    static constexpr std::string_view TorsoPath = "model/root_bone_jnt/torso_jnt";
    static constexpr std::string_view HeadPath = "model/root_bone_jnt/spine1/spine2/neck_NO_ANIM/head_jnt";
    static constexpr std::string_view LeftArmPath = "model/root_bone_jnt/spine1/spine2/L_shoulder_NO_ANIM/L_arm_jnt";
    static constexpr std::string_view RightArmPath = "model/root_bone_jnt/spine1/spine2/R_shoulder_NO_ANIM/R_arm_jnt";
    static constexpr std::string_view LeftLegPath = "model/root_bone_jnt/L_leg_jnt";
    static constexpr std::string_view RightLegPath = "model/root_bone_jnt/R_leg_jnt";
    /// Shown when no skin is named.
    static constexpr std::string_view DefaultSkin = "Vesko";

    /// The hand bone, found on the first weapon change.
    Handle<Node> WeaponConnect;
    /// The held weapon's model, or none.
    Handle<Node> Weapon;
    /// Optional: gets the weapon's pose.
    Handle<render::Animator> Animator;
    /// Optional, by the weapon's camera index: only the weapon's own is active.
    std::vector<Handle<render::Camera>> WeaponCameras;
    /// From the start of an armour change until its pieces are on.
    bool isArmorBusy = false;

    /// The animator's "weapon type" for a weapon of this type.
    static int WeaponPose(WeaponType type);
    /// The index into WeaponCameras for a weapon of this type.
    static int WeaponCameraIndex(WeaponType type);

    /// The catalogue's weapon of that Id goes into the hand when its model arrives; an Id that is not exactly once
    /// in the catalogue is an error, and the hand keeps what it holds. The routine ends at once.
    RoutineHandle EquipWeapon(std::string weaponId);
    /// Puts this model into the hand now, with no pose. `isMelee` is not used.
    void EquipWeapon(const TemplateRef& weapon, bool isMelee, std::optional<std::string> pathToGun = std::nullopt);
    /// Takes the held weapon away at the end of the frame.
    void UnEquipWeapon();
    /// The skin `assetName` (DefaultSkin for none) on every skinned mesh below; one that cannot be loaded shows the
    /// meshes' own picture.
    RoutineHandle EquipSkin(std::optional<std::string> assetName);
    /// Takes the armour off and, unless `armorAsset` is none or its set cannot be loaded, puts that set on.
    void EquipArmor(std::optional<std::string> armorAsset);
    /// Takes the armour off and puts these pieces on, if any.
    void EquipArmor(const ArmorInfo* armor);

    /// The weapon's pose, and then the top layer starts over in it.
    void AfterLoadWeapon(const ItemWeapon& weapon);
    void AfterLoadWeaponCamera(const ItemWeapon& weapon);

protected:
    void Describe(FieldTable& fields) override;

private:
    Routine equipWeapon(std::string weaponId);
    void attachWeapon(const ItemWeapon& weapon, const TemplateRef& model);
    /// The new model becomes the hand's only child.
    void putInHand(Node& model);
    Node& hand(std::string_view path);
    void applySkin(const assets::Ref<render::Texture>& texture);
    Routine equipArmor(std::optional<std::string> armorAsset);
    void takeArmorOff();

    std::mutex _handLock;
};

}  // namespace tarnwick
