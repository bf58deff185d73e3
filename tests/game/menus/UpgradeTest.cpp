#include "game/avatar/WeaponState.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/core/Character.h"
#include "game/locale/Locale.h"
#include "game/menus/ArsenalItem.h"
#include "game/menus/ArsenalScreen.h"
#include "game/menus/ArsenalTabButton.h"
#include "game/menus/MenusTest.h"
#include "game/menus/UpgradeItems.h"
#include "game/menus/UpgradePages.h"
#include "game/menus/UpgradeScreen.h"
#include "game/ui/UpgradeChipController.h"

namespace tarnwick {
namespace {

constexpr Chip kPistolDamage{WeaponType::Pistol, ChipQuality::Rare, ChipTarget::Damage};
constexpr Chip kPistolCapacity{WeaponType::Pistol, ChipQuality::Epic, ChipTarget::Capacity};
constexpr Chip kAssaultRate{WeaponType::Assault, ChipQuality::Common, ChipTarget::FireRate};

/// The upgrade screen on a real host, reached from the arsenal. The player starts at level 1 with 1000 coins, the
/// pistol pi_1 (300 coins) and the assault rifle av_1, and gets the chips above besides the starting one.
class UpgradeTest : public MenusTest {
protected:
    explicit UpgradeTest(std::vector<std::string> hostTweaks = {}) : MenusTest(std::move(hostTweaks)) {
        World.Drive("catalogue");
        SignIn();
        for (const Chip& chip : {kPistolDamage, kPistolCapacity, kAssaultRate}) {
            Me.Get("service/chip_add", {{"chipStr", chip.SerializeToString()}});
        }
        Reload();
        Arsenal = Manager->Screens.Arsenal.As<ArsenalScreen>();
        Upgrade = Manager->Screens.Upgrade.As<UpgradeScreen>();
    }

    Character& Player() { return *Root().Character; }

    /// Reads the player from the host again, as the game does after a change.
    void Reload() {
        const RoutineHandle reload = Root().StartRoutine(Root().LoadUser(true));
        ASSERT_TRUE(RunUntil([&reload] { return reload.IsDone(); }));
    }

    /// As a player gets there: the arsenal's light weapons, the pistol's card, and its upgrade button.
    void OpenFromArsenal(const std::string& weaponId = "pi_1") {
        Arsenal->Show();
        World.RunFrames(3);
        Tap(Arsenal->Controls.MiddleButtons[1]->Controls.Toggle->GetNode());
        World.RunFrames(3);
        ArsenalItem* pistol = nullptr;
        for (ArsenalItem* card : Arsenal->Cards()) {
            if (card->GetItem()->Id == weaponId) pistol = card;
        }
        ASSERT_NE(pistol, nullptr);
        Tap(pistol->Controls.TopLeftText->GetNode());
        ASSERT_TRUE(pistol->IsSelected());
        // The selected card, and it alone, wears the frame.
        for (ArsenalItem* card : Arsenal->Cards()) {
            EXPECT_EQ(card->Controls.SelectedFrame->IsActive(), card == pistol) << card->GetItem()->Id;
        }
        Tap(pistol->Controls.ButtonUpgrade.GetNode());
        ASSERT_EQ(Manager->Top(), Upgrade);
        ASSERT_EQ(Upgrade->CurrentWeapon()->Id, weaponId);
        WaitForFade();
    }

    void WaitForFade() { World.RunFor(UpgradeScreen::kFadeSeconds + 0.1); }

    UpgradeScreenState2& ChipPage() { return *Upgrade->Controls.State2; }
    UpgradeScreenState3& PricePage() { return *Upgrade->Controls.State3; }

    /// The row of that chip on the page that shows.
    UpgradeChipItemController& Row(UpgradeChipPage& page, const Chip& chip) {
        UpgradeChipItemController* row = page.RowOf(chip);
        if (!row) throw Error("There is no row for {}", chip.ToString());
        return *row;
    }

    /// From page 0 to the price of `chip` on page 2, by taps.
    void GoToPrice(const Chip& chip) {
        Tap(Upgrade->Controls.State1->Controls.UpgradeButton.GetNode());
        ASSERT_EQ(Upgrade->ActiveState(), UpgradeScreen::ChooseChip);
        WaitForFade();
        Tap(Row(ChipPage(), chip).GetNode());
        ASSERT_EQ(Upgrade->CurrentChip, chip);
        Tap(ChipPage().Controls.UpgradeButton.GetNode());
        ASSERT_EQ(Upgrade->ActiveState(), UpgradeScreen::LoadChip);
        WaitForFade();
    }

