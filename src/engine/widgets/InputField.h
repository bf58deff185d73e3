#pragma once

#include <string>

#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"

namespace tarnwick {
namespace input {
enum class Key;
}

namespace widgets {

TARNWICK_ENUM(InputContent, Any, Integer, Decimal);

/// One line that the player edits, in any script. It is edited while it is the selected element.
class InputField : public Selectable, public IDragHandler {
public:
    Event<const std::string&> OnValueChanged;
    /// Editing ended, in whatever way.
    Event<const std::string&> OnEndEdit;
    /// Return was pressed; OnEndEdit follows.
    Event<const std::string&> OnSubmit;

    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text, Notify notify = Notify::Yes);
    /// Shown while the field is empty. Throws when the field has none.
    Text& Placeholder() const { return *_placeholder; }
    bool IsFocused() const { return _isFocused; }
    void Focus();

    /// In UTF-16 units; 0 is no limit. Like Content, it holds for what the player enters.
    int CharacterLimit = 0;
    InputContent Content = InputContent::Any;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnSelectionChanged(bool isSelected) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Press(input::Key key);
    void Insert(std::string_view text);
    bool Allows(const std::u32string& text) const;
    void MoveCaret(size_t index, bool extendsSelection);
    size_t IndexAt(Vector2 screenPoint) const;
    std::pair<size_t, size_t> Selection() const { return std::minmax(_caret, _anchor); }
    void Commit(Notify notify);
    void ShowValue();

    std::string _text;
    std::u32string _characters;
    /// Indices into _characters; the selection lies between them.
    size_t _caret = 0, _anchor = 0;
    bool _isFocused = false;
    double _blinkStart = 0;
    float _scroll = 0;
    Handle<Text> _label, _placeholder;
    Handle<Rect> _caretMark, _selectionMark;
};

}  // namespace widgets
}  // namespace tarnwick
