#include "engine/assets/Bundle.h"

#include <zstd.h>

#include "engine/assets/Archive.h"
#include "engine/base/Error.h"
#include "engine/base/Paths.h"
#include "engine/base/ScopeGuard.h"

namespace tarnwick::assets {
namespace {

constexpr std::string_view kSignature = "TWB1";
constexpr size_t kLargestContent = 256 << 20;
constexpr int kCompressionLevel = 3;
constexpr int kLongestLinkChain = 16;

std::string Decompress(std::string_view bytes) {
    if (!bytes.starts_with(kSignature)) throw Error("it is not a bundle");
    bytes.remove_prefix(kSignature.size());
    const auto size = ZSTD_getFrameContentSize(bytes.data(), bytes.size());
    if (size > kLargestContent) throw Error("its header is damaged");
    if (ZSTD_findFrameCompressedSize(bytes.data(), bytes.size()) != bytes.size()) throw Error("it is cut short");

    std::string content(size, '\0');
    const size_t result = ZSTD_decompress(content.data(), content.size(), bytes.data(), bytes.size());
    if (ZSTD_isError(result)) throw Error("it is damaged ({})", ZSTD_getErrorName(result));
    return content;
}

}  // namespace

Ref<Bundle> Bundle::Parse(std::string name, std::string_view bytes, Ref<Bundle> parent) {
    BundleEntries entries;
    try {
        const std::string content = Decompress(bytes);
        Archive archive(content);
        archive(entries);
        archive.Require(archive.IsAtEnd(), "its length");
    } catch (const Error& error) {
        throw Error("The bundle \"{}\" cannot be read: {}", name, error.what());
    }
    return std::make_shared<Bundle>(std::move(name), std::move(entries), std::move(parent));
}

Ref<Bundle> Bundle::Open(const std::filesystem::path& file, Ref<Bundle> parent) {
    return Parse(file.filename().string(), ReadFile(file), std::move(parent));
}

std::string Bundle::Pack(const BundleEntries& entries) {
    const std::string content = Archive::Encode(const_cast<BundleEntries&>(entries));
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), &ZSTD_freeCCtx);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, kCompressionLevel);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);

    std::string frame(ZSTD_compressBound(content.size()), '\0');
    const size_t size = ZSTD_compress2(context.get(), frame.data(), frame.size(), content.data(), content.size());
    if (ZSTD_isError(size)) throw Error("A bundle cannot be compressed: {}", ZSTD_getErrorName(size));
    return std::string(kSignature).append(frame, 0, size);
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

bool Bundle::Contains(std::string_view kind, std::string_view name) const {
    return _entries.contains({std::string(kind), std::string(name)});
}

Ref<Asset> Bundle::Find(std::string_view kind, std::string_view name, Decoder decode) const {
    const auto entry = _entries.find({std::string(kind), std::string(name)});
    if (entry == _entries.end()) return _parent ? _parent->Find(kind, name, decode) : nullptr;

    Decoded& decoded = _decoded[&entry->second];
    if (auto asset = decoded.Shared.lock()) return asset;
    try {
        thread_local int chain = 0;
        if (decoded.IsDecoding || chain == kLongestLinkChain) throw Error("its links never end");
        const auto decoding = HoldFlag(decoded.IsDecoding);
        ++chain;
        const ScopeGuard unlink([] { --chain; });

        Archive archive(entry->second, this);
        const std::shared_ptr<Asset> asset = decode(archive);
        archive.Require(archive.IsAtEnd(), "its length");
        asset->Name = name;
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
