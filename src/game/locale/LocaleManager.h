#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/locale/Format.h"
#include "game/locale/Languages.h"

namespace tarnwick {

class Map;

/// The key-to-text table of the current language. There is no fallback language. Main thread only.
///
/// Fixed texts are read through Locale.h; this is for keys that are composed from data.
class LocaleManager {
public:
    static constexpr std::string_view NotFoundText = "???";

    /// The decoded localisation file, or null. The table stays as it is until the next ChangeLocale.
    static void SetData(std::shared_ptr<const Map> data);
    static void ChangeLocale(LocaleCode code) { LoadLang(LocalCodeToString(code)); }
    /// Rebuilds the table from a column. Without data it does nothing; a row without a key or with a repeated one
    /// is logged as an error and leaves the table as it was.
    static void LoadLang(const std::string& lang);
    static std::string LocalCodeToString(LocaleCode code) { return LocaleColumn(code); }

    /// NotFoundText when the key has no text. Without arguments the slots stay unfilled. "<br>" is a line break.
    template <class... Args>
    static std::string GetString(std::string_view key, const Args&... args) {
        return Lookup(key, {FormatArgument(args)...});
    }
    static std::string GetStringOrDefault(std::string_view key, std::string_view defaultStr);
    /// The loading overlay's hints for touch or for keyboard and mouse, in the order of their rows.
    static std::vector<std::string> HelpTexts(bool isMobile);
    /// In the order of the rows; none before the first table.
    static std::optional<std::vector<std::string>> Keys();

    /// Changes with every new table.
    static unsigned Version();
    /// Forgets the data and the table.
    static void Reset();

private:
    static std::string Lookup(std::string_view key, FormatArguments arguments);
};

}  // namespace tarnwick
