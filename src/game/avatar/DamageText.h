#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace tarnwick {

namespace widgets {
class Image;
class Text;
}  // namespace widgets

/// A number that rises from a name plate, fades, and destroys its own node. Its node has a canvas group.
class DamageText : public Component {
public:
    Color NormalColor, HeadshotColor, HealColor;
    float Duration = 1;
    Handle<widgets::Text> Text;
    /// The headshot icon.
    Handle<widgets::Image> Image;
    /// True for the first half of its life.
    bool CanAddDamage = false;

    DamageText& Init(int damage, bool headshot, bool heal);
    void AddDamage(int damage, bool headshot);

private:
    void Describe(FieldTable& fields) override;

    int _damage = 0;
};

}  // namespace tarnwick
