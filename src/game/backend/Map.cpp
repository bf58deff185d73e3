/*
 * Turns JSON text into DataValue trees, converts single values to the type a caller asks for, and
 * keeps the insertion-ordered table. FromJson parses the text and FromTree builds the containers
 * from the leaves up. The bool and float conversions, and int for values other than text, go
 * through the one to double, so they accept and reject the same kinds. A Map holds its entries in
 * a vector and, beside it, an index from key to position; the two must grow together, and entries
 * are never removed. MapItems relies on its iterator resting only on a table or at the end.
 */
#include "game/backend/Map.h"

#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Error.h"
#include "engine/base/Text.h"

namespace tarnwick {

namespace {

DataValue FromTree(const nlohmann::ordered_json& tree) {
    if (tree.is_null()) return {};
    if (tree.is_boolean()) return tree.get<bool>();
    // is_number() holds for integers too, so this test must come first. 7 stays an integer here,
    // while 3000000000 passes through the 64-bit constructor and ends as a double.
    if (tree.is_number_integer()) return tree.get<std::int64_t>();
    if (tree.is_number()) return tree.get<double>();
    if (tree.is_string()) return tree.get<std::string>();
    if (tree.is_array()) {
        DataList list;
        for (const auto& element : tree) list.push_back(FromTree(element));
        return list;
    }
    Map table;
    for (auto member = tree.begin(); member != tree.end(); ++member) table.Add(member.key(), FromTree(*member));
    return table;
}

}  // namespace

// 2147483647 stays an integer and 2147483648 becomes a double. Beyond 2^53 the double may round
// the number.
DataValue::DataValue(std::int64_t value)
    : DataValue(std::in_range<int>(value) ? DataValue(static_cast<int>(value))
                                          : DataValue(static_cast<double>(value))) {}

DataValue::DataValue(Bytes value) : _value(std::make_shared<const Bytes>(std::move(value))) {}

// The link must own the list: with the weak target alone, the list would die together with the
// temporary pointer.
DataValue::DataValue(DataList value) : _value(Link<DataList>(std::make_shared<DataList>(std::move(value)), true)) {}

DataValue::DataValue(Map value) : _value(Link<Map>(std::make_shared<Map>(std::move(value)), true)) {}

DataValue DataValue::FromJson(std::string_view text) {
    try {
        return FromTree(nlohmann::ordered_json::parse(text));
    } catch (const nlohmann::json::exception& error) {
        throw Error("Malformed JSON: {}", error.what());
    }
}

// The names stand in the order of the variant's alternatives, because index() picks one; a new
// kind needs its name at the same position. Text is handled first so that the message can quote
// it.
void DataValue::FailConversion(std::string_view wanted) const {
    constexpr const char* kNames[] = {"None",        "A boolean",     "An integer", "A number", "A text",
                                      "A date-time", "A byte string", "A list",     "A table"};
    if (const auto* text = std::get_if<std::string>(&_value)) throw Error("\"{}\" is not {}", *text, wanted);
    throw Error("{} cannot be read as {}", kNames[_value.index()], wanted);
}

// A number is taken as it is, without a look at the table, so the result may be a value that has
// no name.
int DataValue::ToEnum(const EnumTable& table) const {
    if (const int* number = std::get_if<int>(&_value)) return *number;
    if (const auto* text = std::get_if<std::string>(&_value)) return table.Parse(*text, true);
    FailConversion("an enumeration");
}

void DataValue::Convert(bool& result) const {
    result = As<double>() != 0;
}

void DataValue::Convert(int& result) const {
    // Text has to parse as an integer outright; it does not reach the rounding below.
    if (const auto* text = std::get_if<std::string>(&_value)) {
        const std::optional<int> number = ParseInt(*text);
        if (!number) FailConversion("a 32-bit integer");
        result = *number;
        return;
    }
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(As<double>());
    // Written as a negated range so that NaN fails as well. The check must precede the cast, which
    // is undefined for a value outside int.
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        FailConversion("a 32-bit integer");
    result = static_cast<int>(rounded);
}

void DataValue::Convert(float& result) const {
    result = static_cast<float>(As<double>());
}

void DataValue::Convert(double& result) const {
    std::optional<double> number;
    switch (Kind()) {
        case Kinds::Boolean: number = std::get<bool>(_value); break;
        case Kinds::Integer: number = std::get<int>(_value); break;
        case Kinds::Double: number = std::get<double>(_value); break;
        case Kinds::Text: number = ParseDouble(std::get<std::string>(_value)); break;
        // None, date-times, byte strings and containers leave the number empty and fail below, as
        // does text that does not parse.
        default: break;
    }
    if (!number) FailConversion("a number");
    result = *number;
}

void DataValue::Convert(std::string& result) const {
    result = As<std::optional<std::string>>().value_or("");
}

void DataValue::Convert(std::optional<std::string>& result) const {
    switch (Kind()) {
        case Kinds::None: result.reset(); break;
        case Kinds::Boolean: result = std::get<bool>(_value) ? "True" : "False"; break;
        case Kinds::Integer: result = std::to_string(std::get<int>(_value)); break;
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3, and 1e20 as
        // 1E+20.
        case Kinds::Double: result = fmt::format("{:.15G}", std::get<double>(_value)); break;
        case Kinds::Text: result = std::get<std::string>(_value); break;
        case Kinds::Time: result = FormatDateTime(std::get<DateTime>(_value)); break;
        default: FailConversion("a text");
    }
}

void DataValue::Convert(DateTime& result) const {
    if (Kind() != Kinds::Time) FailConversion("a date-time");
    result = std::get<DateTime>(_value);
}

void DataValue::Convert(std::shared_ptr<const Bytes>& result) const {
    // None leaves the result as As() made it, a null pointer, so callers must check for null.
    if (IsNone()) return;
    if (Kind() != Kinds::Binary) FailConversion("a byte string");
    result = std::get<std::shared_ptr<const Bytes>>(_value);
}

void DataValue::Convert(ListPtr& result) const {
    if (IsNone()) return;
    if (Kind() != Kinds::List) FailConversion("a list");
    // Locks the target instead of copying Owner, which is empty in a link that does not own its
    // list.
    result = std::get<Link<DataList>>(_value).Target.lock();
}

void DataValue::Convert(TablePtr& result) const {
    if (IsNone()) return;
    if (Kind() != Kinds::Table) FailConversion("a table");
    result = std::get<Link<Map>>(_value).Target.lock();
}

Map::Map(int capacity, KeyComparer comparer) : _places(comparer) {
    _entries.reserve(capacity);
}

// Keys that differ in the source may be equal under the new comparer, for example "Key" and "key"
// when it ignores case; Add then throws.
Map::Map(const Map& source, KeyComparer comparer) : Map(static_cast<int>(source.Count()), comparer) {
    for (const auto& [key, value] : source) Add(key, value);
}

Map::Map(std::initializer_list<Entry> entries) : Map(static_cast<int>(entries.size())) {
    for (const auto& [key, value] : entries) Add(key, value);
}

// The pointer leads into the vector, so an Add that makes the vector grow invalidates it.
const DataValue* Map::Find(const std::string& key) const {
    const auto place = _places.find(key);
    return place != _places.end() ? &_entries[place->second].second : nullptr;
}

void Map::Add(std::string key, DataValue value) {
    // The size before the append is the new entry's position: the third entry gets 2. A duplicate
    // throws here, before the vector has changed.
    if (!_places.emplace(key, _entries.size()).second) FailDuplicate(key);
    _entries.emplace_back(std::move(key), std::move(value));
}

void Map::Set(std::string key, DataValue value) {
    if (const auto place = _places.find(key); place != _places.end()) {
        // Only the value is replaced. Under a comparer that treats different spellings as equal,
        // the entry keeps its first spelling.
        _entries[place->second].second = std::move(value);
    } else {
        Add(std::move(key), std::move(value));
    }
}

Map Map::MapGet(const std::string& key) const {
    const TablePtr table = Value<TablePtr>(key);
    return table ? *table : Map();
}

std::vector<Map> Map::ListMap(const std::string& key) const {
    // An absent key and a stored none both give null and fail on the next line; any other kind
    // already throws in the conversion.
    const ListPtr list = List(key);
    if (!list) throw Error("There is no list \"{}\"", key);
    std::vector<Map> tables;
    for (const DataValue& element : *list) {
        if (element.Kind() != DataValue::Kinds::Table) throw Error("The list \"{}\" holds more than tables", key);
        tables.push_back(*element.As<TablePtr>());
    }
    return tables;
}

MapItems Map::Items() const {
    return MapItems(*this);
}

MapItems::Iterator::Iterator(Place at, Place end) : _at(at), _end(end) {
    // The first entry may not be a table, so the iterator has to move on before its first use.
    skipOthers();
}

Map MapItems::Iterator::operator*() const {
    return *_at->second.As<TablePtr>();
}

MapItems::Iterator& MapItems::Iterator::operator++() {
    ++_at;
    skipOthers();
    return *this;
}

void MapItems::Iterator::skipOthers() {
    while (_at != _end && _at->second.Kind() != DataValue::Kinds::Table) ++_at;
}

// Values from the other table win. Joining {b: 3, c: 4} to {a: 1, b: 2} gives a 1, b 3, c 4, in
// that order.
Map& Map::Join(const Map& other) {
    for (const auto& [key, value] : other) Set(key, value);
    return *this;
}

void Map::FailDuplicate(const std::string& key) {
    throw Error("The key \"{}\" is there twice", key);
}

}  // namespace tarnwick
