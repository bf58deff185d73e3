/*
 * Encodes a value tree as AMF3, the counterpart of AmfReader. Write puts out a marker and then the
 * content, calling itself for the elements of lists and tables. The Context remembers which
 * strings, dates and containers have been written, so that a repeat becomes a short reference. Its
 * numbering must match the order in which the reader fills its tables, so one Context serves
 * exactly one encode.
 */
#include <bit>
#include <ostream>

#include "engine/base/Error.h"
#include "game/backend/AmfCodec.h"

namespace tarnwick {

namespace {

// The byte 1 stands for inline data of length zero. It serves as the header of a date and as the
// empty key that ends the named entries of an array.
constexpr int kInlineEmpty = AmfConsts::AmfReferenceBit;

void Put(std::ostream& stream, auto byte) {
    stream.put(static_cast<char>(byte));
}

// Takes values of 29 bits at most, which callers check. 300 becomes 0x82 0x2C; -1 takes the long
// form and becomes four bytes of 0xFF.
void WriteU29(std::ostream& stream, int value) {
    const bool isLong = value < 0 || value >= 1 << 21;
    // The fourth byte carries eight bits, the others seven.
    for (int shift = isLong ? 22 : value >= 1 << 14 ? 14 : value >= 1 << 7 ? 7 : 0; shift >= 7; shift -= 7)
        Put(stream, 0x80 | (value >> shift & 0x7F));
    Put(stream, value & (isLong ? 0xFF : 0x7F));
}

void WriteLength(std::ostream& stream, std::size_t length) {
    // The length shares its header with the reference bit, so only 28 bits remain in which the
    // reader sees no negative number; the longest is 134217727.
    if (length > AmfConsts::AmfIntegerMax >> 1) throw Error("A value is too long for AMF3");
    WriteU29(stream, static_cast<int>(length) << 1 | AmfConsts::AmfReferenceBit);
}

void WriteDouble(std::ostream& stream, double value) {
    for (int shift = 56; shift >= 0; shift -= 8) Put(stream, std::bit_cast<std::uint64_t>(value) >> shift);
}

void WriteString(std::ostream& stream, const std::string& text, AmfWriter::Context& context) {
    if (!text.empty()) {
        // The size is taken before the insertion, so the first string gets index 0. A repeat of
        // the third distinct string is written as 2 << 1 = 4.
        const auto [entry, isNew] = context.Strings.emplace(text, static_cast<int>(context.Strings.size()));
        if (!isNew) return WriteU29(stream, entry->second << 1);
    }
    WriteLength(stream, text.size());
    stream << text;
}

/// Writes a reference and returns true when the value was written before; else gives it the next slot.
template <class Table>
bool WriteReference(std::ostream& stream, Table& table, typename Table::key_type key, AmfWriter::Context& context) {
    // Dates and Objects draw on one counter because the reader keeps them in one table: after a
    // date in slot 0, a list gets slot 1 and its repeat is written as 2. Dates match by value, the
    // others by address, so equal lists at different addresses are written twice.
    const auto [entry, isNew] = table.emplace(key, context.ObjectCount);
    if (isNew) {
        ++context.ObjectCount;
    } else {
        WriteU29(stream, entry->second << 1);
    }
    return !isNew;
}

}  // namespace

void AmfWriter::Write(std::ostream& stream, const DataValue& value, Context& context) {
    using enum DataValue::Kinds;
    switch (value.Kind()) {
        case None: return Put(stream, AmfType::Null);
        case Boolean: return Put(stream, value.As<bool>() ? AmfType::True : AmfType::False);
        case Integer:
            if (const int n = value.As<int>(); n >= AmfConsts::AmfIntegerMin && n <= AmfConsts::AmfIntegerMax) {
                Put(stream, AmfType::Integer);
                return WriteU29(stream, n);
            }
            // An integer beyond 29 bits, such as 268435456, goes out as a double, which holds any
            // 32-bit integer exactly.
            [[fallthrough]];
        case Double: Put(stream, AmfType::Double); return WriteDouble(stream, value.As<double>());
        case Text: Put(stream, AmfType::String); return WriteString(stream, value.As<std::string>(), context);
        case Time:
            Put(stream, AmfType::Date);
            if (WriteReference(stream, context.Dates, value.As<DateTime>(), context)) return;
            Put(stream, kInlineEmpty);
            return WriteDouble(stream, static_cast<double>(value.As<DateTime>().time_since_epoch().count()));
        case Binary: {
            const auto bytes = value.As<std::shared_ptr<const Bytes>>();
            Put(stream, AmfType::ByteArray);
            // The reader gives an empty byte string no slot; taking one here would shift every later reference.
            if (!bytes->empty() && WriteReference(stream, context.Objects, bytes.get(), context)) return;
            WriteLength(stream, bytes->size());
            stream.write(reinterpret_cast<const char*>(bytes->data()), std::ssize(*bytes));
            return;
        }
        case List: {
            const ListPtr list = value.As<ListPtr>();
            Put(stream, AmfType::Array);
            // The slot is taken before the elements are written, as the reader does, so a list
            // that contains itself ends in a reference rather than in endless recursion.
            if (WriteReference(stream, context.Objects, list.get(), context)) return;
            WriteLength(stream, list->size());
            Put(stream, kInlineEmpty);
            for (const DataValue& element : *list) Write(stream, element, context);
            return;
        }
        case Table: {
            const TablePtr table = value.As<TablePtr>();
            Put(stream, AmfType::Array);
            if (WriteReference(stream, context.Objects, table.get(), context)) return;
            // All entries go out as named ones, even under a key such as "0", so the count of
            // unnamed elements is zero.
            WriteLength(stream, 0);
            for (const auto& [key, element] : *table) {
                // An empty key would end the entries early, and the reader would take what follows
                // for something else.
                if (key.empty()) throw Error("AMF3 cannot hold an empty key");
                WriteString(stream, key, context);
                Write(stream, element, context);
            }
            return Put(stream, kInlineEmpty);
        }
    }
}

}  // namespace tarnwick
