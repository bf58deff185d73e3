/*
 * Shows one running total: Init sets the number, the look and all the timers, and AddDamage raises
 * the total without restarting them, so a merged number still ends on the first hit's schedule.
 */
#include "game/avatar/DamageText.h"

#include "engine/scene/FieldTable.h"
#include "engine/scene/NodeTweens.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

namespace tarnwick {

TARNWICK_COMPONENT(DamageText);

void DamageText::Describe(FieldTable& fields) {
    fields("NormalColor", NormalColor);
    fields("HeadshotColor", HeadshotColor);
    fields("HealColor", HealColor);
    fields("Duration", Duration);
    fields("Text", Text);
    fields("Image", Image);
}

DamageText& DamageText::Init(int damage, bool headshot, bool heal) {
    constexpr float kRise = 100;
    CanAddDamage = true;
    _damage = damage;
    Text->SetNumber(_damage);
    Text->SetColor(heal ? HealColor : headshot ? HeadshotColor : NormalColor);
    Image->GetNode().SetActive(headshot);

    // Tweens rather than routines: they go on while the name plate is hidden.
    Node& node = GetNode();
    TweenLocalPosition(node, node.LocalPosition() + kUp * kRise, Duration).SetEase(Ease::Linear);
    node.Require<widgets::CanvasGroup>().FadeTo(0, Duration).SetEase(Ease::Linear);
    // An empty tween serving as a timer: with a Duration of 1 the flag drops after 0.5 seconds.
    // AddDamage does not test the flag itself.
    GetTweens().Start(*this, Duration / 2, [](float) {}).OnComplete([this] { CanAddDamage = false; });
    DestroyAfter(node, Duration);
    return *this;
}

void DamageText::AddDamage(int damage, bool headshot) {
    _damage += damage;
    Text->SetNumber(_damage);
    // A later body hit leaves the headshot colour in place.
    if (headshot) Text->SetColor(HeadshotColor);
}

}  // namespace tarnwick
