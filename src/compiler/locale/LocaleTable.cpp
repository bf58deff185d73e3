/*
 * Compiles the tables of on-screen texts into one serialized table, and stops the build when a
 * text is missing or inconsistent. ReadTextTable checks each table by itself: its columns, its
 * keys, and the slots and tags that Marks finds in every language. CompileLocale then joins the
 * rows of all tables, refuses keys that two tables share, and compares the rest with what
 * NeededKeys gathers from the accessor list, the data files and the enums. The job is added only
 * if there are tables to read.
 */
#include "compiler/locale/LocaleTable.h"

#include <algorithm>
#include <map>
#include <set>

#include <fmt/ranges.h>

#include "engine/base/Text.h"
#include "game/backend/Amf.h"
#include "game/backend/Enums.h"
#include "game/backend/Map.h"

namespace tarnwick::compiler::locale {
namespace {

constexpr char kSeparator = '|';
constexpr std::string_view kKeyColumn = "key";
constexpr std::string_view kFolder = "locale";
constexpr std::string_view kEnding = ".texts";
// Must be one of kColumns, since its position there is used as an index without a further check.
constexpr std::string_view kReference = "en";

/// The keys that code spells out, from the accessor list.
constexpr std::string_view kReadByName[] = {
#define KEY(name) #name,
#define KEY_AS(name, key) key,
#include "game/locale/Keys.inc"
#undef KEY
#undef KEY_AS
};

/// The catalogue's files whose members are items with a name on screen.
constexpr std::string_view kItemFiles[] = {"weapons", "armor", "skins", "medkits", "packs"};

/// A cell without the spaces around it. Quotes keep them: `"Sensitivity: "`.
std::string Cell(std::string_view cell) {
    cell = Trim(cell);
    // Runs after the trim, so spaces inside the quotes survive. A cell of just `""` becomes empty
    // and is refused later like a missing text.
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
    return std::string(cell);
}

std::vector<std::string_view> Cells(std::string_view line) {
    // The split takes no notice of quotes, so quoting a text does not let it hold the separator.
    return Split(line, kSeparator);
}

Map ReadJsonMembers(Job& job, const std::string& path) {
    const DataValue value = DataValue::FromJson(job.Read(path));
    if (value.Kind() != DataValue::Kinds::Table) throw Error("{}: is not a JSON object", path);
    return *value.As<TablePtr>();
}

// A key that must have a row, with the reason that the error prints beside it.
struct Needed {
    std::string Key;
    std::string Reason;
};

// Items, products and enum values are read afresh on each run, so adding one demands its texts
// without a change here.
std::vector<Needed> NeededKeys(Job& job) {
    std::vector<Needed> needed;
    for (const std::string_view key : kReadByName) needed.push_back({std::string(key), "the game reads it by name"});
    for (const std::string_view file : kItemFiles) {
        const std::string path = fmt::format("data/{}.json", file);
        for (const auto& [id, item] : ReadJsonMembers(job, path)) {
            // The id is put in lower case: "Railgun" needs "item_railgun_name". Product ids below
            // keep their case.
            needed.push_back({fmt::format("item_{}_name", ToLower(id)), "it names an item of " + path});
        }
    }
    for (const auto& [id, product] : ReadJsonMembers(job, "data/bank.json")) {
        needed.push_back({"product_" + id, "it names a pack of data/bank.json"});
    }
    for (const BattleMode mode : EnumValues<BattleMode>()) {
        needed.push_back({"modename_" + EnumName(mode), "it names a battle mode"});
        needed.push_back({"modedescription_" + EnumName(mode), "it describes a battle mode"});
    }
    for (const DailyQuestType type : EnumValues<DailyQuestType>()) {
        needed.push_back({fmt::format("daily_{}_title", EnumName(type)), "it names a daily quest"});
    }
    return needed;
}

/// A key names the values that callers fill: "level_0" takes {0}, "player_levels_0__1" {0} and {1}.
std::vector<std::string_view> SlotsOfKey(std::string_view key) {
    const auto has = [key](std::string_view part) {
        // Goes on after a failed match, because a later one may count. In "wave_00_0" the first
        // "_0" is followed by a digit, but the second ends the key.
        for (size_t at = key.find(part); at != key.npos; at = key.find(part, at + 1)) {
            if (at + part.size() == key.size() || key[at + part.size()] == '_') return true;
        }
        return false;
    };
    // Must be asked first: "player_levels_0__1" also satisfies the test for "_0", which would
    // yield one slot only.
    if (has("_0__1")) return {"{0}", "{1}"};
    if (has("_0")) return {"{0}"};
    return {};
}

}  // namespace

std::vector<std::string> Marks(std::string_view text) {
    std::vector<std::string> marks;
    for (size_t i = 0; i < text.size(); ++i) {
        // A doubled brace is a literal one, so both characters are skipped and "{{0}}" holds no
        // slot.
        if (text.substr(i).starts_with("{{") || text.substr(i).starts_with("}}")) {
            ++i;
        } else if (text[i] == '{' || text[i] == '<') {
            const size_t end = text.find(text[i] == '{' ? '}' : '>', i);
            if (end == text.npos) continue;
            const std::string_view mark = text.substr(i, end - i + 1);
            const bool isSlot =
                mark.front() == '{' && mark.size() > 2 && std::isdigit(static_cast<unsigned char>(mark[1]));
            // A second "<" means that the first was plain text. In "x <y <b>" the candidate "<y
            // <b>" is refused, the scan moves on by one character, and "<b>" is still found.
            const bool isTag = mark.front() == '<' && mark.size() > 2 && mark.find('<', 1) == mark.npos &&
                               (std::islower(static_cast<unsigned char>(mark[1])) || mark[1] == '/');
            if (isSlot || isTag) {
                marks.emplace_back(mark);
                i = end;
            }
        }
    }
    // Translations may order their slots differently: "{0} of {1}" and "{1}: {0}" give equal
    // lists. Repeats are kept, so the number of uses must agree too.
    std::ranges::sort(marks);
    return marks;
}

std::vector<TextRow> ReadTextTable(std::string_view path, std::string_view text) {
    std::vector<TextRow> rows;
    std::vector<int> order;  // the place in kColumns of each of the file's columns
    std::map<std::string, int, std::less<>> keys;
    int number = 0;
    for (const std::string_view raw : Split(text, '\n')) {
        // Counts blank lines and remarks as well, so that errors name the line an editor shows.
        ++number;
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> cells = Cells(line);
        // An empty order means that the header is still to come. It cannot stay empty after the
        // header, because a missing column throws.
        if (order.empty()) {
            if (Cell(cells.front()) != kKeyColumn) {
                throw SourceError(path, number, "the first line names the columns: key | en | ru | ...");
            }
            for (size_t i = 1; i < cells.size(); ++i) {
                const std::string column = Cell(cells[i]);
                const auto found = std::ranges::find(kColumns, column);
                if (found == kColumns.end()) {
                    throw SourceError(path, number, "\"{}\" is no language; the columns are {}", column,
                                      fmt::join(kColumns, ", "));
                }
                // Files may order their languages freely. A header that starts "key | ru | en"
                // gives an order that starts 1, 0, and the texts still land in the order of
                // kColumns.
                const int place = static_cast<int>(found - kColumns.begin());
                if (std::ranges::count(order, place)) throw SourceError(path, number, "two columns are \"{}\"", column);
                order.push_back(place);
            }
            // Unknown and repeated columns were refused above, so once this passes, order holds
            // each place of kColumns exactly once.
            for (size_t place = 0; place < kColumns.size(); ++place) {
                if (!std::ranges::count(order, static_cast<int>(place))) {
                    throw SourceError(path, number, "the column \"{}\" is missing", kColumns[place]);
                }
            }
            continue;
        }

        TextRow row{Cell(cells.front()), std::vector<std::string>(kColumns.size()), std::string(path), number};
        if (row.Key.empty() || row.Key.find_first_of(" \t\"") != std::string::npos) {
            throw SourceError(path, number, "\"{}\" is not a key", row.Key);
        }
        if (const auto [first, isNew] = keys.emplace(row.Key, number); !isNew) {
            throw SourceError(path, number, "the key \"{}\" stands on line {} already", row.Key, first->second);
        }
        if (cells.size() > order.size() + 1) {
            throw SourceError(path, number, "\"{}\" has more texts than there are languages; a text holds no \"{}\"",
                              row.Key, kSeparator);
        }
        for (size_t i = 0; i < order.size(); ++i) {
            const std::string_view column = kColumns[order[i]];
            // A row that ends early gives empty cells for the rest, which fail on the next line
            // with the language's name.
            std::string cell = i + 1 < cells.size() ? Cell(cells[i + 1]) : std::string();
            if (cell.empty()) throw SourceError(path, number, "\"{}\" has no text in \"{}\"", row.Key, column);
            row.Texts[order[i]] = std::move(cell);
        }
        const size_t reference = std::ranges::find(kColumns, kReference) - kColumns.begin();
        const std::vector<std::string> expected = Marks(row.Texts[reference]);
        // Checking the reference text is enough, because the loop below holds every other language
        // to the same marks.
        for (const std::string_view slot : SlotsOfKey(row.Key)) {
            if (row.Texts[reference].find(slot) == std::string::npos) {
                throw SourceError(path, number, "\"{}\" is filled with a value for {}, which its text lacks", row.Key,
                                  slot);
            }
        }
        for (size_t place = 0; place < kColumns.size(); ++place) {
            if (const std::vector<std::string> marks = Marks(row.Texts[place]); marks != expected) {
                throw SourceError(path, number, "the slots and tags of \"{}\" in \"{}\" are [{}], in \"{}\" [{}]",
                                  row.Key, kColumns[place], fmt::join(marks, " "), kReference,
                                  fmt::join(expected, " "));
            }
        }
        rows.push_back(std::move(row));
    }
    // Reached without a header when the file has nothing but blank lines and remarks.
    if (order.empty()) throw SourceError(path, 1, "the file names no columns");
    return rows;
}

std::string CompileLocale(Job& job) {
    std::vector<TextRow> rows;
    std::map<std::string, const TextRow*, std::less<>> byKey;
    for (const std::string& path : job.List(kFolder, kEnding)) {
        for (TextRow& row : ReadTextTable(path, job.Read(path))) rows.push_back(std::move(row));
    }
    // Starts only when rows is complete: byKey points into that vector, and growing it further
    // could move the rows. Repeats within one file have failed already, so this finds those
    // between files.
    for (const TextRow& row : rows) {
        if (const auto [first, isNew] = byKey.emplace(row.Key, &row); !isNew) {
            throw SourceError(row.File, row.Line, "the key \"{}\" stands in {}:{} already", row.Key,
                              first->second->File, first->second->Line);
        }
    }

    // Collects everything that is absent, so one build reports the whole list instead of the first
    // gap.
    std::vector<std::string> missing;
    for (const Needed& needed : NeededKeys(job)) {
        if (!byKey.contains(needed.Key)) missing.push_back(fmt::format("\"{}\" ({})", needed.Key, needed.Reason));
    }
    for (const std::string_view prefix : {"help_text_mobile", "help_text_desk"}) {
        // The hints have no fixed keys, so one row with the prefix is enough.
        if (std::ranges::none_of(rows, [prefix](const TextRow& row) { return row.Key.starts_with(prefix); })) {
            missing.push_back(fmt::format("a key that starts with \"{}\" (the loading screen's hints)", prefix));
        }
    }
    if (!missing.empty()) throw Error("{}: there are no texts for\n  {}", kFolder, fmt::join(missing, "\n  "));

    Map table(static_cast<int>(rows.size()));
    for (const TextRow& row : rows) {
        // Each entry repeats its key under "key" beside the nine languages, which makes ten
        // fields.
        Map line(static_cast<int>(kColumns.size() + 1));
        line.Add(std::string(kKeyColumn), row.Key);
        for (size_t place = 0; place < kColumns.size(); ++place)
            line.Add(std::string(kColumns[place]), row.Texts[place]);
        table.Add(row.Key, std::move(line));
    }
    Bytes bytes;
    AmfSerializer::Serialize(std::move(table), bytes);
    return {bytes.begin(), bytes.end()};
}

namespace {

void AddLocaleJob(Build& build) {
    // Without tables there is no job, so the check for needed keys does not run either.
    if (build.List(kFolder, kEnding).empty()) return;
    build.AddJob("locale", [](Job& job) { job.Write("localization.amf", CompileLocale(job)); });
}

TARNWICK_STEP(AddLocaleJob);

}  // namespace
}  // namespace tarnwick::compiler::locale
