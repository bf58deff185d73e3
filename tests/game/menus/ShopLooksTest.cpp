#include "engine/input/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/CharacterEquipper.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/menus/ArsenalItem.h"
#include "game/menus/ArsenalScreen.h"
#include "game/menus/ArsenalTabButton.h"
#include "game/menus/CurrencyBar.h"
#include "game/menus/MenusTest.h"
#include "game/menus/RouletteScreen.h"
#include "game/menus/UpgradeScreen.h"

namespace tarnwick {
namespace {

/// What the player sees in the shops, on a real host: the pictures of what is for sale, and the money to buy it with.
class ShopLooksTest : public MenusTest {
protected:
    ShopLooksTest() {
        World.Drive("catalogue packs");
        SignIn();
        Arsenal = Manager->Screens.Arsenal.As<ArsenalScreen>();
    }

    Character& Player() { return *Root().Character; }
    static ItemPtr ItemOf(std::string_view id) {
        for (const ItemPtr& item : Root().AllItems()) {
            if (item->Id == id) return item;
        }
        throw Error("The catalogue has no {}", id);
    }

    /// The arsenal on a tab and sub-tab, as a player's taps open it.
    void OpenArsenal(int top, int middle) {
        Arsenal->Show();
        World.RunFrames(3);
        Tap(Arsenal->Controls.TopButtons[top]->Controls.Toggle->GetNode());
        Tap(Arsenal->Controls.MiddleButtons[middle]->Controls.Toggle->GetNode());
        World.RunFrames(3);
    }

    /// The coins and the crystals that the screen's currency bar shows.
    static std::pair<std::string, std::string> Shown(const BaseScreen& screen) {
        const auto bars = screen.GetNode().GetComponentsInChildren<GemsCoinsController>();
        if (bars.size() != 1) throw Error("{} has {} currency bars", screen.GetNode().Name, bars.size());
        const GemsCoinsController& bar = *bars.front();
        if (!bar.GetNode().IsActiveInHierarchy()) throw Error("The currency bar is hidden");
        return {bar.Controls.CoinsCount->GetText(), bar.Controls.GemsCount->GetText()};
    }
    std::pair<std::string, std::string> Purse() {
        return {std::to_string(Player().Money), std::to_string(Player().Crystalls)};
    }

