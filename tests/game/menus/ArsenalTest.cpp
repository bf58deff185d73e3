#include "game/core/Character.h"
#include "game/locale/Locale.h"
#include "game/menus/ArsenalDescItem.h"
#include "game/menus/ArsenalItem.h"
#include "game/menus/ArsenalScreen.h"
#include "game/menus/ArsenalTabButton.h"
#include "game/menus/MenusTest.h"

namespace tarnwick {
namespace {

/// The arsenal on a real host. The player starts at level 1 with 1000 coins, 10 crystals, the knife me_1, the
/// pistol pi_1, the rifle av_1, six grenades gr_1_1 and six medkits.
class ArsenalTest : public MenusTest {
protected:
    explicit ArsenalTest(std::vector<std::string> hostTweaks = {}) : MenusTest(std::move(hostTweaks)) {
        // The items and packs of the host's game data, which the sign-in of the menus' tests leaves out.
        World.Drive("catalogue packs");
        SignIn();
        Arsenal = Manager->Screens.Arsenal.As<ArsenalScreen>();
        Arsenal->Show();
        World.RunFrames(3);
    }

    Character& Player() { return *Root().Character; }

    /// Opens a tab and one of its sub-tabs, as a player's taps would.
    void Open(int top, int middle) {
        Tap(Arsenal->Controls.TopButtons[top]->Controls.Toggle->GetNode());
        Tap(Arsenal->Controls.MiddleButtons[middle]->Controls.Toggle->GetNode());
        World.RunFrames(3);
    }

    ArsenalItem& Card(std::string_view id, bool isOwnedSection = false) {
        for (ArsenalItem* card : Arsenal->Cards()) {
            if (card->GetItem()->Id == id && card->ConsumablePlayerOwned() == isOwnedSection) return *card;
        }
        throw Error("There is no card for {}", id);
    }

    /// Selects the card and taps one of its buttons.
    void Press(ArsenalItem& card, Node& button) {
        Tap(card.Controls.TopLeftText->GetNode());
        ASSERT_TRUE(card.IsSelected());
        Tap(button);
    }

    /// The requests have ended.
    [[nodiscard]] bool Settle() {
        return RunUntil([this] { return !Arsenal->IsBusy(); });
    }

    /// The host's record of the player.
    User Saved() const { return Me.Load(); }
    static const UserItem* Entry(const User& user, std::string_view id) {
        const auto found = std::ranges::find(user.Inventory, id, &UserItem::Id);
        return found == user.Inventory.end() ? nullptr : &*found;
    }

    /// Money and every entry, with slot and quantity, are as the host has them.
    void ExpectEqualToHost() { ExpectEqualTo(Saved()); }
    void ExpectEqualTo(const User& saved) {
        EXPECT_EQ(Player().Money, saved.Money1);
        EXPECT_EQ(Player().Crystalls, saved.Money2);
        std::vector<std::string> mine, theirs;
        for (const InventoryItemPtr& entry : Player().Inventory.Items()) {
            mine.push_back(fmt::format("{} {} {}", entry->Item->Id, EnumName(entry->QuickSlot), entry->Quantity));
        }
        for (const UserItem& entry : saved.Inventory) {
            theirs.push_back(fmt::format("{} {} {}", entry.Id, EnumName(entry.Slot), entry.Quantity));
        }
        std::ranges::sort(mine);
        std::ranges::sort(theirs);
        EXPECT_EQ(mine, theirs);
    }

    /// The stat rows as shown: text, and the arrow's picture or "-".
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (Node* node : Arsenal->Controls.DescHolder->Children()) {
            if (node->IsBeingDestroyed()) continue;
            const auto* row = node->FindComponent<ArsenalDescItem>();
            const bool hasArrow = row->CompareImage->GetNode().IsActive();
            rows.push_back(fmt::format("{} {}", row->Text->GetText(),
                                       hasArrow ? row->CompareImage->GetSprite()->Name : std::string("-")));
        }
        return rows;
    }

