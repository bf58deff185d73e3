/*
 * Holds the texts of one language in a single function-local state and answers lookups from it.
 * SetData stores the decoded rows, LoadLang builds a table from one column, and the readers go
 * through CurrentLines, which triggers a first load if none was tried. A failed load leaves table
 * and version untouched.
 */
#include "game/locale/LocaleManager.h"

#include <map>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "game/backend/Map.h"

namespace tarnwick {
namespace {

using OptionalText = std::optional<std::string>;

// The map sorts its keys, so Keys holds the order of the rows separately. A null text marks a key
// that is known but has no text in this column.
struct Lines {
    std::map<std::string, OptionalText, std::less<>> Texts;
    std::vector<std::string> Keys;
};

struct State {
    TablePtr Data;
    std::optional<Lines> Table;
    unsigned Version = 0;
    bool IsUsed = false;
};

State& Stored() {
    static State state;
    return state;
}

/// The first lookup of all takes the Russian column, if the data is there and no language has been chosen.
const std::optional<Lines>& CurrentLines() {
    // LoadLang sets IsUsed even without data, so this default is tried once only. If a lookup
    // comes before SetData, a table needs an explicit LoadLang afterwards.
    if (!Stored().IsUsed) LocaleManager::LoadLang("ru");
    return Stored().Table;
}

Lines ReadColumn(const Map& data, const std::string& column) {
    Lines lines;
    for (const Map& row : data.Items()) {
        const auto key = row.Value<OptionalText>("key");
        if (!key) throw Error("A row of the localisation table has no key");
        if (!lines.Texts.emplace(*key, row.Value<OptionalText>(column)).second) {
            throw Error("The localisation table has the key \"{}\" twice", *key);
        }
        lines.Keys.push_back(*key);
    }
    return lines;
}

}  // namespace

LocaleCode LangsExt::ToLocale(Langs src) {
    for (const LocaleCode code : EnumValues<LocaleCode>()) {
        // Matched by name because the numbers differ: FR is 2, but 2 as a LocaleCode is de.
        if (IsDefined(src) && ToUpper(EnumName(code)) == EnumName(src)) return code;
    }
    throw Error("No such local: {}", static_cast<int>(src));
}

void LocaleManager::SetData(std::shared_ptr<const Map> data) {
    Stored().Data = std::move(data);
}

void LocaleManager::LoadLang(const std::string& lang) {
    State& state = Stored();
    state.IsUsed = true;
    if (!state.Data) return;
    RunGuarded([&] {
        // ReadColumn builds a separate object and throws before the assignment, so neither the
        // table nor the version changes on a bad row.
        state.Table = ReadColumn(*state.Data, lang);
        ++state.Version;
    });
}

std::string LocaleManager::Lookup(std::string_view key, FormatArguments arguments) {
    const std::optional<Lines>& lines = CurrentLines();
    if (!lines) return std::string(NotFoundText);
    const auto line = lines->Texts.find(key);
    // A cell holding the word "null" counts as no text.
    if (line == lines->Texts.end() || !line->second || *line->second == "null") return std::string(NotFoundText);
    const std::string& text = *line->second;
    // Line breaks are replaced after the slots are filled, so a "<br>" inside an argument becomes
    // one too.
    return ReplaceAll(arguments.size() == 0 ? text : FormatList(text, arguments), "<br>", "\n");
}

std::string LocaleManager::GetStringOrDefault(std::string_view key, std::string_view defaultStr) {
    std::string text = GetString(key);
    return text == NotFoundText ? std::string(defaultStr) : text;
}

std::vector<std::string> LocaleManager::HelpTexts(bool isMobile) {
    std::vector<std::string> texts;
    if (!CurrentLines()) return texts;
    for (const std::string& key : CurrentLines()->Keys) {
        if (key.starts_with(isMobile ? "help_text_mobile" : "help_text_desk")) texts.push_back(GetString(key));
    }
    return texts;
}

std::optional<std::vector<std::string>> LocaleManager::Keys() {
    if (!CurrentLines()) return std::nullopt;
    return CurrentLines()->Keys;
}

unsigned LocaleManager::Version() {
    return Stored().Version;
}

void LocaleManager::Reset() {
    // The version goes on counting, so a number remembered from before the reset does not match.
    // IsUsed is cleared, so the next lookup tries the default language again.
    Stored() = {.Version = Version() + 1};
}

}  // namespace tarnwick