    Handle<ArsenalScreen> Arsenal;
};

constexpr int kConsumables = 1, kThrown = 0, kHealing = 1;

/// Every card of the consumables, a medkit's as much as a pack's, shows the item's picture; so does the popup of a
/// medkit won in the prize chest.
TEST_F(ShopLooksTest, EveryConsumableCardAndAWonMedkitShowTheirPicture) {
    for (const int middle : {kThrown, kHealing}) {
        OpenArsenal(kConsumables, middle);
        const std::vector<ArsenalItem*> cards = Arsenal->Cards();
        ASSERT_FALSE(cards.empty());
        const auto allDrawn = [&cards] {
            return std::ranges::all_of(
                cards, [](ArsenalItem* card) { return card->Controls.ItemImage->GetSprite() != nullptr; });
        };
        EXPECT_TRUE(RunUntil(allDrawn));
        for (ArsenalItem* card : cards) {
            EXPECT_TRUE(card->Controls.ItemImage->GetSprite()) << card->GetItem()->Id << " has no picture";
        }
    }
    Arsenal->Close();

    const ItemPtr fieldKit = ItemOf("co_medkit_2");
    Root().StartRoutine(Popup->ShowRouletteRewardItem(fieldKit, 3));
    EXPECT_TRUE(RunUntil([this] { return Popup->Controls.ImageInner->GetNode().IsActiveInHierarchy(); }));
    EXPECT_TRUE(Popup->Controls.ImageInner->GetSprite());
}

/// Where money is spent, the player sees how much he has: in the arsenal, at the weapon upgrade, at the prize chest
/// and on the clans' screen; and the arsenal's bar follows a purchase.
TEST_F(ShopLooksTest, TheScreensThatSpendMoneyShowThePurse) {
    OpenArsenal(kConsumables, kThrown);
    EXPECT_EQ(Shown(*Arsenal), Purse());
    ArsenalItem* pack = nullptr;
    for (ArsenalItem* card : Arsenal->Cards()) {
        if (card->GetItem()->Id == "pack_grenade_1") pack = card;
    }
    ASSERT_TRUE(pack);
    Tap(pack->Controls.TopLeftText->GetNode());
    Tap(pack->Controls.ButtonBuy->GetNode());
    ASSERT_TRUE(RunUntil([this] { return !Arsenal->IsBusy(); }));
    World.RunFrames(3);
    EXPECT_EQ(Player().Money, 1000 - pack->GetItem()->Price);
    EXPECT_EQ(Shown(*Arsenal), Purse());
    Arsenal->Close();

    const Handle<UpgradeScreen> upgrade = Manager->Screens.Upgrade.As<UpgradeScreen>();
    upgrade->Open(ItemOf("av_1"));
    World.RunFrames(3);
    EXPECT_EQ(Shown(*upgrade), Purse());
    upgrade->Close();

    const Handle<RouletteScreen> roulette = Manager->Screens.Roulette.As<RouletteScreen>();
    roulette->Show();
    World.RunFrames(3);
    EXPECT_EQ(Shown(*roulette), Purse());
    roulette->Close();

    // A clan's creation costs coins too.
    const Handle<BaseScreen> clans = Manager->Screens.Clans;
    clans->Show();
    World.RunFrames(3);
    EXPECT_EQ(Shown(*clans), Purse());
}

/// Where the arsenal's hero is drawn, in window pixels: every piece of the figure and of what it holds, as its camera
/// films it into the screen's picture.
widgets::Box HeroOnScreen(const ArsenalScreen& arsenal) {
    const render::Camera& camera = *arsenal.ModelCamera;
    const widgets::Box picture = arsenal.Controls.ModelRawImage->GetRect().ScreenBox();
    std::optional<widgets::Box> drawn;
    for (const render::MeshRenderer* piece :
         arsenal.Equipper->GetNode().GetComponentsInChildren<render::MeshRenderer>()) {
        if (!piece->IsEnabled()) continue;
        const render::Bounds bounds = piece->WorldBounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 point{corner & 1 ? bounds.Max.x : bounds.Min.x, corner & 2 ? bounds.Max.y : bounds.Min.y,
                                corner & 4 ? bounds.Max.z : bounds.Min.z};
            const Vector2 at =
                picture.Min + Vector2(camera.WorldToScreenPoint(point)) / camera.PixelSize() * picture.Size();
            drawn = drawn ? widgets::Box{glm::min(drawn->Min, at), glm::max(drawn->Max, at)} : widgets::Box{at, at};
        }
    }
    if (!drawn) throw Error("The arsenal's hero has no pieces");
    return *drawn;
}

/// The hero stands whole on the screen at every shape, turned any way by a drag across its picture, with the longest
/// weapons of the catalogue in hand.
TEST_F(ShopLooksTest, TheArsenalsHeroStaysWholeOnTheScreenTurnedAnyWay) {
    constexpr glm::ivec2 kScreenSizes[] = {{1024, 768}, {1280, 800}, {1280, 720}, {1920, 1080}, {2400, 1080}};
    constexpr int kWeapons = 0, kMelee = 0, kLight = 1, kMain = 2, kHeavy = 3, kSpecial = 4;
    constexpr int kTurns = 12;
    for (const glm::ivec2& size : kScreenSizes) {
        World.Get<input::Device>().ScreenSize = size;
        for (const int middle : {kMelee, kLight, kMain, kHeavy, kSpecial}) {
            OpenArsenal(kWeapons, middle);
            for (ArsenalItem* card : Arsenal->Cards()) {
                // Cards beyond the list's view are not on the screen to be touched.
                Arsenal->OnItemSelected(card->GetItem(), false);
                World.RunFor(0.5);
                for (int turn = 0; turn < kTurns; ++turn) {
                    Drag(Arsenal->Controls.ModelRawImage->GetNode(), {1285.0f / kTurns / 2, 0});
                    World.RunFrames(2);
                    const widgets::Box hero = HeroOnScreen(*Arsenal);
                    const std::string shape = fmt::format("{} turned {} of {} at {}x{}", card->GetItem()->Id, turn + 1,
                                                          kTurns, size.x, size.y);
                    EXPECT_GE(hero.Min.x, 0) << shape;
                    EXPECT_GE(hero.Min.y, 0) << shape;
                    EXPECT_LE(hero.Max.y, size.y) << shape;
                }
            }
            Arsenal->Close();
        }
    }
}

}  // namespace
}  // namespace tarnwick
