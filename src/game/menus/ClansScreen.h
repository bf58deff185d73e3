#pragma once

#include <functional>

#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "game/menus/ClansEditPage.h"
#include "game/menus/ClansListPages.h"
#include "game/menus/ClansMyPage.h"
#include "game/menus/ClansProfilePage.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class BadgeController;

/// One entry of the clan menu: a toggle that shows its page while it is on.
class ClansMenuButton : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Toggle> Toggle{this};
        Control<widgets::Image> BackImage{this};
        Control<widgets::Text> Text{this, "Text"};
        Control<Node> Badge{this, "badge"};
        Control<widgets::Text> BadgeText{this, "badge/Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The page that the entry opens; may be empty.
    Handle<Node> Page;
    /// The toggle cannot be switched while this is set.
    bool Disabled = false;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool _init = false;
};

/// The clans, `Screens.Clans` (reached as `Screens.Clans.As<ClansScreen>()`): a menu of six entries over one page
/// area, and a clan's profile, which covers both.
///
/// The screen owns the routines that change a membership on the backend. They run on the root object, so they
/// finish when the screen closes, and each of them clears IsBusy on every way out. A request that got no reply, or
/// that the backend refused, changes nothing here; the refusal's text is shown by the error capture.
class ClansScreen : public BaseScreenWithTabs<ClansScreen> {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    /// In coins, and in crystals for 5 more places. The backend charges them; these are only shown and mirrored.
    static constexpr int ClanCreateCost = 50;
    static constexpr int ClanExpandCost = 50;
    static constexpr int kPlacesPerExpansion = 5;
    /// Seconds that a toast of this screen stays.
    static constexpr float kToastSeconds = 2;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> CloseButton{this, "close button"};
        Control<widgets::Text> Title{this, "title"};
        Control<widgets::Text> PageTitle{this, "page title"};
        ControlArray<ClansMenuButton> MenuButtons{this, "menu"};
        Control<Node> Menu{this, "menu"};
        Control<Node> PageArea{this, "page area"};
        Control<ClansSearchPage> SearchPage{this, "page area/search"};
        Control<ClansTopPage> TopPage{this, "page area/top"};
        Control<ClansEditPage> EditPage{this, "page area/edit"};
        Control<ClansMyPage> MyPage{this, "page area/my"};
        Control<ClansInvitesPage> InvitesPage{this, "page area/invites"};
        Control<ClansProfilePage> Profile{this, "profile"};
        Control<BadgeController> InvitesBadge{this, "menu/invites/badge"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The one flag for the whole screen while a clan request runs.
    bool IsBusy = false;
    /// By ClanPrivacyType: public, private.
    std::vector<SpriteRef> PrivacySprites;
    /// ClansScreenItem, ClansPlayerItem and ClansInviteItem.
    TemplateRef ItemPrefab, PlayerItemPrefab, InviteItemPrefab;

    /// The root object's clan icon at that index, clamped into the list; none while the list is empty.
    static SpriteRef ClanIcon(int index);
    SpriteRef PrivacySprite(ClanPrivacyType type) const;
    /// The player has asked to join that clan in this run, or the last reload said so.
    static bool HasAskedToJoin(const Character& player, const std::string& clanId);

    BaseScreen& Show() override;
    void Close() override;

    /// Makes the page that `choose` picks the only one shown, with the menu toggles to match.
    void SelectPage(const std::function<Node&(ClansScreen&)>& choose);
    /// The menu's labels and entries; with `updateUser`, after a reload of the player.
    void UpdateState(bool updateUser);
    /// Fetches the clan and shows its profile.
    void ProfileShow(std::string clanId);
    /// True shows the profile over menu and page area; false the reverse.
    void ProfileSet(bool value);

    // The membership routines. Each runs on the root object and calls its callback only after the backend agreed;
    // a kick calls it after any answer, since its callback only shows the clan again.
    void SendRequest(std::string clanId, std::function<void()> callback = {});
    /// `userMode`: the player answers a clan's invitation; otherwise the owner answers a player's request.
    void AcceptRelation(std::string relationId, bool userMode, std::function<void()> callback);
    void RemoveRelation(std::string relationId, std::function<void()> callback);
    /// `skin` is the member's skin item id, for the confirmation's picture; it may be empty.
    void KickUser(std::string userId, std::string userName, std::string skin, std::function<void()> callback);
    void ExpandClan(const std::function<void()>& callback = {});
    void LeaveClan();

    Routine sendRequest(std::string clanId, std::function<void()> callback);
    Routine acceptRelation(std::string relationId, bool userMode, std::function<void()> callback);
    Routine removeRelation(std::string relationId, std::function<void()> callback);
    Routine kickUser(std::string userId, std::string userName, std::string skin, std::function<void()> callback);
    Routine expandClan();
    Routine leaveClan();

    /// Sets IsBusy for its lifetime, and clears it however the routine that holds it ends.
    class BusyScope {
    public:
        explicit BusyScope(ClansScreen& screen) : _screen(&screen) { screen.IsBusy = true; }
        BusyScope(const BusyScope&) = delete;
        ~BusyScope() {
            if (_screen) _screen->IsBusy = false;
        }

    private:
        Handle<ClansScreen> _screen;
    };

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    std::vector<Handle<Tab>> TabsGet() override;

private:
    Routine updateState(bool updateUser);
    Routine profileShow(std::string clanId);
};

}  // namespace tarnwick
