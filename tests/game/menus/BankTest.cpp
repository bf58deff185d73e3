/*
 * Drives the bank screen against a real host, as a player on a touch device would: packs and
 * prices by currency and language, sale badges, the tabs, the buy button, and the ways in from the
 * popup and the currency bar. The fixture signs in, loads the host's products into the static
 * BankItem::Items and shows the lobby. A test then opens the bank, runs frames so that the screen
 * catches up, and reads the cards back from the node tree. The catalogue outlives a test unless it
 * is cleared, which the destructor does.
 */
#include "game/backend/SocialRecords.h"
#include "game/core/BankItem.h"
#include "game/core/Character.h"
#include "game/menus/BankScreen.h"
#include "game/menus/BankScreenItem.h"
#include "game/menus/CurrencyBar.h"
#include "game/menus/MenusTest.h"
#include "game/ui/Soon.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;

class BankTest : public MenusTest {
protected:
    BankTest() {
        World.Get<LaunchOptions>().IsTouch = true;
        SignIn();
        // The catalogue as the start-up reads it, from the host.
        Received<std::string> reply;
        // The routine fills reply while the world runs, so reply must stay alive and unread until
        // the request is done.
        const RoutineHandle request = Root().StartRoutine(Root().Client->GET("mobile/products", "", reply));
        // The ASSERT macros return from their function and cannot be used in a constructor, so a
        // timeout is recorded here and the set-up goes on.
        EXPECT_TRUE(RunUntil([&] { return request.IsDone(); }));
        BankItem::ReadCatalogue(reply.ValueOr(""));
        Bank = Manager->Screens.Bank.As<BankScreen>();
        // The lobby's first refresh would bring the tutorial up over the bank whenever the host answers.
        Root().Settings.ShowTutorialOnStartUp = false;
        Lobby->Show();
        World.RunFrames();
    }
    ~BankTest() override { BankItem::Items.clear(); }

    /// The cards that the list holds now, not those destroyed at the end of this frame.
    std::vector<Handle<BankScreenItem>> Cards() {
        // Call this again after anything that rebuilds the list: the handles point at the cards of
        // that moment, and a rebuild replaces them.
        std::vector<Handle<BankScreenItem>> cards;
        for (Node* child : Bank->Controls.Holder->GetNode().Children()) {
            if (!child->IsBeingDestroyed()) cards.push_back(child->Require<BankScreenItem>());
        }
        return cards;
    }
    std::vector<std::string> CardIds() {
        std::vector<std::string> ids;
        for (const auto& card : Cards()) ids.push_back(card->Item.Id);
        return ids;
    }
    std::vector<std::string> Prices() {
        std::vector<std::string> prices;
        for (const auto& card : Cards()) prices.push_back(card->Controls.BuyButtonLabel->GetText());
        return prices;
    }

    Handle<BankScreen> Bank;
};

TEST_F(BankTest, ShowsTheHostsPacksOfTheChosenCurrencyInCatalogueOrder) {
    ASSERT_TRUE(Bank);
    // Ten of these are the five crystal and five coin packs listed below.
    ASSERT_EQ(BankItem::Items.size(), 15u);
    // The flag means coins: false opens the crystal tab, true the coin tab. Without an argument,
    // as further down, the bank opens on coins.
    Bank->Show(false);
    World.RunFrames();
    EXPECT_TRUE(Bank->GetNode().IsActive());
    EXPECT_TRUE(Bank->Controls.CrystallToggle->IsOn());
    EXPECT_FALSE(Bank->Controls.CoinToggle->IsOn());
    EXPECT_THAT(CardIds(), ElementsAre("SCrPack", "ACrPack", "BCrPack", "GCrPack", "KCrPack"));
    // A phone in English pays in dollars.
    EXPECT_THAT(Prices(), ElementsAre("$0.99", "$2.99", "$4.99", "$9.99", "$19.99"));
    EXPECT_FALSE(Cards()[0]->Controls.BuyButtonLabel1->GetNode().IsActive());
    // Each currency numbers its own pictures from 0.
    EXPECT_EQ(Cards()[0]->Item.SpriteIndex, 0);
    EXPECT_EQ(Cards()[4]->Item.SpriteIndex, 4);
    // The index goes straight into the sprites of the pack's own currency, so the fifth crystal
    // pack takes CrystallSprites[4] wherever it stands in the whole catalogue.
    EXPECT_EQ(Cards()[4]->Controls.Image->GetSprite(), Bank->CrystallSprites[4]);
    EXPECT_EQ(Cards()[0]->Controls.ValueImage->GetSprite(), Bank->CrystallIconSprite);

    // Russian pays in rubles.
    Root().Settings.Lang = Langs::RU;
    // The bank is closed and opened anew so that its cards are built under the new language.
    Bank->Close();
    Bank->Show();
    World.RunFrames();
    EXPECT_TRUE(Bank->Controls.CoinToggle->IsOn());
    EXPECT_THAT(CardIds(), ElementsAre("SCPack", "ACPack", "BCPack", "GCPack", "KCPack"));
    EXPECT_EQ(Prices().front(), "75 ₽");
}

