/*
 * Flattens a tree of records into pairs of key and simple value, and rebuilds the tree from them.
 * Writing descends through WriteRef and WriteRecord, extending the prefix until a single value is
 * reached; read and ReadRecord descend with the same prefixes. The flat form stores no sizes, so
 * reading works out dictionary entries and list lengths from the list of keys, which must
 * therefore be complete.
 */
#include "game/backend/FlatSerializer.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <set>

#include "engine/base/Error.h"

namespace tarnwick {

namespace {

using Kinds = MemberType::Kinds;

/// The key of a member, or none when it takes no part in the flat form.
std::optional<std::string> KeyOf(const FieldVisitor::Field& field, const OptionsAttribute& options) {
    if (options.DisableAutoSerialization || field.IsIgnored || (options.IgnoreNonMarked && !field.Mark)) return {};
    return std::string(field.Mark && !field.Mark->Key.empty() ? field.Mark->Key : field.Name);
}

// Runs the record's Fields with a visitor that ignores the members, just to collect the options:
// WriteRecord needs IgnoreDuplicates before it writes the first member.
OptionsAttribute OptionsOf(MemberRef record) {
    struct Probe final : FieldVisitor {
        void Visit(const Field&) override {}
    } probe;
    record.Type->Fields(record.Address, probe);
    return probe.Options;
}

/// The distinct words that stand between the prefix and an underscore, each as long as it can be.
std::vector<std::string> EntryKeys(const std::string& prefix, const FlatKeys& allKeys) {
    std::vector<std::string> found;
    for (const std::string& key : allKeys) {
        if (!key.starts_with(prefix)) continue;
        const auto start = key.begin() + std::ssize(prefix);
        std::string word(start, std::find_if_not(start, key.end(), [](unsigned char character) {
                             return std::isalnum(character) || character == '_' || character >= 0x80;
                         }));
        // With the prefix "Guns", the key "Gunsak_Dmg" gives "ak". The last underscore decides, so
        // an entry's key may hold underscores, but the member keys below it may not.
        const std::size_t underscore = word.rfind('_');
        if (underscore == std::string::npos || underscore == 0) continue;
        word.resize(underscore);
        if (std::ranges::find(found, word) == found.end()) found.push_back(word);
    }
    return found;
}

/// How many distinct numbers follow the prefix, wherever in a key it stands.
std::size_t CountIndices(const std::string& prefix, const FlatKeys& allKeys) {
    std::set<std::string> indices;
    for (const std::string& key : allKeys) {
        for (auto at = key.find(prefix); at != std::string::npos; at = key.find(prefix, at + 1)) {
            const std::size_t start = at + prefix.size();
            // The whole run of digits is one index: with the prefix "Item", the keys Item0Id,
            // Item0Amount and Item10Id count as two.
            const std::string digits = key.substr(start, key.find_first_not_of("0123456789", start) - start);
            if (digits.empty()) continue;
            indices.insert(digits);
            break;
        }
    }
    return indices.size();
}

}  // namespace

// An enumeration does not count as simple although it is a single value, so read has to name it
// separately.
bool FlatSerializer::IsSimpleType(const MemberType& type) {
    switch (type.Kind) {
        case Kinds::Nullable: return IsSimpleType(*type.Element);
        case Kinds::Enum:
        case Kinds::List:
        case Kinds::Dictionary:
        case Kinds::Record: return false;
        default: return true;
    }
}

void FlatSerializer::SerializeRef(MemberRef obj, const FlatSetter& setAction, const std::string& prefix) {
    if (obj.Type->Kind == Kinds::Nullable && !ContentOf(obj)) throw Error("There is nothing to serialize");
    WriteRef(prefix, obj, setAction);
}

void FlatSerializer::WriteRef(const std::string& prefix, MemberRef value, const FlatSetter& setAction) {
    const Kinds kind = value.Type->Kind;
    if (kind == Kinds::Record) return WriteRecord(prefix, value, setAction);
    if (!value.Type->ForEach) return setAction(prefix, GetSimple(value));
    value.Type->ForEach(value.Address, [&](const SimpleValue& key, MemberRef element) {
        // A list element gets a prefix like "Items0" and a dictionary entry one like "Gunsak_".
        // The reading side builds the same prefixes, so both must change together.
        WriteRef(prefix + KeyText(key) + (kind == Kinds::Dictionary ? "_" : ""), element, setAction);
    });
}

void FlatSerializer::WriteRecord(const std::string& prefix, MemberRef record, const FlatSetter& setAction) {
    const bool ignoreDuplicates = OptionsOf(record).IgnoreDuplicates;
    std::set<std::string> written;
    // A nested record writes through the guards of the records around it, so IgnoreDuplicates on
    // an inner record does not lift the check of an outer one.
    const FlatSetter guarded = [&](const std::string& key, const SimpleValue& value) {
        if (!ignoreDuplicates && !written.insert(key).second) throw Error("Duplicate key: {}", key);
        setAction(key, value);
    };
    VisitFields(record, [&](const FieldVisitor::Field& field, const OptionsAttribute& options) {
        if (const auto key = KeyOf(field, options)) WriteRef(prefix + *key, field.Value, guarded);
    });
    // The hook writes through the guard as well, so a key that repeats a member's throws unless
    // duplicates are ignored.
    if (record.Type->Hooks) record.Type->Hooks(record.Address)->OnSerialize(prefix, guarded);
}

void FlatSerializer::read(const std::string& rprefix, MemberRef rvalue, const FlatGetter& getFunc,
                          const FlatKeys& allKeys) {
    const MemberType& type = *rvalue.Type;
    const auto add = [&] { return MemberRef{type.Add(rvalue.Address, {}), type.Element}; };
    const auto isAbsent = [&] { return std::holds_alternative<std::monostate>(getFunc(rprefix)); };
    switch (type.Kind) {
        case Kinds::Nullable: {
            // Only a single value can be found absent by its own key. A nullable record or list
            // has no such key, so it is created even when nothing below it is found.
            if ((IsSimpleType(type) || type.Element->Kind == Kinds::Enum) && isAbsent())
                return type.Clear(rvalue.Address);
            const std::optional<MemberRef> content = ContentOf(rvalue);
            return read(rprefix, content ? *content : add(), getFunc, allKeys);
        }
        case Kinds::Dictionary:
            for (const std::string& key : EntryKeys(rprefix, allKeys))
                read(rprefix + key + "_", AddEntry(rvalue, key), getFunc, allKeys);
            return;
        case Kinds::List:
            // Reads indices 0 to count - 1, so they must run without gaps: 0 and 2 would be read
            // as 0 and 1.
            for (std::size_t index = 0, count = CountIndices(rprefix, allKeys); index < count; ++index)
                read(rprefix + std::to_string(index), add(), getFunc, allKeys);
            return;
        case Kinds::Record: return ReadRecord(rprefix, rvalue, getFunc, allKeys);
        default:
            // The remaining kinds keep the value they had when the key is absent. The getter may
            // be asked twice for one key, so it must answer the same both times.
            if (type.Kind == Kinds::Enum || type.Kind == Kinds::Text || !isAbsent())
                SetSimple(rvalue, getFunc(rprefix));
    }
}

void FlatSerializer::ReadRecord(const std::string& prefix, MemberRef record, const FlatGetter& getFunc,
                                const FlatKeys& allKeys) {
    VisitFields(record, [&](const FieldVisitor::Field& field, const OptionsAttribute& options) {
        const std::optional<std::string> key = KeyOf(field, options);
        if (!key || field.IsComputed) return;
        try {
            read(prefix + *key, field.Value, getFunc, allKeys);
        } catch (const std::exception&) {
            // Nesting keeps the cause and adds a member name at each level, so the chain spells
            // the path to the value that failed.
            std::throw_with_nested(Error("Error deserialize: {}", field.Name));
        }
    });
    // Runs last, so the hook finds the members already read.
    if (record.Type->Hooks) record.Type->Hooks(record.Address)->OnDeserialize(prefix, getFunc, allKeys);
}

FlatSetter FlatSerializer::SetterOf(FlatPairs& pairs) {
    // Holds a reference, so the pairs must outlive the setter. A repeated key overwrites the
    // earlier value.
    return [&pairs](const std::string& key, const SimpleValue& value) { pairs[key] = value; };
}

FlatGetter FlatSerializer::GetterOf(const FlatPairs& pairs) {
    return [&pairs](const std::string& key) {
        const auto pair = pairs.find(key);
        return pair != pairs.end() ? pair->second : SimpleValue();
    };
}

FlatKeys FlatSerializer::KeysOf(const FlatPairs& pairs) {
    FlatKeys keys;
    for (const auto& pair : pairs) keys.push_back(pair.first);
    return keys;
}

}  // namespace tarnwick
