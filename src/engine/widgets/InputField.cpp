/*
 * Edits one line of text from typed strokes, pointer presses and the clipboard. The characters are
 * the working copy, in which the caret and its anchor are indices; Commit derives the UTF-8 text
 * from them. Edits by the player go through Insert, which filters them, while SetText replaces the
 * value unfiltered. ShowValue then puts the value and any unfinished composition into the label
 * and places the marks. While the field is focused this also runs on each update, so the caret
 * blinks and stays in view.
 */
#include "engine/widgets/InputField.h"

#include "engine/base/Error.h"
#include "engine/base/Text.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/TextLayout.h"
#include "engine/widgets/UiSystem.h"

namespace tarnwick::widgets {
namespace {

using input::Key;

constexpr double kBlinkPeriod = 1.06;
constexpr float kCaretWidth = 2;
constexpr float kMarkHeight = 1.15f;
constexpr Color kSelectionColor{0.4f, 0.7f, 1, 0.4f};

/// Where the caret stands before the letter of that index, from the label's left edge.
float OffsetOf(const Text& label, size_t index) {
    float offset = 0;
    const auto& letters = label.Block().Letters;
    // An index past the last letter gives the end of the text.
    for (size_t i = 0; i < std::min(index, letters.size()); ++i) offset += letters[i].Advance;
    return offset;
}

Rect& CreateMark(Node& label, std::string name, Color color) {
    Rect& mark = Rect::Create(label, std::move(name), {});
    mark.GetNode().SetActive(false);
    // Anchored and pivoted at the label's left, so a mark's x is an offset from OffsetOf, and it
    // slides along with the label.
    mark.SetAnchors(PointOf(Alignment::Left), PointOf(Alignment::Left));
    mark.SetPivot(PointOf(Alignment::Left));
    Image& image = mark.GetNode().AddComponent<Image>();
    image.SetColor(color);
    image.IsRaycastTarget = false;
    return mark;
}

}  // namespace

TARNWICK_COMPONENT(InputField);

void InputField::Describe(FieldTable& fields) {
    Selectable::Describe(fields);
    fields("Text", _text);
    fields("Label", _label);
    fields("Placeholder", _placeholder);
    fields("CharacterLimit", CharacterLimit);
    fields("Content", Content);
}

void InputField::OnBind() {
    Selectable::OnBind();
    if (!_label) throw Error("an input field needs a Label");
    // The selection is created first and so lies under the caret. Both lie over the text, hence
    // the translucent selection colour.
    _selectionMark = CreateMark(_label->GetNode(), "selection", kSelectionColor);
    _caretMark = CreateMark(_label->GetNode(), "caret", _label->GetColor());
    // Emptied first, or SetText would find the text unchanged and return before it fills the
    // characters. The marks must exist by now, as ShowValue moves them.
    SetText(std::exchange(_text, {}), Notify::No);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (GetUi().Selected() == this) GetUi().Select(nullptr);
}

void InputField::SetText(std::string_view text, Notify notify) {
    if (text == _text) return;
    _characters = DecodeUtf8(text);
    _caret = _anchor = _characters.size();
    Commit(notify);
}

void InputField::Commit(Notify notify) {
    _text = EncodeUtf8(_characters);
    ShowValue();
    // The handlers get a copy, which stays as it is if one of them sets the text again.
    if (notify == Notify::Yes) OnValueChanged(std::string(_text));
}

void InputField::Focus() {
    if (AcceptsInput()) GetUi().Select(this);
}

void InputField::OnSelectionChanged(bool isSelected) {
    _isFocused = isSelected;
    MoveCaret(_characters.size(), false);
    ShowValue();
    if (isSelected) return;
    // Cleared after ShowValue, and before the handlers run, which may focus another field.
    GetWorld().Get<input::Device>().TextCaret.reset();
    OnEndEdit(std::string(_text));
}

void InputField::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // Comes after the base call, so that if that call focuses the field, the press still decides
    // the place and not the jump to the end.
    if (_isFocused) MoveCaret(IndexAt(event.Position), false);
}

void InputField::OnDrag(const PointerEvent& event) {
    if (_isFocused) MoveCaret(IndexAt(event.Position), true);
}

void InputField::OnUpdate() {
    if (!_isFocused) return;
    for (const auto& stroke : GetWorld().Get<input::Input>().Typing()) {
        // A stroke such as Return can end the editing; what was typed after it is dropped.
        if (!_isFocused) break;
        if (const auto* text = std::get_if<std::string>(&stroke)) {
            Insert(*text);
        } else {
            Press(std::get<Key>(stroke));
        }
    }
    ShowValue();
}

void InputField::Press(Key key) {
    const auto& input = GetWorld().Get<input::Input>();
    auto& device = GetWorld().Get<input::Device>();
    // While an input method composes, the keys are its own.
    if (!input.Composition().empty()) return;
    const bool hasShift = input.IsHeld(Key::LeftShift) || input.IsHeld(Key::RightShift);
    const bool hasControl = input.IsHeld(Key::LeftControl) || input.IsHeld(Key::RightControl);
    const auto [first, last] = Selection();
    const size_t previous = _caret > 0 ? _caret - 1 : 0;
    // Without Shift an arrow leaves a selection at its edge. With the anchor at 1 and the caret at
    // 4, Left goes to 1 and Right stays at 4; Shift+Left moves the caret to 3.
    const bool collapses = first != last && !hasShift;

    switch (key) {
        case Key::Left: return MoveCaret(collapses ? first : previous, hasShift);
        case Key::Right: return MoveCaret(collapses ? last : _caret + 1, hasShift);
        case Key::Home: return MoveCaret(0, hasShift);
        case Key::End: return MoveCaret(_characters.size(), hasShift);
        case Key::Backspace:
        case Key::Delete:
            // Without a selection, one character is selected first, so that Insert has something
            // to erase. At the edge of the text nothing is selected and nothing changes.
            if (first == last) MoveCaret(key == Key::Delete ? _caret + 1 : previous, true);
            return Insert("");
        case Key::Return:
        case Key::KeypadEnter: OnSubmit(std::string(_text)); [[fallthrough]];
        case Key::Escape:
            // A handler of OnSubmit may have moved the selection already; it is then left alone.
            if (_isFocused) GetUi().Select(nullptr);
            return;
        default: break;
    }
    if (!hasControl) return;
    if (key == Key::A) _anchor = 0, _caret = _characters.size();
    if (key == Key::V) Insert(device.ReadClipboard());
    if ((key == Key::C || key == Key::X) && first != last) {
        device.WriteClipboard(EncodeUtf8(_characters.substr(first, last - first)));
        if (key == Key::X) Insert("");
    }
}

