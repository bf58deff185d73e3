#pragma once

#include <string>
#include <vector>

#include "engine/base/Enum.h"

namespace tarnwick {

class FieldVisitor;

TARNWICK_ENUM(BankItemType, Coin, Crystall, Medal);

/// A currency pack of the bank.
struct BankItem {
    /// Empty until start-up has read the catalogue.
    static std::vector<BankItem> Items;
    /// Sets Items from the backend's product list. Throws when that does not read.
    static void ReadCatalogue(std::string_view json);

    std::string Id;
    BankItemType Currency{};
    std::string Name;
    bool IsBestChoice = false;
    int Value = 0;
    /// The amount before a sale.
    int OldValue = 0;
    /// A sale's bonus, as a fraction.
    float AmountModifier = 0;
    float PriceRU = 0;
    float PriceUS = 0;
    /// Its place among the packs of its currency.
    int SpriteIndex = 0;

    const std::string& Code() const { return Id; }
    std::string PriceString() const;

    void Fields(FieldVisitor& field);
};

}  // namespace tarnwick
