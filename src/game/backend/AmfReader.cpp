/*
 * Decodes one AMF3 value by reading a marker byte and handing on to the reader for that kind,
 * which may come back to Read for nested values. The Context carries the tables that references
 * point into: strings, class layouts, and one table shared by dates, XML, byte arrays, lists and
 * tables. An entry's index is the order in which it was first met, so a reader must take its slot
 * at the same moment as the encoder did. Lists and tables live in the Context's arena, and values
 * only link to them. Input that breaks a limit or points beyond a table throws an Error.
 */
#include <bit>
#include <cmath>
#include <istream>

#include "engine/base/Error.h"
#include "engine/base/ScopeGuard.h"
#include "engine/base/Text.h"
#include "game/backend/AmfCodec.h"

namespace tarnwick {

namespace {

constexpr int kEndOfData = std::istream::traits_type::eof();

[[noreturn]] void FailFormat() {
    throw Error(AmfReader::InvalidDataMessage);
}

template <class Table>
const auto& Referenced(const Table& table, int index) {
    // The index can be negative, because a 29-bit header with its top bit set is decoded as a
    // negative int.
    if (index < 0 || index >= std::ssize(table)) throw Error("The reference {} lies beyond its table", index);
    return table[index];
}

void CountRepeat(AmfReader::Context& context, const std::string& text) {
    // The limit itself still passes: a text of 1 MiB can be repeated 32 times, and the 33rd repeat
    // throws.
    context.RepeatedBytes += text.size();
    if (context.RepeatedBytes > AmfReader::MaxRepeatedBytes) FailFormat();
}

DataValue ReferencedObject(AmfReader::Context& context, int header, std::optional<DataValue::Kinds> kind = {}) {
    const DataValue& value = Referenced(context.ObjectsTable, header >> 1);
    // Arrays and objects pass no kind, since an array may have become either a list or a table.
    if (kind && value.Kind() != *kind) throw Error("The reference {} names a value of another kind", header >> 1);
    if (value.Kind() == DataValue::Kinds::Text) CountRepeat(context, value.As<std::string>());
    return value;
}

/// Puts U+FFFD in place of each malformed sequence.
std::string MendUtf8(std::string_view bytes) {
    return EncodeUtf8(DecodeUtf8(bytes));
}

}  // namespace

DataValue AmfReader::Read(std::istream& stream, Context& context) {
    const int marker = stream.get();
    if (marker == kEndOfData) {
        if (++context.MissingValues > MaxMissingValues) FailFormat();
        return {};
    }
    // The guard is set before the increment, so the depth is taken back even when the check
    // against MaxDepth throws.
    const ScopeGuard leave([&context] { --context.Depth; });
    if (++context.Depth > MaxDepth) FailFormat();

    switch (static_cast<AmfType>(marker)) {
        case AmfType::Undefined:
        case AmfType::Null: return {};
        case AmfType::False: return false;
        case AmfType::True: return true;
        case AmfType::Integer: return ReadInteger(stream);
        case AmfType::Double: return ReadDouble(stream);
        case AmfType::String: return ReadString(stream, context);
        case AmfType::XmlDocument:
        case AmfType::Xml: return ReadXml(stream, context);
        case AmfType::Date: return ReadDate(stream, context);
        case AmfType::Array: return ReadArray(stream, context);
        case AmfType::Object: return ReadObject(stream, context);
        case AmfType::ByteArray: return ReadByteArray(stream, context);
    }
    FailFormat();
}

// Seven bits come from each of the first three bytes, and a set high bit means that more follow:
// 0x82 0x2C gives 2 * 128 + 44 = 300. A string header that is cut short comes back as -1, which
// counts as inline text of length -1 and is refused by ReadBytes.
int AmfReader::ReadInteger(std::istream& stream) {
    int value = 0;
    for (int index = 0; index < 3; ++index) {
        const int byte = stream.get();
        if (byte == kEndOfData) return -1;
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) return value;
    }
    const int last = stream.get();
    if (last == kEndOfData) return -1;
    // The fourth byte gives all its eight bits, 29 in total. The upper half of that range is
    // negative: four bytes of 0xFF make 536870911, less 536870912 is -1.
    value = value << 8 | last;
    return value > AmfConsts::AmfIntegerMax ? value + 2 * AmfConsts::AmfIntegerMin : value;
}

double AmfReader::ReadDouble(std::istream& stream) {
    std::uint64_t bits = 0;
    // The most significant byte comes first. A plain char could be negative, and its sign bits
    // would overwrite the bits already shifted in.
    for (const unsigned char byte : ReadBytes(stream, sizeof bits)) bits = bits << 8 | byte;
    return std::bit_cast<double>(bits);
}

std::string AmfReader::ReadBytes(std::istream& stream, int length) {
    // The length is the input's own claim, so memory grows only as the bytes really arrive.
    constexpr std::size_t kChunk = 64 << 10;
    if (length < 0) FailFormat();
    std::string bytes;
    while (std::ssize(bytes) < length) {
        const std::size_t start = bytes.size();
        // A length of 100000 is read as 65536 and then 34464 bytes.
        bytes.resize(std::min<std::size_t>(length, start + kChunk));
        if (!stream.read(&bytes[start], static_cast<std::streamsize>(bytes.size() - start))) FailFormat();
    }
    return bytes;
}

std::string AmfReader::ReadString(std::istream& stream, Context& context) {
    const int header = ReadInteger(stream);
    if (IsReference(header)) {
        const std::string& text = Referenced(context.StringTable, header >> 1);
        CountRepeat(context, text);
        return text;
    }
    std::string text = MendUtf8(ReadBytes(stream, header >> 1));
    // An empty string takes no slot, just as in WriteString; otherwise later indexes would no
    // longer match.
    if (!text.empty()) context.StringTable.push_back(text);
    return text;
}

