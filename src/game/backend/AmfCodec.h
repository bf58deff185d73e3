/// The two directions of AMF3, value by value. Callers want AmfSerializer (Amf.h).
#pragma once

#include <deque>
#include <iosfwd>
#include <unordered_map>

#include "game/backend/Map.h"

namespace tarnwick {

enum class AmfType : std::uint8_t {
    Undefined,
    Null,
    False,
    True,
    Integer,
    Double,
    String,
    XmlDocument,
    Date,
    Array,
    Object,
    Xml,
    ByteArray
};

struct AmfConsts {
    static constexpr int AmfReferenceBit = 1;
    static constexpr int AmfClassReferenceBit = 2;
    static constexpr int AmfExternalizableBit = 4;
    static constexpr int AmfDynamicBit = 8;
    static constexpr int AmfIntegerMin = -(1 << 28);
    static constexpr int AmfIntegerMax = (1 << 28) - 1;
};

/// One entry of the traits table.
struct AmfClassDescriptor {
    std::string Class;
    int Header = 0;
    std::vector<std::string> Properties;

    bool Dynamic() const { return (Header & AmfConsts::AmfDynamicBit) != 0; }
    bool Externalizable() const { return (Header & AmfConsts::AmfExternalizableBit) != 0; }
    int Size() const { return Header >> 4; }
};

class AmfReader {
public:
    static constexpr const char* InvalidDataMessage = "Invalid data format";
    static constexpr int MaxDepth = 100;
    /// A container that is cut short is filled up with none values, but only with this many in one file.
    static constexpr int MaxMissingValues = 1024;
    /// References repeat a text for two bytes, so the text that they may produce in all is limited.
    static constexpr std::size_t MaxRepeatedBytes = 32 << 20;

    /// The state of one decode.
    struct Context {
        struct Arena {
            std::deque<DataList> Lists;
            std::deque<Map> Tables;
        };

        std::vector<DataValue> ObjectsTable;
        std::vector<std::string> StringTable;
        std::deque<AmfClassDescriptor> ClassTable;
        std::shared_ptr<Arena> Containers = std::make_shared<Arena>();
        int Depth = 0;
        int MissingValues = 0;
        std::size_t RepeatedBytes = 0;
    };

    static DataValue Read(std::istream& stream, Context& context);
    /// -1 when the data ends inside it.
    static int ReadInteger(std::istream& stream);
    static double ReadDouble(std::istream& stream);
    static std::string ReadString(std::istream& stream, Context& context);
    static DataValue ReadDate(std::istream& stream, Context& context);
    static DataValue ReadArray(std::istream& stream, Context& context);
    static DataValue ReadObject(std::istream& stream, Context& context);
    static DataValue ReadXml(std::istream& stream, Context& context);
    static DataValue ReadByteArray(std::istream& stream, Context& context);
    static const AmfClassDescriptor& ReadClassDescriptor(std::istream& stream, Context& context, int header);
    static std::string ReadBytes(std::istream& stream, int length);
    static bool IsReference(int header) { return (header & AmfConsts::AmfReferenceBit) == 0; }

private:
    /// Reads a value to be stored inside a container of the arena.
    static DataValue ReadElement(std::istream& stream, Context& context);
    static void ReadNamedEntries(std::istream& stream, Context& context, std::string firstKey, Map& table);
    template <class Container>
    static DataValue Register(Context& context, const Container& container);
};

class AmfWriter {
public:
    /// The reference tables of one encode.
    struct Context {
        std::unordered_map<std::string, int> Strings;
        std::unordered_map<const void*, int> Objects;
        std::map<DateTime, int> Dates;
        int ObjectCount = 0;
    };

    static void Write(std::ostream& stream, const DataValue& value, Context& context);
};

}  // namespace tarnwick
