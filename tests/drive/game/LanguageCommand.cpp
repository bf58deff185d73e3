#include "drive/Driver.h"
#include "engine/base/Paths.h"
#include "engine/base/Text.h"
#include "game/backend/Amf.h"
#include "game/backend/Map.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/locale/LocaleManager.h"

namespace tarnwick::drive {

/// language [CODE]: the texts and the setting of that language ("en", "de", "zh" or "zh-Hans-CN", ...), as a change in
/// the settings shows them. Before the game has downloaded the localisation file, the one that the build made is taken
/// as the game takes it after the download. Without a code it lists the languages.
DRIVER_COMMAND(language) {
    const std::string word = arguments.Rest();
    std::vector<std::string> columns;
    std::optional<LocaleCode> code;
    for (const LocaleCode each : EnumValues<LocaleCode>()) {
        columns.push_back(LocaleColumn(each));
        if (word == EnumName(each) || word == LocaleColumn(each)) code = each;
    }
    if (word.empty()) return {{"languages", columns}};
    if (!code) throw Error("There is no language \"{}\"; there are {}", word, fmt::join(columns, ", "));

    const std::string bytes = ReadFile(Paths::CompiledContent() / "localization.amf");
    Data::LocalizationData =
        std::make_shared<const Map>(AmfSerializer::DeserializeMap(Bytes(bytes.begin(), bytes.end())));
    LocaleManager::SetData(Data::LocalizationData);
    LocaleManager::ChangeLocale(*code);
    // Some screens choose by the setting, such as the lobby's privacy notice.
    if (const Handle<GameController>& root = GameController::Existing()) {
        root->Settings.Lang = ParseEnum<Langs>(EnumName(*code), true);
    }
    driver.RunFrame();
    return {{"keys", LocaleManager::Keys().value_or(std::vector<std::string>{}).size()}};
}

}  // namespace tarnwick::drive
