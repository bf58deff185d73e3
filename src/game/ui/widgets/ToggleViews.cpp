/*
 * Polls a toggle and pushes its state into a picture, a sprite or a node. OnBind finds the toggle
 * once, and OnUpdate then writes the result each time it runs, so a value that other code sets
 * there does not last. A view that lacks its toggle or its target does nothing. ToggleGroupFix
 * stands apart and acts only when its node goes inactive.
 */
#include "game/ui/widgets/ToggleViews.h"

#include "engine/scene/FieldTable.h"

namespace tarnwick {

TARNWICK_COMPONENT(ToggleAlpha);
TARNWICK_COMPONENT(ToggleOffOverlay);
TARNWICK_COMPONENT(ToggleSpriteSwapper);
TARNWICK_COMPONENT(ToggleGroupFix);

void ToggleAlpha::Describe(FieldTable& fields) {
    fields("Image", Image);
    fields("OnValue", OnValue);
    fields("OffValue", OffValue);
    fields("Recursive", Recursive);
}

void ToggleView::OnBind() {
    _toggle = GetNode().GetComponent<widgets::Toggle>();
}

void ToggleAlpha::OnBind() {
    ToggleView::OnBind();
    if (!Image) Image = GetNode().GetComponent<widgets::Image>();
}

void ToggleAlpha::OnUpdate() {
    if (!Image || !_toggle) return;
    const float alpha = _toggle->IsOn() ? OnValue : OffValue;
    Image->SetAlpha(alpha);
    if (!Recursive) return;
    for (widgets::Graphic* graphic : Image->GetNode().GetComponentsInChildren<widgets::Graphic>(Include::Inactive))
        graphic->SetAlpha(alpha);
}

void ToggleOffOverlay::Describe(FieldTable& fields) {
    fields("OffOverlay", OffOverlay);
    fields("Invert", Invert);
}

void ToggleOffOverlay::OnUpdate() {
    if (!OffOverlay || !_toggle) return;
    // With Invert false, an off toggle gives false == false and the node is shown; an on toggle
    // gives true == false and it is hidden.
    OffOverlay->SetActive(_toggle->IsOn() == Invert);
}

void ToggleSpriteSwapper::Describe(FieldTable& fields) {
    fields("Image", Image);
    fields("OffSprite", OffSprite);
    fields("OnSprite", OnSprite);
}

void ToggleSpriteSwapper::OnBind() {
    ToggleView::OnBind();
    if (!Image) Image = GetNode().GetComponent<widgets::Image>();
    // Has to be read before OnUpdate first writes to the image, or OnSprite could be taken for the
    // off sprite.
    if (Image && !OffSprite) OffSprite = Image->GetSprite();
}

void ToggleSpriteSwapper::OnUpdate() {
    if (!Image || !_toggle) return;
    Image->SetSprite(_toggle->IsOn() ? OnSprite : OffSprite);
}

void ToggleGroupFix::OnDisable() {
    // By now the node is inactive in the hierarchy, so the toggles that count are those whose own switches, and
    // those of the nodes between, are on.
    std::vector<widgets::Toggle*> toggles;
    for (widgets::Toggle* toggle : GetNode().GetComponentsInChildren<widgets::Toggle>(Include::Inactive)) {
        bool isActive = true;
        // Climbs from the toggle and stops short of this node, which is itself off by now. A
        // toggle on this very node takes no step and counts as active.
        for (const Node* node = &toggle->GetNode(); node != &GetNode(); node = &*node->Parent())
            isActive = isActive && node->IsActive();
        if (isActive) toggles.push_back(toggle);
    }
    if (toggles.size() < 2) return;
    // end() - 1 is valid because at least two toggles are left. On, off, on switches the last one
    // off; off, off, on leaves it.
    const bool isAnyBeforeOn =
        std::any_of(toggles.begin(), toggles.end() - 1, [](const widgets::Toggle* toggle) { return toggle->IsOn(); });
    if (isAnyBeforeOn) toggles.back()->SetIsOn(false);
}

}  // namespace tarnwick
