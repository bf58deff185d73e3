#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

namespace tarnwick {

/// Sets a component's authored fields from its element in a content file. A field that the file does not mention
/// keeps its value; an attribute that no field takes is an error.
///
/// | field                               | written as                                                        |
/// |-------------------------------------|-------------------------------------------------------------------|
/// | bool, int, float, string            | true, 3, 1.5, text                                                |
/// | Vector2, Vector3, Vector4           | "1 2 3", or one number for all                                    |
/// | Quaternion                          | Euler angles                                                      |
/// | Color, Layer, LayerMask             | "#FFCC00", a name, "map, Default"                                 |
/// | an enumeration (TARNWICK_ENUM)      | a member's name, in any case                                      |
/// | assets::Ref<T>                      | the asset's name; "" for none                                     |
/// | Handle<Node>, Handle<a component>   | a path from this node ("." and ".." work), or "/path" from the    |
/// |                                     | template's root or the scene's top level; "" for none             |
/// | optional or vector of those         | a vector's elements are separated by commas                       |
/// | a record with Describe(FieldTable&) | a child element named as the field; a vector of them: several     |
class FieldTable {
public:
    using FindFromTop = std::function<Handle<Node>(std::string_view)>;

    explicit FieldTable(const ElementDef& element, const assets::Bundle* source = nullptr, Node* node = nullptr,
                        FindFromTop findFromTop = nullptr);

    template <class T>
    void operator()(std::string_view name, T& field) {
        if constexpr (kIsRecord<T>) {
            ForEachChild(name, [&field](FieldTable& record) { field.Describe(record); });
        } else if (const auto text = Take(name)) {
            Read(*text, field);
        }
    }

    template <class T>
        requires requires(T& record, FieldTable& fields) { record.Describe(fields); }
    void operator()(std::string_view name, std::vector<T>& records) {
        ForEachChild(name, [&records](FieldTable& record) { records.emplace_back().Describe(record); });
    }

    /// The text of an attribute with a syntax of its own. Call Fail for a bad one.
    std::optional<std::string_view> Take(std::string_view name);
    /// Throws an Error that names the attribute taken last.
    [[noreturn]] void Fail(std::string_view problem) const;
    /// Where this element's assets come from.
    const assets::Bundle& Source() const;

    void RequireAllUsed() const;

    // Each reads a text, or a part of one, as a field of that type would.
    void Read(std::string_view text, bool& value) const;
    void Read(std::string_view text, int& value) const;
    void Read(std::string_view text, float& value) const;
    void Read(std::string_view text, std::string& value) const { value = text; }
    void Read(std::string_view text, Vector2& value) const { ReadNumbers(text, &value.x, 2); }
    void Read(std::string_view text, Vector3& value) const { ReadNumbers(text, &value.x, 3); }
    void Read(std::string_view text, Vector4& value) const { ReadNumbers(text, &value.x, 4); }
    void Read(std::string_view text, Quaternion& value) const;
    void Read(std::string_view text, Color& value) const;
    void Read(std::string_view text, Layer& value) const { value = Layer(text); }
    void Read(std::string_view text, LayerMask& value) const { value = LayerMask::Parse(text); }
    void Read(std::string_view text, Handle<Node>& value) const;

    template <NamedEnum E>
    void Read(std::string_view text, E& value) const {
        value = static_cast<E>(ReadEnum(text, TableOf(value)));
    }

    template <class T>
    void Read(std::string_view text, Handle<T>& value) const {
        Handle<Node> node;
        Read(text, node);
        value = node ? &node->Require<T>() : nullptr;
    }

    template <class T>
    void Read(std::string_view text, assets::Ref<T>& value) const {
        value = text.empty() ? nullptr : Source().template Get<T>(text);
    }

    template <class T>
    void Read(std::string_view text, std::optional<T>& value) const {
        Read(text, value.emplace());
    }

    template <class T>
    void Read(std::string_view text, std::vector<T>& values) const {
        values.clear();
        for (const std::string_view element : ListElements(text)) Read(element, values.emplace_back());
    }

private:
    template <class T>
    static constexpr bool kIsRecord = requires(T& record, FieldTable& fields) { record.Describe(fields); };

    void ForEachChild(std::string_view tag, const std::function<void(FieldTable&)>& describe);
    void ReadNumbers(std::string_view text, float* numbers, size_t count) const;
    int ReadEnum(std::string_view text, const EnumTable& table) const;
    static std::vector<std::string_view> ListElements(std::string_view text);

    const ElementDef& _element;
    const assets::Bundle* _source;
    Node* _node;
    FindFromTop _findFromTop;
    std::vector<bool> _usedAttributes;
    std::vector<bool> _usedChildren;
    std::string_view _lastName;
};

}  // namespace tarnwick
