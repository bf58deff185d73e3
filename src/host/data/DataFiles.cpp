/*
 * Loads the game data once, applies the tweaks and keeps two results: sections for the host to
 * read, and encoded files for clients to download. Both come from the same tweaked tables. The
 * rules file takes part in the first only.
 */
#include "host/data/DataFiles.h"

#include "engine/base/Error.h"
#include "engine/base/Text.h"
#include "game/backend/Amf.h"
#include "host/data/ContentFiles.h"

namespace tarnwick::host {
namespace {

constexpr std::string_view kRulesFile = "host/rules.amf";
/// Both of the first two have an "item" section. The game reads the later one, and so does the host.
constexpr std::string_view kFiles[] = {"data.amf", "data_mob.amf", "mobile.amf", kRulesFile};

// One parsed tweak. Text and Path are views into the caller's string, which must outlive it.
struct Tweak {
    std::string_view Text;
    std::vector<std::string_view> Path;
    DataValue Value;
    bool HasMatched = false;

    explicit Tweak(std::string_view text) : Text(text) {
        const auto equals = text.find('=');
        try {
            if (equals == std::string_view::npos) throw Error("it has no \"=\"");
            Path = Split(text.substr(0, equals), '.');
            // Only the first "=" divides the text, so the JSON may contain others.
            Value = DataValue::FromJson(text.substr(equals + 1));
        } catch (const Error& error) {
            throw Error("The tweak {} is not PATH=JSON: {}", text, error.what());
        }
    }

    // Rebuilds the table with the tweak applied, one path part per level. For "mode.*.duration=15"
    // it enters "mode", then every table in it, and replaces "duration" there. Keys that are
    // absent are not added, and a plain value met halfway along the path is kept and does not
    // count as a match.
    Map AppliedTo(const Map& table, std::size_t depth = 0) {
        Map result;
        for (const auto& [key, value] : table) {
            const bool matches = Path[depth] == key || Path[depth] == "*";
            if (matches && depth + 1 == Path.size()) {
                HasMatched = true;
                if (!Value.IsNone()) result.Add(key, Value);
            } else if (matches && value.Kind() == DataValue::Kinds::Table) {
                result.Add(key, AppliedTo(table.MapGet(key), depth + 1));
            } else {
                result.Add(key, value);
            }
        }
        return result;
    }
};

Map Decoded(const ContentFiles& content, std::string_view name) {
    const std::string bytes = content.Read(name);
    try {
        return AmfSerializer::DeserializeMap(Bytes(bytes.begin(), bytes.end()));
    } catch (const Error& error) {
        throw Error("The content file {} is damaged: {}", name, error.what());
    }
}

}  // namespace

DataFiles::DataFiles(const ContentFiles& content, const std::vector<std::string>& tweakTexts) {
    std::vector<Tweak> tweaks(tweakTexts.begin(), tweakTexts.end());
    for (const std::string_view name : kFiles) {
        Map file = Decoded(content, name);
        // Tweaks run in the order given, each on the result of the one before.
        for (Tweak& tweak : tweaks) file = tweak.AppliedTo(file);
        for (const auto& [section, value] : file) _sections.Set(section, value);
        if (name == kRulesFile) continue;
        Bytes bytes;
        // The table is moved away here, so its sections have to be stored first.
        AmfSerializer::Serialize(std::move(file), bytes);
        _published[fmt::format("/{}", name)].assign(bytes.begin(), bytes.end());
    }
    // Checked only after all files are read, since a tweak may match in just one of them.
    for (const Tweak& tweak : tweaks) {
        if (!tweak.HasMatched) throw Error("The tweak {} matches nothing in the game data", tweak.Text);
    }
}

// The pointer refers to this object's own map and is valid only while the object lives.
const std::string* DataFiles::Published(const std::string& urlPath) const {
    const auto found = _published.find(urlPath);
    return found == _published.end() ? nullptr : &found->second;
}

}  // namespace tarnwick::host