    [[nodiscard]] bool Settle() {
        return RunUntil([this] { return !Upgrade->IsBusy; });
    }

    /// Money, chips and every item with its chips are as the host has them.
    void ExpectEqualTo(const User& saved) {
        EXPECT_EQ(Player().Money, saved.Money1);
        EXPECT_EQ(Player().Crystalls, saved.Money2);
        EXPECT_THAT(Player().Chips, testing::UnorderedElementsAreArray(saved.Chips));
        std::vector<std::string> mine, theirs;
        for (const InventoryItemPtr& entry : Player().Inventory.Items()) {
            std::string line = fmt::format("{} {}", entry->Item->Id, entry->Quantity);
            for (const Chip& chip : entry->Chips) line += " " + chip.SerializeToString();
            mine.push_back(line);
        }
        for (const UserItem& entry : saved.Inventory) {
            std::string line = fmt::format("{} {}", entry.Id, entry.Quantity);
            for (const Chip& chip : entry.Chips) line += " " + chip.SerializeToString();
            theirs.push_back(line);
        }
        std::ranges::sort(mine);
        std::ranges::sort(theirs);
        EXPECT_EQ(mine, theirs);
    }
    void ExpectEqualToHost() { ExpectEqualTo(Me.Load()); }

    static const UserItem& Entry(const User& user, std::string_view id) {
        const auto found = std::ranges::find(user.Inventory, id, &UserItem::Id);
        if (found == user.Inventory.end()) throw Error("The host has no {}", id);
        return *found;
    }

    /// The texts of the stat rows that show.
    static std::vector<std::string> Rows(const std::vector<Handle<UpgradeInfoItem>>& infos) {
        std::vector<std::string> rows;
        for (const Handle<UpgradeInfoItem>& info : infos) {
            if (info->GetNode().IsActive()) rows.push_back(info->Controls.Text->GetText());
        }
        return rows;
    }

    Handle<ArsenalScreen> Arsenal;
    Handle<UpgradeScreen> Upgrade;
};

class UpgradePoorTest : public UpgradeTest {
protected:
    UpgradePoorTest() : UpgradeTest({"rules.start.coins=100"}) {}
};

TEST_F(UpgradeTest, FitsAChipThatTheHostKeepsAndTheNextBattleUses) {
    ASSERT_NO_FATAL_FAILURE(OpenFromArsenal());
    UpgradeScreenState1& weapon = *Upgrade->Controls.State1;
    // The pistol shows damage, capacity and reload time, and has room for chips.
    EXPECT_EQ(Rows(weapon.Controls.Info).size(), 3u);
    EXPECT_TRUE(weapon.Controls.UpgradeButton->IsInteractable());

    ASSERT_NO_FATAL_FAILURE(GoToPrice(kPistolDamage));
    UpgradeScreenState3& price = PricePage();
    // Only the pistol's chips are offered, and a Rare one costs the pistol's own price.
    EXPECT_EQ(price.chipItems.size(), 2u);
    EXPECT_EQ(price.Controls.UpgradeButtonLabel->GetText(), "300");
    EXPECT_TRUE(price.Controls.UpgradeButtonCoin.GetNode().IsActive());
    EXPECT_FALSE(price.Controls.UpgradeButtonCrystal.GetNode().IsActive());
    EXPECT_FALSE(price.Controls.UpgradeButtonPlus->GetNode().IsActive());

    Tap(price.Controls.UpgradeButton.GetNode());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Upgrade->ActiveState(), UpgradeScreen::Upgraded);
    const User saved = Me.Load();
    EXPECT_EQ(saved.Money1, 700);
    EXPECT_THAT(Entry(saved, "pi_1").Chips, testing::ElementsAre(kPistolDamage));
    EXPECT_THAT(saved.Chips, testing::Not(testing::Contains(kPistolDamage)));
    ExpectEqualTo(saved);

