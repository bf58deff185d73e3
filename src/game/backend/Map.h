/// The in-memory form of the game-data files: decoded values, and the table that holds them.
#pragma once

#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <variant>

#include "engine/base/Enum.h"
#include "game/backend/Utils.h"

namespace tarnwick {

class DataValue;
class Map;
class MapItems;
using DataList = std::vector<DataValue>;
/// Lists and tables are shared and never change. An empty pointer is "none".
using ListPtr = std::shared_ptr<const DataList>;
using TablePtr = std::shared_ptr<const Map>;

/// One decoded value. A copy shares its list, table or bytes and keeps them alive.
class DataValue {
public:
    enum class Kinds { None, Boolean, Integer, Double, Text, Time, Binary, List, Table };

    DataValue() = default;
    DataValue(bool value) : _value(value) {}
    DataValue(int value) : _value(value) {}
    /// An integer when it fits 32 bits, else a double.
    DataValue(std::int64_t value);
    DataValue(double value) : _value(value) {}
    DataValue(std::string value) : _value(std::move(value)) {}
    DataValue(const char* value) : _value(std::string(value)) {}
    DataValue(DateTime value) : _value(value) {}
    DataValue(Bytes value);
    DataValue(DataList value);
    DataValue(Map value);
    /// The member's name, or its number when it has none.
    template <NamedEnum E>
    DataValue(E value)
        : DataValue(IsDefined(value) ? DataValue(EnumName(value)) : DataValue(static_cast<int>(value))) {}

    /// The value that a JSON text describes, members in the text's order. Whole numbers become integers.
    static DataValue FromJson(std::string_view text);

    Kinds Kind() const { return static_cast<Kinds>(_value.index()); }
    bool IsNone() const { return Kind() == Kinds::None; }

    /// Converts to bool, int, float, double, std::string (none is empty), std::optional<std::string>, DateTime,
    /// std::shared_ptr<const Bytes>, ListPtr, TablePtr or an enumeration. Throws when the kind does not convert.
    template <class T>
    T As() const {
        T result{};
        if constexpr (NamedEnum<T>) {
            result = static_cast<T>(ToEnum(TableOf(result)));
        } else {
            Convert(result);
        }
        return result;
    }

private:
    friend class AmfReader;

    /// Decoded values may contain themselves, so one arena owns all containers of a file and the links between
    /// them are weak. A copy of a link is always strong, and holds the whole arena.
    template <class T>
    struct Link {
        Link(const std::shared_ptr<const T>& target, bool owns) : Target(target), Owner(owns ? target : nullptr) {}
        Link(const Link& other) : Link(other.Target.lock(), true) {}
        Link(Link&&) noexcept = default;
        Link& operator=(const Link& other) {
            *this = Link(other);
            return *this;
        }
        Link& operator=(Link&&) noexcept = default;

        std::weak_ptr<const T> Target;
        std::shared_ptr<const T> Owner;
    };

    int ToEnum(const EnumTable& table) const;
    void Convert(bool& result) const;
    void Convert(int& result) const;
    void Convert(float& result) const;
    void Convert(double& result) const;
    void Convert(std::string& result) const;
    void Convert(std::optional<std::string>& result) const;
    void Convert(DateTime& result) const;
    void Convert(std::shared_ptr<const Bytes>& result) const;
    void Convert(ListPtr& result) const;
    void Convert(TablePtr& result) const;
    [[noreturn]] void FailConversion(std::string_view wanted) const;

    std::variant<std::monostate, bool, int, double, std::string, DateTime, std::shared_ptr<const Bytes>, Link<DataList>,
                 Link<Map>>
        _value;
};

/// A text-keyed table that keeps the order of insertion. A missing key never fails a read; a wrong kind does.
/// Copies are shallow.
class Map {
public:
    using Entry = std::pair<std::string, DataValue>;
    /// Orders keys; two keys of which neither is less are the same key.
    using KeyComparer = bool (*)(std::string_view, std::string_view);
    static bool ExactComparer(std::string_view a, std::string_view b) { return a < b; }

    Map() : Map(0) {}
    explicit Map(KeyComparer comparer) : Map(0, comparer) {}
    explicit Map(int capacity, KeyComparer comparer = ExactComparer);
    Map(const Map& source, KeyComparer comparer);
    Map(std::initializer_list<Entry> entries);

    std::size_t Count() const { return _entries.size(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    bool ContainsKey(const std::string& key) const { return Find(key) != nullptr; }
    /// Null when the key is absent.
    const DataValue* Find(const std::string& key) const;
    /// Throws when the key is there already.
    void Add(std::string key, DataValue value);
    /// A replaced entry keeps its place.
    void Set(std::string key, DataValue value);

    /// The value as a T (see DataValue::As). Asking for a TablePtr never throws: any other kind gives the default.
    template <class T>
    T Value(const std::string& key, T defaultValue = T{}) const {
        const DataValue* value = Find(key);
        if (!value || (std::is_same_v<T, TablePtr> && value->Kind() != DataValue::Kinds::Table)) return defaultValue;
        return value->As<T>();
    }
    /// A copy of the nested table; empty when the key holds no table.
    Map MapGet(const std::string& key) const;
    ListPtr List(const std::string& key) const { return Value<ListPtr>(key); }
    /// Throws unless the key holds a list of nothing but tables.
    std::vector<Map> ListMap(const std::string& key) const;
    /// The values that are tables, in order, each copied when the walk reaches it.
    MapItems Items() const;
    Map& Join(const Map& other);

    /// The nested table with its keys and values converted. Throws when two keys convert to the same one.
    template <class K, class V>
    std::map<K, V> ToDictionary(const std::string& key) const {
        std::map<K, V> result;
        for (const auto& [name, value] : MapGet(key)) {
            if (!result.emplace(DataValue(name).As<K>(), value.template As<V>()).second) FailDuplicate(name);
        }
        return result;
    }

private:
    [[noreturn]] static void FailDuplicate(const std::string& key);

    std::vector<Entry> _entries;
    std::map<std::string, std::size_t, KeyComparer> _places;
};

/// A walk over the tables among a Map's values. It holds a shallow copy of the Map, so it may outlive the original,
/// and it copies a table into a Map of its own only when it reaches it.
class MapItems {
public:
    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = Map;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Map operator*() const;
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(const Iterator& other) const { return _at == other._at; }

    private:
        friend class MapItems;
        using Place = std::vector<Map::Entry>::const_iterator;

        Iterator(Place at, Place end);
        void skipOthers();

        Place _at, _end;
    };

    explicit MapItems(Map source) : _source(std::move(source)) {}

    Iterator begin() const { return {_source.begin(), _source.end()}; }
    Iterator end() const { return {_source.end(), _source.end()}; }

private:
    Map _source;
};

}  // namespace tarnwick
