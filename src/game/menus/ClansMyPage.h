#pragma once

#include <nlohmann/json.hpp>

#include "engine/widgets/Widgets.h"
#include "game/backend/SocialRecords.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {

class ClansScreen;
using ClansTab = BaseScreenTab<ClansScreen>;

/// A passive badge of the my-clan page: a count, a label and a picture.
class ClansBadgeItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> CountText{this, "count text"};
        Control<widgets::Text> Label{this, "label"};
        Control<widgets::Image> Image{this, "Image"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }
};

/// One member of a clan in the detail's "Users".
struct ClanMember {
    std::string Id;
    std::string Name;
    int Level = 0;
    int Medals = 0;
    /// The item id of the member's skin.
    std::string ActiveSkin;

    static std::vector<ClanMember> Read(const nlohmann::json& detail);
};

/// The members in the order in which the clan's pages list them: the owner first, then the others, by medals
/// (highest first, ties in the reply's order) when `byMedals`. A second entry of one player is dropped, and a list
/// that lacks the owner simply starts with the others.
std::vector<ClanMember> OrderMembers(std::vector<ClanMember> members, const std::string& ownerId, bool byMedals);

/// One place of a member list. A place without a member shows "-".
class ClansPlayerItem : public ControlsMonoBehavior {
public:
    static constexpr std::string_view kOwnerColor = "#ffcc00";

    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> LevelText{this, "left/level text"};
        Control<widgets::Image> OnlineImage{this, "left/Image"};
        Control<widgets::Text> NameText{this, "left/name text"};
        Control<widgets::Image> RightImage{this, "right/Image"};
        Control<widgets::Text> RightText{this, "right/right text"};
        Control<widgets::Text> NumberText{this, "left/number text"};
        Control<widgets::Button> KickButton{this, "right/kick button"};
        Control<widgets::Text> KickButtonLabel{this, "right/kick button/label"};
        /// Behind the level, on a place with a member.
        OptionalControl<Node> LevelBack{this, "left/level back"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    Handle<ClansScreen> screen;
    std::string id, activeSkin, userName;

    void Set(std::string memberId, int number, int level, std::string name, int medals, bool isOwner, bool allowKick,
             ClansScreen& clansScreen, std::string skin);
    void SetNull();

protected:
    void OnEnable() override;

private:
    bool _init = false;
};

/// One player who asked to join the owner's clan, with accept and decline.
class ClansInviteItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> LevelText{this, "level text"};
        Control<widgets::Image> Pic{this, "pic"};
        Control<widgets::Text> NameText{this, "middle/texts/name text"};
        Control<widgets::Text> StatusText{this, "middle/texts/status text"};
        Control<widgets::Button> AcceptButton{this, "buttons/accept button"};
        Control<widgets::Text> AcceptButtonLabel{this, "buttons/accept button/Text"};
        Control<widgets::Button> DeclineButton{this, "buttons/decline button"};
        Control<widgets::Text> DeclineButtonLabel{this, "buttons/decline button/Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    Handle<ClansScreen> screen;
    std::string relationId;

    void Init(int level, const std::string& name, std::string playerId, std::string relation, ClansScreen& clansScreen);

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool _init = false;
};

/// The player's own clan: its header, the medals toward the next chest, its badges and members, and for the owner
/// the join requests and the expansion; for the others the way out.
class ClansMyPage : public ClansTab {
public:
    static constexpr int kPremadeRows = 10;
    static constexpr std::string_view kEmptyPlace = "-";

    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> Icon{this, "Scroll View/Viewport/Content/core/icon/placeholder"};
        Control<widgets::Text> IdText{this, "Scroll View/Viewport/Content/core/id/Text"};
        Control<widgets::Text> NameText{this, "Scroll View/Viewport/Content/core/name/Text"};
        Control<widgets::Text> MottoText{this, "Scroll View/Viewport/Content/core/motto/Text"};
        Control<widgets::Text> MasterText{this, "Scroll View/Viewport/Content/core/master/Text"};
        Control<widgets::Text> TimeText{this, "Scroll View/Viewport/Content/core/time text"};
        Control<widgets::Slider> Progress{this, "Scroll View/Viewport/Content/core/progress"};
        Control<widgets::Text> ProgressBadgeText{this, "Scroll View/Viewport/Content/core/progress/badge/Text"};
        Control<widgets::Text> ProgressLeftText{this, "Scroll View/Viewport/Content/core/progress/left text"};
        Control<widgets::Text> ProgressRightText{this, "Scroll View/Viewport/Content/core/progress/right text"};
        Control<widgets::Text> MedalsLabel{this, "Scroll View/Viewport/Content/core/medals label"};
        Control<ClansBadgeItem> BadgePlayers{this, "Scroll View/Viewport/Content/middle/core/badges/badge players"};
        Control<ClansBadgeItem> BadgeType{this, "Scroll View/Viewport/Content/middle/core/badges/badge type"};
        Control<ClansBadgeItem> BadgeTrophies{this, "Scroll View/Viewport/Content/middle/core/badges/badge trophies"};
        Control<ClansBadgeItem> BadgeMedals{this, "Scroll View/Viewport/Content/middle/core/badges/badge medals"};
        Control<ClansBadgeItem> BadgeChests{this, "Scroll View/Viewport/Content/middle/core/badges/badge chests"};
        Control<ClansBadgeItem> BadgeSieges{this, "Scroll View/Viewport/Content/middle/core/badges/badge sieges"};
        Control<widgets::Rect> PlayersHolder{this, "Scroll View/Viewport/Content/middle/core/players holder"};
        Control<widgets::Text> JoinLabel{this, "Scroll View/Viewport/Content/join label holder/join label"};
        Control<widgets::Rect> JoinRequestsHolder{this, "Scroll View/Viewport/Content/join requests holder"};
        Control<widgets::Rect> Content{this, "Scroll View/Viewport/Content"};
        Control<ButtonExtended> LeaveButton{this, "top right button holder/leave button"};
        Control<widgets::Text> LeaveButtonText{this, "top right button holder/leave button/Text"};
        Control<ButtonExtended> ExpandBtn{this, "top button holder/expand btn"};
        Control<widgets::Text> ExpandBtnText{this, "top button holder/expand btn/Text"};
        Control<ButtonExtended> BuyMedalsLeft{this, "top button holder/buy medals left"};
        Control<ButtonExtended> BuyMedalsRight{this, "top right button holder/buy medals right"};
        Control<widgets::Text> BuyMedalsRightText{this, "top right button holder/buy medals right/Text"};
        Control<widgets::Text> BuyMedalsLeftText{this, "top button holder/buy medals left/Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    std::vector<Handle<ClansPlayerItem>> playerItems;
    bool isOwner = false;

    /// Fetches and shows the clan again, on the screen; after an expansion, a kick or an accepted request.
    void UpdateMain();
    /// For the owner: the join requests again. Only the last load started is drawn.
    void UpdateState();
    /// How many loads of the join requests have started.
    int RequestsLoads() const { return _requestsLoads; }
    bool IsLoadingRequests() const { return _loadingRequests; }
    /// After a decline: a load that ended after the tap (`loadsAtTap` had ended before it) or is still under way may
    /// have been answered before the host had the decline, so another one is started.
    void RequestDeclined(int loadsAtTap);
    Routine show();
    Routine loadRequests();

    /// Fills `rows` (made under `holder` as needed, never fewer than before) with the members, then "-".
    static void FillMembers(std::vector<Handle<ClansPlayerItem>>& rows, Node& holder, ClansScreen& screen,
                            const std::vector<ClanMember>& members, const std::string& ownerId, bool allowKick,
                            bool withSkins);

protected:
    void OnEnable() override;

private:
    bool _init = false;
    int _requestsLoads = 0;
    bool _loadingRequests = false;
};

}  // namespace tarnwick
