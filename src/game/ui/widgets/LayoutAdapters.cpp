/*
 * Fits rectangles, layout padding and line thickness to other rectangles or to the screen.
 * RectTransformCopySize and ImageOnePx work anew every frame, so they follow a resized target or
 * window. AdjustOffsetController reads the screen's aspect on creation only, and DeScaleLayout
 * waits in a routine for an x scale other than 1, corrects the padding and ends.
 */
#include "game/ui/widgets/LayoutAdapters.h"

#include <cmath>

#include "engine/input/Device.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/UiSystem.h"
#include "game/ui/widgets/ScreenAdapters.h"

namespace tarnwick {
namespace {

/// Units kept free at the left edge of a screen wider than 16:9.
constexpr float kWideScreenMargin = 130;

}  // namespace

TARNWICK_COMPONENT(RectTransformCopySize);
TARNWICK_COMPONENT(DeScaleLayout);
TARNWICK_COMPONENT(AdjustOffsetController);
TARNWICK_COMPONENT(ImageOnePx);

void RectTransformCopySize::Describe(FieldTable& fields) {
    fields("Target", Target);
    fields("TargetMinimum", TargetMinimum);
    fields("CopyHeight", CopyHeight);
    fields("CopyWidth", CopyWidth);
    fields("CopyPosition", CopyPosition);
}

void RectTransformCopySize::OnUpdate() {
    if (!Target) return;
    widgets::Rect& own = GetRect();
    own.SetSize({CopyWidth ? Target->Width() : own.Width(), CopyHeight ? Target->Height() : own.Height()});
    if (TargetMinimum) {
        // A target 80 wide with a minimum 120 wide gives a width of 120. An axis that is not
        // copied keeps its own size.
        own.SetSize({CopyWidth ? std::max(TargetMinimum->Width(), Target->Width()) : own.Width(),
                     CopyHeight ? std::max(TargetMinimum->Height(), Target->Height()) : own.Height()});
    }
    if (CopyPosition) GetNode().SetPosition(Target->GetNode().Position());
}

void DeScaleLayout::OnCreate() {
    StartRoutine(deScale());
}

Routine DeScaleLayout::deScale() {
    // On creation the node may not have been scaled yet, hence the wait. A node whose x scale
    // stays at 1 keeps its padding.
    co_await Until{[this] { return GetNode().LocalScale().x != 1; }};
    auto* layout = GetNode().FindComponent<widgets::LayoutGroup>();
    if (!layout) co_return;
    const Vector3 scale = GetNode().LocalScale();
    const widgets::Edges padding = layout->Padding();
    // At a scale of 0.75 a padding of 10 becomes 13, the fraction of 13.33 being dropped. Later
    // changes of scale are not followed.
    layout->SetPadding({std::trunc(padding.Left / scale.x), std::trunc(padding.Top / scale.y),
                        std::trunc(padding.Right / scale.x), std::trunc(padding.Bottom / scale.y)});
    GetWorld().Get<widgets::UiSystem>().UpdateLayout();
}

void AdjustOffsetController::Describe(FieldTable& fields) {
    fields("AdjustOffsetTransforms", AdjustOffsetTransforms);
}

void AdjustOffsetController::OnCreate() {
    widgets::Rect& own = widgets::Rect::Of(GetNode());
    std::vector<Handle<widgets::Rect>> targets = AdjustOffsetTransforms;
    if (targets.empty()) {
        targets.emplace_back(own);
    } else {
        // With targets listed, the node itself gets no margin unless it is in the list too.
        own.SetOffsetMin({0, 0});
    }
    // The comparison is strict: 1920 by 1080 gives 0, 2340 by 1080 gives 130. The y of the offset
    // is written as 0 as well.
    const Vector2 offset{ScreenAspect(GetWorld()) > kReferenceAspect ? kWideScreenMargin : 0, 0};
    for (const Handle<widgets::Rect>& target : targets) {
        if (target) target->SetOffsetMin(offset);
    }
}

void ImageOnePx::Describe(FieldTable& fields) {
    fields("scaler", scaler);
    fields("SetHeight", SetHeight);
    fields("SetWidth", SetWidth);
}

void ImageOnePx::OnBind() {
    if (!scaler) scaler = GetNode().GetComponentInParent<widgets::CanvasScaler>();
}

void ImageOnePx::OnUpdate() {
    if (!scaler) return;
    const Vector2 screen = glm::max(GetWorld().Get<input::Device>().ScreenSize, 1);
    widgets::Rect& rect = widgets::Rect::Of(GetNode());
    const Vector2 size = rect.Size();
    // A reference width of 1920 on a screen 3840 pixels wide gives 0.5 units.
    rect.SetSize({SetWidth ? scaler->ReferenceResolution.x / screen.x : size.x,
                  SetHeight ? scaler->ReferenceResolution.y / screen.y : size.y});
}

}  // namespace tarnwick
