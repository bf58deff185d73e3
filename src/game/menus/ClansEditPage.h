#pragma once

#include "engine/widgets/Widgets.h"
#include "game/backend/PlayerText.h"
#include "game/backend/SocialRecords.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class ClansScreen;
using ClansTab = BaseScreenTab<ClansScreen>;

/// The form for a new clan (50 coins), or for the owner's own clan, which it also deletes. The name is checked while
/// the player types: at once for its length and characters as the backend counts them, and by the backend for
/// whether it is free, 1 s after the last change.
class ClansEditPage : public ClansTab {
public:
    /// The quiet time after the last change of the name before the backend is asked about it.
    static constexpr double kValidationDelay = 1;
    /// In UTF-16 units, once trimmed, as the backend counts.
    static constexpr int kShortestName = static_cast<int>(PlayerText::ClanName.Shortest);

    struct ControlsClass : ControlsRecord {
        Control<widgets::InputField> NameField{this, "name field"};
        Control<widgets::InputField> MottoField{this, "motto field"};
        Control<widgets::Text> ClanImageLabel{this, "clan image label"};
        Control<widgets::Image> ClanIcon{this, "clan icon/icon/placeholder"};
        Control<widgets::Button> NextBtn{this, "clan icon/next btn"};
        Control<widgets::Button> PrevBtn{this, "clan icon/prev btn"};
        Control<widgets::Text> ClanImageLabel2{this, "clan image label2"};
        Control<widgets::Text> JoinClanLabel{this, "join clan label"};
        Control<widgets::Text> ClanTypeLabel{this, "clan type label"};
        Control<widgets::Toggle> OpenBtn{this, "group/open btn"};
        Control<widgets::Text> OpenBtnLabel{this, "group/open btn/label"};
        Control<widgets::Toggle> CloseBtn{this, "group/close btn"};
        Control<widgets::Text> CloseBtnLabel{this, "group/close btn/label"};
        Control<widgets::Button> BtnCreate{this, "btn create"};
        Control<widgets::Text> BtnCreateLabel{this, "btn create/label"};
        Control<widgets::Text> BtnCreateCost{this, "btn create/cost"};
        Control<widgets::Button> BtnSave{this, "btn save"};
        Control<widgets::Text> BtnSaveLabel{this, "btn save/label"};
        Control<widgets::Button> BtnDelete{this, "btn delete"};
        Control<widgets::Text> BtnDeleteLabel{this, "btn delete/label"};
        Control<widgets::Text> ErrorText{this, "error text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// Into the root object's clan icons.
    int clanIconIdx = 0;
    /// The name's messages; empty while the name is acceptable.
    std::string validationText;
    /// Engine time of the last change of the name; 0 while no check is pending.
    double requestValidationTime = 0;
    bool shouldValidate = false;

    bool isPublic() const;
    void setPublic(bool value);
    /// Always without a clan; with one, while the form differs from it.
    bool HasChanges() const;

    /// Fills the form from the player's clan, or prepares it for a new one.
    void UpdateState();
    /// Runs while the page is active: checks the name, then waits for the next change.
    Routine validate();
    Routine createClan();
    Routine updateClan();
    Routine deleteClan();

    /// The message for a name that the backend need not be asked about; none when it must be asked.
    static std::optional<std::string> LocalNameMessage(std::string_view name);

protected:
    void OnEnable() override;
    void OnPhysicsStep() override;

private:
    /// The clan as the form describes it, on top of `clan`.
    Clan Edited(Clan clan) const;
    void OnNameChanged();

    bool _init = false;
};

}  // namespace tarnwick
