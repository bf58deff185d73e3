#pragma once

#include <memory>
#include <string>

#include "game/core/Item.h"
#include "game/ui/Controls.h"

namespace tarnwick {

namespace widgets {
class Button;
class Image;
class InputField;
class Text;
}  // namespace widgets
class TestStand1Controller;

/// One feature of the chosen weapon on the test stand: its code and an editable number. An edit that parses goes at
/// once into the weapon's features and to the stand.
class TestFeatureEditor : public Component {
public:
    std::shared_ptr<ItemWeapon::FeatureTable> Features;
    std::string Code;
    Handle<widgets::InputField> InputField;
    Handle<widgets::Text> Label;
    Handle<TestStand1Controller> controller;

    void Set(TestStand1Controller& stand, const std::string& key, std::shared_ptr<ItemWeapon::FeatureTable> features);
    /// A read-only row shows its value and takes no typing.
    void SetReadOnly(bool isReadOnly);

    /// Feature numbers are written and read with a decimal point, whatever the machine's language.
    static std::string FormatNumber(float value);
    static std::optional<float> ParseNumber(std::string_view text);

private:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void onTextChanged(const std::string& text);
    void showValue();
};

/// A search result on the test stand: the weapon's picture, name and id. A click chooses it.
class TestWeaponItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> Button{this};
        Control<widgets::Image> Icon{this, "icon"};
        Control<widgets::Text> Text{this, "Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    Handle<TestStand1Controller> controller;
    std::shared_ptr<const ItemWeapon> item;

    void Set(std::shared_ptr<const ItemWeapon> weapon, TestStand1Controller& stand);

private:
    void OnCreate() override;
    RoutineHandle _preview;
};

}  // namespace tarnwick
