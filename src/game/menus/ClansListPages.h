#pragma once

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/widgets/Pointer.h"
#include "engine/widgets/Widgets.h"
#include "game/backend/SocialRecords.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class ClansScreen;
using ClansTab = BaseScreenTab<ClansScreen>;

/// One clan of the search, the weekly top or the invitations. A tap on it opens the clan's profile.
class ClansScreenItem : public ControlsMonoBehavior, public widgets::IClickHandler {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> BgSelected{this, "bg selected"};
        Control<widgets::Text> LevelText{this, "middle/level text"};
        Control<widgets::Image> Pic{this, "middle/pic"};
        Control<widgets::Text> TopMiddleText{this, "middle/texts/top middle text"};
        Control<widgets::Text> BottomMiddleText{this, "middle/texts/bottom middle text"};
        Control<widgets::Text> RightText{this, "right/right text"};
        Control<widgets::Image> RightImage{this, "right/right image"};
        Control<widgets::Image> RightLeftImage{this, "right/right left image"};
        Control<widgets::Button> GreenBtn{this, "right/green btn"};
        Control<widgets::Text> GreenBtnLabel{this, "right/green btn/Text"};
        Control<widgets::Button> CrossBtn{this, "right/cross btn"};
        Control<widgets::Button> RedBtn{this, "right/red btn"};
        Control<widgets::Text> RedBtnLabel{this, "right/red btn/Text"};
        Control<widgets::Text> RightText2{this, "right/right text2"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The place text needs the wide width ("not in top").
    bool LevelTextWideMode = false;
    float LevelTextNarrow = 55.6f;
    float LevelTextWide = 120;
    /// Found by name: "icon kolvo" for member counts, "icon medals" for medals.
    std::vector<SpriteRef> Sprites;

    Handle<ClansScreen> screen;
    Clan clan;
    bool fromSearch = false;

    void InitCommon(const Clan& shown, ClansScreen& clansScreen);
    void InitFromSearch(const Clan& shown, ClansScreen& clansScreen);
    /// `number` is the 1-based place, or -1 for the player's clan shown after the top.
    void InitFromTop(const Clan& shown, ClansScreen& clansScreen, int number);
    void InitFromInvites(ClansScreen& clansScreen, const std::string& relationId, const Clan& shown,
                         const std::function<void()>& callback);

    void OnPointerClick(const widgets::PointerEvent& event) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;

private:
    SpriteRef Sprite(std::string_view name) const;
    /// "{members}/{places}", beside the members' picture.
    void ShowPlaces();
};

/// The clans whose name or id matches what the player typed; on opening, what the backend lists for no text.
class ClansSearchPage : public ClansTab {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Rect> Holder{this, "Scroll View/Viewport/Content"};
        Control<widgets::Button> SearchBtn{this, "search btn"};
        Control<widgets::Text> SearchBtnLabel{this, "search btn/Text"};
        Control<widgets::InputField> InputField{this, "InputField"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    Routine search(std::string query);

protected:
    void OnEnable() override;

private:
    bool _init = false;
};

/// The clans with most medals of the season, and the time until it ends.
class ClansTopPage : public ClansTab {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Rect> Holder{this, "Scroll View/Viewport/Content"};
        Control<widgets::Text> Title{this, "title"};
        Control<widgets::Text> TimeLabel{this, "time/label"};
        Control<widgets::Text> TimeDays{this, "time/days"};
        Control<widgets::Text> TimeDaysLabel{this, "time/days label"};
        Control<widgets::Text> TimeTime{this, "time/time"};
        Control<Node> Time{this, "time"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    Routine search();

    /// The whole days of `left`, and its hours (0 to 23), minutes and seconds as "03:04:05"; a part of a negative
    /// remainder carries its own minus sign.
    static long long Days(std::chrono::seconds left);
    static std::string Clock(std::chrono::seconds left);

protected:
    void OnEnable() override;
    void OnUpdate() override;
};

/// The clans that invited the player, with join and decline.
class ClansInvitesPage : public ClansTab {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Rect> TopHolder{this, "Scroll View top/Viewport/Content"};
        Control<widgets::Text> Label1{this, "label1"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// Fills the list again, on the root object.
    void UpdateState();
    /// The invitations of a "clan/user_get_invites" reply, each with its clan, paired by place. What has no partner,
    /// or is not what it should be, is left out.
    static std::vector<std::pair<std::string, Clan>> Invitations(const nlohmann::json& reply);
    Routine loadInvites();

protected:
    void OnEnable() override;
};

}  // namespace tarnwick
