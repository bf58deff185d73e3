/*
 * Turns PNG and JPEG bytes into an Image and an Image back into PNG, and copies and checks
 * rectangles of pixels. Decoding and encoding go through stb with four channels, which matches the
 * layout of Pixel, so whole buffers are passed across as they are. Failures are thrown as Error.
 */
#include "engine/render/Image.h"

#include <fstream>
#include <limits>
#include <memory>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/base/Error.h"

namespace tarnwick::render {

namespace {
constexpr int kChannels = sizeof(Pixel);
constexpr std::string_view kPngSignature = "\x89PNG";
constexpr std::string_view kJpegSignature = "\xFF\xD8";
}  // namespace

Image::Image(int width, int height, Pixel fill) : Width(width), Height(height) {
    if (width < 0 || height < 0 || width > kLargestSide || height > kLargestSide) {
        throw Error("An image cannot be {} x {} pixels", width, height);
    }
    Pixels.assign(static_cast<size_t>(width) * height, fill);
}

Image Image::Decode(std::string_view bytes) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(std::min<size_t>(bytes.size(), std::numeric_limits<int>::max()));
    int width = 0, height = 0;
    // The signatures come first because stb also reads other formats, which are to be refused
    // here. The info call reads only the header, for the size.
    if (!(bytes.starts_with(kPngSignature) || bytes.starts_with(kJpegSignature)) ||
        !stbi_info_from_memory(data, size, &width, &height, nullptr)) {
        throw Error("The picture is neither a PNG nor a JPEG");
    }
    // Made first, so that an absurd size is refused before anything is unpacked.
    Image image(width, height);
    // Held by a unique_ptr, so that stb's buffer is freed when the check below throws too.
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(data, size, &width, &height, nullptr, kChannels), stbi_image_free);
    if (!decoded || width != image.Width || height != image.Height) throw Error("The picture is damaged");
    std::copy_n(reinterpret_cast<const Pixel*>(decoded.get()), image.Pixels.size(), image.Pixels.begin());
    return image;
}

std::string Image::EncodePng() const {
    std::string bytes;
    const auto append = [](void* target, void* data, int size) {
        static_cast<std::string*>(target)->append(static_cast<const char*>(data), size);
    };
    // A stride of 0 tells stb that the rows are packed without gaps. It may call `append` many
    // times, so the bytes gather in one string.
    if (Pixels.empty() || !stbi_write_png_to_func(append, &bytes, Width, Height, kChannels, Pixels.data(), 0)) {
        throw Error("Cannot encode a picture of {} x {} pixels", Width, Height);
    }
    return bytes;
}

void Image::WritePng(const std::filesystem::path& file) const {
    // Encoded before the file is opened, so that an image that cannot be encoded leaves an
    // existing file as it was.
    const std::string bytes = EncodePng();
    std::ofstream stream(file, std::ios::binary);
    if (!(stream << bytes << std::flush)) throw Error("Cannot write {}", file.string());
}

bool Image::Contains(Region region) const {
    // Subtracts instead of adding X and Width, which could overflow for a huge region. In an image
    // 100 wide, a region at 90 may be at most 10 wide.
    return region.X >= 0 && region.Y >= 0 && region.Width >= 0 && region.Height >= 0 &&
           region.Width <= Width - region.X && region.Height <= Height - region.Y;
}

void Image::Paste(const Image& source, int x, int y) {
    for (int row = 0; row < source.Height; ++row) {
        for (int column = 0; column < source.Width; ++column) {
            if (Contains(x + column, y + row)) At(x + column, y + row) = source.At(column, row);
        }
    }
}

}  // namespace tarnwick::render
