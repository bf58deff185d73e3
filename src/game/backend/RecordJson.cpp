/*
 * Turns records into JSON text and back by walking their field tables. Writer appends to one
 * string as it descends, and WriteJsonTree parses that string to get a tree. For reading,
 * ParseJson checks the depth and builds a tree, then ReadJsonTree and ReadRecord call each other
 * down through it until SetSimple stores the leaves. Reading changes the target in place, so an
 * error part way leaves the members read before it changed.
 */
#include "game/backend/RecordJson.h"

#include <strings.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"

using nlohmann::json;

namespace tarnwick {

namespace {

using Kinds = MemberType::Kinds;

// The 64th nested bracket is accepted and the 65th throws.
constexpr int kMaxDepth = 64;

/// Copying or printing a tree recurses, so the depth is checked before one is built.
void CheckDepth(std::string_view text) {
    int depth = 0;
    bool inText = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (character == '"') {
            inText = !inText;
        } else if (inText) {
            // Skips the escaped character, so that \" does not end the text and brackets after it
            // are not counted.
            if (character == '\\') ++index;
        } else if (character == '[' || character == '{') {
            if (++depth > kMaxDepth) throw Error("The JSON text is nested too deeply");
        } else if (character == ']' || character == '}') {
            --depth;
        }
    }
}

// Lists, dictionaries and records are written even when empty. An optional that holds 0 is written
// too, since only an empty one is default, while a plain 0 is left out.
bool IsDefault(MemberRef value) {
    switch (value.Type->Kind) {
        case Kinds::Nullable: return !ContentOf(value);
        case Kinds::List:
        case Kinds::Dictionary:
        case Kinds::Record: return false;
        default: return std::visit([]<class T>(const T& simple) { return simple == T{}; }, GetSimple(value));
    }
}

/// Writes text directly: a tree would sort the members, and cost the host several times as much.
class Writer {
public:
    Writer(bool indented, bool ignoreDefault) : _indented(indented), _ignoreDefault(ignoreDefault) {}

    // Moves the text out, so a writer serves for one value.
    std::string Finish() { return std::move(_text); }

    void Value(MemberRef value) {
        switch (value.Type->Kind) {
            case Kinds::Boolean: _text += value.As<bool>() ? "true" : "false"; break;
            case Kinds::Integer:
            case Kinds::Enum: _text += std::to_string(value.Type->Get(value.Address)); break;
            case Kinds::Float: Real(value.As<float>()); break;
            case Kinds::Double: Real(value.As<double>()); break;
            case Kinds::Text: Text(value.As<std::string>()); break;
            case Kinds::Time: Text(FormatDateTime(value.As<DateTime>())); break;
            case Kinds::Binary: Text(ToBase64(value.As<Bytes>())); break;
            case Kinds::Nullable: Nullable(value); break;
            case Kinds::List: List(value); break;
            case Kinds::Dictionary: Dictionary(value); break;
            case Kinds::Record: Record(value); break;
        }
    }

private:
    // JSON has no infinity or NaN, so these become null. The number keeps its own type here: 0.1f
    // prints as 0.1, not with the extra digits it would show once widened to double.
    void Real(auto number) { _text += std::isfinite(number) ? fmt::to_string(number) : "null"; }

    void Text(std::string_view text) {
        // Printable ASCII without quotes or backslashes needs no escaping and is copied as it is.
        // Other text goes through the library, which escapes it and replaces broken UTF-8 instead
        // of throwing.
        const auto isPlain = [](unsigned char c) { return c >= ' ' && c <= '~' && c != '"' && c != '\\'; };
        if (std::ranges::all_of(text, isPlain)) {
            _text.append(1, '"').append(text).append(1, '"');
        } else {
            _text += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
        }
    }

    void Nullable(MemberRef value) {
        if (const auto content = ContentOf(value)) return Value(*content);
        _text += "null";
    }

    void List(MemberRef list) {
        Open('[');
        list.Type->ForEach(list.Address, [this](const SimpleValue&, MemberRef element) {
            Separate();
            Value(element);
        });
        Close(']');
    }

    void Dictionary(MemberRef dictionary) {
        const auto names = dictionary.Type->Key->Names;
        Open('{');
        dictionary.Type->ForEach(dictionary.Address, [this, names](const SimpleValue& key, MemberRef entry) {
            // Enumeration keys are written by name, although enumeration values are numbers;
            // AddEntry looks the name up again on reading. Text and integer keys have no name
            // table and use KeyText.
            Member(names ? names().Name(static_cast<int>(std::get<std::int64_t>(key))) : KeyText(key), entry);
        });
        Close('}');
    }

    void Record(MemberRef record) {
        Open('{');
        VisitFields(record, [this](const FieldVisitor::Field& field, const OptionsAttribute&) {
            // Computed members are written as well, and so are those marked as ignored, because
            // that mark concerns the flat form only.
            if (!_ignoreDefault || !IsDefault(field.Value)) Member(field.Name, field.Value);
        });
        Close('}');
    }

