#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Archive.h"

namespace tarnwick {

/// An element of a content file: a component, or a record within one.
struct ElementDef {
    std::string Tag;
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::vector<ElementDef> Children;
    /// "screens/lobby.xml:12"
    std::string Origin;

    const std::string* Find(std::string_view attribute) const;
    void Set(std::string_view attribute, std::string value);
    void Serialize(assets::Archive& archive) { archive(Tag, Attributes, Children, Origin); }
};

/// A node as it was authored, with styles and includes resolved.
struct NodeDef {
    /// The node's own attributes: name, active, layer, tag, alias, position, rotation, scale.
    ElementDef Self;
    std::vector<ElementDef> Components;
    std::vector<NodeDef> Children;

    void Serialize(assets::Archive& archive) { archive(Self, Components, Children); }
};

/// A tree of nodes to make copies of. The assets that it names come from its bundle.
struct Template : assets::Asset {
    static constexpr std::string_view Kind = "template";
    NodeDef Root;
    assets::Ref<assets::Bundle> Source;

    void Serialize(assets::Archive& archive) {
        archive(Root);
        Source = archive.KeepSource();
    }
};

/// The children of its root become the world's top-level nodes.
struct Scene : Template {
    static constexpr std::string_view Kind = "scene";
};

using TemplateRef = assets::Ref<Template>;

}  // namespace tarnwick
