#pragma once

#include "compiler/data/JsonSource.h"
#include "game/backend/Enums.h"
#include "game/backend/Map.h"

namespace tarnwick::compiler {

/// Builds the "item" and "pack" sections of the game data. Packs come last, since they name other items.
class Catalogue {
public:
    explicit Catalogue(int topLevel) : _topLevel(topLevel) {}

    void AddWeapon(const JsonSource& source);
    void AddArmor(const JsonSource& source);
    void AddSkin(const JsonSource& source);
    void AddMedkit(const JsonSource& source);
    void AddPack(const JsonSource& source);

    /// The record of the item that `where` names with `id`.
    Map Item(const std::string& id, const JsonSource& where) const;
    /// Grenades and medkits are owned by the number, anything else once.
    static bool Stacks(const Map& item);

    const Map& Items() const { return _items; }
    const Map& Packs() const { return _packs; }

private:
    Map commonFields(const JsonSource& source, ItemGroup group, InventoryTab tab) const;
    std::string weaponAsset(const JsonSource& source) const;

    int _topLevel;
    Map _items;
    Map _packs;
};

}  // namespace tarnwick::compiler
