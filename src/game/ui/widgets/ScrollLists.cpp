#include "game/ui/widgets/ScrollLists.h"

#include <cmath>

#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/UiSystem.h"

namespace tarnwick {
namespace {

/// Cells before the first one in view whose items stay active, so that a slow drag back shows them at once.
constexpr int kCellsKeptBehind = 2;

}  // namespace

TARNWICK_COMPONENT(ScrollRectButtonAware);
TARNWICK_COMPONENT(SrollRectHolder);

bool ScrollRectButtonAware::OnBeginDrag(const widgets::PointerEvent& event) {
    // Where the finger went down, not where it is now: by the time a drag starts, it may have moved onto a button.
    std::vector<Handle<Node>> hits;
    for (const Handle<widgets::Canvas>& raycaster : GetWorld().Get<widgets::UiSystem>().Raycasters()) {
        std::ranges::move(raycaster->Raycast(event.PressPosition), std::back_inserter(hits));
        const bool isOnButton = std::ranges::any_of(
            hits, [](const Handle<Node>& hit) { return hit && hit->FindComponent<widgets::Button>(); });
        if (isOnButton) return false;
    }
    return ScrollView::OnBeginDrag(event);
}

void SrollRectHolder::Describe(FieldTable& fields) {
    fields("Size", Size);
    fields("ShowCount", ShowCount);
}

void SrollRectHolder::OnCreate() {
    const Handle<Node> parent = GetNode().Parent();
    const Handle<widgets::ScrollView> view = parent ? parent->GetComponentInParent<widgets::ScrollView>() : nullptr;
    if (view) view->OnValueChanged.Add(*this, [this](Vector2) { ShowNearItems(); });
}

void SrollRectHolder::AddItem(Node& item) {
    widgets::Rect& cell = widgets::Rect::Create(GetNode(), "item", {Size, Size});
    item.SetParent(cell.GetNode(), Keep::Local);
}

Node& SrollRectHolder::CreateAndAdd(const TemplateRef& original) {
    Node& copy = GetWorld().Instantiate(original, GetNode());
    AddItem(copy);
    return copy;
}

Node& SrollRectHolder::CopyAndAdd(const Node& original) {
    Node& copy = GetWorld().Instantiate(original, GetNode());
    AddItem(copy);
    return copy;
}

void SrollRectHolder::ShowNearItems() {
    const float scale = GetNode().LocalScale().x;
    const float x = widgets::Rect::Of(GetNode()).AnchoredPosition().x;
    const int first = static_cast<int>(std::floor(-x / Size / scale));
    int index = 0;
    for (Node* cell : GetNode().Children()) {
        if (cell->ChildCount() > 0)
            cell->Child(0).SetActive(index >= first - kCellsKeptBehind && index <= first + ShowCount);
        ++index;
    }
}

}  // namespace tarnwick
