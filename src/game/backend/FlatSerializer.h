/// The flat form of a record: pairs of a text key and a simple value, for stores that hold nothing nested.
///
/// A member's key is the prefix followed by its mark's key (or its name). Element i of a list adds i, an entry of a
/// dictionary adds its key and "_", and a nested record adds its own members' keys. None writes no pair.
#pragma once

#include "game/backend/Record.h"

namespace tarnwick {

using FlatPairs = std::map<std::string, SimpleValue>;
using FlatSetter = std::function<void(const std::string& key, const SimpleValue& value)>;
/// Gives none for an absent key.
using FlatGetter = std::function<SimpleValue(const std::string& key)>;
using FlatKeys = std::vector<std::string>;

/// A record that derives from this writes and reads further pairs of its own, after its members.
class ICustomSerialization {
public:
    virtual void OnSerialize(const std::string& prefix, const FlatSetter& setAction) const = 0;
    virtual void OnDeserialize(const std::string& prefix, const FlatGetter& getFunc, const FlatKeys& allKeys) = 0;

protected:
    ~ICustomSerialization() = default;
};

class FlatSerializer {
public:
    /// Replaces pairs that the dictionary already has. Throws "Duplicate key: ..." when two members share a key.
    template <class T>
    static void Serialize(const T& obj, FlatPairs& dictionary, const std::string& prefix = {}) {
        SerializeRef(RefTo(obj), SetterOf(dictionary), prefix);
    }
    template <class T>
    static void Serialize(const T& obj, const FlatSetter& setAction, const std::string& prefix = {}) {
        SerializeRef(RefTo(obj), setAction, prefix);
    }
    /// Writes one member value under its full key.
    template <class T>
    static void Write(const std::string& wprefix, const T& wvalue, const FlatSetter& setAction) {
        WriteRef(wprefix, RefTo(wvalue), setAction);
    }

    /// Lists are appended to and dictionaries keep their entries. A number whose key is absent keeps its value.
    /// Throws "Error deserialize: " and the member's name, with the first error nested in it.
    template <class T>
    static void DeserializeInto(T& obj, const FlatGetter& getFunc, const FlatKeys& allKeys,
                                const std::string& prefix = {}) {
        read(prefix, RefTo(obj), getFunc, allKeys);
    }
    template <class T>
    static void DeserializeInto(T& obj, const FlatPairs& dict, const std::string& prefix = {}) {
        DeserializeInto(obj, GetterOf(dict), KeysOf(dict), prefix);
    }
    template <class T>
    static T Deserialize(const FlatPairs& dict, const std::string& prefix = {}) {
        return Read<T>(prefix, GetterOf(dict), KeysOf(dict));
    }
    template <class T>
    static T Deserialize(const FlatGetter& getFunc, const FlatKeys& allKeys, const std::string& prefix = {}) {
        return Read<T>(prefix, getFunc, allKeys);
    }
    /// Reads one value that is stored under `prefix`.
    template <class T>
    static T Read(const std::string& prefix, const FlatGetter& getFunc, const FlatKeys& allKeys) {
        T value{};
        read(prefix, RefTo(value), getFunc, allKeys);
        return value;
    }

    /// Reads one member by its declared type.
    static void read(const std::string& rprefix, MemberRef rvalue, const FlatGetter& getFunc, const FlatKeys& allKeys);
    static bool IsSimpleType(const MemberType& type);

private:
    static void SerializeRef(MemberRef obj, const FlatSetter& setAction, const std::string& prefix);
    static void WriteRef(const std::string& prefix, MemberRef value, const FlatSetter& setAction);
    static void WriteRecord(const std::string& prefix, MemberRef record, const FlatSetter& setAction);
    static void ReadRecord(const std::string& prefix, MemberRef record, const FlatGetter& getFunc,
                           const FlatKeys& allKeys);
    static FlatSetter SetterOf(FlatPairs& pairs);
    static FlatGetter GetterOf(const FlatPairs& pairs);
    static FlatKeys KeysOf(const FlatPairs& pairs);
};

}  // namespace tarnwick
