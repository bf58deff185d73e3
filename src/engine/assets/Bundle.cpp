/*
 * Turns a bundle's bytes into a table of encoded objects, and decodes an object when it is asked
 * for. Parse checks the signature, unwraps the outer frame and reads the table. Find then looks up
 * an entry, unpacks it if the bundle is packed, runs the caller's decoder over it and records the
 * result in _decoded. A miss goes to the parent, which decodes and records on its own account.
 * Pack writes what Parse reads, and the destructor notifies assets that are still in use
 * elsewhere.
 */
#include "engine/assets/Bundle.h"

#include <zstd.h>

#include "engine/assets/Archive.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/ScopeGuard.h"

namespace tarnwick::assets {
namespace {

/// The whole content in one frame. Reading one keeps all of it decompressed, for as long as the bundle lives.
constexpr std::string_view kWholeSignature = "TWB1";
/// Each object in a frame of its own, decompressed only while it is decoded, all in an outer frame that carries the
/// checksum. This is what Pack makes: a bundle then holds little more than its file's size.
constexpr std::string_view kSignature = "TWB2";
// 268,435,456 bytes, or 256 MiB. It bounds the outer content and each packed object separately.
constexpr size_t kLargestContent = 256 << 20;
constexpr int kCompressionLevel = 3;
/// The outer frame holds what is compressed already: it is there for the checksum.
constexpr int kOuterLevel = 1;
constexpr int kLongestLinkChain = 16;

std::string DecompressFrame(std::string_view bytes) {
    const auto size = ZSTD_getFrameContentSize(bytes.data(), bytes.size());
    // zstd reports an unknown size and an unreadable header as the two highest 64-bit values, so
    // this one comparison refuses them too, before anything is allocated.
    if (size > kLargestContent) throw Error("its header is damaged");
    // An error code is a huge number that cannot equal the length, so this refuses a truncated
    // frame as well as one with bytes after it.
    if (ZSTD_findFrameCompressedSize(bytes.data(), bytes.size()) != bytes.size()) throw Error("it is cut short");

    std::string content(size, '\0');
    const size_t result = ZSTD_decompress(content.data(), content.size(), bytes.data(), bytes.size());
    if (ZSTD_isError(result)) throw Error("it is damaged ({})", ZSTD_getErrorName(result));
    return content;
}

std::string Compress(std::string_view bytes, int level, bool hasChecksum) {
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), &ZSTD_freeCCtx);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, level);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, hasChecksum ? 1 : 0);
    std::string frame(ZSTD_compressBound(bytes.size()), '\0');
    // This one-shot call records the content size in the frame header, where DecompressFrame looks
    // for it.
    const size_t size = ZSTD_compress2(context.get(), frame.data(), frame.size(), bytes.data(), bytes.size());
    if (ZSTD_isError(size)) throw Error("A bundle cannot be compressed: {}", ZSTD_getErrorName(size));
    frame.resize(size);
    return frame;
}

}  // namespace

Ref<Bundle> Bundle::Parse(std::string name, std::string_view bytes, Ref<Bundle> parent) {
    BundleEntries entries;
    bool isPacked = false;
    try {
        isPacked = bytes.starts_with(kSignature);
        if (!isPacked && !bytes.starts_with(kWholeSignature)) throw Error("it is not a bundle");
        // Both signatures are four bytes long, so one offset serves either.
        const std::string content = DecompressFrame(bytes.substr(kSignature.size()));
        Archive archive(content);
        archive(entries);
        archive.Require(archive.IsAtEnd(), "its length");
        if (isPacked) {
            for (const auto& [key, frame] : entries) {
                // Only the size that the header claims is checked here. The frame itself is
                // decompressed in Find, so other damage to it shows up there.
                const auto size = ZSTD_getFrameContentSize(frame.data(), frame.size());
                if (size > kLargestContent) throw Error("the {} \"{}\" is damaged", key.first, key.second);
            }
        }
    } catch (const Error& error) {
        throw Error("The bundle \"{}\" cannot be read: {}", name, error.what());
    }
    auto bundle = std::make_shared<Bundle>(std::move(name), std::move(entries), std::move(parent));
    bundle->_isPacked = isPacked;
    return bundle;
}

