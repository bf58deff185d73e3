/*
 * Reads one element's attributes and children into fields, and marks which of them were used. A
 * Describe function names the fields; each name goes through Take or ForEachChild, and the text
 * found goes to the Read for the field's type. RequireAllUsed has to come after all of that, since
 * it reports whatever is still unmarked.
 */
#include "engine/scene/FieldTable.h"

#include <fmt/ranges.h>

#include "engine/base/Error.h"
#include "engine/base/Text.h"

namespace tarnwick {

FieldTable::FieldTable(const ElementDef& element, const assets::Bundle* source, Node* node, FindFromTop findFromTop)
    : _element(element),
      _source(source),
      _node(node),
      _findFromTop(std::move(findFromTop)),
      _usedAttributes(element.Attributes.size()),
      _usedChildren(element.Children.size()) {}

// An absent attribute changes neither the marks nor _lastName, so Fail goes on naming the
// attribute that was really read last.
std::optional<std::string_view> FieldTable::Take(std::string_view name) {
    for (size_t i = 0; i < _element.Attributes.size(); ++i) {
        const auto& [attribute, text] = _element.Attributes[i];
        if (attribute != name) continue;
        _usedAttributes[i] = true;
        _lastName = attribute;
        return text;
    }
    return std::nullopt;
}

void FieldTable::Fail(std::string_view problem) const {
    const std::string* text = _element.Find(_lastName);
    if (!text) throw Error(std::string(problem));
    throw Error("{}=\"{}\": {}", _lastName, *text, problem);
}

const assets::Bundle& FieldTable::Source() const {
    if (!_source) Fail("there is no bundle to take an asset from");
    return *_source;
}

void FieldTable::RequireAllUsed() const {
    for (size_t i = 0; i < _usedAttributes.size(); ++i) {
        if (!_usedAttributes[i]) throw Error("there is no field named {}", _element.Attributes[i].first);
    }
    for (size_t i = 0; i < _usedChildren.size(); ++i) {
        if (!_usedChildren[i]) throw Error("there is no record named {}", _element.Children[i].Tag);
    }
}

void FieldTable::ForEachChild(std::string_view tag, const std::function<void(FieldTable&)>& describe) {
    for (size_t i = 0; i < _element.Children.size(); ++i) {
        if (_element.Children[i].Tag != tag) continue;
        _usedChildren[i] = true;
        // Each matching child gets a table with marks of its own, checked as soon as it is
        // described, so a misspelt attribute inside a record is reported too. The bundle and the
        // node are passed on: paths in a record start from the same node.
        FieldTable record(_element.Children[i], _source, _node, _findFromTop);
        describe(record);
        record.RequireAllUsed();
    }
}

void FieldTable::Read(std::string_view text, bool& value) const {
    if (text != "true" && text != "false") Fail("expected true or false");
    value = text == "true";
}

void FieldTable::Read(std::string_view text, int& value) const {
    const auto number = ParseInt(text);
    if (!number) Fail("expected a whole number");
    value = *number;
}

void FieldTable::Read(std::string_view text, float& value) const {
    const auto number = ParseFloat(text);
    if (!number) Fail("expected a number");
    value = *number;
}

void FieldTable::ReadNumbers(std::string_view text, float* numbers, size_t count) const {
    const std::vector<std::string_view> words = SplitWords(text);
    // Empty text has no words and fails here, so the modulo below cannot divide by zero.
    if (words.size() != count && words.size() != 1) Fail(fmt::format("expected {} numbers", count));
    // The modulo spreads a single number: for "2" and a count of 3, words[0] is read three times,
    // while "1 2 3" gives each component its own word.
    for (size_t i = 0; i < count; ++i) Read(words[i % words.size()], numbers[i]);
}

void FieldTable::Read(std::string_view text, Quaternion& value) const {
    Vector3 angles;
    Read(text, angles);
    value = Euler(angles);
}

void FieldTable::Read(std::string_view text, Color& value) const {
    const auto color = Color::Parse(text);
    if (!color) Fail("expected a colour such as #FFCC00");
    value = *color;
}

void FieldTable::Read(std::string_view text, Handle<Node>& value) const {
    value = nullptr;
    if (text.empty()) return;
    // "/map/door" is looked up as "map/door" from the top, "map/door" from this node. Without a
    // node the value stays null, and a path that is not empty fails below.
    if (_node) value = text.starts_with('/') ? _findFromTop(text.substr(1)) : _node->Find(text);
    if (!value) Fail(fmt::format("there is no node at \"{}\"", text));
}

int FieldTable::ReadEnum(std::string_view text, const EnumTable& table) const {
    std::vector<std::string_view> names;
    for (const EnumTable::Member& member : table.Members()) {
        // Setting the bit of the space character (0x20) folds the case of ASCII letters: 'A' is
        // 0x41 and 'a' is 0x61, and both become 0x61.
        if (std::ranges::equal(member.Name, text, [](char a, char b) { return (a | ' ') == (b | ' '); })) {
            return member.Number;
        }
        names.push_back(member.Name);
    }
    Fail(fmt::format("expected one of {}", fmt::join(names, ", ")));
}

std::vector<std::string_view> FieldTable::ListElements(std::string_view text) {
    // Blank text means an empty vector, not one blank element.
    if (Trim(text).empty()) return {};
    std::vector<std::string_view> elements = Split(text, ',');
    for (std::string_view& element : elements) element = Trim(element);
    return elements;
}

}  // namespace tarnwick
