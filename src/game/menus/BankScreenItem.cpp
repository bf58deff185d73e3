#include "game/menus/BankScreenItem.h"

#include <fmt/format.h>

#include "engine/widgets/Widgets.h"
#include "game/core/GameController.h"
#include "game/locale/Format.h"
#include "game/locale/Locale.h"
#include "game/menus/BankScreen.h"
#include "game/ui/widgets/ButtonAudio.h"

namespace tarnwick {

TARNWICK_COMPONENT(BankScreenItem);

void BankScreenItem::Init(const BankItem& item, const BankScreen& screen) {
    Item = item;
    const BankScreen::SpriteRef& icon = screen.IconSprite(item.Currency);
    Controls.ValueImage->SetSprite(icon);
    Controls.OldValueImage->SetSprite(icon);
    Controls.Image->SetSprite(screen.PackSprite(item));

    const bool onSale = item.AmountModifier > 0;
    Controls.Action.SetActive(onSale);
    Controls.OldValue.SetActive(onSale);
    // The old amount's own row goes with its stroke: outside a sale there is no old amount to show.
    if (const Handle<Node> row = Controls.OldValueImage->GetNode().Parent()) row->SetActive(onSale);
    Controls.Best.SetActive(item.IsBestChoice);

    Controls.ValueText->SetNumber(item.Value);
    Controls.OldValueText->SetNumber(item.OldValue);
    // In the short form, so that a sale of 0.3 reads "+ 30%" and not the float's long tail.
    Controls.ActionLabel->SetText(fmt::format("+ {}%", DecimalText(item.AmountModifier * 100)));
    Controls.BuyButtonLabel->SetText(item.PriceString());
    Controls.Title->SetText(LocaleManager::GetString("product_" + item.Id));
    Controls.BestLabel->SetText(Locale::best_choice());

    Node& buy = Controls.BuyButton->GetNode();
    if (!buy.FindComponent<ButtonAudio>()) buy.AddComponent<ButtonAudio>();
    Controls.BuyButtonLabel1.SetActive(!GameController::IsMobile());
}

}  // namespace tarnwick
