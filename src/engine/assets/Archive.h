#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/Bundle.h"
#include "engine/base/Math.h"

namespace tarnwick::assets {

/// Writes values as bytes or reads them back, through the same calls: `archive(Width, Height, Pixels)`.
///
/// It takes numbers, enumerations, strings, vectors, arrays, maps, pairs, optionals, links, records with a
/// `Serialize`, and other trivially copyable records (vertices, vectors, colours) as their raw bytes; those hold
/// no bool, pointer or padding. Reading throws an Error when the bytes run out, and never allocates more than a
/// small multiple of their size.
class Archive {
public:
    /// Writes.
    Archive() = default;
    /// Reads.
    explicit Archive(std::string_view bytes, const Bundle* source = nullptr)
        : _isReading(true), _input(bytes), _source(source) {}

    template <class T>
    static std::string Encode(T& value) {
        Archive archive;
        archive(value);
        return std::move(archive._output);
    }

    bool IsReading() const { return _isReading; }
    bool IsAtEnd() const { return _input.empty(); }
    /// Throws "<what> is invalid" unless `holds`.
    void Require(bool holds, std::string_view what) const;

    /// For an asset that looks up other assets later, and so keeps its bundle alive. Null when writing.
    Ref<Bundle> KeepSource();
    bool IsSourceKept() const { return _isSourceKept; }
    /// The bundle being read, without keeping it alive. Empty when writing.
    std::weak_ptr<const Bundle> Source() const {
        return _source ? _source->weak_from_this() : std::weak_ptr<const Bundle>();
    }

    template <class... Values>
    void operator()(Values&... values) {
        (Value(values), ...);
    }

private:
    template <class T>
    static constexpr bool kHasSerialize = requires(T& record, Archive& archive) { record.Serialize(archive); };
    // glm's vectors are plain bytes, but their hand-written copy constructors make them not "trivially copyable".
    template <class T>
    static constexpr bool kIsRaw = std::is_standard_layout_v<T> && std::is_trivially_destructible_v<T> &&
                                   !kHasSerialize<T> && !std::is_same_v<T, bool>;

    void Bytes(void* data, size_t size);
    /// The count of elements that follow, each of at least `elementSize` bytes.
    size_t Count(size_t count, size_t elementSize);
    void Value(bool& value);
    void Value(std::string& text);

    template <class T>
    void Value(T& value) {
        if constexpr (kHasSerialize<T>) {
            const Nesting nesting(*this);
            value.Serialize(*this);
        } else {
            static_assert(kIsRaw<T>, "Give this type a Serialize function");
            Bytes(&value, sizeof value);
        }
    }

    template <class T>
    void Value(std::vector<T>& list) {
        if constexpr (kIsRaw<T>) {
            list.resize(Count(list.size(), sizeof(T)));
            Bytes(list.data(), list.size() * sizeof(T));
        } else {
            const size_t count = Count(list.size(), 1);
            for (size_t i = 0; i < count; ++i) Value(_isReading ? list.emplace_back() : list[i]);
        }
    }

    template <class T, size_t N>
    void Value(std::array<T, N>& list) {
        for (T& element : list) Value(element);
    }

    template <class First, class Second>
    void Value(std::pair<First, Second>& pair) {
        (*this)(pair.first, pair.second);
    }

    template <class Key, class T, class Less>
    void Value(std::map<Key, T, Less>& map) {
        std::vector<std::pair<Key, T>> pairs(map.begin(), map.end());
        Value(pairs);
        if (_isReading) map.insert(std::move_iterator(pairs.begin()), std::move_iterator(pairs.end()));
    }

    template <class T>
    void Value(std::optional<T>& optional) {
        bool isSet = optional.has_value();
        Value(isSet);
        if (isSet) Value(_isReading ? optional.emplace() : *optional);
    }

    template <class T>
    void Value(Link<T>& link) {
        Value(link.Name);
        if (_source && !link.Name.empty()) link.Target = _source->Get<T>(link.Name);
    }

    /// Bounds recursion through records that contain their own type.
    struct Nesting {
        explicit Nesting(Archive& archive);
        ~Nesting() { --Owner._depth; }
        Archive& Owner;
    };

    bool _isReading = false;
    std::string_view _input;
    std::string _output;
    const Bundle* _source = nullptr;
    bool _isSourceKept = false;
    int _depth = 0;
};

}  // namespace tarnwick::assets