    Handle<ArsenalScreen> Arsenal;
};

/// The tabs in the order of the screen: weapons, consumables, clothes; the sub-tabs by their place in the row.
constexpr int kWeapons = 0, kConsumables = 1, kClothes = 2;
constexpr int kLight = 1, kMain = 2, kThrown = 0, kRefreshment = 1, kArmour = 0, kSkins = 1;

class ArsenalPoorTest : public ArsenalTest {
protected:
    ArsenalPoorTest() : ArsenalTest({"rules.start.coins=100"}) {}
};

TEST_F(ArsenalTest, OpensOnTheMeleeWeaponsWithTheFirstCardSelected) {
    Open(kClothes, kSkins);
    Arsenal->Close();
    Arsenal->Show();
    World.RunFrames(3);
    EXPECT_TRUE(Arsenal->Controls.TopButtons[kWeapons]->Controls.Toggle->IsOn());
    EXPECT_EQ(Arsenal->selectedMiddle.Type, ArsenalMiddleType::WeaponMelee);
    const std::vector<ArsenalItem*> cards = Arsenal->Cards();
    ASSERT_FALSE(cards.empty());
    EXPECT_TRUE(cards.front()->IsSelected());
    EXPECT_EQ(Arsenal->selectedItem, cards.front()->GetItem());
    for (size_t i = 1; i < cards.size(); ++i) {
        EXPECT_LE(cards[i - 1]->GetItem()->MinLevel, cards[i]->GetItem()->MinLevel) << cards[i]->GetItem()->Id;
    }
}

TEST_F(ArsenalTest, BuysAWeaponOnceForADoubleTapAndEquipsIt) {
    Open(kWeapons, kMain);
    ArsenalItem& shotgun = Card("sh_1");
    Press(shotgun, shotgun.Controls.ButtonBuy->GetNode());
    // The second tap comes before the backend has answered the first.
    shotgun.Controls.ButtonBuy->OnClick();
    ASSERT_TRUE(Settle());
    World.RunFrames(2);
    EXPECT_EQ(Player().Money, 500);
    ExpectEqualToHost();
    ASSERT_NE(Entry(Saved(), "sh_1"), nullptr);
    EXPECT_EQ(Entry(Saved(), "sh_1")->Quantity, 1);

    ArsenalItem& owned = Card("sh_1");
    EXPECT_FALSE(owned.Controls.ButtonBuy->GetNode().IsActive());
    EXPECT_FALSE(owned.Controls.Bottom->IsActive());
    ASSERT_TRUE(owned.Controls.ButtonSelect->GetNode().IsActive());
    Press(owned, owned.Controls.ButtonSelect->GetNode());
    ASSERT_TRUE(Settle());
    World.RunFrames(2);
    EXPECT_EQ(Player().Inventory.ItemQuickSlot(*owned.GetItem()), ItemSlot::Main);
    EXPECT_EQ(Entry(Saved(), "sh_1")->Slot, ItemSlot::Main);
    ExpectEqualToHost();
    EXPECT_THAT(Card("sh_1").Controls.TopLeftText->GetText(), testing::HasSubstr("("));
    EXPECT_FALSE(Card("sh_1").Controls.ButtonSelect->GetNode().IsActive());
    EXPECT_TRUE(Card("av_1").Controls.ButtonSelect->GetNode().IsActive());
}

TEST_F(ArsenalTest, ALockedWeaponShowsItsLevelAndArrowsAgainstTheEquippedOne) {
    Open(kWeapons, kLight);
    ASSERT_EQ(Player().Inventory.ItemQuickSlot(*Card("pi_1").GetItem()), ItemSlot::Light);
    ArsenalItem& locked = Card("pi_2");
    Tap(locked.Controls.TopLeftText->GetNode());
    ASSERT_TRUE(locked.IsSelected());
    EXPECT_TRUE(locked.IsLocked());
    EXPECT_FALSE(locked.Controls.ButtonBuy->GetNode().IsActive());
    EXPECT_TRUE(locked.Controls.Bottom->IsActive());
    EXPECT_TRUE(locked.Controls.BottomLeftText->GetNode().IsActive());
    EXPECT_TRUE(Arsenal->Controls.DescLevel->GetNode().IsActive());
    // A better pistol than the equipped one: more damage and a bigger magazine point up.
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_THAT(rows, testing::Contains(testing::HasSubstr("icon-up")));

    Tap(Card("pi_1").Controls.TopLeftText->GetNode());
    for (const std::string& row : Rows()) EXPECT_THAT(row, testing::EndsWith(" -"));
    ExpectEqualToHost();
}

TEST_F(ArsenalTest, BuysAGrenadePackIntoTheGrenadesOwnEntry) {
    Open(kConsumables, kThrown);
    const int before = Player().Inventory.ItemById("gr_1_1")->Quantity;
    ArsenalItem& pack = Card("pack_grenade_1");
    const int units = pack.GetItem()->BuyQuantity;
    Press(pack, pack.Controls.ButtonBuy->GetNode());
    ASSERT_TRUE(Settle());
    World.RunFrames(2);
    EXPECT_EQ(Player().Inventory.ItemById("gr_1_1")->Quantity, before + units);
    EXPECT_EQ(Player().Money, 1000 - pack.GetItem()->Price);
    ExpectEqualToHost();
}

TEST_F(ArsenalTest, TheShopCardOfAnOwnedStackBuysMoreAndOnlyTheOwnedCardIsMarkedEquipped) {
    // The player starts with both in their slots.
    for (const auto& [middle, id] : {std::pair{kThrown, "gr_1_1"}, std::pair{kRefreshment, "co_medkit_1"}}) {
        SCOPED_TRACE(id);
        Open(kConsumables, middle);
        ASSERT_NE(Player().Inventory.ItemQuickSlot(*Card(id, true).GetItem()), ItemSlot::None);
        EXPECT_THAT(Card(id, true).Controls.TopLeftText->GetText(), testing::HasSubstr("("));
        EXPECT_THAT(Card(id).Controls.TopLeftText->GetText(), testing::Not(testing::HasSubstr("(")));

        const int before = Player().Inventory.ItemById(id)->Quantity, money = Player().Money;
        ArsenalItem& shop = Card(id);
        const ItemPtr item = shop.GetItem();
        ASSERT_TRUE(shop.Controls.ButtonBuy->GetNode().IsActive());
        Press(shop, shop.Controls.ButtonBuy->GetNode());
        ASSERT_TRUE(Settle());
        World.RunFrames(2);
        EXPECT_EQ(Player().Inventory.ItemById(id)->Quantity, before + item->BuyQuantity);
        EXPECT_EQ(Player().Money, money - item->Price);
        ExpectEqualToHost();
        // The list stays as it was: one owned card, one shop card that still sells.
        EXPECT_EQ(std::ranges::count_if(Arsenal->Cards(), [&](ArsenalItem* card) { return card->GetItem()->Id == id; }),
                  2);
        EXPECT_TRUE(Card(id).Controls.ButtonBuy->GetNode().IsActive());
        EXPECT_THAT(Card(id).Controls.TopLeftText->GetText(), testing::Not(testing::HasSubstr("(")));
    }
}

TEST_F(ArsenalTest, ChangesArmourAndSkin) {
    Open(kClothes, kArmour);
    Press(Card("armor_1"), Card("armor_1").Controls.ButtonBuy->GetNode());
    ASSERT_TRUE(Settle());
    World.RunFrames(2);
    Press(Card("armor_1"), Card("armor_1").Controls.ButtonSelect->GetNode());
    ASSERT_TRUE(Settle());
    Open(kClothes, kSkins);
    Press(Card("skin_marla"), Card("skin_marla").Controls.ButtonBuy->GetNode());
    ASSERT_TRUE(Settle());
    World.RunFrames(2);
    Press(Card("skin_marla"), Card("skin_marla").Controls.ButtonSelect->GetNode());
    ASSERT_TRUE(Settle());
    World.RunFrames(2);
    EXPECT_EQ(Player().Inventory.ItemByQuickSlot(ItemSlot::Armor)->Item->Id, "armor_1");
    EXPECT_EQ(Player().Inventory.ItemByQuickSlot(ItemSlot::Skin)->Item->Id, "skin_marla");
    EXPECT_EQ(Player().Money, 0);
    ExpectEqualToHost();
}

TEST_F(ArsenalPoorTest, TooLittleMoneyOpensTheNoMoneyPopupAndSendsNothing) {
    Open(kWeapons, kMain);
    Press(Card("sh_1"), Card("sh_1").Controls.ButtonBuy->GetNode());
    ASSERT_TRUE(RunUntil([this] { return PopupIsOpen(); }));
    EXPECT_EQ(PopupText(), Locale::popup_text_no_money());
    ExpectEqualToHost();
    EXPECT_EQ(Entry(Saved(), "sh_1"), nullptr);
    Popup->Close();
    World.RunFrames(3);
    EXPECT_TRUE(Arsenal->GetNode().IsActive());
    EXPECT_FALSE(Arsenal->IsBusy());
}

TEST_F(ArsenalTest, AnEquipThatTheBackendRefusesIsNotShownAsDone) {
    // The client believes it owns a shotgun that the backend has never heard of.
    ItemPtr unknown;
    for (const ItemPtr& item : Root().AllItems()) {
        if (item->Id == "sh_2") unknown = item;
    }
    Player().Inventory.AddItem(unknown, 0, 1);
    Open(kWeapons, kMain);
    ArsenalItem& card = Card("sh_2");
    Press(card, card.Controls.ButtonSelect->GetNode());
    ASSERT_TRUE(Settle());
    World.RunFrames(2);
    // The refusal reaches the error line, and the slot stays as the backend has it.
    EXPECT_THAT(World.TakeErrors(), testing::Contains("You do not own this item"));
    EXPECT_EQ(Player().Inventory.ItemQuickSlot(*unknown), ItemSlot::None);
    const auto onHost = [this] {
        for (const UserItem& entry : Saved().Inventory) {
            if (entry.Slot == ItemSlot::Main) return entry.Id;
        }
        return std::string();
    };
    const InventoryItemPtr local = Player().Inventory.ItemByQuickSlot(ItemSlot::Main);
    EXPECT_EQ(local ? local->Item->Id : std::string(), onHost());
    EXPECT_TRUE(Card("sh_2").Controls.ButtonSelect->GetNode().IsActive());
    EXPECT_THAT(Card("sh_2").Controls.TopLeftText->GetText(), testing::Not(testing::HasSubstr("(")));
}

TEST_F(ArsenalTest, APurchaseThatTheBackendRefusesShowsWhyAndBringsBackTheHostsPurse) {
    // Spent on another device: the host has 400 coins left, this client still believes 1000.
    Me.Get("items/buy", {{"itemId", "armor_1"}, {"amount", "1"}});
    Open(kWeapons, kMain);
    Press(Card("sh_1"), Card("sh_1").Controls.ButtonBuy->GetNode());
    ASSERT_TRUE(Settle());
    World.RunFrames(2);
    const std::vector<std::string> errors = World.TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("Not enough coins"));
    EXPECT_FALSE(Player().Inventory.ItemById("sh_1"));
    ExpectEqualToHost();
    EXPECT_EQ(Player().Money, 400);
    // The screen stays usable, and the card still offers the shotgun.
    EXPECT_TRUE(Arsenal->GetNode().IsActive());
    EXPECT_FALSE(Arsenal->IsBusy());
    EXPECT_TRUE(Card("sh_1").Controls.ButtonBuy->GetNode().IsActive());
}

