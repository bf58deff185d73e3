/*
 * Shows a value as a row of filled and empty sprites. SpriteBar polls its numbers and recreates
 * its cells when they differ from those last built, while SpriteFilledBar only puts its sprites on
 * existing images, once, at binding.
 */
#include "game/ui/widgets/SpriteBars.h"

#include "engine/scene/FieldTable.h"

namespace tarnwick {

TARNWICK_COMPONENT(SpriteBar);
TARNWICK_COMPONENT(SpriteFilledBar);

void SpriteBar::Describe(FieldTable& fields) {
    fields("Current", Current);
    fields("Max", Max);
    fields("Filled", Filled);
    fields("Empty", Empty);
    fields("_current", _current);
    fields("_max", _max);
    fields("RightToLeft", RightToLeft);
}

void SpriteBar::OnUpdate() {
    widgets::Rect::Of(GetNode()).SetPivot({RightToLeft ? 1.0f : 0.0f, 0.5f});
    // Only the two numbers are compared: a new sprite or direction alone does not rebuild the
    // cells.
    if (Current != _current || Max != _max) Rebuild();
}

void SpriteBar::Rebuild() {
    // Every child goes, not only cells made here, so nothing else should be placed under this
    // node.
    for (Node* child : GetNode().Children()) child->DestroyNow();
    for (int i = 1; i <= Max; ++i) {
        // With Max 5 and Current 2, cells 1 and 2 are filled, or 4 and 5 with RightToLeft.
        const bool isFilled = RightToLeft ? i > Max - Current : i <= Current;
        widgets::Rect& cell = widgets::Rect::Create(GetNode(), fmt::format("{}", i), {0, 0});
        auto& image = cell.GetNode().AddComponent<widgets::Image>();
        image.SetSprite(isFilled ? Filled : Empty);
        image.SetPreserveAspect(true);
        // The cell was created with no size, so it takes that of the sprite, which must be set
        // first.
        image.SetNativeSize();
    }
    _current = Current;
    _max = Max;
}

void SpriteFilledBar::Describe(FieldTable& fields) {
    fields("FilledSprite", FilledSprite);
    fields("EmptySprite", EmptySprite);
}

void SpriteFilledBar::OnBind() {
    ControlsMonoBehavior::OnBind();
    for (const Handle<widgets::Image>& image : Controls.FilledImages) {
        // An unset sprite leaves the images as they are.
        if (FilledSprite) image->SetSprite(FilledSprite);
    }
    for (const Handle<widgets::Image>& image : Controls.EmptyImages) {
        if (EmptySprite) image->SetSprite(EmptySprite);
    }
}

}  // namespace tarnwick