    void Member(std::string_view name, MemberRef value) {
        Separate();
        Text(name);
        _text += _indented ? ": " : ":";
        Value(value);
    }

    void Open(char bracket) {
        _text += bracket;
        ++_depth;
        _isFirst = true;
    }
    void Separate() {
        if (!std::exchange(_isFirst, false)) _text += ',';
        BreakLine();
    }
    void Close(char bracket) {
        --_depth;
        // If _isFirst is still set, nothing was written inside, and the brackets close as []
        // without a line break. Clearing it here matters to the enclosing level: in {"a":[],"b":1}
        // it is what makes Separate put the comma before "b".
        if (!std::exchange(_isFirst, false)) BreakLine();
        _text += bracket;
    }
    void BreakLine() {
        if (_indented) _text.append(1, '\n').append(2 * _depth, ' ');
    }

    bool _indented;
    bool _ignoreDefault;
    std::string _text;
    std::size_t _depth = 0;
    bool _isFirst = false;
};

SimpleValue ToSimple(const json& tree) {
    if (tree.is_null()) return {};
    if (tree.is_boolean()) return tree.get<bool>();
    if (tree.is_string()) return tree.get<std::string>();
    // Must come before the integer test, which also accepts unsigned numbers. 18446744073709551615
    // becomes a double, which a double member takes and an integer member refuses.
    if (tree.is_number_unsigned() && !std::in_range<std::int64_t>(tree.get<std::uint64_t>())) return tree.get<double>();
    if (tree.is_number_integer()) return tree.get<std::int64_t>();
    if (tree.is_number()) return tree.get<double>();
    throw Error("The value is not a simple one");
}

const json* FindMember(const json::object_t& members, std::string_view name) {
    if (const auto exact = members.find(name); exact != members.end()) return &exact->second;
    // An exact match wins. Otherwise the first key in the tree's order that differs only in letter
    // case is taken. Comparing sizes first keeps a mere prefix from matching and the comparison
    // within both texts.
    for (const auto& [key, value] : members)
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return &value;
    return nullptr;
}

const json::object_t& MembersOf(const json& tree) {
    if (!tree.is_object()) throw Error("The value is not an object");
    return tree.get_ref<const json::object_t&>();
}

void ReadRecord(const json::object_t& members, MemberRef record) {
    VisitFields(record, [&members](const FieldVisitor::Field& field, const OptionsAttribute&) {
        const json* member = field.IsComputed ? nullptr : FindMember(members, field.Name);
        // A null leaves a nested record as it was. This holds for members only: a null record in a
        // list throws.
        if (!member || (member->is_null() && field.Value.Type->Kind == Kinds::Record)) return;
        try {
            ReadJsonTree(*member, field.Value);
        } catch (const Error& error) {
            // Each level puts its name in front, so a Quantity of 2.5 inside a list named
            // Inventory reads "Inventory: Quantity: The value is not an integer". List positions
            // are not given.
            throw Error("{}: {}", field.Name, error.what());
        }
    });
}

}  // namespace

json ParseJson(std::string_view text) {
    CheckDepth(text);
    // The parser's own message quotes the input, which may hold a secret.
    json tree = json::parse(text, nullptr, false);
    if (tree.is_discarded()) throw Error("The text is not JSON");
    return tree;
}

std::string WriteJsonText(MemberRef value, bool indented, bool ignoreDefault) {
    Writer writer(indented, ignoreDefault);
    writer.Value(value);
    return writer.Finish();
}

json WriteJsonTree(MemberRef value) {
    return json::parse(WriteJsonText(value, false, false));
}

void ReadJsonTree(const json& tree, MemberRef value) {
    const MemberType& type = *value.Type;
    // Nullables, lists and dictionaries have Clear. They are emptied before the tree's type is
    // checked, so old elements are not merged with new ones, and a value of the wrong type leaves
    // them empty.
    if (type.Clear) {
        type.Clear(value.Address);
        if (tree.is_null()) return;
    }
    switch (type.Kind) {
        case Kinds::Nullable: return ReadJsonTree(tree, {type.Add(value.Address, {}), type.Element});
        case Kinds::List:
            if (!tree.is_array()) throw Error("The value is not a list");
            // Each element is filled before the next is added, because growing a vector may move
            // its elements and leave earlier addresses dangling.
            for (const json& element : tree) ReadJsonTree(element, {type.Add(value.Address, {}), type.Element});
            return;
        case Kinds::Dictionary:
            for (const auto& [key, entry] : MembersOf(tree)) ReadJsonTree(entry, AddEntry(value, key));
            return;
        case Kinds::Record: return ReadRecord(MembersOf(tree), value);
        default: return SetSimple(value, ToSimple(tree));
    }
}

}  // namespace tarnwick