TEST_F(BankTest, ASaleShowsItsBadgeAndTheOldAmountAndTheBestChoiceItsMark) {
    Bank->Show(BankItemType::Coin);
    World.RunFrames();
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 5u);
    const BankScreenItem& plain = *cards[0];
    EXPECT_FALSE(plain.Controls.Action->GetNode().IsActive());
    EXPECT_FALSE(plain.Controls.OldValue->GetNode().IsActive());
    EXPECT_FALSE(plain.Controls.Best->GetNode().IsActive());
    EXPECT_EQ(plain.Controls.ValueText->GetText(), std::to_string(plain.Item.Value));

    const BankScreenItem& sale = *cards[4];
    // The expectations below hold only while the host's fifth coin pack carries this sale. The
    // modifier is the extra share, so 0.5 reads as + 50%.
    ASSERT_EQ(sale.Item.AmountModifier, 0.5f);
    EXPECT_TRUE(sale.Controls.Action->GetNode().IsActive());
    EXPECT_TRUE(sale.Controls.OldValue->GetNode().IsActive());
    EXPECT_EQ(sale.Controls.ActionLabel->GetText(), "+ 50%");
    EXPECT_EQ(sale.Controls.OldValueText->GetText(), std::to_string(sale.Item.OldValue));
    EXPECT_TRUE(cards[3]->Controls.Best->GetNode().IsActive());
}

TEST_F(BankTest, ASalesShareReadsAsAPlainPercentage) {
    // Shares that a float cannot hold exactly, and one that is not a whole percentage.
    const std::vector<std::pair<float, std::string>> sales = {
        {0.3f, "+ 30%"}, {0.15f, "+ 15%"}, {0.125f, "+ 12.5%"}, {1.f, "+ 100%"}};
    // The nearest float to 0.3 is about 0.300000012, which makes 30.0000012 percent; the label has
    // to drop that tail and yet keep the half in 12.5.
    for (const auto& [share, label] : sales) {
        const auto pack = std::ranges::find(BankItem::Items, BankItemType::Coin, &BankItem::Currency);
        ASSERT_NE(pack, BankItem::Items.end());
        // Changes the shared catalogue in place. The first coin pack is also the first card, so
        // the next Show puts the new share on Cards()[0].
        pack->AmountModifier = share;
        Bank->Show(BankItemType::Coin);
        World.RunFrames();
        ASSERT_FALSE(Cards().empty());
        EXPECT_EQ(Cards()[0]->Controls.ActionLabel->GetText(), label);
        Bank->Close();
    }
}

TEST_F(BankTest, TheMedalTabIsForClanMembersOnly) {
    // Without a clan the request for medals falls back to the coin tab, and the medal toggle is
    // hidden.
    Bank->Show(BankItemType::Medal);
    World.RunFrames();
    EXPECT_TRUE(Bank->Controls.CoinToggle->IsOn());
    EXPECT_FALSE(Bank->Controls.MedalToggle->GetNode().IsActive());
    EXPECT_EQ(CardIds().front(), "SCPack");
    Bank->Close();

    // An empty clan is enough, as the tab asks only whether there is one.
    Root().Character->Clan = std::make_shared<Clan>();
    Bank->Show(BankItemType::Medal);
    World.RunFrames();
    EXPECT_TRUE(Bank->Controls.MedalToggle->GetNode().IsActive());
    EXPECT_TRUE(Bank->Controls.MedalToggle->IsOn());
    EXPECT_EQ(CardIds().front(), "medals1");
}

