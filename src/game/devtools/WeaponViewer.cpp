/*
 * Runs a weapon preview scene and the two camera orbits that go with it. The controller downloads
 * a bundle when it is created, keeps it and makes one row for each line of its "list" text. A
 * click on a row leads back to the controller, which looks up the model's path in the "paths"
 * text, derives a pose from it and sets cameras, animator, dropdowns and sliders to match. The
 * orbits turn input into yaw, pitch, distance and lift, then place their node in the late update,
 * testing CanTurn before Place because Place dereferences the target.
 */
#include "game/devtools/WeaponViewer.h"

#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/net/WebRequest.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/UiSystem.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/CharacterEquipper.h"
#include "game/avatar/ShootEffectController.h"
#include "game/backend/Utils.h"
#include "game/core/Config.h"
#include "game/devtools/TestStandRows.h"

namespace tarnwick {

TARNWICK_COMPONENT(WeaponTestItemButton);
TARNWICK_COMPONENT(WeaponTestController);
TARNWICK_COMPONENT(MouseOrbitImproved);
TARNWICK_COMPONENT(KeyOrbit);

namespace {

// In order: the factor on every turn, distance per wheel unit, lift per pixel, and the bound of
// the lift in both directions. A wheel reading of 0.1 brings the node 5 * 0.1 = 0.5 closer.
constexpr float kOrbitFactor = 0.02f, kWheelZoom = 5, kLift = 0.05f, kHighestLift = 5;
/// A pixel of mouse movement counts as much as on the mouse axes: a tenth of a unit.
constexpr float kPixel = 0.1f;
/// The keyboard orbit turns by its factor once per frame at this rate, whatever the real one.
constexpr float kFrameRate = 60;

bool IsUiSelected(World& world) {
    return static_cast<bool>(world.Get<widgets::UiSystem>().Selected());
}

/// Places an orbiting node: pitch `y`, yaw `x`, `distance` behind the target, raised by `lift`.
void Orbit(Node& node, const Node& target, float x, float y, float distance, float lift) {
    const Quaternion rotation = Euler(y, x, 0);
    node.SetRotation(rotation);
    // The lift is added after the rotation, so it stays vertical at any pitch. With both angles 0,
    // a distance of 5 and a lift of 1.5, the node stands at the target plus (0, 1.5, -5).
    node.SetPosition(rotation * Vector3(0, 0, -distance) + target.Position() + Vector3(0, lift, 0));
}

}  // namespace

// Rows.

void WeaponTestItemButton::Init(const std::string& item, WeaponTestController& controller) {
    Item = item;
    if (const auto text = GetNode().GetComponentInChildren<widgets::Text>()) text->SetText(item);
    // The handle is tested at the click, not here, so a row whose handle has become empty does
    // nothing.
    const Handle<WeaponTestController> viewer = controller;
    GetNode().Require<widgets::Button>().OnClick.Add(*this, [this, viewer] {
        if (viewer) viewer->EquipWeapon(Item);
    });
}

// The viewer.

void WeaponTestController::Describe(FieldTable& fields) {
    // The three shot settings are not in this table: FloatField hands them out by name instead.
    fields("Equipper", Equipper);
    fields("LoadButton", LoadButton);
    fields("UnLoadButton", UnLoadButton);
    fields("ShowHideButton", ShowHideButton);
    fields("Holder", Holder);
    fields("ItemTemplate", ItemTemplate);
    fields("Camera", Camera);
    fields("EyeCamera", EyeCamera);
    fields("WeaponCamerasHolder", WeaponCamerasHolder);
    fields("WeaponCameras", WeaponCameras);
    fields("EyeCameraActive", EyeCameraActive);
    fields("Animator", Animator);
    fields("CamDropdown", CamDropdown);
    fields("PoseDropdown", PoseDropdown);
    fields("Aim", Aim);
    fields("CameraControl", CameraControl);
    fields("ShootEffect", ShootEffect);
    fields("ShootButton", ShootButton);
    fields("ShootCtrlGroup", ShootCtrlGroup);
    fields("RunToggle", RunToggle);
    fields("DeadToggle", DeadToggle);
    fields("EyeToggle", EyeToggle);
    fields("ResetTopButton", ResetTopButton);
}

int WeaponTestController::PoseOf(std::string_view path) {
    // The first match decides, so "melee/light_sword.template" gives 0 and not 1. The search is
    // case-sensitive.
    if (path.find("melee") != std::string_view::npos) return 0;
    if (path.find("light") != std::string_view::npos) return 1;
    return 2;
}

// The pointer leads into this component: a write through it counts from the next shot on, and it
// must not outlive the component. Callers have to expect null for an unknown name.
float* WeaponTestController::FloatField(std::string_view name) {
    if (name == "ShootDelay") return &ShootDelay;
    if (name == "ShootEffectScale") return &ShootEffectScale;
    if (name == "ShootEffectRandomDelta") return &ShootEffectRandomDelta;
    return nullptr;
}

// Every control is optional, hence the test before each subscription. The toggles report later
// changes only; their positions at the start are not read here.
void WeaponTestController::OnCreate() {
    if (UnLoadButton) UnLoadButton->OnClick.Add(*this, [this] { UnloadBundle(); });
    if (ShowHideButton) {
        ShowHideButton->OnClick.Add(*this, [this] {
            if (Holder) Holder->SetActive(!Holder->IsActive());
        });
    }
    if (LoadButton) LoadButton->OnClick.Add(*this, [this] { LoadFileRequest(); });
    if (CamDropdown) CamDropdown->OnValueChanged.Add(*this, [this](int index) { ChangeCamera(index); });
    if (PoseDropdown) PoseDropdown->OnValueChanged.Add(*this, [this](int index) { ChangeWeaponType(index); });
    if (RunToggle) RunToggle->OnValueChanged.Add(*this, [this](bool isOn) { AnimatorSetRun(isOn); });
    if (DeadToggle) DeadToggle->OnValueChanged.Add(*this, [this](bool isOn) { AnimatorSetDead(isOn); });
    if (EyeToggle) EyeToggle->OnValueChanged.Add(*this, [this](bool isOn) { EyeCameraActive = isOn; });
    if (ResetTopButton) ResetTopButton->OnClick.Add(*this, [this] { AnimatorSetTrigger("reset top"); });
    ShootDelay = 0.5f;
    ShootEffectScale = 1;
    // Starts with the melee camera. The call is direct, so the dropdown is not moved by it.
    ChangeCamera(0);
    // The rows appear only when this routine gets its answer; until then bundle is null and the
    // rest of the viewer already runs.
    StartRoutine(download());
}

Routine WeaponTestController::download() {
    // The viewer does not start the game, so the addresses are worked out here.
    Config::SetServerAddresses();
    // BundlePath begins with a slash, so slashes at the end of the host are dropped to keep the
    // joined address from having two in a row.
    std::string host = Config::ResourcesUrl();
    while (host.ends_with('/')) host.pop_back();
    net::WebRequest request(host + std::string(BundlePath));
    co_await request;
    if (request.HasFailed()) {
        Log::Warning("The weapon bundle did not come: {}", request.ErrorText());
        co_return;
    }
    // If Parse throws, ListBundle is not reached: bundle keeps its value and no row is made.
    try {
        ListBundle(assets::Bundle::Parse("weapon", request.Text(), GetWorld().Content()));
    } catch (const std::exception& error) {
        Log::Warning("The weapon bundle cannot be read: {}", error.what());
    }
}

// Without a bundle, or without a text of that name, the result is empty, so callers simply loop
// over nothing. Carriage returns go first: a line ending in one would fail the ends_with test in
// EquipWeapon.
std::vector<std::string> WeaponTestController::lines(std::string_view name) const {
    const auto text =
        bundle && bundle->Contains(assets::TextAsset::Kind, name) ? bundle->Get<assets::TextAsset>(name) : nullptr;
    if (!text) return {};
    std::string all = text->Text;
    std::erase(all, '\r');
    std::vector<std::string> result;
    for (const std::string_view line : Split(all, '\n')) result.emplace_back(line);
    return result;
}

void WeaponTestController::ListBundle(assets::Ref<assets::Bundle> loaded) {
    // The member has to be set before lines() is called, which reads from it. The bundle is kept
    // even when there is no holder or row template, so EquipWeapon can still use it.
    bundle = std::move(loaded);
    const std::vector<std::string> names = lines("list");
    Log::Info("L: {}", names.size());
    if (!Holder || !ItemTemplate) return;
    for (const std::string& name : names) {
        Node& row = GetWorld().Instantiate(ItemTemplate, Holder);
        row.Require<WeaponTestItemButton>().Init(name, *this);
    }
}

// The weapon is taken out of the hand before the bundle that its model came from is let go. Only
// children with a row component are destroyed; other nodes under Holder stay.
void WeaponTestController::UnloadBundle() {
    if (Equipper) Equipper->UnEquipWeapon();
    bundle = nullptr;
    if (!Holder) return;
    for (Node* row : Holder->Children()) {
        if (row->FindComponent<WeaponTestItemButton>()) row->Destroy();
    }
}

void WeaponTestController::LoadFileRequest() {
    Log::Info("LoadFileRequest");
}

void WeaponTestController::OnFileLoaded(std::string_view base64) {
    // Parse gets a view into these bytes, so they must live until it returns.
    const Bytes bytes = FromBase64(base64);
    // ListBundle only adds rows, so the old ones have to go first, or both lists would stand under
    // Holder together.
    UnloadBundle();
    ListBundle(assets::Bundle::Parse(
        "weapon", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), GetWorld().Content()));
}

