/*
 * Plays a countdown with two images, one that stands and one that flies off, and then destroys its
 * node. Enabling the component starts the routine, which takes one second a turn and steps through
 * Sprites from the end towards the start.
 */
#include "game/battle/CountdownController.h"

#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"
#include "engine/widgets/Rect.h"
#include "game/core/MyExtensions.h"

namespace tarnwick {

TARNWICK_COMPONENT(CountdownController);

void CountdownController::Describe(FieldTable& fields) {
    fields("Sprites", Sprites);
    fields("SecondsLeft", SecondsLeft);
    fields("ShowDuration", ShowDuration);
    fields("Shift", Shift);
}

void CountdownController::OnEnable() {
    StartRoutine(countDown());
}

Routine CountdownController::countDown() {
    const float leavingTime = 1 - ShowDuration;
    // Index of the first standing picture: 5 seconds give 8, then 6, 4, 2 and 0, five turns in
    // all. With SecondsLeft at 0 it is -2, and the loop is skipped.
    int i = 2 * SecondsLeft - 2;
    if (!_standing) {
        _standing = MyExtensions::GetComponentByName<widgets::Image>(*this, "Image first");
        _leaving = MyExtensions::GetComponentByName<widgets::Image>(*this, "Image");
        _leaving->SetAlpha(0);
    }
    _standing->SetAlpha(1);
    const auto sprite = [this](int index) {
        // An index outside the list gives an empty sprite instead of reading past its end.
        return index >= 0 && index < static_cast<int>(Sprites.size()) ? Sprites[index] : widgets::SpriteRef();
    };
    while (i >= 0) {
        _standing->SetSprite(sprite(i));
        co_await Seconds{ShowDuration};
        widgets::Rect& leaving = _leaving->GetNode().Require<widgets::Rect>();
        // The pictures are the countdown's children: its own place is their origin.
        const Vector2 start{0};
        _leaving->SetSprite(sprite(i + 1));
        leaving.SetAnchoredPosition(start);
        _leaving->SetAlpha(1);
        // Lowered before the flight, so the next number already stands while the old one leaves.
        i -= 2;
        if (i < 0) {
            _standing->SetAlpha(0);
        } else {
            _standing->SetSprite(sprite(i));
        }
        // The tween may outlive the image, so it holds a handle and checks it at each step.
        const Handle<widgets::Rect> moved(leaving);
        GetWorld().GetTweens().To(leaving, start, start + Vector2(0, Shift), leavingTime, [moved](Vector2 at) {
            if (moved) moved->SetAnchoredPosition(at);
        });
        _leaving->FadeTo(0, leavingTime);
        co_await Seconds{leavingTime};
    }
    GetNode().Destroy();
}

}  // namespace tarnwick