TEST_F(BankTest, TheTabsRebuildTheListOnlyAfterTheFirstHalfSecond) {
    Bank->Show(true);
    World.RunFrames();
    // Inside the grace time the toggle may change, but the list keeps its coin packs.
    Bank->Controls.CrystallToggle->SetIsOn(true);
    World.RunFrames();
    EXPECT_EQ(CardIds().front(), "SCPack") << "too early: the list stays";
    World.RunFor(BankScreen::kToggleGraceSeconds + 0.1);
    // The early switch left the crystal toggle on over a list of coins. Going to coins first makes
    // the tap on crystals a real change, which rebuilds the list.
    Tap(Bank->Controls.CoinToggle.GetNode());
    Tap(Bank->Controls.CrystallToggle.GetNode());
    EXPECT_EQ(CardIds().front(), "SCrPack");
}

TEST_F(BankTest, BuyingShowsTheSoonBubbleAndTakesNoMoney) {
    Bank->Show(true);
    World.RunFor(1);
    const int money = Root().Character->Money;
    Node& buy = Cards()[0]->Controls.BuyButton.GetNode();
    Tap(buy);
    // The bubble belongs to a SoonButton on the same node as the buy button.
    EXPECT_TRUE(buy.Require<SoonButton>().shown);
    EXPECT_EQ(Root().Character->Money, money);
    EXPECT_TRUE(Bank->IsShown);
}

TEST_F(BankTest, TheNotEnoughMoneyPopupOpensTheMatchingTab) {
    for (const bool isCoins : {false, true}) {
        // The routine is started and left to run, because the popup needs the tap below to go on.
        // The Close at the end lets the second turn start from a closed bank again.
        Root().StartRoutine(Popup->ShowNotEnoughMoney(isCoins));
        ASSERT_TRUE(RunUntil([this] { return PopupIsOpen(); }));
        World.RunFor(0.5);
        Tap(Popup->Controls.BtnRight.GetNode());
        World.RunFrames();
        EXPECT_TRUE(Bank->GetNode().IsActive());
        EXPECT_EQ(Bank->Controls.CoinToggle->IsOn(), isCoins);
        EXPECT_EQ(Bank->Controls.CrystallToggle->IsOn(), !isCoins);
        EXPECT_EQ(CardIds().front(), isCoins ? "SCPack" : "SCrPack");
        Bank->Close();
        World.RunFrames();
    }
}

TEST_F(BankTest, TheCurrencyBarShowsTheMoneyAndOpensTheBankOnItsTab) {
    Bank->Show(true);
    World.RunFrames(3);
    GemsCoinsController& bar = Bank->GetNode().Find("currency")->Require<GemsCoinsController>();
    // Nothing tells the bar about these changes: it picks up the character's values by itself
    // within the tenth of a second that follows.
    Root().Character->Money = 1234;
    Root().Character->Crystalls = 56;
    World.RunFor(0.1);
    EXPECT_EQ(bar.Controls.CoinsCount->GetText(), "1234");
    EXPECT_EQ(bar.Controls.GemsCount->GetText(), "56");
    EXPECT_FALSE(bar.Controls.Medals->GetNode().IsActive());
    EXPECT_TRUE(bar.Controls.BgSmall->GetNode().IsActive());

    Root().Character->Clan = std::make_shared<Clan>();
    Root().Character->Medals = 7;
    World.RunFor(0.1);
    EXPECT_TRUE(bar.Controls.Medals->GetNode().IsActive());
    EXPECT_TRUE(bar.Controls.Bg->GetNode().IsActive());
    // One background is shown at a time: the small one without a clan, the full one when the
    // medals need room.
    EXPECT_FALSE(bar.Controls.BgSmall->GetNode().IsActive());
    EXPECT_EQ(bar.Controls.MedalsCount->GetText(), "7");

    World.RunFor(1);
    // The bank is already open on coins, so the bar's button has to switch the tab and the list of
    // the open screen.
    Tap(bar.Controls.GemsButton.GetNode());
    EXPECT_TRUE(Bank->Controls.CrystallToggle->IsOn());
    EXPECT_EQ(CardIds().front(), "SCrPack");
    // Leaving the clan narrows the bar at the next step.
    Root().Character->Clan = nullptr;
    World.RunFor(0.1);
    EXPECT_TRUE(bar.Controls.BgSmall->GetNode().IsActive());
    EXPECT_FALSE(bar.Controls.Medals->GetNode().IsActive());
}

}  // namespace
}  // namespace tarnwick
