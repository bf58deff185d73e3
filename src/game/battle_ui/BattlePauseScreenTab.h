/*
 * Declares the pause menu tab and the leave dialogue it contains. The dialogue knows nothing of
 * the menu: it calls back on "no" and on "yes", and the menu switches its own parts in answer.
 * Both write their texts again on each update, besides when they are shown or enabled.
 * SetGrabControls stands apart from the classes and acts on the current battle.
 */
#pragma once

#include "game/ui/BaseScreen.h"

namespace tarnwick {

class BattleScreen;
namespace widgets {
class Button;
class Text;
}  // namespace widgets

/// The two-step leave: a question with yes and no, then a farewell whose OK leaves the battle.
class BattleExitControl : public ControlsMonoBehavior {
public:
    // Penalty and End are the parents of the other controls by their paths, so switching these two
    // nodes shows or hides a whole step.
    struct ControlsClass : ControlsRecord {
        Control<Node> Penalty{this, "penalty"};
        Control<Node> End{this, "end"};
        Control<widgets::Button> PenaltyYesButton{this, "penalty/yes button"};
        Control<widgets::Text> PenaltyYesButtonLabel{this, "penalty/yes button/label"};
        Control<widgets::Button> PenaltyNoButton{this, "penalty/no button"};
        Control<widgets::Text> PenaltyNoButtonLabel{this, "penalty/no button/label"};
        Control<widgets::Text> PenaltyText{this, "penalty/text"};
        Control<widgets::Text> EndTitle{this, "end/title1"};
        Control<widgets::Text> EndDescription{this, "end/description1"};
        Control<widgets::Button> EndButtonOk{this, "end/button ok"};
        Control<widgets::Text> EndButtonOkLabel{this, "end/button ok/label"};
        Control<widgets::Text> EndMinusText1{this, "end/minus text1"};
        Control<widgets::Text> EndMinusText2{this, "end/minus text2"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    // Either may be empty and is then skipped. onBack runs before the dialogue hides itself,
    // onPenaltyYes after the farewell is on.
    std::function<void()> onBack, onPenaltyYes;

protected:
    void OnCreate() override;
    void OnEnable() override;
    // Takes the texts from Locale anew on each update, so an open dialogue follows what Locale
    // returns.
    void OnUpdate() override { SetLabels(); }

private:
    void SetLabels();
};

/// The pause menu: continue, thanks, settings and leave. The match goes on beneath it.
class BattlePauseScreenTab : public BaseScreenTab<BattleScreen> {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> Title{this, "title"};
        Control<widgets::Text> Description{this, "description"};
        Control<widgets::Button> LeaveButton{this, "leave button"};
        Control<widgets::Text> LeaveButtonLabel{this, "leave button/label"};
        Control<widgets::Button> ContinueButton{this, "continue button"};
        Control<widgets::Text> ContinueButtonLabel{this, "continue button/label"};
        Control<widgets::Button> SettingsButton{this, "settings button"};
        Control<widgets::Text> SettingsButtonLabel{this, "settings button/label"};
        Control<widgets::Button> ThanksButton{this, "thanks button"};
        Control<widgets::Text> ThanksButtonLabel{this, "thanks button/label"};
        Control<Node> Main{this, "main"};
        // Set apart from Main: the menu shows one of the two at a time, starting with Main on each
        // Show.
        Control<BattleExitControl> ExitControl{this, "exit"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    // Resets the menu to its main part, whatever step of leaving it was last in.
    void Show() override;
    // Also called by the screen for the escape key, so both ways out restore the controls and the
    // pause flag alike.
    void Close();

protected:
    void OnCreate() override;
    void OnUpdate() override { SetLabels(); }

private:
    void SetLabels();
};

/// Frees the mouse and hides the touch controls, or the other way round.
void SetGrabControls(bool value);

}  // namespace tarnwick
