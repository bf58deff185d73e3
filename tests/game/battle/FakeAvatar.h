#pragma once

#include "game/avatar/BasePlayerController.h"

namespace tarnwick {

/// An avatar whose answer to a pickup is set by the test.
struct FakeAvatar : BasePlayerController {
    bool Main = true;
    bool Uses = true;
    std::vector<PickupType> Offered;

    std::string_view PathToGun() const override { return ""; }
    std::shared_ptr<BattlePlayerModel> Model() const override { return nullptr; }
    bool IsMain() const override { return Main; }
    bool OnPickup(PickupType type) override {
        Offered.push_back(type);
        return Uses;
    }
};

}  // namespace tarnwick
