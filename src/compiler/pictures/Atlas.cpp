/*
 * Packs finished pictures into texture pages and emits the pages with a sprite for each picture.
 * EmitAtlas sizes a cell per picture, then fills page after page through PackPage until no cell is
 * left. Before a picture is pasted its clear pixels take on nearby colours, and pasting repeats
 * its edges into the margin.
 */
#include "compiler/pictures/Atlas.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <bit>

namespace tarnwick::compiler {
namespace {

/// The largest texture that every OpenGL ES 3.0 device takes.
constexpr int kPageSide = 2048;
/// Pixels repeated around a picture. Cells also start at multiples of it, which keeps the first mipmaps clean.
constexpr int kMargin = 4;

/// Gives clear pixels the colour of the nearest visible one in their row or column, since filtering mixes it in.
void SpreadColours(render::Image& picture) {
    // Steps to the nearest visible pixel known so far: 0 for visible ones, which are therefore
    // never overwritten, and a large value for clear ones.
    std::vector<int> distances(picture.Pixels.size());
    for (size_t i = 0; i < distances.size(); ++i) distances[i] = picture.Pixels[i].A ? 0 : kPageSide;
    const auto take = [&](int to, int from) {
        // Colours travel at most 8 pixels: a pixel at distance 8 passes nothing on.
        if (distances[from] + 1 >= distances[to] || distances[from] >= 2 * kMargin) return;
        distances[to] = distances[from] + 1;
        picture.Pixels[to] = picture.Pixels[from];
        picture.Pixels[to].A = 0;
    };
    const int count = static_cast<int>(distances.size()), width = picture.Width;
    // The forward pass brings colours from the left and above, the backward one from the right and
    // below. Both depend on their order, as each pixel hands on what it has just taken.
    for (int i = 0; i < count; ++i) {
        if (i % width > 0) take(i, i - 1);
        if (i >= width) take(i, i - width);
    }
    for (int i = count - 1; i >= 0; --i) {
        if (i % width < width - 1) take(i, i + 1);
        if (i < count - width) take(i, i + width);
    }
}

// `left` and `top` are those of the picture itself, so the page needs kMargin pixels free on each
// side of it.
void PasteWithMargin(render::Image& page, const render::Image& picture, int left, int top) {
    for (int y = -kMargin; y < picture.Height + kMargin; ++y) {
        for (int x = -kMargin; x < picture.Width + kMargin; ++x) {
            page.At(left + x, top + y) =
                picture.At(std::clamp(x, 0, picture.Width - 1), std::clamp(y, 0, picture.Height - 1));
        }
    }
}

// Adds both margins and rounds up to a multiple of kMargin: 30 pixels give 38, hence 40. Zero
// pixels still give 8, so the size of a cell does not reveal an empty picture.
int CellSide(int pixels) {
    return (pixels + 3 * kMargin - 1) / kMargin * kMargin;
}

/// Places the cells that fit on one page, and returns the page's size.
glm::ivec2 PackPage(std::vector<stbrp_rect>& cells) {
    double area = 0;
    int width = 0;
    for (const stbrp_rect& cell : cells) {
        area += static_cast<double>(cell.w) * cell.h;
        width = std::max<int>(width, cell.w);
    }
    // Ten cells of 40 by 40 cover 16000 pixels, with a root of about 126, so the width becomes
    // 128. It is never less than the widest cell.
    width = std::min<int>(kPageSide, std::bit_ceil(std::max<unsigned>(width, static_cast<unsigned>(std::sqrt(area)))));

    stbrp_context packer;
    std::vector<stbrp_node> nodes(width);
    stbrp_init_target(&packer, width, kPageSide, nodes.data(), width);
    stbrp_pack_rects(&packer, cells.data(), static_cast<int>(cells.size()));
    glm::ivec2 size{0};
    for (const stbrp_rect& cell : cells) {
        if (cell.was_packed) size = glm::max(size, {cell.x + cell.w, cell.y + cell.h});
    }
    return size;
}

}  // namespace

void EmitAtlas(Job& job, std::string_view name, std::vector<AtlasPicture> pictures, std::string_view bundle) {
    std::vector<stbrp_rect> cells;
    for (const AtlasPicture& picture : pictures) {
        stbrp_rect& cell = cells.emplace_back();
        // Ties the cell to its picture, since cells are erased page by page and their positions
        // change.
        cell.id = static_cast<int>(cells.size()) - 1;
        cell.w = CellSide(picture.Picture.Width);
        cell.h = CellSide(picture.Picture.Height);
        // Guarantees that each cell fits on an empty page, so each round places something and the
        // loop below ends. The longest side allowed is 2040 pixels.
        if (picture.Picture.Pixels.empty() || std::max(cell.w, cell.h) > kPageSide) {
            throw Error("The picture \"{}\" is empty or does not fit {} pixels", picture.Name, kPageSide);
        }
    }
    for (int pageNumber = 0; !cells.empty(); ++pageNumber) {
        const std::string pageName = fmt::format("atlas/{}/{}", name, pageNumber);
        const glm::ivec2 size = PackPage(cells);
        render::Texture page;
        page.Picture = render::Image(size.x, size.y);
        page.Filtering = render::Filter::Linear;
        page.HasMipmaps = true;
        for (const stbrp_rect& cell : cells) {
            if (!cell.was_packed) continue;
            AtlasPicture& picture = pictures[cell.id];
            render::Sprite sprite;
            sprite.Atlas.Name = pageName;
            sprite.Area = {cell.x + kMargin, cell.y + kMargin, picture.Picture.Width, picture.Picture.Height};
            sprite.Border = picture.Border;
            sprite.PixelsPerUnit = picture.PixelsPerUnit;
            // Has to precede the pasting, so that the margin repeats the spread colours too.
            SpreadColours(picture.Picture);
            PasteWithMargin(page.Picture, picture.Picture, sprite.Area.X, sprite.Area.Y);
            job.Emit(picture.Name, std::move(sprite), bundle);
        }
        job.Emit(pageName, std::move(page), bundle);
        // What found no room stays for the next page.
        std::erase_if(cells, [](const stbrp_rect& cell) { return cell.was_packed != 0; });
    }
}

}  // namespace tarnwick::compiler