TEST_F(ArsenalTest, AnEquipThatTheHostNeverAnswersIsNotShownAsDone) {
    Open(kWeapons, kMain);
    Press(Card("sh_1"), Card("sh_1").Controls.ButtonBuy->GetNode());
    ASSERT_TRUE(Settle());
    const User before = Saved();
    Host.Stop();
    Press(Card("sh_1"), Card("sh_1").Controls.ButtonSelect->GetNode());
    ASSERT_TRUE(Settle());
    World.RunFrames(2);
    EXPECT_THAT(World.TakeErrors(), testing::Contains(testing::HasSubstr("did not")));
    // Both stay as the backend had them when it went silent.
    ExpectEqualTo(before);
    EXPECT_EQ(Player().Inventory.ItemByQuickSlot(ItemSlot::Main)->Item->Id, "av_1");
    EXPECT_TRUE(Card("sh_1").Controls.ButtonSelect->GetNode().IsActive());
    EXPECT_FALSE(Arsenal->IsBusy());
}

TEST_F(ArsenalTest, AHostThatDiesInMidPurchaseChangesNothingAndTheScreenStaysUsable) {
    Open(kWeapons, kMain);
    Tap(Card("sh_1").Controls.TopLeftText->GetNode());
    const User before = Saved();
    Host.Stop();
    Card("sh_1").Controls.ButtonBuy->OnClick();
    ASSERT_TRUE(Settle());
    EXPECT_THAT(World.TakeErrors(), testing::Contains("The server did not reply"));
    ExpectEqualTo(before);
    EXPECT_FALSE(Player().Inventory.ItemById("sh_1"));

    // Back in touch through the session-loss panel, the backend has nothing either, and the same screen buys.
    // The restarted host has forgotten the session: the next tap brings up the panel, and buys nothing.
    Host.Start();
    Card("sh_1").Controls.ButtonBuy->OnClick();
    ASSERT_TRUE(Settle());
    ASSERT_NO_FATAL_FAILURE(SignInAgainThroughPanel());
    ExpectEqualTo(before);
    ExpectEqualToHost();
    Open(kWeapons, kMain);
    Press(Card("sh_1"), Card("sh_1").Controls.ButtonBuy->GetNode());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Player().Money, 500);
    ExpectEqualToHost();
}

}  // namespace
}  // namespace tarnwick
