/*
 * Fetches data files by path and turns their sections into game tables. Each loader wraps its
 * parsing in a reader function and passes it to Data::Load, directly for the localization and
 * through LoadSection for the others. Most sections sit in one main file, so the first finished
 * download serves the later loaders from the shared cache. Maps and items go to the caller's
 * callback; the other loaders fill static tables or pass the section to a parser. MobilePricesLoad
 * writes into bank items that must already exist.
 */
#include "game/core/Data.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/net/WebRequest.h"
#include "game/avatar/CameraSettings.h"
#include "game/backend/Amf.h"
#include "game/core/BankItem.h"
#include "game/core/Consts.h"
#include "game/core/MyExtensions.h"
#include "game/core/Sequences.h"
#include "game/locale/LocaleManager.h"

namespace tarnwick {
namespace {

constexpr const char* kMainFile = "/data.amf";
constexpr int kArmorSubTab = 1;
constexpr int kSkinSubTab = 2;

// NOLINTNEXTLINE(performance-unnecessary-value-param): a routine keeps its parameters in its frame
Routine LoadSection(const char* path, const char* section, std::function<void(const Map&)> read,
                    Data::OnError onError) {
    // This function is no routine itself and returns before the file arrives, so the reader is
    // captured by copy. The section is copied only as a pointer and must outlive the download, as
    // a string literal does.
    return Data::Load(path, [=](const Map& file) { read(file.MapGet(section)); }, std::move(onError));
}

template <class Kind>
void AddItem(std::vector<std::shared_ptr<Kind>>& items, const Map& record) {
    items.emplace_back(std::make_shared<Kind>())->Update(record);
}

}  // namespace

Routine Data::Load(std::string path, std::function<void(const Map&)> callback, OnError errorCallback,
                   bool appendRandom) {
    // The key is the path without the random query, so a repeated request finds its file. A hit
    // runs the callback without a download.
    if (const auto cached = MyExtensions::SafeGet(loaded, path)) {
        callback(*cached);
        co_return;
    }
    // The random parameter makes each address differ, so that an HTTP cache on the way does not
    // answer with an old copy.
    const std::string url = BaseUrl + path + (appendRandom ? fmt::format("?p={}", Random::Value()) : "");
    net::WebRequest request(url);
    co_await request;
    if (request.HasFailed()) {
        Log::Error("Failed to load {} {}", url, request.ErrorText());
        if (errorCallback) errorCallback();
        co_return;
    }
    auto file = std::make_shared<const Map>(AmfSerializer::DeserializeMap(request.Data()));
    // The file is stored only after the callback returns: if reading it throws, nothing is cached
    // and the next Load downloads it again.
    callback(*file);
    loaded[path] = std::move(file);
}

Routine Data::MapsLoad(std::function<void(std::vector<MapInfo>)> callback, OnError errorCallback) {
    const auto read = [callback = std::move(callback)](const Map& section) {
        std::vector maps = {MapInfo::Random()};
        for (const Map& record : section.Items()) {
            // A record that MapInfo::Load turns down is left out, so the list can be shorter than
            // the section, but it still holds the random entry.
            if (MapInfo map; map.Load(record)) maps.push_back(std::move(map));
        }
        callback(std::move(maps));
    };
    return LoadSection(kMainFile, "world", read, std::move(errorCallback));
}

Routine Data::ItemsLoad(bool isMobile, OnItems callback, OnError errorCallback) {
    const auto read = [callback = std::move(callback)](const Map& section) {
        std::vector<ItemWeaponPtr> weapons;
        std::vector<ItemArmorPtr> dresses;
        std::vector<ItemSkinPtr> skins;
        std::vector<ItemConsumablePtr> consumables;
        for (const Map& record : section.Items()) {
            // The group picks the list, and for Dress the subtab decides too: 1 is armor, 2 is a
            // skin. A Dress record with another subtab, or a record of another group, lands in no
            // list.
            const auto group = record.Value<ItemGroup>("group");
            const int subTab = record.Value<int>("subtab");
            if (group == ItemGroup::Weapon) AddItem(weapons, record);
            if (group == ItemGroup::Dress && subTab == kArmorSubTab) AddItem(dresses, record);
            if (group == ItemGroup::Dress && subTab == kSkinSubTab) AddItem(skins, record);
            if (group == ItemGroup::Consumable) AddItem(consumables, record);
        }
        callback(std::move(weapons), std::move(dresses), std::move(skins), std::move(consumables));
    };
    return LoadSection(isMobile ? "/data_mob.amf" : kMainFile, "item", read, std::move(errorCallback));
}

Routine Data::LoadCameras(OnError errorCallback) {
    return LoadSection(kMainFile, "camera", CameraSettings::Parse, std::move(errorCallback));
}

Routine Data::LoadHeroLevelInfo(OnError errorCallback) {
    const auto read = [](const Map& section) {
        // Rows are appended one by one, so without this a second load would double the table.
        HeroLevelInfo::Clear();
        for (const Map& row : section.Items()) {
            HeroLevelInfo::HeroInfoItemAdd(row.Value<int>("level"), row.Value<int>("exp"),
                                           row.Value<std::string>("drop"));
        }
    };
    return LoadSection(kMainFile, "level", read, std::move(errorCallback));
}

Routine Data::LoadLocalization(OnError errorCallback) {
    const auto read = [](const Map& file) {
        // The callback gets only a reference, so the map is copied into an object that outlasts
        // Data::Clear and is shared with LocaleManager.
        LocalizationData = std::make_shared<const Map>(file);
        LocaleManager::SetData(LocalizationData);
    };
    return Load("/localization.amf", read, std::move(errorCallback));
}

Routine Data::BattleModesLoad(OnError errorCallback) {
    return LoadSection(kMainFile, "mode", BattleModeInfo::InitItems, std::move(errorCallback));
}

Routine Data::ItemPacksLoad(OnError errorCallback) {
    const auto read = [](const Map& section) {
        // Built aside and moved in at the end, so a record that throws leaves the former packs in
        // place.
        std::vector<ItemPackPtr> packs;
        for (const Map& record : section.Items()) AddItem(packs, record);
        ItemPack::Packs = std::move(packs);
    };
    return LoadSection(kMainFile, "pack", read, std::move(errorCallback));
}

Routine Data::ConstantsLoad(OnError errorCallback) {
    const auto read = [](const Map& section) {
        decltype(Consts::Dict) constants;
        for (const auto& [key, record] : section) constants[key] = section.MapGet(key).Value<float>("value");
        Consts::Dict = std::move(constants);
    };
    return LoadSection(kMainFile, "constants", read, std::move(errorCallback));
}

Routine Data::MobilePricesLoad(OnError errorCallback) {
    const auto read = [](const Map& section) {
        for (const auto& [key, record] : section) {
            // The reference leads into BankItem::Items, so the prices change the catalogue itself.
            // Only the item's Id is lowered, so keys in the file must be lower case to match.
            BankItem& pack = Single(BankItem::Items, "bank pack named " + key,
                                    [&key](const BankItem& item) { return ToLower(item.Id) == key; });
            const Map prices = section.MapGet(key);
            pack.PriceRU = prices.Value<float>("RU");
            pack.PriceUS = prices.Value<float>("US");
        }
    };
    return LoadSection("/mobile.amf", "prices", read, std::move(errorCallback));
}

// A row holds the cost of reaching its own level, so level 4 reads the row of level 5. The sum is
// made in 64 bits because adding 1 to the largest int would overflow.
int HeroLevelInfo::ExpForLevel(int level) {
    const auto* row = SingleOrNull(Items, "row for one level",
                                   [level](const auto& item) { return item.Level == std::int64_t{level} + 1; });
    return row ? row->Exp : 0;
}

float Consts::Get(std::string_view key, float fallback) {
    return MyExtensions::SafeGet(Dict, key, fallback);
}

// Cuts the fraction off towards zero before converting: 2.9 gives 2 and -2.9 gives -2. Rounding
// alone would give 3 and -3.
int Consts::GetWhole(std::string_view key, float fallback) {
    return Round(std::trunc(Get(key, fallback)));
}

}  // namespace tarnwick
