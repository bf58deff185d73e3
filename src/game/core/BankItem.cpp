/*
 * Reads the bank's packs from JSON into the shared Items list and formats a pack's price for
 * display. Fields ties the JSON names to the members.
 */
#include "game/core/BankItem.h"

#include "game/backend/RecordJson.h"
#include "game/core/GameController.h"

namespace tarnwick {

std::vector<BankItem> BankItem::Items;

void BankItem::ReadCatalogue(std::string_view json) {
    const nlohmann::json list = ParseJson(json);
    if (!list.is_array()) throw Error("The product list is no array");
    // Items is assigned only after the whole list has converted, so a throw leaves the old
    // catalogue in place.
    Items = FromJsonTree<std::vector<BankItem>>(list);
    std::map<BankItemType, int> counts;
    // Counts start at 0 for each currency and follow list order: Coin, Medal, Coin get 0, 0, 1.
    // This replaces any index read from the JSON.
    for (BankItem& item : Items) item.SpriteIndex = counts[item.Currency]++;
}

std::string BankItem::PriceString() const {
    const bool isInDollars = GameController::Instance().Settings.Lang != Langs::RU && GameController::IsMobile();
    return isInDollars ? fmt::format("${0}", PriceUS) : fmt::format("{0} ₽", PriceRU);
}

void BankItem::Fields(FieldVisitor& field) {
    field("Id", Id);
    field("Currency", Currency);
    field("Name", Name);
    field("IsBestChoice", IsBestChoice);
    field("Value", Value);
    field("OldValue", OldValue);
    field("AmountModifier", AmountModifier);
    field("PriceRU", PriceRU);
    field("PriceUS", PriceUS);
    field("SpriteIndex", SpriteIndex);
}

}  // namespace tarnwick