// Nothing changes until both the model and its path are found. From then on camera and pose follow
// the weapon, even when there is no Equipper to hold it.
void WeaponTestController::EquipWeapon(const std::string& item) {
    if (!bundle || !bundle->Contains(Template::Kind, item)) return;
    const TemplateRef model = bundle->Get<Template>(item);
    // Paths are matched by their end against the lowercase name: "Rifle" looks for a line ending
    // in "rifle.template", and the first such line is taken.
    const std::string ending = ToLower(item) + std::string(TemplateExtension);
    std::optional<std::string> path;
    for (const std::string& line : lines("paths")) {
        if (line.ends_with(ending)) {
            path = line;
            break;
        }
    }
    if (!path) return;
    const int pose = PoseOf(*path);
    // ChangeCamera returns early for a pose beyond the end of WeaponCameras. Switching all of them
    // off here keeps the previous weapon's camera from staying on in that case.
    for (const Handle<Node>& camera : WeaponCameras) {
        if (camera) camera->SetActive(false);
    }
    ChangeCamera(pose);
    ChangeWeaponType(pose);
    // The camera has already been changed, so the dropdown is only brought into line; a
    // notification would run ChangeCamera a second time.
    if (CamDropdown) CamDropdown->SetValue(pose, widgets::Notify::No);
    if (!Equipper) return;
    Equipper->EquipWeapon(model, pose == 0, std::string(CharacterEquipper::PathToGun));

    // A melee weapon has no muzzle: its sliders then move the whole model.
    Handle<Node> muzzle = Equipper->Weapon;
    // Inactive children are searched too, so a particle system that is switched off still marks
    // the muzzle.
    if (Equipper->Weapon) {
        if (const auto particles =
                Equipper->Weapon->GetComponentInChildren<render::ParticleSystem>(Include::Inactive)) {
            muzzle = particles->GetNode();
        }
    }
    if (!ShootCtrlGroup) return;
    for (SliderControl* slider : ShootCtrlGroup->GetComponentsInChildren<SliderControl>(Include::Inactive)) {
        slider->Target = muzzle;
        slider->GetValue();
    }
}