DataValue AmfReader::ReadXml(std::istream& stream, Context& context) {
    const int header = ReadInteger(stream);
    if (IsReference(header)) return ReferencedObject(context, header, DataValue::Kinds::Text);
    const std::string text = MendUtf8(ReadBytes(stream, header >> 1));
    // XML yields text but takes its slot among the objects, not among the strings.
    if (!text.empty()) context.ObjectsTable.emplace_back(text);
    return text;
}

DataValue AmfReader::ReadByteArray(std::istream& stream, Context& context) {
    const int header = ReadInteger(stream);
    if (IsReference(header)) return ReferencedObject(context, header, DataValue::Kinds::Binary);
    const std::string bytes = ReadBytes(stream, header >> 1);
    const DataValue value(Bytes(bytes.begin(), bytes.end()));
    if (!bytes.empty()) context.ObjectsTable.push_back(value);
    return value;
}

DataValue AmfReader::ReadDate(std::istream& stream, Context& context) {
    constexpr double kStartOfYear1 = -62'135'596'800'000, kEndOfYear9999 = 253'402'300'799'999;
    const int header = ReadInteger(stream);
    if (IsReference(header)) return ReferencedObject(context, header, DataValue::Kinds::Time);
    const double time = std::round(ReadDouble(stream));
    // The negated form also refuses NaN. The check must precede the cast, which is undefined for a
    // double beyond the integer's range.
    if (!(time >= kStartOfYear1 && time <= kEndOfYear9999)) throw Error("A date lies outside the years 1 to 9999");
    return context.ObjectsTable.emplace_back(DateTime(std::chrono::milliseconds(static_cast<std::int64_t>(time))));
}

// Takes the next object slot for the container and returns a copy of the link. Callers hold that
// copy rather than a reference, because nested reads grow ObjectsTable and may move its entries.
template <class Container>
DataValue AmfReader::Register(Context& context, const Container& container) {
    DataValue& value = context.ObjectsTable.emplace_back();
    value._value = DataValue::Link<Container>({context.Containers, &container}, true);
    return value;
}

DataValue AmfReader::ReadElement(std::istream& stream, Context& context) {
    DataValue value = Read(stream, context);
    // A link stored inside the arena must not own the arena, or the two would keep each other
    // alive forever.
    if (auto* list = std::get_if<DataValue::Link<DataList>>(&value._value)) list->Owner.reset();
    if (auto* table = std::get_if<DataValue::Link<Map>>(&value._value)) table->Owner.reset();
    return value;
}

void AmfReader::ReadNamedEntries(std::istream& stream, Context& context, std::string firstKey, Map& table) {
    for (std::string key = std::move(firstKey); !key.empty(); key = ReadString(stream, context))
        table.Add(key, ReadElement(stream, context));
}

DataValue AmfReader::ReadArray(std::istream& stream, Context& context) {
    const int header = ReadInteger(stream);
    if (IsReference(header)) return ReferencedObject(context, header);
    const int count = header >> 1;
    std::string firstKey = ReadString(stream, context);

    if (firstKey.empty()) {
        if (count < 0) FailFormat();
        DataList& list = context.Containers->Lists.emplace_back();
        // The slot is taken before the elements are read, so an outer array gets 0 and the first
        // one nested in it 1, and an array can refer to itself. The deque keeps `list` valid while
        // nested arrays add their own.
        const DataValue value = Register(context, list);
        for (int index = 0; index < count; ++index) list.push_back(ReadElement(stream, context));
        return value;
    }
    Map& table = context.Containers->Tables.emplace_back();
    const DataValue value = Register(context, table);
    ReadNamedEntries(stream, context, std::move(firstKey), table);
    // Unnamed elements get their position as key: one named entry "a" and a count of 2 give the
    // keys "a", "0" and "1".
    for (int index = 0; index < count; ++index) table.Add(std::to_string(index), ReadElement(stream, context));
    return value;
}

const AmfClassDescriptor& AmfReader::ReadClassDescriptor(std::istream& stream, Context& context, int header) {
    if ((header & AmfConsts::AmfClassReferenceBit) == 0) return Referenced(context.ClassTable, header >> 2);
    context.ClassTable.push_back({ReadString(stream, context), header});
    // Nested objects may add classes while ReadObject still walks this one's properties; a deque
    // leaves the reference valid. A header of 43 means a new dynamic class with 43 >> 4 = 2
    // properties.
    AmfClassDescriptor& descriptor = context.ClassTable.back();
    if (descriptor.Size() < 0) FailFormat();
    for (int index = 0; index < descriptor.Size(); ++index)
        descriptor.Properties.push_back(ReadString(stream, context));
    return descriptor;
}

DataValue AmfReader::ReadObject(std::istream& stream, Context& context) {
    const int header = ReadInteger(stream);
    if (IsReference(header)) return ReferencedObject(context, header);
    const AmfClassDescriptor& descriptor = ReadClassDescriptor(stream, context, header);
    Map& table = context.Containers->Tables.emplace_back();
    const DataValue value = Register(context, table);
    for (const std::string& name : descriptor.Properties) {
        // Each object copies its class's property names, though the input spells them out once, so
        // they count as repeats.
        CountRepeat(context, name);
        table.Add(name, ReadElement(stream, context));
    }
    if (descriptor.Dynamic()) ReadNamedEntries(stream, context, ReadString(stream, context), table);
    return value;
}

}  // namespace tarnwick
