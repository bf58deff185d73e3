/*
 * Holds small components for tuning and measuring a running scene. The slider and the float editor
 * first read a value from their target and afterwards write the user's changes into it, the slider
 * every frame and the editor on each valid input. The others take pictures, show the frame time,
 * try out weapons and animations, or report distances and screen positions.
 */
#include "game/devtools/DevWidgets.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/MyExtensions.h"
#include "game/core/Singleton.h"
#include "game/devtools/TestStandRows.h"

namespace tarnwick {

TARNWICK_COMPONENT(SliderControl);
TARNWICK_COMPONENT(FloatEditor);
TARNWICK_COMPONENT(ScreenShooter);
TARNWICK_COMPONENT(FPSTextController);
TARNWICK_COMPONENT(TestController);
TARNWICK_COMPONENT(TestDistance);
TARNWICK_COMPONENT(Tester);
TARNWICK_COMPONENT(ItemImagesGenerator);

// Sliders.

void SliderControl::Describe(FieldTable& fields) {
    fields("Target", Target);
    fields("Type", Type);
    fields("Axis", Axis);
    fields("IsLocal", IsLocal);
}

std::string SliderControl::Caption() const {
    if (Type == PositionRotation::FoV) return "FOV";
    if (Type == PositionRotation::Scale) return "SCALE";
    // A position on some axis reads "Pos" and the axis's name. The two kinds above involve no
    // single axis, so they return earlier.
    return fmt::format("{} {}", EnumName(Type).substr(0, 3), EnumName(Axis));
}

void SliderControl::OnCreate() {
    _text = MyExtensions::GetComponentByName<widgets::Text>(*this, "label");
    _textValue = MyExtensions::GetComponentByName<widgets::Text>(*this, "value");
    _slider = GetNode().GetComponentInChildren<widgets::Slider>(Include::Inactive);
    if (!_slider) throw Error("The slider control \"{}\" has no slider", GetNode().Name);
    const auto step = [this](const char* name, float by) {
        MyExtensions::GetComponentByName(*this, name).Require<widgets::Button>().OnClick.Add(*this, [this, by] {
            // Only the slider moves here. The next OnUpdate carries the new value to the target.
            _slider->SetValue(_slider->Value() + by);
        });
    };
    step("button plus", kStep);
    step("button minus", -kStep);
    if (_text) _text->SetText(Caption());
    // Must come before the first OnUpdate, which writes the slider's value into the target and
    // would otherwise move it to wherever the slider stood.
    GetValue();
}

void SliderControl::GetValue() {
    if (!Target || !_slider) return;
    const int axis = static_cast<int>(Axis);
    switch (Type) {
        case PositionRotation::Position: _value = (IsLocal ? Target->LocalPosition() : Target->Position())[axis]; break;
        case PositionRotation::Rotation: {
            // Angles read back in 0..360: a slider round 0 wants them signed.
            const float angle = Target->LocalEulerAngles()[axis];
            // An angle of 350 becomes -10, while 180 stays 180.
            _value = angle > 180 ? angle - 360 : angle;
            break;
        }
        case PositionRotation::FoV: {
            const auto camera = Target->GetComponent<render::Camera>();
            if (!camera) return;
            _value = camera->FieldOfView;
            break;
        }
        case PositionRotation::Scale: _value = Target->LocalScale().x; break;
    }
    // Without notice, because this value came from the target and is no change by the user.
    _slider->SetValue(_value, widgets::Notify::No);
}

// The slider owns its value: whatever else moves the target along this axis is overwritten in the
// next frame. Positions and angles are read afresh each time, so the other two axes stay free to
// change.
void SliderControl::OnUpdate() {
    if (!Target || !_slider) return;
    _value = _slider->Value();
    // Halves go to the even hundredth.
    if (_textValue) _textValue->SetText(fmt::format("{:.2f}", std::nearbyint(_value * 100) / 100));
    const int axis = static_cast<int>(Axis);
    switch (Type) {
        case PositionRotation::Position: {
            Vector3 at = IsLocal ? Target->LocalPosition() : Target->Position();
            at[axis] = _value;
            if (IsLocal) {
                Target->SetLocalPosition(at);
            } else {
                Target->SetPosition(at);
            }
            break;
        }
        case PositionRotation::Rotation: {
            Vector3 angles = Target->LocalEulerAngles();
            angles[axis] = _value;
            Target->SetLocalEulerAngles(angles);
            break;
        }
        case PositionRotation::FoV:
            if (const auto camera = Target->GetComponent<render::Camera>()) camera->FieldOfView = _value;
            break;
        // One value sets all three axes, though GetValue reads only x: a scale of (2, 1, 1)
        // becomes (2, 2, 2).
        case PositionRotation::Scale: Target->SetLocalScale(Vector3(_value)); break;
    }
}

// Float fields.

void FloatEditor::Describe(FieldTable& fields) {
    fields("Target", Target);
    fields("FieldName", FieldName);
    fields("Label", Label);
}

// Takes the first component of the target that knows FieldName and keeps a pointer straight to its
// float. A missing input or target leaves the editor idle, but a field that nobody knows is an
// error.
void FloatEditor::OnCreate() {
    _caption = MyExtensions::GetComponentByName<widgets::Text>(*this, "label");
    _input = GetNode().GetComponentInChildren<widgets::InputField>(Include::Inactive);
    if (!_input || !Target) return;
    for (const std::unique_ptr<Component>& component : Target->Components()) {
        auto* owner = dynamic_cast<FloatFieldOwner*>(component.get());
        if (float* field = owner ? owner->FloatField(FieldName) : nullptr) {
            _field = field;
            // The raw pointer is good only as long as its component lives, so the handle is kept
            // beside it and tested before each write.
            _owner = Handle(*component);
            break;
        }
    }
    if (!_field) throw Error("\"{}\" has no float field \"{}\"", Target->Name, FieldName);
    _input->SetText(TestFeatureEditor::FormatNumber(*_field), widgets::Notify::No);
    _input->OnValueChanged.Add(*this, [this](const std::string& text) {
        const auto value = TestFeatureEditor::ParseNumber(text);
        // Half-typed text such as a lone minus sign need not be a number, and then the field keeps
        // its last value.
        if (value && _owner) *_field = *value;
    });
}

void FloatEditor::OnUpdate() {
    if (_caption) _caption->SetText(Label);
}

// Pictures.

void ScreenShooter::Describe(FieldTable& fields) {
    fields("resWidth", resWidth);
    fields("resHeight", resHeight);
}

// The picture has resWidth by resHeight pixels, whatever the window's size. The painter is looked
// up before the camera is touched, so a client that draws nothing fails with its camera unchanged.
void ScreenShooter::Take(const std::string& fileName) {
    auto* painter = GetWorld().Find<render::Painter>();
    if (!painter) throw Error("Nothing is drawn in this client, so no picture can be taken for {}", fileName);
    render::Camera& camera = GetNode().Require<render::Camera>();
    camera.TargetTexture = render::RenderTexture::Create(resWidth, resHeight);
    const render::Image picture = painter->ShootCamera(camera);
    // The pixels are already in the picture, and with no target the camera draws to the window
    // again.
    camera.TargetTexture = nullptr;
    picture.WritePng(fileName);
}

// The frame-time label.

std::string FPSTextController::Format(float seconds) {
    // 0.02 gives "20.0 ms (50 fps)". Zero seconds shows 0 fps instead of dividing by zero.
    return fmt::format("{:.1f} ms ({:.0f} fps)", seconds * 1000, seconds > 0 ? 1 / seconds : 0.0f);
}

void FPSTextController::OnUpdate() {
    constexpr float kFollow = 0.1f;
    // Each frame closes a tenth of the gap, which keeps the label readable: at 0.020, a frame of
    // 0.030 gives 0.021. The pace is per frame, so it settles more slowly in seconds when frames
    // are long.
    deltaTime += (GetClock().DeltaTime() - deltaTime) * kFollow;
    GetNode().Require<widgets::Text>().SetText(Format(deltaTime));
}

// Animation and measuring tools.

void TestController::Describe(FieldTable& fields) {
    fields("Weapons", Weapons);
    fields("Hand", Hand);
}

void TestController::_LoadWeapon(const std::string& name) {
    // The old weapon goes before the new name is looked up, so a name that fails leaves the hand
    // empty.
    if (_weapon) _weapon->Destroy();
    const auto named = [&name](const TemplateRef& weapon) { return weapon && weapon->Name == name; };
    if (std::ranges::count_if(Weapons, named) != 1) throw Error("Not one weapon template is named \"{}\"", name);
    Node& weapon = GetWorld().Instantiate(*std::ranges::find_if(Weapons, named), Hand);
    weapon.SetLocalPosition(Vector3(0));
    const Vector3 angles = weapon.LocalEulerAngles();
    // Turned a quarter about x on top of the template's own angles: (10, 0, 0) becomes (100, 0,
    // 0). The template's offset, in contrast, is dropped above.
    weapon.SetLocalEulerAngles({angles.x + 90, angles.y, angles.z});
    SceneUtil::SetLayer(weapon, Layer("Player"));
    _weapon = weapon;
}

void TestController::Reload() {
    if (const auto animator = GetNode().GetComponentInChildren<render::Animator>()) animator->SetTrigger("reload");
}

void TestController::SwitchSpeed() {
    const auto animator = GetNode().GetComponentInChildren<render::Animator>();
    if (!animator) return;
    // The animator itself holds the state. Any velocity other than exactly 1 counts as not
    // running, so 0.5 switches to running.
    const bool wasRunning = animator->GetFloat("velocity") == 1;
    animator->SetFloat("velocity", wasRunning ? 0 : 1);
    animator->SetBool("run", !wasRunning);
}

void TestDistance::Describe(FieldTable& fields) {
    fields("T1", T1);
    fields("T2", T2);
}

void TestDistance::OnUpdate() {
    // While either end is missing, Distance keeps its last value.
    if (T1 && T2) Distance = glm::distance(T1->Position(), T2->Position());
}

void Tester::Describe(FieldTable& fields) {
    fields("target", target);
    fields("cam", cam);
}

void Tester::OnUpdate() {
    if (!target || !cam) return;
    const Vector3 screen = cam->WorldToScreenPoint(target->Position());
    Log::Info("T: ({:.1f}, {:.1f}, {:.1f})", screen.x, screen.y, screen.z);
}

}  // namespace tarnwick
