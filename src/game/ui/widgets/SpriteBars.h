#pragma once

#include "engine/widgets/Image.h"
#include "game/ui/Controls.h"

/// Bars drawn as a row of sprites: stars, lives, upgrade steps.
namespace tarnwick {

/// Max pictures in a row, of which Current show Filled and the rest Empty. A layout on the node places them.
class SpriteBar : public Component {
public:
    int Current = 0;
    int Max = 0;
    widgets::SpriteRef Filled, Empty;
    /// The values last drawn.
    int _current = 0;
    int _max = 0;
    /// Fills from the right, and grows leftwards from its right edge.
    bool RightToLeft = false;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;

private:
    void Rebuild();
};

/// A bar whose pictures are authored: the images under "filled" show FilledSprite and those under "empty" show
/// EmptySprite, set as the tree is made.
class SpriteFilledBar : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        ControlArray<widgets::Image> EmptyImages{this, "empty"};
        ControlArray<widgets::Image> FilledImages{this, "filled"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    widgets::SpriteRef FilledSprite, EmptySprite;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
};

}  // namespace tarnwick
