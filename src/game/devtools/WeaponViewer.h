#pragma once

#include <string>
#include <vector>

#include "engine/assets/Bundle.h"
#include "engine/scene/Template.h"
#include "game/devtools/DevWidgets.h"
#include "game/ui/widgets/PointerComponents.h"

namespace tarnwick {

namespace render {
class Animator;
class Camera;
}  // namespace render
namespace widgets {
class Button;
class Dropdown;
class Text;
class Toggle;
}  // namespace widgets
class CharacterEquipper;
class WeaponTestController;

/// One weapon name of the model viewer's list: a click puts that weapon into the preview character's hand.
class WeaponTestItemButton : public Component {
public:
    std::string Item;
    void Init(const std::string& item, WeaponTestController& controller);
};

/// The weapon model viewer: it downloads the weapon bundle from the developer asset host (the resources host, at
/// "/tarnwick/weapon/weapon"), lists its models, and puts the chosen one into a preview character's hand in the
/// pose and with the camera that go with it. It plays the shoot, run and death animations, fires the muzzle effect
/// while the shoot button is held, and its sliders edit the cameras and the muzzle effect on the spot.
///
/// Poses and cameras are indexed 0 (melee), 1 (light weapon) and 2 (any other).
class WeaponTestController : public Component, public FloatFieldOwner {
public:
    static constexpr std::string_view BundlePath = "/tarnwick/weapon/weapon";
    static constexpr std::string_view TemplateExtension = ".template";

    Handle<CharacterEquipper> Equipper;
    Handle<widgets::Button> LoadButton, UnLoadButton, ShowHideButton;
    Handle<Node> Holder;
    TemplateRef ItemTemplate;
    assets::Ref<assets::Bundle> bundle;
    Handle<render::Camera> Camera, EyeCamera;
    Handle<Node> WeaponCamerasHolder;
    std::vector<Handle<Node>> WeaponCameras;
    bool EyeCameraActive = false;
    Handle<render::Animator> Animator;
    Handle<widgets::Dropdown> CamDropdown, PoseDropdown;
    Handle<Node> Aim;
    Handle<Node> CameraControl;
    TemplateRef ShootEffect;
    /// Fires while it is held down, also once the pointer has slid off it.
    Handle<HeldDown> ShootButton;
    /// Seconds between shots.
    float ShootDelay = 0.5f;
    float ShootEffectScale = 1;
    float ShootEffectRandomDelta = 0;
    double lastShot = -1;
    Handle<Node> ShootCtrlGroup;
    /// The scene's switches for the run and death animations and the first-person view, and its "reset top".
    Handle<widgets::Toggle> RunToggle, DeadToggle, EyeToggle;
    Handle<widgets::Button> ResetTopButton;

    /// 0 for a path with "melee", else 1 for one with "light", else 2.
    static int PoseOf(std::string_view path);

    void ChangeCamera(int weaponType);
    void ChangeWeaponType(int weaponType);
    /// "shoot" also fires the muzzle effect.
    void AnimatorSetTrigger(const std::string& name);
    void AnimatorSetRun(bool run);
    void AnimatorSetDead(bool dead);
    void SetShootDelay(std::string_view val);
    void SetShootEffectScale(std::string_view val);
    void SetShootEffectRandomDelta(std::string_view val);
    /// Nothing for a name that the bundle lacks.
    void EquipWeapon(const std::string& item);
    void LoadFileRequest();
    /// A whole bundle as Base64, handed in by the hosting page.
    void OnFileLoaded(std::string_view base64);
    /// Lists the bundle's models, and keeps it.
    void ListBundle(assets::Ref<assets::Bundle> loaded);
    void UnloadBundle();

    float* FloatField(std::string_view name) override;

private:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;
    Routine download();
    std::vector<std::string> lines(std::string_view name) const;
};

/// What the two orbits share: a target, its distance within limits, yaw and pitch, and the lift above the target.
class OrbitControl : public Component {
public:
    Handle<Node> target;
    float distance = 5;
    float xSpeed = 120, ySpeed = 120;
    /// Degrees.
    float yMinLimit = -20, yMaxLimit = 80;
    float distanceMin = 0.5f, distanceMax = 15;
    /// Yaw and pitch, degrees.
    float x = 0, y = 0;
    float _posY = 1.5f;

    static float ClampAngle(float angle, float min, float max);

protected:
    void Describe(FieldTable& fields) override;
    /// Whether this frame turns at all: there is a target and the UI does not hold the input.
    bool CanTurn();
    /// Keeps the pitch and the distance, after the wheel, within their limits and puts the node on the orbit.
    void Place();
};

/// Orbits its node round a target, by the mouse: the left button turns, the right one raises and lowers, the wheel
/// comes closer. The cursor hides while a button drags, and shows again when the orbit is switched off. A rigid body
/// on the node keeps its rotation. O hands over to the keyboard orbit on the same node.
class MouseOrbitImproved : public OrbitControl {
private:
    void OnCreate() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    Vector2 _pos{0}, _delta{0};
};

/// The keyboard's orbit: the arrow keys turn round the target, the wheel comes closer. P hands back to the mouse.
class KeyOrbit : public OrbitControl {
private:
    void OnUpdate() override;
    void OnLateUpdate() override;
};

}  // namespace tarnwick
