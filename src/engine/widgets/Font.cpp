/*
 * Turns characters into advances for layout and into pictures on texture pages for drawing.
 * Measure and Picture both begin at Find, which picks a face and glyph index and remembers them.
 * Picture rounds the wanted look into a key; on a miss, Render swells and rasterises the shape and
 * Store copies it to the spot that Reserve hands out. When the pages run out the pictures are
 * forgotten and made anew on demand, while the measures stay.
 */
#include "engine/widgets/Font.h"

#include <array>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include "engine/base/Error.h"

namespace tarnwick::widgets {
namespace {

struct FaceFile {
    const char* Path;
    const char* Package;
    /// How much it is thickened to match the first, as a share of the size.
    float Weight;
};

constexpr std::array kFaceFiles{
    FaceFile{"/usr/share/fonts/truetype/play/Play-Bold.ttf", "fonts-play", 0},
    FaceFile{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "fonts-wqy-microhei", 0.012f},
    // Signs that neither has, such as the ruble sign of the prices.
    FaceFile{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core", 0},
};

constexpr int kPageSide = 1024;
constexpr int kMostPages = 6;
constexpr int kLargestSize = 640;
/// Around each glyph, so that filtering never reaches a neighbour.
constexpr int kGutter = 1;
/// FreeType counts in 64ths of a pixel.
constexpr float kSubpixels = 64;

template <auto Release>
struct Releaser {
    void operator()(auto* object) const { Release(object); }
};
template <class Pointer, auto Release>
using Owned = std::unique_ptr<std::remove_pointer_t<Pointer>, Releaser<Release>>;
using OwnedGlyph = Owned<FT_Glyph, FT_Done_Glyph>;

/// Runs one of FreeType's conversions, which put a new glyph in the place of the one that they are given.
template <class Convert>
bool Replace(OwnedGlyph& glyph, Convert&& convert) {
    FT_Glyph result = glyph.get();
    if (convert(&result) != 0) return false;
    // The conversions used here keep their input, so the old glyph is freed now. If the same glyph
    // comes back, a reset would free what is still in use.
    if (result != glyph.get()) glyph.reset(result);
    return true;
}

// Characters that take no room and draw nothing. Find leaves their index at 0 without calling them
// missing.
bool IsInvisible(char32_t character) {
    return character < U' ' || (character >= U'\u200B' && character <= U'\u200F') || character == U'\u2060' ||
           character == U'\uFEFF';
}

}  // namespace

struct Font::State {
    struct Character {
        Metrics Measures;
        size_t Face = 0;
        FT_UInt Index = 0;
    };

    // Members are destroyed from last to first, so the stroker and the faces go before the library
    // that they belong to.
    Owned<FT_Library, FT_Done_FreeType> Library;
    std::array<Owned<FT_Face, FT_Done_Face>, kFaceFiles.size()> Faces;
    Owned<FT_Stroker, FT_Stroker_Done> Stroker;
    std::unordered_map<char32_t, Character> Characters;
    std::unordered_map<std::uint64_t, Glyph> Glyphs;

    // Glyphs are packed on shelves, from the top left of the newest page.
    std::shared_ptr<render::Texture> Page;
    int PageCount = 0;
    glm::ivec2 Pen{0};
    int ShelfHeight = 0;

    const Character& Find(char32_t code);
    OwnedGlyph Render(const Character& character, const Look& look) const;
    glm::ivec2 Reserve(glm::ivec2 size);
    Glyph Store(const FT_BitmapGlyphRec& rendered, int shadow);
};

Font& Font::Get() {
    static Font font;
    return font;
}

Font::Font() : _state(std::make_unique<State>()) {
    FT_Library library = nullptr;
    FT_Stroker stroker = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw Error("FreeType does not start");
    _state->Library.reset(library);
    if (FT_Stroker_New(library, &stroker) != 0) throw Error("FreeType does not start");
    _state->Stroker.reset(stroker);
    for (size_t i = 0; i < kFaceFiles.size(); ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, kFaceFiles[i].Path, 0, &face) != 0) {
            throw Error("The font {} cannot be read; install {}", kFaceFiles[i].Path, kFaceFiles[i].Package);
        }
        _state->Faces[i].reset(face);
    }
}

Font::~Font() = default;

const Font::State::Character& Font::State::Find(char32_t code) {
    // The faces are searched once per character, also for one that none has. Growing an
    // unordered_map does not move its entries, so the returned reference survives later
    // insertions.
    const auto [entry, isNew] = Characters.try_emplace(code);
    Character& character = entry->second;
    if (!isNew || IsInvisible(code)) return character;

    for (size_t i = 0; i < Faces.size() && character.Index == 0; ++i) {
        character.Index = FT_Get_Char_Index(Faces[i].get(), code);
        if (character.Index != 0) character.Face = i;
    }
    character.Measures.IsMissing = character.Index == 0;
    // Index 0 means that the face lacks the character. The first face's question mark stands in,
    // and Face is still 0 to match it.
    if (character.Index == 0) character.Index = FT_Get_Char_Index(Faces[0].get(), U'?');

    FT_Face face = Faces[character.Face].get();
    FT_Fixed advance = 0;
    // Unscaled advances are in font units: 1024 at 2048 units per em gives 0.5, whatever the size.
    FT_Get_Advance(face, character.Index, FT_LOAD_NO_SCALE, &advance);
    character.Measures.Advance = static_cast<float>(advance) / face->units_per_EM;
    return character;
}

