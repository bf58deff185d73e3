#pragma once

#include <functional>

#include "engine/base/Routine.h"
#include "game/backend/BattleModes.h"
#include "game/core/Item.h"

namespace tarnwick {

/// Downloads the static game data and fills the process-wide tables from it.
///
/// A failed transfer is logged and reported through `errorCallback`, and the table keeps what it had. A file that
/// arrives but does not read throws.
class Data {
public:
    using OnError = std::function<void()>;
    using OnItems = std::function<void(std::vector<ItemWeaponPtr>, std::vector<ItemArmorPtr>, std::vector<ItemSkinPtr>,
                                       std::vector<ItemConsumablePtr>)>;

    /// Paths, which begin with "/", are appended as they are.
    static inline std::string BaseUrl;
    static inline std::shared_ptr<const Map> LocalizationData;

    /// A file is downloaded once until Clear.
    static Routine Load(std::string path, std::function<void(const Map&)> callback, OnError errorCallback,
                        bool appendRandom = true);
    static void Clear() { loaded.clear(); }

    /// The first map is MapInfo::Random.
    static Routine MapsLoad(std::function<void(std::vector<MapInfo>)> callback, OnError errorCallback);
    static Routine ItemsLoad(bool isMobile, OnItems callback, OnError errorCallback);
    static Routine LoadCameras(OnError errorCallback);
    static Routine LoadHeroLevelInfo(OnError errorCallback);
    static Routine LoadLocalization(OnError errorCallback);
    static Routine BattleModesLoad(OnError errorCallback);
    static Routine ItemPacksLoad(OnError errorCallback);
    static Routine ConstantsLoad(OnError errorCallback);
    /// After the bank's catalogue has been read.
    static Routine MobilePricesLoad(OnError errorCallback);

private:
    static inline std::map<std::string, std::shared_ptr<const Map>> loaded;
};

/// The level table.
struct HeroLevelInfo {
    struct HeroLevelInfoItem {
        int Level;
        /// What a player one level below needs to reach this one.
        int Exp;
        std::string Drop;
    };
    static inline std::vector<HeroLevelInfoItem> Items;

    static void Clear() { Items.clear(); }
    static void HeroInfoItemAdd(int level, int exp, std::string drop) {
        Items.push_back({level, exp, std::move(drop)});
    }
    /// What a player of that level needs for the next; 0 when there is no next.
    static int ExpForLevel(int level);
};

}  // namespace tarnwick