// An index outside the list returns before anything is switched, so the current camera stays on.
void WeaponTestController::ChangeCamera(int weaponType) {
    if (weaponType < 0 || weaponType >= static_cast<int>(WeaponCameras.size())) return;
    for (const Handle<Node>& camera : WeaponCameras) {
        if (camera) camera->SetActive(false);
    }
    const Handle<Node>& chosen = WeaponCameras[weaponType];
    if (chosen) chosen->SetActive(true);
    if (!CameraControl) return;
    // Without an eye camera this is null. The loop below tests the slider's target first, so an
    // empty target is never taken for a match with that null and still gets the chosen camera.
    const Node* eye = EyeCamera ? &EyeCamera->GetNode() : nullptr;
    for (SliderControl* slider : CameraControl->GetComponentsInChildren<SliderControl>()) {
        // The eye camera's own sliders keep their target.
        if (slider->Target && slider->Target.Get() == eye) continue;
        slider->Target = chosen;
        slider->GetValue();
    }
}

void WeaponTestController::ChangeWeaponType(int weaponType) {
    if (Animator) {
        Animator->SetInteger("weapon type", weaponType);
        Animator->SetTrigger("reset top");
    }
    // Called from the dropdown's own handler as well as from EquipWeapon, so the value is set
    // without notifying; otherwise the handler would be entered again.
    if (PoseDropdown) PoseDropdown->SetValue(weaponType, widgets::Notify::No);
}