// Replaces the selection, trying the characters one by one on a copy. Those that break a rule are
// left out and the rest go in: "12a3" enters an integer field as "123". Control characters are
// skipped, which keeps pasted text on one line.
void InputField::Insert(std::string_view text) {
    const auto [first, last] = Selection();
    std::u32string edited = _characters;
    edited.erase(first, last - first);
    size_t caret = first;
    for (const char32_t character : DecodeUtf8(text)) {
        if (character < U' ' || character == U'\x7F') continue;
        edited.insert(caret, 1, character);
        if (Allows(edited)) {
            ++caret;
        } else {
            edited.erase(caret, 1);
        }
    }
    const bool hasChanged = std::exchange(_characters, edited) != edited;
    // Must precede Commit: after an erasure the old caret may lie past the end, where ShowValue's
    // insertion would throw.
    MoveCaret(caret, false);
    if (hasChanged) Commit(Notify::Yes);
}

bool InputField::Allows(const std::u32string& text) const {
    if (CharacterLimit > 0 && Utf16Length(EncodeUtf8(text)) > static_cast<size_t>(CharacterLimit)) return false;
    if (Content == InputContent::Any) return true;
    const auto isDigit = [](char32_t character) { return character >= U'0' && character <= U'9'; };
    const bool hasPoint = Content == InputContent::Decimal && text.find(U'.') != text.npos;
    // Whatever is not a digit, a leading minus or one point makes the sum fall short. "-3.5" gives
    // 2 + 1 + 1 = 4, its length; "3.5.1" gives 4 of 5. A lone "-" passes, so that a number can be
    // typed from its start.
    return std::ranges::count_if(text, isDigit) + text.starts_with(U'-') + hasPoint == std::ssize(text);
}

void InputField::MoveCaret(size_t index, bool extendsSelection) {
    _caret = std::min(index, _characters.size());
    if (!extendsSelection) _anchor = _caret;
    // Restarts the blink, so the caret is visible right after it moves.
    _blinkStart = GetClock().Time();
}

size_t InputField::IndexAt(Vector2 screenPoint) const {
    const float x = _label->GetRect().ScreenToLocal(screenPoint).x;
    // Counts the letters whose middle lies left of the point. With letters 10 wide, x = 14 is past
    // the middle at 5 but not the one at 15, so the caret goes to 1.
    return std::ranges::count_if(_label->Block().Letters, [x](const TextBlock::Letter& letter) {
        return letter.Pen.x + letter.Advance / 2 < x;
    });
}

void InputField::ShowValue() {
    const std::u32string composed = _isFocused ? DecodeUtf8(GetWorld().Get<input::Input>().Composition()) : U"";
    const std::u32string shown = std::u32string(_characters).insert(_caret, composed);
    _label->SetText(EncodeUtf8(shown));
    if (_placeholder) _placeholder->SetEnabled(shown.empty());

    // The label slides within its mask, so that the caret stays in view.
    Rect& label = _label->GetRect();
    const float caret = OffsetOf(*_label, _caret + composed.size());
    const float room = std::max(label.Width() - kCaretWidth, 0.0f);
    const float farthest = std::max(OffsetOf(*_label, shown.size()) - room, 0.0f);
    // Scrolls no further than needed. With room for 100 and a caret at the end of 250, the scroll
    // goes from 0 to 150; moving the caret back to 180 leaves it there. The upper limit closes the
    // gap that deleting would leave at the right.
    const float scroll = _isFocused ? std::min(std::clamp(_scroll, caret - room, caret), farthest) : 0;
    // Shifts by the difference, which keeps the position that the label was authored with.
    label.SetAnchoredPosition(label.AnchoredPosition() + Vector2(std::exchange(_scroll, scroll) - scroll, 0));

    const auto mark = [this](Rect& rect, bool isShown, float from, float to) {
        rect.GetNode().SetActive(_isFocused && isShown);
        rect.SetAnchoredPosition({from, 0});
        rect.SetSize({to - from, _label->FontSize() * kMarkHeight});
    };
    // During a composition the mark covers the composed text instead of the selection.
    const auto [first, last] = composed.empty() ? Selection() : std::pair(_caret, _caret + composed.size());
    mark(*_selectionMark, first != last, OffsetOf(*_label, first), OffsetOf(*_label, last));
    mark(*_caretMark, std::fmod(GetClock().Time() - _blinkStart, kBlinkPeriod) < kBlinkPeriod / 2, caret,
         caret + kCaretWidth);
    // Read after the mark has moved, so that the device gets the current place.
    if (_isFocused) GetWorld().Get<input::Device>().TextCaret = _caretMark->ScreenBox().Min;
}

}  // namespace tarnwick::widgets
