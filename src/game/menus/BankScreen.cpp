/*
 * Shows the bank's currency packs, one tab at a time, as cards built from the shared product
 * catalogue. Show settles which currency is allowed, sets the three toggles, builds the cards and
 * starts a short timer. Until that timer clears disableToggle, the toggle handlers do nothing;
 * afterwards a player's tab change rebuilds the cards through the same showItems. The picture
 * lookups serve a pack or a currency from the sprite lists set on the screen.
 */
#include "game/menus/BankScreen.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/BankScreenItem.h"

namespace tarnwick {

TARNWICK_COMPONENT(BankScreen);

namespace {

bool IsClanMember() {
    const auto& player = GameController::Instance().Character;
    return player && player->Clan;
}

}  // namespace

void BankScreen::Describe(FieldTable& fields) {
    BaseScreen::Describe(fields);
    fields("ItemPrefab", ItemPrefab);
    fields("CoinSprites", CoinSprites);
    fields("CrystallSprites", CrystallSprites);
    fields("MedalSprites", MedalSprites);
    fields("CoinIconSprite", CoinIconSprite);
    fields("CrystallIconSprite", CrystallIconSprite);
    fields("MedalIconSprite", MedalIconSprite);
}

void BankScreen::OnEnable() {
    BaseScreen::OnEnable();
    InitExecute([this] {
        const auto bind = [this](const Handle<ToggleExtended>& toggle, BankItemType type) {
            // Only the toggle being switched on rebuilds the cards. Without the isOn test, the tab
            // being left could fill the list with its own packs.
            toggle->OnValueChanged.Add(*this, [this, type](bool isOn) {
                if (isOn && !disableToggle) showItems(type);
            });
        };
        bind(Controls.CoinToggle, BankItemType::Coin);
        bind(Controls.CrystallToggle, BankItemType::Crystall);
        bind(Controls.MedalToggle, BankItemType::Medal);
        Controls.CloseButton->OnClick.Add(*this, [this] { Close(); });
    });
}

BaseScreen& BankScreen::Show() {
    return Show(BankItemType::Coin);
}

BankScreen& BankScreen::Show(bool showCoins) {
    return Show(showCoins ? BankItemType::Coin : BankItemType::Crystall);
}

BankScreen& BankScreen::Show(BankItemType currency) {
    // Set before the toggles change, because SetIsOn can reach the handlers bound in OnEnable; the
    // cards are built once by the direct call below.
    disableToggle = true;
    const bool isClanMember = IsClanMember();
    // Must precede the toggles and the cards, so that both use the corrected currency.
    if (currency == BankItemType::Medal && !isClanMember) currency = BankItemType::Coin;
    // The medal toggle is switched before it may hide, so that an inactive toggle never stays on.
    Controls.CoinToggle->SetIsOn(currency == BankItemType::Coin);
    Controls.CrystallToggle->SetIsOn(currency == BankItemType::Crystall);
    Controls.MedalToggle->SetIsOn(currency == BankItemType::Medal);
    showItems(currency);
    Controls.MedalToggle.SetActive(isClanMember);

    Controls.CoinToggleLabel->SetText(Locale::coins());
    Controls.CrystallToggleLabel->SetText(Locale::crystalls());
    Controls.MedalToggleLabel->SetText(Locale::medals());
    Controls.Title->SetText(Locale::treasary());
    Controls.ButtonFreeLabel->SetText(Locale::get_for_free());
    Controls.ActionLabel->SetText(Locale::sale_will_end_in());

    BaseScreen::Show();
    StartRoutine(enableToggles());
    return *this;
}

Routine BankScreen::enableToggles() {
    co_await Seconds{kToggleGraceSeconds};
    disableToggle = false;
}

// Coin is the answer when neither of the other toggles is on, so there is always a valid currency.
BankItemType BankScreen::ShownCurrency() const {
    if (Controls.CrystallToggle->IsOn()) return BankItemType::Crystall;
    if (Controls.MedalToggle->IsOn()) return BankItemType::Medal;
    return BankItemType::Coin;
}

void BankScreen::showItems(BankItemType type) {
    Node& holder = Controls.Holder->GetNode();
    for (Node* child : holder.Children()) child->Destroy();
    for (const BankItem& item : BankItem::Items) {
        if (item.Currency != type) continue;
        GetWorld().Instantiate(ItemPrefab, &holder).Require<BankScreenItem>().Init(item, *this);
    }
    // Moves the content back to its origin, or a new tab would open at the scroll position of the
    // last one.
    Controls.Holder->SetAnchoredPosition(Vector2(0));
}

BankScreen::SpriteRef BankScreen::PackSprite(const BankItem& item) const {
    const std::vector<SpriteRef>& sprites = item.Currency == BankItemType::Coin       ? CoinSprites
                                            : item.Currency == BankItemType::Crystall ? CrystallSprites
                                                                                      : MedalSprites;
    // A catalogue with more packs than pictures shows its last picture for the rest.
    if (sprites.empty()) return {};
    // Both ends are clamped: with three pictures, index 5 gives the last one (2) and index -1 the
    // first (0). The empty list has to be ruled out earlier, as size() - 1 would wrap around.
    return sprites[std::clamp<size_t>(static_cast<size_t>(std::max(item.SpriteIndex, 0)), 0, sprites.size() - 1)];
}

// Returns a reference to a member, so it is valid only while the screen exists.
const BankScreen::SpriteRef& BankScreen::IconSprite(BankItemType currency) const {
    if (currency == BankItemType::Coin) return CoinIconSprite;
    if (currency == BankItemType::Crystall) return CrystallIconSprite;
    return MedalIconSprite;
}

}  // namespace tarnwick