    // The result shows the chip in the first slot, a "+" on the damage row and the card's last mark.
    UpgradeScreenState4& result = *Upgrade->Controls.State4;
    EXPECT_TRUE(result.Controls.UpgradesChips[0]->Controls.Bg.GetNode().IsActive());
    EXPECT_FALSE(result.Controls.UpgradesChips[1]->Controls.Bg.GetNode().IsActive());
    EXPECT_THAT(Rows(result.Controls.Info).at(0), testing::HasSubstr("20 +<"));
    ASSERT_TRUE(RunUntil([&result] { return result.Controls.Item->Controls.Upgrades[4]->GetNode().IsActive(); }));
    EXPECT_FALSE(result.Controls.Item->Controls.Upgrades[3]->GetNode().IsActive());

    // Back on the first page the chip has left the free ones; closing shows it on the arsenal's card.
    Tap(Upgrade->Controls.BtnBackBottom.GetNode());
    EXPECT_EQ(Upgrade->ActiveState(), UpgradeScreen::ChooseWeapon);
    EXPECT_THAT(Upgrade->PlayerChips(), testing::Not(testing::Contains(kPistolDamage)));
    WaitForFade();
    Tap(Upgrade->Controls.BtnCloseBottom.GetNode());
    EXPECT_EQ(Manager->Top(), Arsenal);

    // The next battle's record of the player carries the chip on the pistol.
    BattlePlayerModel model;
    model.Init(Player(), Player().Id, 1, false);
    const auto weapons = model.Inventory.EquippedWeapons();
    const auto pistol = std::ranges::find(weapons, std::string("pi_1"), &ItemWeapon::Id);
    ASSERT_NE(pistol, weapons.end());
    EXPECT_FLOAT_EQ(WeaponState(*pistol).GetDamage(0), (*pistol)->DamageRaw() * 1.1f);