void WeaponTestController::AnimatorSetTrigger(const std::string& name) {
    if (Animator) Animator->SetTrigger(name);
    // Other triggers end here. A shot without an effect template or a weapon in hand still plays
    // its animation.
    if (name != "shoot" || !ShootEffect || !Equipper || !Equipper->Weapon) return;
    Node& weapon = *Equipper->Weapon;
    const auto particles = weapon.GetComponentInChildren<render::ParticleSystem>(Include::Inactive);
    const float randomDelta = ShootEffectRandomDelta;
    Node& effect = GetWorld().Instantiate(ShootEffect, weapon, [randomDelta](Node& made) {
        if (const auto flash = made.GetComponent<ShootEffectController>()) flash->RandomDelta = randomDelta;
    });
    // The effect is a child of the weapon, so this scale multiplies the weapon's own.
    effect.SetLocalScale(Vector3(ShootEffectScale));
    effect.SetPosition(particles ? particles->GetNode().Position() : weapon.Position());
}

void WeaponTestController::AnimatorSetRun(bool run) {
    if (!Animator) return;
    Animator->SetFloat("velocity", run ? 1 : 0);
    Animator->SetBool("run", run);
}

void WeaponTestController::AnimatorSetDead(bool dead) {
    if (Animator) Animator->SetBool("dead", dead);
}

// A text that is not a number leaves the last value in force. The two setters below work the same
// way.
void WeaponTestController::SetShootDelay(std::string_view val) {
    if (const auto value = TestFeatureEditor::ParseNumber(val)) ShootDelay = *value;
}

void WeaponTestController::SetShootEffectScale(std::string_view val) {
    if (const auto value = TestFeatureEditor::ParseNumber(val)) ShootEffectScale = *value;
}

void WeaponTestController::SetShootEffectRandomDelta(std::string_view val) {
    if (const auto value = TestFeatureEditor::ParseNumber(val)) ShootEffectRandomDelta = *value;
}

// Visibility is derived from bundle and EyeCameraActive in each update, so the code that loads,
// unloads or flips the view only has to change that state.
void WeaponTestController::OnUpdate() {
    const bool isLoaded = static_cast<bool>(bundle);
    if (LoadButton) LoadButton->GetNode().SetActive(!isLoaded);
    if (UnLoadButton) UnLoadButton->GetNode().SetActive(isLoaded);
    if (ShowHideButton) {
        ShowHideButton->GetNode().SetActive(isLoaded);
        if (const auto label = ShowHideButton->GetNode().GetComponentInChildren<widgets::Text>()) {
            label->SetText(Holder && Holder->IsActive() ? "Hide" : "Show");
        }
    }
    if (Camera) Camera->GetNode().SetActive(!EyeCameraActive);
    if (EyeCamera) EyeCamera->GetNode().SetActive(EyeCameraActive);
    if (Aim) Aim->SetActive(EyeCameraActive);
    if (WeaponCamerasHolder) WeaponCamerasHolder->SetActive(EyeCameraActive);

    const double now = GetClock().Time();
    const bool isHeld = ShootButton && ShootButton->Down();
    // After a shot at 10.0 with a delay of 0.5, the next one comes in the first update later than
    // 10.5. lastShot starts at -1, so with the default delay the first press fires at once, even
    // at time 0.
    if (isHeld && now - lastShot > ShootDelay) {
        AnimatorSetTrigger("shoot");
        lastShot = now;
    }
}

// Orbits.

float OrbitControl::ClampAngle(float angle, float min, float max) {
    // Only one full turn is taken off: 370 becomes 10, but 725 becomes 365 and then ends at max.
    // The limits must satisfy min <= max, as std::clamp requires.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void OrbitControl::Describe(FieldTable& fields) {
    fields("target", target);
    fields("distance", distance);
    fields("xSpeed", xSpeed);
    fields("ySpeed", ySpeed);
    fields("yMinLimit", yMinLimit);
    fields("yMaxLimit", yMaxLimit);
    fields("distanceMin", distanceMin);
    fields("distanceMax", distanceMax);
    fields("_posY", _posY);
}

