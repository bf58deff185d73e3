#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

/// How a UI component reaches its widgets: one line per widget gives its name, kind and path.
///
///     class KillFeedRow : public ControlsMonoBehavior {
///     public:
///         struct ControlsClass : ControlsRecord {
///             Control<widgets::CanvasGroup> Group{this};              // on the component's own node
///             Control<widgets::Text> LeftText{this, "left text"};
///             Control<Node> Icon{this, "area/icon"};                  // the node itself
///             ControlArray<widgets::Image> Stars{this, "stars"};      // on the children of "stars"
///         } Controls;
///         ControlsRecord& GetControls() override { return Controls; }
///     };
///
/// The record is filled when the component is made, active or not, and never again. A path that leads nowhere is an
/// authoring error, which fails the content build.
namespace tarnwick {

/// Child names joined by "/", from the component's node. Empty is that node itself.
struct ControlAttribute {
    ControlAttribute(const char* name = "") : Name(name) {}
    std::string_view Name;
};

/// The path of the node whose children hold an array's elements.
struct ControlArrayAttribute : ControlAttribute {
    using ControlAttribute::ControlAttribute;
};

class ControlsRecord {
public:
    ControlsRecord() = default;
    ControlsRecord(const ControlsRecord&) = delete;

    /// Called by the fields as they are constructed.
    void AddField(void* field, ControlAttribute path, void (*bind)(void* field, Node& node), bool isOptional = false) {
        _fields.push_back({field, path, bind, isOptional});
    }

private:
    friend struct ControlsBinder;
    struct Field {
        void* Address;
        ControlAttribute Path;
        void (*Bind)(void*, Node&);
        bool IsOptional;
    };
    std::vector<Field> _fields;
};

template <class T>
Handle<T> ControlOn(Node& node) {
    if constexpr (std::is_same_v<T, Node>) {
        return node;
    } else {
        return node.Require<T>();
    }
}

template <class T>
class Control : public Handle<T> {
public:
    explicit Control(ControlsRecord* record, ControlAttribute path = {}) : Control(record, path, false) {}
    Control(const Control&) = delete;

    /// Switches the widget's node.
    void SetActive(bool isActive) const { GetNode().SetActive(isActive); }
    Node& GetNode() const {
        if constexpr (std::is_same_v<T, Node>) {
            return **this;
        } else {
            return (*this)->GetNode();
        }
    }

protected:
    Control(ControlsRecord* record, ControlAttribute path, bool isOptional) {
        const auto bind = [](void* field, Node& node) { *static_cast<Handle<T>*>(field) = ControlOn<T>(node); };
        record->AddField(static_cast<Handle<T>*>(this), path, bind, isOptional);
    }
};

/// Stays empty in a layout that has no node at its path.
template <class T>
class OptionalControl : public Control<T> {
public:
    OptionalControl(ControlsRecord* record, ControlAttribute path) : Control<T>(record, path, true) {}
};

/// In child order. A child without a T, such as a backdrop, is skipped.
template <class T>
class ControlArray : public std::vector<Handle<T>> {
public:
    explicit ControlArray(ControlsRecord* record, ControlArrayAttribute path = {}) {
        record->AddField(this, path, [](void* field, Node& holder) {
            for (Node* child : holder.Children()) {
                if constexpr (!std::is_same_v<T, Node>) {
                    if (!child->FindComponent<T>()) continue;
                }
                static_cast<ControlArray*>(field)->push_back(ControlOn<T>(*child));
            }
        });
    }
    ControlArray(const ControlArray&) = delete;

    /// Throws for an index out of range.
    const Handle<T>& operator[](size_t index) const { return this->at(index); }
};

class IControlsProvider {
public:
    virtual ControlsRecord& GetControls() = 0;

protected:
    ~IControlsProvider() = default;
};

class ControlsMonoBehavior : public Component, public IControlsProvider {
protected:
    /// An override calls this first.
    void OnBind() override;
};

struct ControlsBinder {
    /// Throws for a path without a node, or a node without the field's kind of component.
    static void Bind(ControlsMonoBehavior& component);
};

}  // namespace tarnwick
