#pragma once

#include <optional>
#include <string>

#include "engine/scene/Component.h"

namespace tarnwick {

class CharacterEquipper;

/// Keeps a figure dressed as the signed-in player is: the dearest equipped weapon (grenades aside), the equipped
/// skin and the equipped armour. Each frame it compares them with what it dressed last and changes only what
/// differs, so the first frame with a player dresses the figure completely. A weapon or an armour that is taken off
/// and not replaced stays on the figure until another is equipped. Before the first sign-in it waits.
///
///     <node name="hero" style="figure"><CharacterEquipper Animator="model"/><HeroDresser/></node>
class HeroDresser : public Component {
public:
    /// Unless the content names one, the CharacterEquipper on this node.
    Handle<CharacterEquipper> Equipper;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    // What the figure was last given; none at first.
    std::optional<std::string> _weapon, _skin, _armor;
};

}  // namespace tarnwick
