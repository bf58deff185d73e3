/*
 * Delivers raw touches to the components on the nodes under them, apart from the widgets' own
 * pointer events. TouchController goes through the UI layers each frame and tells the touch
 * interfaces of every finger that landed or lifted. The components turn that into clicks, hold
 * reports, toggles or a tint. Since a lift is told only to the nodes beneath it, TouchToggle and
 * TintColorOnTouch instead ask IsFingerDown in their own updates whether their finger is still
 * there.
 */
#include "game/battle_ui/TouchControls.h"

#include <array>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/UiSystem.h"
#include "engine/widgets/Widgets.h"

namespace tarnwick {

TARNWICK_COMPONENT(TouchController);
TARNWICK_COMPONENT(TouchButton);
TARNWICK_COMPONENT(TouchHold);
TARNWICK_COMPONENT(TouchToggle);
TARNWICK_COMPONENT(TintColorOnTouch);

namespace {

std::string_view PhaseName(input::TouchPhase phase) {
    static constexpr std::array<std::string_view, 5> kNames = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    // The phase's number is the index, so the names must stand in the order of input::TouchPhase,
    // and a new phase needs a name here.
    return kNames[static_cast<size_t>(phase)];
}

}  // namespace

bool IsFingerDown(World& world, int fingerId) {
    for (const input::Touch& touch : world.Get<input::Input>().Touches()) {
        if (touch.FingerId == fingerId) return true;
    }
    return false;
}

void TouchController::OnCreate() {
    // The last one switched on wins.
    Instance = this;
}

void TouchController::UpdateGraphicRaycasters() {
    const double now = GetClock().Time();
    // With a last look-up at 10.0, a call at 11.0 still keeps the list and one at 11.1 renews it.
    // _hasList is needed for the start: at a clock of 0.2 the zero in _lastUpdateTime would
    // otherwise pass for a recent look-up.
    if (_hasList && now - _lastUpdateTime <= kRefreshSeconds) return;
    _hasList = true;
    _lastUpdateTime = now;
    ++_refreshes;
    grs = GetWorld().Get<widgets::UiSystem>().Raycasters();
}

void TouchController::OnUpdate() {
    try {
        Dispatch();
    } catch (const std::exception&) {
        // A control that fails ends this frame's dispatch; the next frame starts afresh.
        Log::Exception(std::current_exception());
    }
}

void TouchController::Dispatch() {
    UpdateGraphicRaycasters();
    // A copy, because a handler may switch on a TouchButton, whose OnEnable can replace grs in the
    // middle of this loop.
    const std::vector<Handle<widgets::Canvas>> raycasters = grs;
    const std::vector<input::Touch>& touches = GetWorld().Get<input::Input>().Touches();
    for (const Handle<widgets::Canvas>& raycaster : raycasters) {
        if (!raycaster) continue;
        for (size_t index = 0; index < touches.size(); ++index) {
            const input::Touch touch = touches[index];
            const bool began = touch.Phase == input::TouchPhase::Began;
            const bool ended = touch.Phase == input::TouchPhase::Ended;
            // Only landings and lifts are passed on; a finger that moves or rests tells the
            // components nothing.
            if (!began && !ended) continue;
            for (const Handle<Node>& hit : raycaster->Raycast(touch.Position)) {
                // A handler called for an earlier hit may have destroyed this node.
                if (!hit) continue;
                // Copied first: a handler may add or remove components.
                std::vector<Component*> components;
                for (const auto& component : hit->Components()) components.push_back(component.get());
                if (began) {
                    // On a landing all ITouchHandler components of the node come before the
                    // ITouchHold ones. A TouchButton is both, so its OnTouch runs before
                    // OnTouchBegin has noted the finger.
                    for (Component* component : components) {
                        if (auto* handler = dynamic_cast<ITouchHandler*>(component)) handler->OnTouch(touch.FingerId);
                    }
                }
                for (Component* component : components) {
                    auto* hold = dynamic_cast<ITouchHold*>(component);
                    if (!hold) continue;
                    if (began) hold->OnTouchBegin(touch.FingerId);
                    if (ended) hold->OnTouchLift(touch.FingerId);
                }
            }
        }
    }
}

void TouchButton::Describe(FieldTable& fields) {
    fields("TouchOnLift", TouchOnLift);
}

void TouchButton::OnEnable() {
    // A button that appears may lie on a layer not yet in the list. The time limit still applies,
    // so such a layer can wait up to about a second.
    if (TouchController::Instance) TouchController::Instance->UpdateGraphicRaycasters();
}

void TouchButton::OnTouch(int /*pointerId*/) {
    // TouchOnLift decides which of the two events clicks, so one tap does not click twice.
    if (!TouchOnLift) GetNode().Require<widgets::Button>().OnClick();
}

void TouchButton::OnTouchLift(int pointerId) {
    // Only the finger that last landed here counts: if finger 1 landed on the button, lifting
    // finger 2 over it does nothing.
    if (TouchOnLift && pointerId == this->pointerId) GetNode().Require<widgets::Button>().OnClick();
}

void TouchHold::Describe(FieldTable& fields) {
    fields("HoldThreshold", HoldThreshold);
}

void TouchHold::OnTouchBegin(int /*pointerId*/) {
    wasHolding = false;
    startTime = GetClock().Time();
}

void TouchHold::OnUpdate() {
    // A zero startTime means that no hold is pending. With the default of 1.5, a landing at 10.0
    // reports true in the first update at or after 11.5; clearing startTime keeps it from
    // reporting again in later frames.
    if (startTime > 0 && GetClock().Time() - startTime >= HoldThreshold) {
        startTime = 0;
        wasHolding = true;
        onHold(true);
    }
}

void TouchHold::OnTouchLift(int /*pointerId*/) {
    startTime = 0;
    // A lift before the threshold reports nothing, so a false follows only an earlier true. The
    // flag is cleared before the listeners run.
    if (std::exchange(wasHolding, false)) onHold(false);
}

void TouchToggle::Describe(FieldTable& fields) {
    fields("SwitchMode", SwitchMode);
    fields("DebugTouch", DebugTouch);
}

void TouchToggle::OnTouch(int pointerId) {
    if (SwitchMode) {
        // A switch does not remember the finger, and OnUpdate leaves it alone; only the next touch
        // turns it back.
        _touch = !_touch;
        OnHold(_touch);
        return;
    }
    const std::vector<input::Touch>& touches = GetWorld().Get<input::Input>().Touches();
    const auto touch = std::ranges::find(touches, pointerId, &input::Touch::FingerId);
    // A finger that is no longer listed could not be followed to its lift, so the hold does not
    // start.
    if (touch == touches.end()) return;
    Log::Warning("TOUCH: {}", PhaseName(touch->Phase));
    _pointerId = pointerId;
    OnHold(true);
    _touch = true;
    if (DebugTouch) Log::Info("OnPointerDown: {}", pointerId);
}

void TouchToggle::OnUpdate() {
    // Asking for the finger, and not waiting for a lift on this node, ends the hold even when the
    // finger slid off first.
    if (SwitchMode || !_touch || IsFingerDown(GetWorld(), _pointerId)) return;
    OnHold(false);
    _touch = false;
    if (DebugTouch) Log::Info("OnPointerDown Exit");
}

void TintColorOnTouch::Describe(FieldTable& fields) {
    fields("Normal", Normal);
    fields("Tint", Tint);
}

void TintColorOnTouch::OnTouch(int pointerId) {
    _pointerId = pointerId;
    _touch = true;
}

void TintColorOnTouch::OnUpdate() {
    // The colour is set before the finger is checked, so even a very short tap shows the tint for
    // one frame.
    GetNode().Require<widgets::Image>().SetColor(_touch ? Tint : Normal);
    if (_touch && !IsFingerDown(GetWorld(), _pointerId)) _touch = false;
}

}  // namespace tarnwick
