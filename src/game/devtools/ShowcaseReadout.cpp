#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"

namespace tarnwick {

/// Tells on one line of the engine's showcase what its controls hold, so that a click or a key shows at once.
class ShowcaseReadout : public Component {
    void Describe(FieldTable& fields) override {
        fields("Button", _button);
        fields("Toggle", _toggle);
        fields("Slider", _slider);
        fields("Field", _field);
        fields("Dropdown", _dropdown);
    }

    void OnCreate() override {
        if (_button) _button->OnClick.Add(*this, [this] { ++_clicks; });
    }

    void OnUpdate() override {
        std::string line = fmt::format("Clicks: {}", _clicks);
        if (_toggle) line += _toggle->IsOn() ? " · sound on" : " · sound off";
        if (_slider) line += fmt::format(" · volume {}%", Round(_slider->NormalizedValue() * 100));
        if (_dropdown) line += " · " + _dropdown->SelectedText();
        if (_field && !_field->GetText().empty()) line += " · " + _field->GetText();
        // Written every frame: the same text again costs nothing.
        GetNode().Require<widgets::Text>().SetText(line);
    }

    Handle<widgets::Button> _button;
    Handle<widgets::Toggle> _toggle;
    Handle<widgets::Slider> _slider;
    Handle<widgets::InputField> _field;
    Handle<widgets::Dropdown> _dropdown;
    int _clicks = 0;
};

TARNWICK_COMPONENT(ShowcaseReadout);

}  // namespace tarnwick