    // A restarted host, and a client that signs in anew, still have it all.
    Host.Stop();
    Host.Start();
    SignIn();
    ExpectEqualTo(saved);
    EXPECT_THAT(Player().Inventory.ItemById("pi_1")->Chips, testing::ElementsAre(kPistolDamage));
    EXPECT_THAT(Entry(Me.Load(), "pi_1").Chips, testing::ElementsAre(kPistolDamage));
}

TEST_F(UpgradeTest, AChipThatNoLongerFitsAfterACarouselMoveIsDeselected) {
    ASSERT_NO_FATAL_FAILURE(OpenFromArsenal());
    Tap(Upgrade->Controls.State1->Controls.UpgradeButton.GetNode());
    WaitForFade();
    UpgradeScreenState2& chips = ChipPage();
    // All free chips are listed, the best first; those for the rifle are dimmed and cannot be tapped.
    ASSERT_EQ(chips.chipItems.size(), 4u);
    EXPECT_EQ(chips.chipItems[0]->Chip, kPistolCapacity);
    EXPECT_FLOAT_EQ(Row(chips, kAssaultRate).Controls.CG->Alpha(), UpgradeChipItemController::kUnfitAlpha);
    EXPECT_FALSE(Row(chips, kAssaultRate).Controls.Button->IsInteractable());
    EXPECT_FALSE(chips.Controls.NoChipsLabel->GetNode().IsActive());

    Tap(Row(chips, kPistolDamage).GetNode());
    EXPECT_TRUE(Row(chips, kPistolDamage).IsSelected());
    EXPECT_TRUE(chips.Controls.Tooltip->IsActive());
    // A second tap on the chosen chip tells about it.
    Tap(Row(chips, kPistolDamage).GetNode());
    ASSERT_TRUE(RunUntil([this] { return PopupIsOpen(); }));
    EXPECT_EQ(Popup->Controls.Title->GetText(), Locale::chip_info());
    Popup->Close();
    World.RunFrames(3);
    EXPECT_EQ(Upgrade->CurrentChip, kPistolDamage);
    // The rifle stands before the pistol.
    Tap(chips.Controls.BtnLeft.GetNode());
    EXPECT_EQ(Upgrade->CurrentWeapon()->Id, "av_1");
    EXPECT_FALSE(Upgrade->CurrentChip);
    EXPECT_FALSE(Row(chips, kPistolDamage).IsSelected());
    EXPECT_THAT(chips.Controls.UpgradeButtonLabel->GetText(), testing::HasSubstr(Locale::select_chip()));
    // With nothing chosen the action button stays on the page.
    Tap(chips.Controls.UpgradeButton.GetNode());
    EXPECT_EQ(Upgrade->ActiveState(), UpgradeScreen::ChooseChip);

    // A chip that fits the rifle goes through to its price, which lists the rifle's chips only.
    Tap(Row(chips, kAssaultRate).GetNode());
    Tap(chips.Controls.UpgradeButton.GetNode());
    ASSERT_EQ(Upgrade->ActiveState(), UpgradeScreen::LoadChip);
    WaitForFade();
    UpgradeScreenState3& price = PricePage();
    EXPECT_EQ(price.chipItems.size(), 2u);
    // On the price page a move to the pistol leaves no chip chosen and nothing to pay.
    Tap(price.Controls.BtnRight.GetNode());
    EXPECT_EQ(Upgrade->CurrentWeapon()->Id, "pi_1");
    EXPECT_FALSE(Upgrade->CurrentChip);
    EXPECT_EQ(price.chipItems.size(), 2u);
    EXPECT_FALSE(price.Controls.UpgradeButton->IsInteractable());
    EXPECT_FALSE(price.Controls.UpgradeButtonCoin.GetNode().IsActive());
    const User before = Me.Load();
    Tap(Row(price, kPistolCapacity).GetNode());
    EXPECT_EQ(price.Controls.UpgradeButtonLabel->GetText(), "600");
    // Back on the chip page the chosen chip is still chosen.
    Tap(Upgrade->Controls.BtnBackBottom.GetNode());
    ASSERT_EQ(Upgrade->ActiveState(), UpgradeScreen::ChooseChip);
    EXPECT_TRUE(Row(chips, kPistolCapacity).IsSelected());
    ExpectEqualTo(before);
}

TEST_F(UpgradeTest, WithoutChipsThePlayerIsToldSoAndCannotGoOn) {
    // As the screen sees a player whose chips are all fitted.
    Player().Chips.clear();
    ASSERT_NO_FATAL_FAILURE(OpenFromArsenal());
    Tap(Upgrade->Controls.State1->Controls.UpgradeButton.GetNode());
    WaitForFade();
    UpgradeScreenState2& chips = ChipPage();
    EXPECT_TRUE(chips.chipItems.empty());
    EXPECT_TRUE(chips.Controls.NoChipsLabel->GetNode().IsActive());
    EXPECT_EQ(chips.Controls.NoChipsLabel->GetText(), Locale::no_available_chips());
    Tap(chips.Controls.UpgradeButton.GetNode());
    EXPECT_EQ(Upgrade->ActiveState(), UpgradeScreen::ChooseChip);
}

TEST_F(UpgradePoorTest, TooLittleMoneyOpensTheNoMoneyPopupAndSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenFromArsenal());
    const User before = Me.Load();
    ASSERT_NO_FATAL_FAILURE(GoToPrice(kPistolDamage));
    EXPECT_TRUE(PricePage().Controls.UpgradeButtonPlus->GetNode().IsActive());
    Tap(PricePage().Controls.UpgradeButton.GetNode());
    ASSERT_TRUE(RunUntil([this] { return PopupIsOpen(); }));
    EXPECT_EQ(PopupText(), Locale::popup_text_no_money());
    EXPECT_FALSE(Upgrade->IsBusy);
    Popup->Close();
    World.RunFrames(3);
    EXPECT_EQ(Manager->Top(), Upgrade);
    EXPECT_EQ(Upgrade->ActiveState(), UpgradeScreen::LoadChip);
    EXPECT_EQ(Upgrade->CurrentChip, kPistolDamage);
    ExpectEqualTo(before);
    ExpectEqualTo(Me.Load());
}

/// What the client believes and the host does not; a refusal shows the host's text, and leaves the page as it was
/// and the player as the host has it.
struct Refusal {
    const char* Name;
    std::string WeaponId;
    std::function<void(Character&, const ApiPlayer&)> Believe;
    const char* Text;
};

class UpgradeRefusalTest : public UpgradeTest, public testing::WithParamInterface<Refusal> {};

