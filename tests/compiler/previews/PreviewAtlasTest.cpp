/*
 * Checks the compiled picture bundles against the JSON catalogues of the repository's content.
 * Each test opens a bundle through OpenServed, looks up a sprite for each catalogue entry, cuts it
 * out of its atlas page with PictureOf and measures the copy. At the end the sprite count must
 * match the catalogue, so a leftover picture fails as well as a missing one. The bundles are read
 * from disk and not built here, so the content has to be compiled before these tests run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/Bundle.h"
#include "engine/base/Paths.h"
#include "engine/render/Texture.h"

namespace tarnwick {
namespace {

// Malformed JSON makes parse throw, which fails the test that asked for the file.
nlohmann::json ReadData(std::string_view file) {
    return nlohmann::json::parse(ReadFile(Paths::Repository() / "content/data" / file));
}

assets::Ref<assets::Bundle> OpenServed(std::string_view name) {
    const auto core = assets::Bundle::Open(Paths::CompiledContent() / "core.bundle");
    return assets::Bundle::Open(Paths::CompiledContent() / "Data" / name, core);
}

/// A picture from a bundle keeps no pixels: they are decoded again, once for each page in a row.
render::Image PictureOf(const render::Sprite& sprite) {
    // These two outlive the call and hold a single page, so sprites should be asked for page by
    // page: alternating between two pages decodes at each call.
    static assets::Ref<render::Texture> page;
    static std::shared_ptr<const render::Image> pixels;
    // The inner assignment runs first, so the pixels are asked of the new page.
    if (page != sprite.Atlas.Target) pixels = (page = sprite.Atlas.Target)->Pixels();
    // The area is in pixels of the page. With an area at (100, 40), the copy's (3, 2) comes from
    // the page's (103, 42).
    render::Image picture(sprite.Area.Width, sprite.Area.Height);
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) picture.At(x, y) = pixels->At(sprite.Area.X + x, sprite.Area.Y + y);
    }
    return picture;
}

/// The share of the pixels that show something.
float Coverage(const render::Image& picture) {
    // An alpha of exactly 128 does not count. A picture without pixels would give 0 / 0, which is
    // not a number and so fails the comparisons below.
    const auto shown = std::ranges::count_if(picture.Pixels, [](render::Pixel pixel) { return pixel.A > 128; });
    return static_cast<float>(shown) / static_cast<float>(picture.Pixels.size());
}

/// TARNWICK_PREVIEW_PNGS=folder writes a sheet of each atlas's sprites there, to look at.
void WriteSheet(const std::string& name, const std::vector<render::Image>& pictures) {
    const char* folder = std::getenv("TARNWICK_PREVIEW_PNGS");
    // Without pictures kColumns would be 0, and the row count divides by it.
    if (!folder || pictures.empty()) return;
    constexpr int kGap = 12;
    const int kColumns = std::min<int>(4, static_cast<int>(pictures.size()));
    int width = 0, height = 0;
    // A cell takes the greatest width and the greatest height, which may come from different
    // pictures. Smaller ones sit in the top left of their cell.
    for (const auto& picture : pictures)
        width = std::max(width, picture.Width), height = std::max(height, picture.Height);
    // Rounds up, so that a last, partly filled row gets its space: 9 pictures in 4 columns give (9
    // + 3) / 4 = 3 rows.
    const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    // One gap more than there are cells leaves a border on both sides: four columns of 512 make 4
    // * 524 + 12 = 2108 pixels. The ground is opaque, which the mixing below takes for granted.
    render::Image sheet(kColumns * (width + kGap) + kGap, rows * (height + kGap) + kGap, {38, 57, 108, 255});
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int left = kGap + static_cast<int>(i % kColumns) * (width + kGap);
        const int top = kGap + static_cast<int>(i / kColumns) * (height + kGap);
        const render::Image& picture = pictures[i];
        for (int y = 0; y < picture.Height; ++y) {
            for (int x = 0; x < picture.Width; ++x) {
                const render::Pixel over = picture.At(x, y);
                render::Pixel& under = sheet.At(left + x, top + y);
                // The products are computed as int and the weights add up to 255, so the result
                // fits a byte again: 200 over 38 at alpha 128 gives (25600 + 4826) / 255 = 119.
                const auto mix = [&](std::uint8_t a, std::uint8_t b) {
                    return static_cast<std::uint8_t>((a * over.A + b * (255 - over.A)) / 255);
                };
                // The new pixel is complete before it is assigned, so all three channels mix with
                // the old ground.
                under = {mix(over.R, under.R), mix(over.G, under.G), mix(over.B, under.B), 255};
            }
        }
    }
    sheet.WritePng(std::filesystem::path(folder) / (name + ".png"));
}

/// A model drawn to fill its picture, on a clear background.
void ExpectCutOut(const render::Image& picture, int width, const std::string& name) {
    EXPECT_EQ(picture.Width, width) << name;
    EXPECT_EQ(picture.Width, 2 * picture.Height) << name;
    // A long gun fills the width, a pistol or a crate the height: either way, a fair share is drawn.
    EXPECT_GT(Coverage(picture), 0.08f) << name;
    // Stricter than Coverage: a faint backdrop with an alpha of 20 would not count as shown there,
    // but fails here.
    for (const int x : {0, picture.Width - 1}) {
        for (const int y : {0, picture.Height - 1}) EXPECT_EQ(picture.At(x, y).A, 0) << name;
    }
}

/// The same for the atlas's own pages, as the game draws from them.
void WritePages(const assets::Bundle& bundle) {
    const char* folder = std::getenv("TARNWICK_PREVIEW_PNGS");
    if (!folder) return;
    for (const std::string& name : bundle.Names(render::Texture::Kind)) {
        std::string file = name;
        // A slash in a texture's name would lead into a subfolder. With "_" in its place each page
        // is a plain file in the folder.
        std::ranges::replace(file, '/', '_');
        bundle.Get<render::Texture>(name)->Pixels()->WritePng(std::filesystem::path(folder) / (file + ".png"));
    }
}

TEST(PreviewAtlasTest, EveryWeaponPackAndMedkitHasAPictureOfItselfOnAClearGround) {
    const auto bundle = OpenServed("weapon_prev");
    std::vector<render::Image> large, small, packs;
    const auto picture = [&](const std::string& name) {
        const auto sprite = bundle->Find<render::Sprite>(name);
        return sprite ? PictureOf(*sprite) : render::Image();
    };
    const nlohmann::json weapons = ReadData("weapons.json");
    for (const auto& entry : weapons.items()) {
        // The game asks by the asset's first two words; a catalogue asset has just two.
        const std::string name = entry.value().at("asset").get<std::string>() + "_render";
        // emplace_back returns the new element, so the picture is kept for the sheet and checked
        // at once. The reference must not be held longer, since the next emplace_back may move the
        // elements.
        ExpectCutOut(large.emplace_back(picture(name)), 512, entry.key() + ": " + name);
        ExpectCutOut(small.emplace_back(picture(name + "_small")), 256, entry.key() + ": " + name + "_small");
    }
    const nlohmann::json consumables = ReadData("packs.json");
    for (const auto& entry : consumables.items()) {
        const std::string name = entry.value().at("asset");
        ExpectCutOut(packs.emplace_back(picture(name)), 512, entry.key() + ": " + name);
    }
    // The arsenal's cards and the prizes ask for a medkit's picture by its id without "co_".
    const nlohmann::json medkits = ReadData("medkits.json");
    for (const auto& entry : medkits.items()) {
        // The prefix is cut by its length and not compared. A key shorter than three characters
        // makes substr throw.
        const std::string name = entry.key().substr(3);
        ExpectCutOut(packs.emplace_back(picture(name)), 512, entry.key() + ": " + name);
    }
    // Ten weapons, three packs and two medkits need 2 * 10 + 3 + 2 = 25 sprites.
    EXPECT_EQ(bundle->Names(render::Sprite::Kind).size(), 2 * weapons.size() + consumables.size() + medkits.size());
    WriteSheet("weapon_prev", large);
    WriteSheet("weapon_prev_small", small);
    WriteSheet("weapon_prev_packs", packs);
    WritePages(*bundle);
}

TEST(PreviewAtlasTest, EveryArenaWithAMapHasAnOpaquePictureOfIt) {
    const auto bundle = OpenServed("map_prev");
    std::vector<render::Image> pictures;
    const nlohmann::json arenas = ReadData("maps.json");
    int drawn = 0;
    for (const auto& entry : arenas.items()) {
        // An arena without a map file is not counted either, so a picture for it in the bundle
        // makes the count at the end fail.
        if (!std::filesystem::exists(Paths::Repository() / "content/maps" / (entry.key() + ".map"))) continue;
        ++drawn;
        const auto sprite = bundle->Find<render::Sprite>(entry.key());
        ASSERT_TRUE(sprite) << entry.key();
        const render::Image picture = PictureOf(*sprite);
        // Multiplying crosswise compares the ratio 16:9 without rounding: 640 by 360 gives 5760 on
        // both sides.
        EXPECT_EQ(picture.Width * 9, picture.Height * 16) << entry.key();
        EXPECT_EQ(Coverage(picture), 1) << entry.key();
        // Sky above, and something other than sky below.
        std::set<std::tuple<int, int, int>> colours;
        // Sixteen steps a channel merge slight shades, so noise in a flat area adds few colours:
        // (200, 100, 50) and (207, 96, 63) both become (12, 6, 3).
        for (const render::Pixel pixel : picture.Pixels) colours.insert({pixel.R / 16, pixel.G / 16, pixel.B / 16});
        EXPECT_GT(colours.size(), 100u) << entry.key();
        pictures.push_back(picture);
    }
    // Without this, a folder with no maps and an empty bundle would pass with nothing checked.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(bundle->Names(render::Sprite::Kind).size(), static_cast<size_t>(drawn));
    WriteSheet("map_prev", pictures);
    WritePages(*bundle);
}

TEST(PreviewAtlasTest, EverySkinAndArmourSetHasItsPictures) {
    struct Atlas {
        std::string Name, Items;
    };
    // Both skin atlases are held to the same catalogue, so a skin needs its picture in each of the
    // two sizes.
    for (const Atlas& atlas : {Atlas{"skins_prev", "skins.json"}, Atlas{"skins_prev_small", "skins.json"},
                               Atlas{"armor_prev", "armor.json"}}) {
        const auto bundle = OpenServed(atlas.Name);
        const nlohmann::json items = ReadData(atlas.Items);
        std::vector<render::Image> pictures;
        for (const auto& entry : items.items()) {
            const std::string asset = entry.value().at("asset");
            const auto sprite = bundle->Find<render::Sprite>(asset);
            // The sprite is dereferenced next, so a missing one ends the whole test, and the
            // atlases after it are not looked at.
            ASSERT_TRUE(sprite) << atlas.Name << " lacks " << asset;
            pictures.push_back(PictureOf(*sprite));
            EXPECT_GT(Coverage(pictures.back()), 0.1f) << atlas.Name << " " << asset;
        }
        // Two items with the same asset would find the same sprite, so this count also relies on
        // each item having an asset of its own.
        EXPECT_EQ(bundle->Names(render::Sprite::Kind).size(), items.size()) << atlas.Name;
        WriteSheet(atlas.Name, pictures);
    }
}

}  // namespace
}  // namespace tarnwick
