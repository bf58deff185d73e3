#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Archive.h"
#include "engine/base/Math.h"

namespace tarnwick::render {

/// A colour as four bytes, with straight alpha.
struct Pixel {
    std::uint8_t R = 0, G = 0, B = 0, A = 0;

    static constexpr Pixel From(Color color) {
        constexpr auto byte = [](float channel) {
            // NOLINTNEXTLINE(bugprone-incorrect-roundings): clamped to 0-255, so never negative
            return static_cast<std::uint8_t>(Clamp01(channel) * 255 + 0.5f);
        };
        return {byte(color.R), byte(color.G), byte(color.B), byte(color.A)};
    }
    constexpr Color ToColor() const { return {R / 255.0f, G / 255.0f, B / 255.0f, A / 255.0f}; }
    bool operator==(const Pixel&) const = default;
};

inline constexpr Pixel kWhitePixel{255, 255, 255, 255};

/// A rectangle of pixels, counted from the top left.
struct Region {
    int X = 0, Y = 0, Width = 0, Height = 0;

    bool operator==(const Region&) const = default;
};

/// Pixels in memory, rows from the top down.
struct Image {
    static constexpr int kLargestSide = 8192;

    Image() = default;
    Image(int width, int height, Pixel fill = {});

    /// PNG or JPEG. Throws for anything else, and for a side over kLargestSide.
    static Image Decode(std::string_view bytes);
    std::string EncodePng() const;
    /// Throws when the file cannot be written.
    void WritePng(const std::filesystem::path& file) const;

    Pixel& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
    const Pixel& At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    bool Contains(Region region) const;
    /// Copies without blending; what falls outside is dropped.
    void Paste(const Image& source, int x, int y);

    void Serialize(assets::Archive& archive) {
        archive(Width, Height, Pixels);
        archive.Require(Width >= 0 && Height >= 0 && Width <= kLargestSide && Height <= kLargestSide &&
                            Pixels.size() == static_cast<size_t>(Width) * Height,
                        "an image's size");
    }

    int Width = 0;
    int Height = 0;
    std::vector<Pixel> Pixels;
};

}  // namespace tarnwick::render
