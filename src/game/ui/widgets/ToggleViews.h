#pragma once

#include "engine/widgets/Toggle.h"

/// Small components that show the state of the toggle on their own node, each frame.
namespace tarnwick {

/// What the views share: the toggle on their node, found when the tree is made. An override of OnBind calls this one.
class ToggleView : public Component {
protected:
    void OnBind() override;

    Handle<widgets::Toggle> _toggle;
};

/// Dims a picture while the toggle is off.
class ToggleAlpha : public ToggleView {
public:
    /// The first image on the node unless authored.
    Handle<widgets::Image> Image;
    float OnValue = 1;
    float OffValue = 0.5f;
    /// Every graphic on Image's node and below it, inactive ones included, takes the same alpha.
    bool Recursive = false;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnUpdate() override;
};

/// A node that is shown exactly while the toggle is off, or with Invert, while it is on.
class ToggleOffOverlay : public ToggleView {
public:
    Handle<Node> OffOverlay;
    bool Invert = false;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;
};

/// Shows one sprite while the toggle is on and another while it is off.
class ToggleSpriteSwapper : public ToggleView {
public:
    /// The image on the node unless authored.
    Handle<widgets::Image> Image;
    /// The image's own sprite unless authored.
    widgets::SpriteRef OffSprite;
    widgets::SpriteRef OnSprite;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnUpdate() override;
};

/// For a row of toggles that must not come back with two of them on: when its node is deactivated and any active
/// toggle before the last one is on, the last one is switched off.
class ToggleGroupFix : public Component {
protected:
    void OnDisable() override;
};

}  // namespace tarnwick