Ref<Bundle> Bundle::Open(const std::filesystem::path& file, Ref<Bundle> parent) {
    return Parse(file.filename().string(), ReadFile(file), std::move(parent));
}

std::string Bundle::Pack(const BundleEntries& entries) {
    BundleEntries packed;
    for (const auto& [key, bytes] : entries) packed.emplace(key, Compress(bytes, kCompressionLevel, false));
    return std::string(kSignature).append(Compress(Archive::Encode(packed), kOuterLevel, true));
}

Bundle::Bundle(std::string name, BundleEntries entries, Ref<Bundle> parent)
    : _name(std::move(name)), _entries(std::move(entries)), _parent(std::move(parent)) {}

std::vector<std::string> Bundle::Names(std::string_view kind) const {
    std::vector<std::string> names;
    for (const auto& [key, bytes] : _entries) {
        if (key.first == kind) names.push_back(key.second);
    }
    return names;
}

Bundle::~Bundle() {
    std::vector<Ref<Asset>> held;
    for (const auto& [entry, decoded] : _decoded) {
        Ref<Asset> asset = decoded.Shared.lock();
        // lock() adds one owner and Kept, when set, another. With both, a count of 3 means one
        // user outside the bundle, and 3 > 2 puts the asset on the list; a count of 2 means none.
        if (asset && asset.use_count() > (decoded.Kept ? 2 : 1)) held.push_back(std::move(asset));
    }
    // The list owns its assets, so none of them dies while these calls run. An Error that left a
    // destructor would end the program.
    for (const Ref<Asset>& asset : held) {
        try {
            asset->OnBundleClosing(*this);
        } catch (const Error& error) {
            Log::Error("The bundle \"{}\" closes: {}", _name, error.what());
        }
    }
}

bool Bundle::Contains(std::string_view kind, std::string_view name) const {
    return _entries.contains({std::string(kind), std::string(name)});
}

Ref<Asset> Bundle::Find(std::string_view kind, std::string_view name, Decoder decode, bool isFresh) const {
    const auto entry = _entries.find({std::string(kind), std::string(name)});
    if (entry == _entries.end()) return _parent ? _parent->Find(kind, name, decode, isFresh) : nullptr;

    // The key is the address of the entry's bytes. Map nodes do not move, so this reference stays
    // valid even if a decoder calls Find again and _decoded grows.
    Decoded& decoded = _decoded[&entry->second];
    if (auto asset = decoded.Shared.lock(); asset && !isFresh) return asset;
    try {
        thread_local int chain = 0;
        // IsDecoding catches an object that leads back to itself. The chain counts nested decodes
        // on this thread across bundles: sixteen may be open at once, and the next one throws.
        if (decoded.IsDecoding || chain == kLongestLinkChain) throw Error("its links never end");
        const auto decoding = HoldFlag(decoded.IsDecoding);
        ++chain;
        const ScopeGuard unlink([] { --chain; });

        // The archive gets a view, so this string has to outlive it.
        const std::string unpacked = _isPacked ? DecompressFrame(entry->second) : std::string();
        Archive archive(_isPacked ? std::string_view(unpacked) : std::string_view(entry->second), this);
        const std::shared_ptr<Asset> asset = decode(archive);
        archive.Require(archive.IsAtEnd(), "its length");
        asset->Name = name;
        // A fresh copy leaves before it is recorded, so other callers go on sharing the earlier
        // one.
        if (isFresh) return asset;
        asset->OnShared();
        decoded.Shared = asset;
        // An asset that holds this bundle cannot also be held by it.
        if (!archive.IsSourceKept()) decoded.Kept = asset;
        return asset;
    } catch (const Error& error) {
        throw Error("The {} \"{}\" in the bundle \"{}\" cannot be read: {}", kind, name, _name, error.what());
    }
}

void Bundle::ThrowMissing(std::string_view kind, std::string_view name) const {
    throw Error("There is no {} \"{}\" in the bundle \"{}\"", kind, name, _name);
}

}  // namespace tarnwick::assets
