#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace tarnwick {
namespace widgets {
class Canvas;
class Image;
}  // namespace widgets

/// Told when a finger lands on its node.
struct ITouchHandler {
    virtual void OnTouch(int pointerId) = 0;

protected:
    ~ITouchHandler() = default;
};

/// Told when a finger lands on its node and when a finger is lifted over it.
struct ITouchHold {
    virtual void OnTouchBegin(int pointerId) = 0;
    virtual void OnTouchLift(int pointerId) = 0;

protected:
    ~ITouchHold() = default;
};

/// The battle controls' own multi-touch dispatch: each frame every finger that began or ended is looked up under
/// every layer of the UI, and the touch components on the nodes it hits are told. Several fingers act at once.
class TouchController : public Component {
public:
    /// The last one that was first switched on.
    static inline Handle<TouchController> Instance;
    static constexpr double kRefreshSeconds = 1;

    /// Looks the layers up again when a second has passed since the last time, or never yet.
    void UpdateGraphicRaycasters();
    /// How often the layers were looked up; for tests of the refresh.
    int RefreshCount() const { return _refreshes; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Dispatch();

    double _lastUpdateTime = 0;
    bool _hasList = false;
    int _refreshes = 0;
    std::vector<Handle<widgets::Canvas>> grs;
};

/// Presses its node's button when a finger lands on it, or with `TouchOnLift` when that finger is lifted over it.
/// The button is authored not interactable, so that the pointer events do not press it a second time.
class TouchButton : public Component, public ITouchHandler, public ITouchHold {
public:
    bool TouchOnLift = false;

    void OnTouch(int pointerId) override;
    void OnTouchBegin(int pointerId) override { this->pointerId = pointerId; }
    void OnTouchLift(int pointerId) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;

private:
    int pointerId = -1;
};

/// Reports true once a finger has rested on it for `HoldThreshold` seconds, and false at the lift after that.
class TouchHold : public Component, public ITouchHold {
public:
    Event<bool> onHold;
    float HoldThreshold = 1.5f;

    void OnTouchBegin(int pointerId) override;
    void OnTouchLift(int pointerId) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;

private:
    double startTime = 0;
    bool wasHolding = false;
};

/// A switch (each touch flips it) or, by default, a hold: true while the finger that pressed it stays anywhere on
/// the screen, even after it has slid off.
class TouchToggle : public Component, public ITouchHandler {
public:
    Event<bool> OnHold;
    bool SwitchMode = false;
    bool DebugTouch = false;

    bool Value() const { return _touch; }
    void OnTouch(int pointerId) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;

private:
    bool _touch = false;
    int _pointerId = -1;
};

/// Tints its node's image while the finger that touched it stays on the screen.
class TintColorOnTouch : public Component, public ITouchHandler {
public:
    Color Normal{1, 1, 1, 1};
    Color Tint{1, 0.92f, 0.016f, 1};

    void OnTouch(int pointerId) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;

private:
    int _pointerId = -1;
    bool _touch = false;
};

/// True while a finger with that id is listed, up to the frame of its lift.
bool IsFingerDown(World& world, int fingerId);

}  // namespace tarnwick
