/*
 * Binds canvases, groups and masks to their rectangles, where other widgets find them by walking
 * up the tree. A root canvas scales its node to the window, so all below it is laid out in units,
 * and a nested one takes its scale from outside. Enabled canvases are listed with the UI system,
 * from OnEnable until OnDisable.
 */
#include "engine/widgets/Canvas.h"

#include "engine/input/Device.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/UiSystem.h"

namespace tarnwick::widgets {

TARNWICK_COMPONENT(Canvas);
TARNWICK_COMPONENT(CanvasScaler);
TARNWICK_COMPONENT(CanvasGroup);
TARNWICK_COMPONENT(Mask);
TARNWICK_COMPONENT(HitArea);

void Canvas::Describe(FieldTable& fields) {
    fields("Order", _order);
}

void Canvas::OnBind() {
    Widget::OnBind();
    GetRect()._canvas = this;
    FitToScreen();
}

void Canvas::OnEnable() {
    Widget::OnEnable();
    GetUi()._canvases.push_back(this);
    FitToScreen();
}

void Canvas::OnDisable() {
    Widget::OnDisable();
    std::erase(GetUi()._canvases, this);
}

void Canvas::SetSortOrder(int order) {
    // Even an order of 0 makes a nested canvas a layer, since IsLayer asks only whether there is
    // one.
    Change(_order, std::optional(order));
}

bool Canvas::IsRoot() const {
    return !GetRect().ParentRect();
}

float Canvas::ScaleFactor() const {
    // Starts at the parent, as this canvas's own rectangle refers to itself. A nested canvas never
    // fits itself, so its own factor stays 1.
    const Canvas* outer = IsRoot() ? nullptr : GetRect().ParentRect()->FindCanvas();
    return outer ? outer->ScaleFactor() : _scaleFactor;
}

void Canvas::FitToScreen() {
    if (!IsRoot()) return;
    // At least one pixel each way, so a window without area cannot give a scale of 0, by which the
    // size is divided below.
    const Vector2 screen = glm::max(GetWorld().Get<input::Device>().ScreenSize, 1);
    const CanvasScaler* scaler = GetNode().FindComponent<CanvasScaler>();
    const Vector2 ratio = screen / (scaler ? scaler->ReferenceResolution : kReferenceSize);
    const auto match = scaler ? scaler->MatchWidthOrHeight : std::nullopt;
    // A 1920x1080 window has ratios of about 1.494 and 1.492 to the default reference. The smaller
    // wins, leaving about 1287x724 units. A match of 0.5 would take their geometric mean.
    Change(_scaleFactor,
           match ? std::pow(ratio.x, 1 - *match) * std::pow(ratio.y, *match) : std::min(ratio.x, ratio.y));

    GetNode().SetLocalScale(Vector3(_scaleFactor));
    GetRect().SetSizeDelta(screen / _scaleFactor);
    // Offsetting by the pivot's share of the window puts the lower left corner at the origin,
    // whatever the pivot.
    GetRect().SetAnchoredPosition(screen * GetRect().Pivot());
}

std::vector<Handle<Node>> Canvas::Raycast(Vector2 screenPoint) const {
    std::vector<Handle<Node>> hits;
    if (IsActiveAndEnabled()) UiSystem::CollectHits(GetRect(), screenPoint, hits);
    // Hits are collected back to front.
    std::ranges::reverse(hits);
    return hits;
}

void CanvasScaler::Describe(FieldTable& fields) {
    fields("Reference", ReferenceResolution);
    // Checked as soon as it is read, because FitToScreen divides by it.
    if (ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0) fields.Fail("expected a size above 0");
    fields("Match", MatchWidthOrHeight);
}

void CanvasGroup::Describe(FieldTable& fields) {
    fields("Alpha", _alpha);
    fields("Interactable", _isInteractable);
    fields("Hit", BlocksRaycasts);
}

void CanvasGroup::OnBind() {
    Widget::OnBind();
    GetRect()._group = this;
}

Tween CanvasGroup::FadeTo(float alpha, float seconds) {
    // Otherwise two tweens would write the same alpha.
    StopFade();
    return _fade = GetTweens().To(*this, _alpha, alpha, seconds, [this](float value) { SetAlpha(value); });
}

void CanvasGroup::SetInteractable(bool isInteractable) {
    if (std::exchange(_isInteractable, isInteractable) == isInteractable) return;
    // Controls look up their groups only when asked, so they must be told to show the change.
    for (Selectable* control : GetNode().GetComponentsInChildren<Selectable>()) control->RefreshState();
}

void Mask::Describe(FieldTable& fields) {
    DescribeEdges(fields, "Padding", _padding);
}

void Mask::OnBind() {
    Widget::OnBind();
    GetRect()._mask = this;
}

Box Mask::ScreenClip() const {
    // The padding is taken off in the rectangle's own units, before the conversion to pixels.
    return GetRect().ToScreen(_padding.Inset(GetRect().LocalBox()));
}

}  // namespace tarnwick::widgets
