/*
 * Answers, for a laid-out interface, what can be seen, where a node can be pressed and which texts
 * are shown badly. The answers rest on ShownPart, which climbs from a rectangle to its topmost
 * ancestor and clips it on the way. The public functions update the layout before they ask, as the
 * screen boxes depend on it.
 */
#include "engine/widgets/Inspection.h"

#include "engine/base/Error.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UiSystem.h"

namespace tarnwick::widgets {
namespace {

/// What shows of it in the window; none when it is inactive, faded out or outside any canvas.
std::optional<Box> ShownPart(const Rect& rect) {
    if (!rect.GetNode().IsActiveInHierarchy()) return std::nullopt;
    Box shown = rect.ScreenBox();
    bool isInOwnLayer = true;
    const Rect* top = &rect;
    for (const Rect* above = &rect; above; above = above->ParentRect()) {
        if (above->Group() && above->Group()->Alpha() <= 0) return std::nullopt;
        if (isInOwnLayer && above->OwnMask()) shown = shown.Intersection(above->OwnMask()->ScreenClip());
        // Masks count up to and including the rectangle that begins the layer; those above it do
        // not clip. The fading of groups is checked all the way up.
        isInOwnLayer &= !above->BeginsLayer();
        top = above;
    }
    shown = shown.Intersection(top->ScreenBox());
    // A negative size means that the clips do not overlap. A size of zero still counts as shown.
    if (!top->BeginsLayer() || shown.Size().x < 0 || shown.Size().y < 0) return std::nullopt;
    return shown;
}

}  // namespace

std::vector<Rect*> VisibleRects(World& world) {
    world.Get<UiSystem>().UpdateLayout();
    std::vector<Rect*> rects = world.Root().GetComponentsInChildren<Rect>();
    std::erase_if(rects, [](const Rect* rect) { return !ShownPart(*rect); });
    return rects;
}

Vector2 ReachablePoint(Node& node) {
    UiSystem& ui = node.GetWorld().Get<UiSystem>();
    ui.UpdateLayout();
    const Rect* rect = node.FindComponent<Rect>();
    const std::optional<Box> shown = rect ? ShownPart(*rect) : std::nullopt;
    if (!shown) throw Error("\"{}\" is not visible", node.Path());

    // The centre of the shown part is tested, which for a half-masked control differs from its own
    // centre.
    const std::vector<Handle<Node>> hits = ui.Raycast(shown->Center());
    if (hits.empty()) throw Error("Nothing catches a press on \"{}\"", node.Path());
    // A label is reached through the control that it lies on.
    const Node& front = *hits.front();
    if (!front.IsWithin(node) && !node.IsWithin(front)) {
        // The front hit must be an ancestor or a descendant of the node; anything else would take
        // the press.
        throw Error("\"{}\" is in front of \"{}\"", front.Path(), node.Path());
    }
    return shown->Center();
}

std::vector<std::string> TextProblems(World& world) {
    std::vector<std::string> problems;
    for (const Rect* rect : VisibleRects(world)) {
        const Text* text = rect->GetNode().FindComponent<Text>();
        // One text can add two problems, as overflow and missing glyphs are checked separately.
        if (!text || !text->IsEnabled()) continue;
        const std::string path = rect->GetNode().Path();
        if (text->Overflows()) problems.push_back(fmt::format("{}: \"{}\" overflows", path, text->GetText()));
        if (const std::string missing = text->MissingGlyphs(); !missing.empty()) {
            problems.push_back(fmt::format("{}: no font has \"{}\"", path, missing));
        }
    }
    return problems;
}

}  // namespace tarnwick::widgets
