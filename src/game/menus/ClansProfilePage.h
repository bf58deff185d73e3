#pragma once

#include <nlohmann/json.hpp>

#include "engine/widgets/Widgets.h"
#include "game/backend/SocialRecords.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class ClansScreen;
class ClansPlayerItem;
using ClansTab = BaseScreenTab<ClansScreen>;

/// A passive statistic of the clan profile.
class ClanProfileStatItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> Image{this, "Image"};
        Control<widgets::Text> Text{this, "text"};
        Control<widgets::Text> CountText{this, "count text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }
};

/// One clan in full, over the clan screen's menu and page area: a player who may join it asks from here.
class ClansProfilePage : public ClansTab {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> ReturnButton{this, "return button"};
        Control<widgets::Text> ReturnButtonText{this, "return button/Text"};
        Control<widgets::Button> RequestButton{this, "request button"};
        Control<widgets::Text> RequestButtonLabel{this, "request button/label"};
        Control<widgets::Image> ClanIcon{this, "Image/clan icon"};
        Control<widgets::Text> IdText{this, "id/id text"};
        Control<widgets::Text> NameText{this, "name/name text"};
        Control<widgets::Text> MottoText{this, "motto/motto text"};
        Control<widgets::Text> MasterText{this, "master/master text"};
        Control<ClanProfileStatItem> UsersStatItem{this, "stat/users stat item"};
        Control<ClanProfileStatItem> PrivacyStatItem{this, "stat/privacy stat item"};
        Control<ClanProfileStatItem> TrophyStatItem{this, "stat/trophy stat item"};
        Control<ClanProfileStatItem> MedalStatItem{this, "stat/medal stat item"};
        Control<ClanProfileStatItem> ChestStatItem{this, "stat/chest stat item"};
        Control<widgets::Rect> Holder{this, "Scroll View/Viewport/Content"};
        Control<widgets::Text> RequestText{this, "request text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The "clan/get_detail" reply of the shown clan; set before the profile is shown.
    nlohmann::json Data;
    std::vector<Handle<ClansPlayerItem>> playerItems;
    Clan clan;

    /// The join-request part: the button, or the text that the request went out.
    void UpdateState();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _init = false;
};

}  // namespace tarnwick
