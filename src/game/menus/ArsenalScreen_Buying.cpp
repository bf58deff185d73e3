#include "engine/base/Log.h"
#include "game/avatar/GameAudioClips.h"
#include "game/backend/Client.h"
#include "game/core/AudioManager.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/menus/ArsenalItem.h"
#include "game/menus/ArsenalScreen.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

void ArsenalScreen::OnBuyItem(const ItemPtr& item) {
    // A second tap while a purchase or a slot change is under way would repeat it on the backend.
    if (_isBusy || !item) return;
    StartRoutine(buyItemAsync(item));
}

void ArsenalScreen::OnEquipChangeItem(const ItemPtr& item) {
    if (_isBusy || !item) return;
    StartRoutine(equipChangeItemAsync(item));
}

Routine ArsenalScreen::buyItemAsync(ItemPtr item) {
    const BusyScope busy(_isBusy);
    const auto pack = std::dynamic_pointer_cast<ItemPack>(item);
    const ItemPtr itemToAdd = pack ? PackItem(*pack) : item;
    const bool wasOwned = inventory().HasItem(*itemToAdd);
    // A tap that arrives once an earlier purchase has landed would only hear "already owned" from the backend. A
    // stack is sold again however many the player holds.
    if (wasOwned && !ArsenalItem::IsStackable(*item)) co_return;
    Character& player = Player();
    if (player.Money < item->Price) {
        co_await ScreenManager->Screens.Popup->ShowNotEnoughMoney(true);
        co_return;
    }
    if (player.Crystalls < item->PriceCrystalls) {
        co_await ScreenManager->Screens.Popup->ShowNotEnoughMoney(false);
        co_return;
    }
    bool isBought = false;
    try {
        co_await GameController().Client->BuyItem(item->Id, 1,
                                                  [&isBought](const std::vector<int>&) { isBought = true; });
    } catch (const std::exception&) {
        Log::Exception(std::current_exception());
    }
    if (!isBought) {
        // Refused or never answered: nothing is mirrored, and the player is read afresh, so that the money and the
        // items shown are the backend's whatever this client believed.
        co_await GameController().StartRoutine(GameController().LoadUser(true));
        UpdateState();
        co_return;
    }
    player.Money -= item->Price;
    player.Crystalls -= item->PriceCrystalls;
    inventory().AddItem(itemToAdd, 0, item->BuyQuantity);
    if (selectedTop.Top == TopType::Consumables && !wasOwned) {
        co_await OnMiddleChanged(selectedTop, selectedMiddle);
    } else {
        UpdateState();
    }
}

Routine ArsenalScreen::equipChangeItemAsync(ItemPtr item) {
    const BusyScope busy(_isBusy);
    const InventoryItemPtr entry = inventory().ItemById(item->Id);
    if (!entry || entry->IsEquipped()) co_return;
    const ItemSlot slot = entry->Item->DesignatedQuickSlot();
    Client& client = *GameController().Client;
    if (slot != ItemSlot::None) {
        if (const InventoryItemPtr holder = inventory().ItemByQuickSlot(slot); holder && holder != entry) {
            bool isCleared = false;
            co_await client.ItemSetSlot(holder->Item->Id, ItemSlot::None, [&isCleared](bool ok) { isCleared = ok; });
            if (!isCleared) {
                Log::Error("The backend did not free the slot {} of {}", EnumName(slot), holder->Item->Id);
                co_return;
            }
            // The old item is out of its slot on the backend, whatever happens to the new one.
            inventory().Equip(*holder, ItemSlot::None);
        }
    }
    bool isEquipped = false;
    co_await client.ItemSetSlot(entry->Item->Id, slot, [&isEquipped](bool ok) { isEquipped = ok; });
    if (!isEquipped) {
        Log::Error("The backend did not put {} into the slot {}", entry->Item->Id, EnumName(slot));
        UpdateState();
        co_return;
    }
    inventory().Equip(*entry, slot);
    DrawItemDescription();
    AudioManager::Play(&GameAudioClips::UIWeaponSelect);
    UpdateState();
}

}  // namespace tarnwick