const Font::Metrics& Font::Measure(char32_t character) {
    return _state->Find(character).Measures;
}

OwnedGlyph Font::State::Render(const Character& character, const Look& look) const {
    FT_Face face = Faces[character.Face].get();
    FT_Glyph loaded = nullptr;
    if (character.Index == 0 || FT_Set_Pixel_Sizes(face, 0, look.Size) != 0 ||
        FT_Load_Glyph(face, character.Index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Get_Glyph(face->glyph, &loaded) != 0) {
        return nullptr;
    }
    OwnedGlyph glyph(loaded);
    // One stroke serves both the outline and the weight of the face. At size 50, a weight of 0.012
    // without an outline swells the shape by 0.6 pixels, or 38 subpixels. If stroking fails, the
    // plain shape is used.
    if (const float swell = look.Outline + kFaceFiles[character.Face].Weight * look.Size; swell > 0) {
        FT_Stroker_Set(Stroker.get(), std::lround(swell * kSubpixels), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        Replace(glyph, [this](FT_Glyph* it) { return FT_Glyph_StrokeBorder(it, Stroker.get(), false, false); });
    }
    const auto rasterise = [](FT_Glyph* it) { return FT_Glyph_To_Bitmap(it, FT_RENDER_MODE_NORMAL, nullptr, false); };
    return Replace(glyph, rasterise) ? std::move(glyph) : nullptr;
}

glm::ivec2 Font::State::Reserve(glm::ivec2 size) {
    // With the pen at (1000, 40) on a shelf 30 high, a glyph 50 wide would pass 1024, so the pen
    // moves to (0, 70).
    if (Pen.x + size.x > kPageSide) Pen = {0, Pen.y + std::exchange(ShelfHeight, 0)};
    if (!Page || Pen.y + size.y > kPageSide) {
        // Pictures that still show the old pages hold on to them.
        if (++PageCount > kMostPages) Glyphs.clear(), PageCount = 1;
        Page = render::Texture::Create(render::Image(kPageSide, kPageSide, {255, 255, 255, 0}));
        Pen = {0, 0};
        ShelfHeight = 0;
    }
    ShelfHeight = std::max(ShelfHeight, size.y);
    return std::exchange(Pen, {Pen.x + size.x, Pen.y});
}

Font::Glyph Font::State::Store(const FT_BitmapGlyphRec& rendered, int shadow) {
    const FT_Bitmap& bitmap = rendered.bitmap;
    const int width = static_cast<int>(bitmap.width), rows = static_cast<int>(bitmap.rows);
    const glm::ivec2 size = glm::ivec2(width, rows + shadow) + 2 * kGutter;
    if (width == 0 || size.x > kPageSide || size.y > kPageSide) return {};

    const glm::ivec2 corner = Reserve(size);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            // The shadow repeats the pixel in the rows below. Taking the larger alpha keeps a
            // faint copy from dimming what is already there.
            for (int drop = 0; drop <= shadow; ++drop) {
                std::uint8_t& alpha = Page->Picture.At(corner.x + kGutter + x, corner.y + kGutter + y + drop).A;
                alpha = std::max(alpha, bitmap.buffer[y * bitmap.pitch + x]);
            }
        }
    }
    Page->MarkChanged();

    // Top counts upwards from the baseline, page rows downwards. With top 30, 40 rows and a shadow
    // of 2, the height is 44 and the box spans -13 to 31; its lower edge takes the larger v.
    const Vector2 min(rendered.left - kGutter, rendered.top + kGutter - size.y);
    const Box uv{Vector2(corner.x, corner.y + size.y) / float{kPageSide},
                 Vector2(corner.x + size.x, corner.y) / float{kPageSide}};
    return {Page, {min, min + Vector2(size)}, uv};
}

const Font::Glyph& Font::Picture(char32_t character, const Look& wanted) {
    constexpr int kOutlineSteps = 4, kByte = 255;
    // Outlines are kept in quarter pixels, so that near-equal looks share a picture: 1.3 becomes 5
    // steps, drawn as 1.25.
    const int outline = std::clamp(Round(wanted.Outline * kOutlineSteps), 0, kByte);
    const Look look{std::clamp(wanted.Size, 1, kLargestSize), static_cast<float>(outline) / kOutlineSteps,
                    std::clamp(wanted.Shadow, 0, kByte)};
    // The clamps keep the size within 16 bits and the outline and shadow within 8, so no part
    // spills into its neighbour.
    const std::uint64_t key = std::uint64_t{character} << 32 | look.Size << 16 | outline << 8 | look.Shadow;
    if (const auto found = _state->Glyphs.find(key); found != _state->Glyphs.end()) return found->second;

    const OwnedGlyph rendered = _state->Render(_state->Find(character), look);
    Glyph glyph = rendered ? _state->Store(*reinterpret_cast<FT_BitmapGlyph>(rendered.get()), look.Shadow) : Glyph{};
    // Added after Store, which may have emptied the map to start over with the pages.
    return _state->Glyphs[key] = std::move(glyph);
}

}  // namespace tarnwick::widgets