bool OrbitControl::CanTurn() {
    return target && !IsUiSelected(GetWorld());
}

// The clamped pitch and distance are stored back, so pushing on past a limit does not pile up and
// the way back responds at once.
void OrbitControl::Place() {
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const float wheel = GetWorld().Get<input::Input>().GetAxis("Mouse ScrollWheel");
    distance = std::clamp(distance - kWheelZoom * wheel, distanceMin, distanceMax);
    Orbit(GetNode(), *target, x, y, distance, _posY);
}

void MouseOrbitImproved::OnCreate() {
    const Vector3 angles = GetNode().LocalEulerAngles();
    x = angles.y;
    // Euler angles may come as 0 to 360, while the pitch limits lie around zero. An angle of 350
    // becomes -10; left as it was, it would be clamped to the upper limit.
    y = angles.x > 180 ? angles.x - 360 : angles.x;
    // The orbit alone turns the node: a contact must not roll it.
    if (const auto body = GetNode().GetComponent<physics::RigidBody>()) body->FreezeRotation = true;
}

// Once disabled, the late update no longer runs to bring the cursor back, for instance when O is
// pressed in the middle of a drag.
void MouseOrbitImproved::OnDisable() {
    GetWorld().Get<input::Device>().IsCursorVisible = true;
}

void MouseOrbitImproved::OnPhysicsStep() {
    const Vector2 mouse = GetWorld().Get<input::Input>().MousePosition();
    // A zero _pos stands for no sample yet: the first step then measures no movement instead of a
    // jump from the corner. Later steps keep _pos current even while the UI holds the input.
    if (_pos == Vector2(0)) _pos = mouse;
    _delta = mouse - _pos;
    _pos = mouse;
}

void MouseOrbitImproved::OnUpdate() {
    if (!GetWorld().Get<input::Input>().WasPressed(input::Key::O)) return;
    // Each orbit goes on from its own yaw, pitch, distance and lift; nothing is copied in the
    // switch.
    SetEnabled(false);
    if (const auto keys = GetNode().GetComponent<KeyOrbit>()) keys->SetEnabled(true);
}

void MouseOrbitImproved::OnLateUpdate() {
    if (!CanTurn()) return;
    const auto& input = GetWorld().Get<input::Input>();
    if (input.IsHeld(input::MouseButton::Left)) {
        // A drag of 10 pixels at speed 120 and distance 5 turns by 10 * 0.1 * 120 * 5 * 0.02 = 12
        // degrees. The pitch leaves out the distance, so the same drag tilts by 2.4.
        x += _delta.x * kPixel * xSpeed * distance * kOrbitFactor;
        // Screen points count up the screen, so a drag upwards looks down on the target.
        y -= _delta.y * kPixel * ySpeed * kOrbitFactor;
    }
    // The lift works on raw pixels, without kPixel: a drag 20 pixels up lowers it by 1.
    if (input.IsHeld(input::MouseButton::Right))
        _posY = std::clamp(_posY - kLift * _delta.y, -kHighestLift, kHighestLift);
    Place();
    // The movement is used up by this frame.
    _delta = Vector2(0);
    // A drag hides the cursor, which would otherwise run off over the scene's controls.
    GetWorld().Get<input::Device>().IsCursorVisible =
        !input.IsHeld(input::MouseButton::Left) && !input.IsHeld(input::MouseButton::Right);
}

void KeyOrbit::OnUpdate() {
    if (!GetWorld().Get<input::Input>().WasPressed(input::Key::P)) return;
    SetEnabled(false);
    if (const auto mouse = GetNode().GetComponent<MouseOrbitImproved>()) mouse->SetEnabled(true);
}

void KeyOrbit::OnLateUpdate() {
    if (!CanTurn()) return;
    const auto& input = GetWorld().Get<input::Input>();
    // Makes the turn depend on time and not on the frame rate: a frame of 1/60 s counts as 1, one
    // of 1/30 s as 2.
    const float frames = DeltaTime() * kFrameRate;
    x += input.GetAxis("Horizontal") * xSpeed * distance * kOrbitFactor * frames;
    y -= input.GetAxis("Vertical") * ySpeed * kOrbitFactor * frames;
    Place();
}

}  // namespace tarnwick
