/*
 * Derives a field name, a path and a widget from a node's place in the tree. OnCreate works out
 * all three; OnUpdate rebuilds only the name, when the number of included ancestors changes. Both
 * walk the ancestors nearest first, so each name goes in front of what is there.
 */
#include "game/ui/ControlsItem.h"

#include "engine/base/Text.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/ui/Controls.h"

namespace tarnwick {

TARNWICK_COMPONENT(ControlsItem);

std::string ControlsItem::ToCamelCase(std::string_view input) {
    std::string result;
    for (const std::string_view piece : Split(input, ' ')) {
        const std::string first = Utf16Prefix(piece, 1);
        result.append(ToUpper(first)).append(piece.substr(first.size()));
    }
    return result;
}

int ControlsItem::TypeOrder(const std::type_info& type) {
    if (type == typeid(widgets::Text) || type == typeid(widgets::Button)) return 10;
    return type == typeid(widgets::Image) ? 5 : 0;
}

void ControlsItem::Describe(FieldTable& fields) {
    fields("IncludeParentsInCodeName", IncludeParentsInCodeName);
}

std::vector<Node*> ControlsItem::Ancestors() const {
    std::vector<Node*> ancestors;
    for (auto node = GetNode().Parent(); node && !node->FindComponent<ControlsMonoBehavior>(); node = node->Parent()) {
        ancestors.push_back(node.Get());
    }
    return ancestors;
}

void ControlsItem::OnCreate() {
    CodeName = ToCamelCase(GetNode().Name);
    Path = GetNode().Name;
    for (const Node* ancestor : Ancestors()) Path = ancestor->Name + '/' + Path;

    int best = 0;
    for (const auto& owned : GetNode().Components()) {
        tarnwick::Component& candidate = *owned;
        if (&candidate == this || typeid(candidate) == typeid(widgets::Rect)) continue;
        // The >= lets a later component win a tie: a Button listed after a Text, both 10, is
        // taken, while an Image at 5 replaces neither.
        if (const int order = TypeOrder(typeid(candidate)); order >= best) {
            best = order;
            Component = candidate;
        }
    }
}

void ControlsItem::OnUpdate() {
    // The exchange stores the new count while comparing the old one, so a change rebuilds the name
    // once. The old count starts at 0, so an authored 1 takes effect on the first update.
    if (std::exchange(wasIncludeParentsInCodeName, IncludeParentsInCodeName) == IncludeParentsInCodeName) return;
    CodeName = ToCamelCase(GetNode().Name);
    int left = IncludeParentsInCodeName;
    for (const Node* ancestor : Ancestors()) {
        if (left-- > 0) CodeName = ToCamelCase(ancestor->Name) + CodeName;
    }
}

}  // namespace tarnwick
