/*
 * Turns button clicks into eased movements of a scroll view's content, one page at a time. A click
 * rounds the content's present place to a page, goes one page up or down from there, limits the
 * target and hands it to MoveContent, which both movers share. The buttons' visibility is worked
 * out separately, from the content's place or size at each update. Neither mover stores a page
 * number, so dragging the list between clicks needs no bookkeeping.
 */
#include "game/ui/widgets/ScrollMovers.h"

#include <cmath>

#include "engine/scene/FieldTable.h"

namespace tarnwick {
namespace {

constexpr float kPageSeconds = 0.5f;
constexpr float kResetSeconds = 0.1f;
/// How far from x = 0 the content must be before the way back shows.
constexpr float kAwayFromStart = 0.05f;
/// How much of the content must remain right of the view's edge for the way on to show.
constexpr float kLeftToShow = 0.5f;

// The content's place is its anchored position, from its anchors in the view to its pivot: what the scroll view
// itself moves.
float PlaceOf(Node& content, int axis) {
    return widgets::Rect::Of(content).AnchoredPosition()[axis];
}

/// A movement of one coordinate of the content's place; it replaces the content's running ones.
void MoveContent(Tweens& tweens, Node& content, int axis, float target, float seconds) {
    // Without this, an earlier movement would go on writing the same coordinate. The new one
    // starts from wherever the content is now.
    tweens.Stop(content);
    const Handle<widgets::Rect> rect = widgets::Rect::Of(content);
    // The position is read afresh at each step and only one coordinate is replaced, so a change on
    // the other axis during the movement is kept.
    const auto step = [rect, axis](float value) {
        Vector2 position = rect->AnchoredPosition();
        position[axis] = value;
        rect->SetAnchoredPosition(position);
    };
    tweens.To(content, PlaceOf(content, axis), target, seconds, step).SetEase(Ease::InOutQuad);
}

void SetShown(const Handle<widgets::Button>& button, bool isShown) {
    if (button) button->GetNode().SetActive(isShown);
}

// Buttons are optional: an unset one is skipped here and in SetShown.
void Bind(const Handle<widgets::Button>& button, Component& owner, std::function<void()> action) {
    if (button) button->OnClick.Add(owner, std::move(action));
}

}  // namespace

TARNWICK_COMPONENT(ScrollMover);
TARNWICK_COMPONENT(ButtonScrollMover);

void ScrollMover::Describe(FieldTable& fields) {
    fields("_rect", _rect);
    fields("Size", Size);
    fields("Content", Content);
    fields("contentScale", contentScale);
    fields("LeftButton", LeftButton);
    fields("RightButton", RightButton);
}

void ScrollMover::OnCreate() {
    // Replaces whatever view was authored.
    _rect = GetNode().GetComponent<widgets::ScrollView>();
    // A direct child named "Content" replaces an authored Content. The deeper search, which
    // includes inactive nodes, only fills an empty one and keeps its first match; the scroll
    // view's own content is the last resort.
    if (const Handle<Node> child = GetNode().Find("Content")) {
        Content = child;
    } else {
        GetNode().Walk(Include::Inactive, [this](Node& node) {
            if (!Content && node.Name == "Content") Content = node;
        });
    }
    if (!Content && _rect) Content = _rect->Content().GetNode();
    contentScale = 1;
    // LeftButton lowers x, away from the start, and RightButton raises it back towards 0.
    Bind(LeftButton, *this, [this] { MoveMinus(); });
    Bind(RightButton, *this, [this] { MovePlus(); });
}

void ScrollMover::OnUpdate() {
    if (!Content) return;
    const float x = PlaceOf(*Content, 0);
    // With a content 1300 wide, x = 0 shows only LeftButton, x = -500 shows both and x = -1300
    // only RightButton.
    SetShown(RightButton, x < -kAwayFromStart);
    SetShown(LeftButton, widgets::Rect::Of(*Content).Width() + x > kLeftToShow);
}

void ScrollMover::MovePlus() {
    if (!Content) return;
    contentScale = Content->LocalScale().x;
    const float x = PlaceOf(*Content, 0);
    if (x >= 0) return;
    const float step = contentScale * static_cast<float>(Size);
    // With Size 500 and a scale of 1, x = -1200 rounds to page -2 and moves to -500; x = -200
    // rounds to page 0, whose next would be 500, and is held at 0.
    MoveTo(std::min(0.0f, step * static_cast<float>(Round(x / static_cast<float>(Size)) + 1)), kPageSeconds);
}

void ScrollMover::MoveMinus() {
    if (!Content) return;
    contentScale = Content->LocalScale().x;
    const float x = PlaceOf(*Content, 0);
    const float width = widgets::Rect::Of(*Content).Width();
    if (x <= -width) return;
    const float step = contentScale * static_cast<float>(Size);
    // With Size 500 and a scale of 1, x = -1200 aims at -1500, which a width of 1300 limits to
    // -1300. A second click early in a movement, say at x = -100 on the way from 0, rounds to page
    // 0 again and aims at the same -500.
    const float target = step * static_cast<float>(Round(x / static_cast<float>(Size)) - 1);
    MoveTo(std::max(target, std::trunc(-width)), kPageSeconds);
}

void ScrollMover::ResetScroll() {
    if (_rect && Content) MoveTo(0, kResetSeconds);
}

// Content must be set; the callers check it.
void ScrollMover::MoveTo(float x, float seconds) {
    MoveContent(GetTweens(), *Content, 0, x, seconds);
}

void ButtonScrollMover::Describe(FieldTable& fields) {
    fields("_rect", _rect);
    fields("Size", Size);
    fields("PlusButton", PlusButton);
    fields("MinusButton", MinusButton);
    fields("IsVertical", IsVertical);
    fields("_initial", _initial);
    fields("Inverse", Inverse);
}

void ButtonScrollMover::OnCreate() {
    _rect = GetNode().GetComponent<widgets::ScrollView>();
    // Overwrites an authored _initial, so ResetScroll returns to the place found here, which need
    // not be 0.
    if (_rect) _initial = Position();
    Bind(PlusButton, *this, [this] { MovePlus(); });
    Bind(MinusButton, *this, [this] { MoveMinus(); });
}

// This and the two sizes below need _rect; their callers return early without it.
float ButtonScrollMover::Position() const {
    return PlaceOf(_rect->Content().GetNode(), Axis());
}

float ButtonScrollMover::ContentSize() const {
    return _rect->Content().Size()[Axis()];
}

float ButtonScrollMover::ViewSize() const {
    return _rect->GetRect().Size()[Axis()];
}

void ButtonScrollMover::OnUpdate() {
    if (!_rect) return;
    // Both buttons come and go together: they depend on whether the content overflows the view,
    // not on how far it is scrolled.
    const bool isScrollable = ContentSize() > ViewSize();
    SetShown(PlusButton, isScrollable);
    SetShown(MinusButton, isScrollable);
}

void ButtonScrollMover::MovePlus() {
    if (!_rect) return;
    const float p = Position();
    // The furthest place when Inverse. A content of 1800 in a view of 600 gives 1200, so with Size
    // 500 a click at p = 1000 aims at 1500 and stops at 1200.
    const float over = ContentSize() - ViewSize();
    if (Inverse ? p >= over : p >= 0) return;
    const float step = static_cast<float>(Size);
    MoveTo(std::min(Inverse ? over : 0.0f, static_cast<float>(Round(p / step) + 1) * step), kPageSeconds);
}

void ButtonScrollMover::MoveMinus() {
    if (!_rect) return;
    const float p = Position();
    if (Inverse ? p <= 0 : p <= -ContentSize()) return;
    // With Size 500, p = 1200 rounds to page 2 and goes to 500 when Inverse; otherwise p = -700
    // rounds to page -1 and goes to -1000.
    const float target = static_cast<float>((Round(p / static_cast<float>(Size)) - 1) * Size);
    MoveTo(Inverse ? std::max(0.0f, target) : std::min(0.0f, target), kPageSeconds);
}

void ButtonScrollMover::ResetScroll() {
    if (_rect) MoveTo(_initial, kResetSeconds);
}

void ButtonScrollMover::MoveTo(float p, float seconds) {
    MoveContent(GetTweens(), _rect->Content().GetNode(), Axis(), p, seconds);
}

}  // namespace tarnwick
