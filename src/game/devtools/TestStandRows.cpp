#include "game/devtools/TestStandRows.h"

#include <charconv>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/AssetManager.h"
#include "game/devtools/TestStand1Controller.h"

namespace tarnwick {

TARNWICK_COMPONENT(TestFeatureEditor);
TARNWICK_COMPONENT(TestWeaponItem);

// Feature rows.

std::string TestFeatureEditor::FormatNumber(float value) {
    char text[32];
    // The shortest text that reads back as the same float.
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, written.ptr);
}

std::optional<float> TestFeatureEditor::ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

void TestFeatureEditor::Describe(FieldTable& fields) {
    fields("InputField", InputField);
    fields("Label", Label);
}

void TestFeatureEditor::OnCreate() {
    // The row's own field is the one to edit, whatever was authored.
    if (const auto field = GetNode().GetComponentInChildren<widgets::InputField>(Include::Inactive)) InputField = field;
    if (!InputField) throw Error("The feature row \"{}\" has no input field", GetNode().Name);
    showValue();
    InputField->OnValueChanged.Add(*this, [this](const std::string& text) { onTextChanged(text); });
}

void TestFeatureEditor::Set(TestStand1Controller& stand, const std::string& key,
                            std::shared_ptr<ItemWeapon::FeatureTable> features) {
    controller = stand;
    Code = key;
    Features = std::move(features);
    if (Label) Label->SetText(key);
    showValue();
}

void TestFeatureEditor::SetReadOnly(bool isReadOnly) {
    if (InputField) InputField->SetInteractable(!isReadOnly);
}

void TestFeatureEditor::showValue() {
    if (!InputField || !Features) return;
    const auto value = Features->find(Code);
    // A number shown is not an edit: it is not stored as an override.
    InputField->SetText(value != Features->end() ? FormatNumber(value->second) : "", widgets::Notify::No);
}

void TestFeatureEditor::onTextChanged(const std::string& text) {
    if (!Features) return;
    try {
        const auto value = ParseNumber(text);
        if (!value) return;
        // A number out of bounds is never tried: it could stop the stand, and the file would bring it back. The
        // field shows again what the weapon holds.
        if (const auto refusal = ItemSaveData::Refusal(Code, *value)) {
            if (controller) controller->ShowMessage(*refusal);
            showValue();
            return;
        }
        (*Features)[Code] = *value;
        if (controller) controller->WeaponFeatureChanged(Code, (*Features)[Code]);
    } catch (const std::exception& error) {
        // The edit stays in the weapon; only its saving failed, and the stand has said why.
        Log::Warning("The feature {} was not saved: {}", Code, error.what());
    }
}

// Search results.

void TestWeaponItem::OnCreate() {
    Controls.Button->OnClick.Add(*this, [this] {
        if (controller && item) controller->ChangeWeapon(item->Id);
    });
}

void TestWeaponItem::Set(std::shared_ptr<const ItemWeapon> weapon, TestStand1Controller& stand) {
    item = std::move(weapon);
    controller = stand;
    Controls.Text->SetText(item->NameLocalized() + "\n" + item->Id);
    Controls.Icon->SetSprite(nullptr);
    _preview.Stop();
    _preview = AssetManager::GetWeaponPreview(
        item->Asset, {*this, [this](const AssetManager::SpriteRef& sprite) { Controls.Icon->SetSprite(sprite); }},
        true);
}

}  // namespace tarnwick
