#pragma once

#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

namespace tarnwick {

namespace render {
class Camera;
}
namespace widgets {
class InputField;
class Slider;
class Text;
}  // namespace widgets

// Small components for test and tool scenes. None of them is reached from the player's screens.

TARNWICK_ENUM(PositionRotation, Position, Rotation, FoV, Scale);
TARNWICK_ENUM(Axis, X, Y, Z);

/// Edits one number of a node with a slider and two step buttons ("button plus", "button minus"): one axis of its
/// position or rotation, the field of view of its camera, or a uniform scale. Its caption is the text "label", the
/// value the text "value". Call GetValue after changing Target.
class SliderControl : public Component {
public:
    static constexpr float kStep = 0.01f;

    Handle<Node> Target;
    PositionRotation Type = PositionRotation::Position;
    tarnwick::Axis Axis = Axis::X;
    /// Position in the parent's space instead of the world's.
    bool IsLocal = false;

    /// Reads the edited property into the slider.
    void GetValue();
    /// "Pos X", "Rot Z", "FOV" or "SCALE".
    std::string Caption() const;

private:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;

    float _value = 0;
    Handle<widgets::Slider> _slider;
    Handle<widgets::Text> _text, _textValue;
};

/// A component whose float fields a FloatEditor can reach by name.
class FloatFieldOwner {
public:
    /// Null for a name that it does not have.
    virtual float* FloatField(std::string_view name) = 0;

protected:
    ~FloatFieldOwner() = default;
};

/// Edits one float field, named FieldName, of a component on Target through the first text field below its node.
/// Text that is not a number leaves the field as it is.
class FloatEditor : public Component {
public:
    Handle<Node> Target;
    std::string FieldName;
    std::string Label = "Label";

private:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;

    float* _field = nullptr;
    Handle<Component> _owner;
    Handle<widgets::InputField> _input;
    Handle<widgets::Text> _caption;
};

/// Renders the camera on its node into a small picture and writes it as a PNG file, for item icons. Only a client
/// that draws can take one.
class ScreenShooter : public Component {
public:
    int resWidth = 88;
    int resHeight = 97;

    /// Throws an Error that names the file when it cannot be written.
    void Take(const std::string& fileName);

private:
    void Describe(FieldTable& fields) override;
};

/// The frame-time label of debug builds: milliseconds and frames a second, smoothed.
class FPSTextController : public Component {
public:
    /// Seconds; each frame moves it a tenth of the way to that frame's time.
    float deltaTime = 0;

    static std::string Format(float seconds);

private:
    void OnUpdate() override;
};

/// Puts one of its weapon templates into a hand, and plays the hand's animations.
class TestController : public Component {
public:
    std::vector<TemplateRef> Weapons;
    Handle<Node> Hand;

    /// Throws unless exactly one template has that name.
    void _LoadWeapon(const std::string& name);
    void Reload();
    /// Between standing and running.
    void SwitchSpeed();
    void SwitchRefer() {}
    void SwitchWeapon() {}

private:
    void Describe(FieldTable& fields) override;

    Handle<Node> _weapon;
};

/// Measures, each frame, the distance between two nodes.
class TestDistance : public Component {
public:
    Handle<Node> T1, T2;
    float Distance = 0;

private:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;
};

/// Logs, each frame, where a node appears on a camera's screen.
class Tester : public Component {
public:
    Handle<Node> target;
    Handle<render::Camera> cam;

private:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;
};

/// Marks the scene that draws the item icons.
class ItemImagesGenerator : public Component {};

}  // namespace tarnwick
