#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cstdlib>
#include <map>
#include <vector>

#include "compiler/pictures/PictureFile.h"
#include "engine/base/Paths.h"

namespace tarnwick::compiler::pictures {
namespace {

/// A point of a flag, in the units of its 64 by 48 sprite with the origin at the centre and y down, and the colour
/// that the flag has there.
struct Sample {
    float X, Y;
    unsigned Rgb;
};

struct Flag {
    const char* Name;
    std::vector<Sample> Samples;
};

constexpr unsigned kWhite = 0xFFFFFF;
/// Per channel: the plate's rim, its shine and the smoothing of edges may shift a colour this far, and no further.
constexpr int kTolerance = 48;

const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        // A red cross over white at the centre; blue in the corners between the diagonals and the cross.
        {"flag_en",
         {{0, 0, 0xC8102E},
          {0, -15, 0xC8102E},
          {20, 0, 0xC8102E},
          {-24, -9, 0x1F3C8C},
          {24, 9, 0x1F3C8C},
          {-12, -16, 0x1F3C8C},
          {12, 16, 0x1F3C8C}}},
        {"flag_ru", {{0, -15, kWhite}, {0, 0, 0x1C57C8}, {0, 15, 0xD52B1E}}},
        {"flag_fr", {{-20, 0, 0x1F4FB0}, {0, 0, kWhite}, {20, 0, 0xE03040}}},
        {"flag_de", {{0, -15, 0x2A2A2A}, {0, 0, 0xDD0000}, {0, 15, 0xFFCE00}}},
        {"flag_ja", {{0, 0, 0xD0102E}, {6, -6, 0xD0102E}, {-20, -14, kWhite}, {20, 14, kWhite}}},
        // Red with the large gold star up on the left.
        {"flag_zh", {{-17, -9, 0xFFDE00}, {0, 10, 0xDE2910}, {20, 10, 0xDE2910}, {20, -14, 0xDE2910}}},
        // A white ground; the circle at the centre red above and blue below.
        {"flag_ko", {{0, -7, 0xCD2E3A}, {0, 7, 0x0047A0}, {0, -17, kWhite}, {-15, 0, kWhite}, {15, 0, kWhite}}},
        {"flag_it", {{-20, 0, 0x1E9A50}, {0, 0, kWhite}, {20, 0, 0xD03038}}},
        {"flag_es", {{0, -16, 0xC8102E}, {0, 0, 0xFFC400}, {0, 16, 0xC8102E}}},
    };
    return flags;
}

bool Near(render::Pixel pixel, unsigned rgb) {
    const auto close = [](int channel, unsigned want) {
        return std::abs(channel - static_cast<int>(want)) <= kTolerance;
    };
    return pixel.A > 200 && close(pixel.R, (rgb >> 16) & 0xFF) && close(pixel.G, (rgb >> 8) & 0xFF) &&
           close(pixel.B, rgb & 0xFF);
}

bool Differ(render::Pixel one, render::Pixel other) {
    const auto apart = [](int a, int b) { return std::abs(a - b) > kTolerance; };
    return apart(one.R, other.R) || apart(one.G, other.G) || apart(one.B, other.B) || apart(one.A, other.A);
}

std::string Describe(render::Pixel pixel) {
    return fmt::format("#{:02X}{:02X}{:02X} alpha {}", pixel.R, pixel.G, pixel.B, pixel.A);
}

std::map<std::string, render::Image> PaintSettings() {
    Job job({Paths::Repository() / "content"});
    std::map<std::string, render::Image> pictures;
    for (AtlasPicture& picture : PaintFile(job, "pictures/settings.pic"))
        pictures[picture.Name] = std::move(picture.Picture);
    return pictures;
}

TEST(SettingsFlagsTest, EachLanguageFlagHasItsOwnColoursWhereTheyBelongAndNoTwoAreAlike) {
    const std::map<std::string, render::Image> pictures = PaintSettings();
    std::vector<const render::Image*> flags;
    for (const Flag& flag : Flags()) {
        const auto found = pictures.find(flag.Name);
        ASSERT_NE(found, pictures.end()) << flag.Name;
        const render::Image& picture = found->second;
        ASSERT_EQ(picture.Width * 48, picture.Height * 64) << flag.Name;
        flags.push_back(&picture);
        for (const Sample& sample : flag.Samples) {
            const int x = static_cast<int>((sample.X + 32) / 64 * static_cast<float>(picture.Width));
            const int y = static_cast<int>((sample.Y + 24) / 48 * static_cast<float>(picture.Height));
            const render::Pixel pixel = picture.At(x, y);
            EXPECT_TRUE(Near(pixel, sample.Rgb)) << flag.Name << " at (" << sample.X << ", " << sample.Y << ") is "
                                                 << Describe(pixel) << ", not " << fmt::format("#{:06X}", sample.Rgb);
        }
    }
    // Two flags are told apart at a glance: a tenth of their pixels, at the least, differ by more than the tolerance.
    for (size_t a = 0; a < flags.size(); ++a) {
        for (size_t b = a + 1; b < flags.size(); ++b) {
            const auto& one = flags[a]->Pixels;
            const auto& other = flags[b]->Pixels;
            ASSERT_EQ(one.size(), other.size());
            size_t differing = 0;
            for (size_t i = 0; i < one.size(); ++i) {
                if (Differ(one[i], other[i])) ++differing;
            }
            EXPECT_GE(differing * 10, one.size()) << Flags()[a].Name << " and " << Flags()[b].Name << " look alike";
        }
    }
}

}  // namespace
}  // namespace tarnwick::compiler::pictures