TEST_P(UpgradeRefusalTest, ShowsTheHostsTextAndChangesNothing) {
    GetParam().Believe(Player(), Me);
    const User before = Me.Load();
    ASSERT_NO_FATAL_FAILURE(OpenFromArsenal(GetParam().WeaponId));
    ASSERT_NO_FATAL_FAILURE(GoToPrice(kPistolDamage));
    Tap(PricePage().Controls.UpgradeButton.GetNode());
    ASSERT_TRUE(Settle());
    EXPECT_THAT(World.TakeErrors(), testing::Contains(testing::HasSubstr(GetParam().Text)));
    EXPECT_EQ(Upgrade->ActiveState(), UpgradeScreen::LoadChip);
    EXPECT_EQ(Upgrade->CurrentChip, kPistolDamage);
    EXPECT_EQ(Me.Load().Money1, before.Money1);
    EXPECT_EQ(Me.Load().Chips, before.Chips);
    // The page takes the next tap, and the next reload of the player agrees with the host.
    Tap(PricePage().Controls.UpgradeButton.GetNode());
    ASSERT_TRUE(Settle());
    EXPECT_THAT(World.TakeErrors(), testing::Contains(testing::HasSubstr(GetParam().Text)));
    Reload();
    ExpectEqualTo(before);
}

INSTANTIATE_TEST_SUITE_P(Refusals, UpgradeRefusalTest,
                         testing::Values(
                             // Fitted from another device: the client still holds it as free.
                             Refusal{"AChipThatIsGone", "pi_1",
                                     [](Character&, const ApiPlayer& me) {
                                         me.Get("items/chip_upgrade",
                                                {{"chipStr", kPistolDamage.SerializeToString()}, {"itemId", "pi_1"}});
                                     },
                                     "do not have this chip"},
                             // A pistol above the player's level, which the host never gave.
                             Refusal{"ALockedWeaponThatIsNotOwned", "pi_2",
                                     [](Character& player, const ApiPlayer&) {
                                         for (const ItemPtr& item : GameController::Instance().AllItems()) {
                                             if (item->Id == "pi_2") player.Inventory.AddItem(item, 0, 1);
                                         }
                                     },
                                     "do not own this item"}),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.Name; });

TEST_F(UpgradeTest, AHostThatDiesInMidRequestChangesNothingAndKeepsThePageUntilItEnds) {
    ASSERT_NO_FATAL_FAILURE(OpenFromArsenal());
    ASSERT_NO_FATAL_FAILURE(GoToPrice(kPistolDamage));
    const User before = Me.Load();
    Host.Stop();
    PricePage().Controls.UpgradeButton->OnClick();
    ASSERT_TRUE(Upgrade->IsBusy);
    // Neither close button, the back button nor the back key leaves the page meanwhile.
    Upgrade->Controls.CloseButton->OnClick();
    Upgrade->Controls.BtnBackBottom->OnClick();
    World.Drive("key Escape down");
    World.Drive("key Escape up");
    World.RunFrames(2);
    EXPECT_TRUE(Upgrade->Controls.Blocker->IsActive());
    EXPECT_EQ(Manager->Top(), Upgrade);
    EXPECT_EQ(Upgrade->ActiveState(), UpgradeScreen::LoadChip);
    // Nor does the carousel move.
    PricePage().SelectItem(-1, -1);
    EXPECT_EQ(Upgrade->CurrentWeapon()->Id, "pi_1");

    // Without a reply the request ends as it began: nothing is shown as fitted.
    ASSERT_TRUE(Settle());
    World.RunFrames();
    EXPECT_EQ(Upgrade->ActiveState(), UpgradeScreen::LoadChip);
    EXPECT_FALSE(Upgrade->Controls.Blocker->IsActive());
    ExpectEqualTo(before);

    // The restarted host has forgotten the session: the next tap brings up the session-loss panel and fits nothing.
    Host.Start();
    Tap(PricePage().Controls.UpgradeButton.GetNode());
    ASSERT_TRUE(Settle());
    ASSERT_NO_FATAL_FAILURE(SignInAgainThroughPanel());
    ExpectEqualTo(before);
    ExpectEqualToHost();
    // Back in touch, the same page fits the chip.
    Tap(PricePage().Controls.UpgradeButton.GetNode());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Upgrade->ActiveState(), UpgradeScreen::Upgraded);
    ExpectEqualToHost();
}

}  // namespace
}  // namespace tarnwick
