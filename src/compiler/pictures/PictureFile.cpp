/*
 * Turns picture files into atlases, with one build job for each file. A Reader takes the file's
 * lines in order, puts colours into its palette and paints a sprite as soon as it meets one, so a
 * colour has to be defined before the sprites that use it. The finished pictures then go to
 * EmitAtlas.
 */
#include "compiler/pictures/PictureFile.h"

#include "compiler/ScriptFile.h"
#include "compiler/pictures/Painter.h"
#include "engine/base/Text.h"

namespace tarnwick::compiler::pictures {
namespace {

/// Pixels for one unit: crisp up to a window 1448 pixels high.
constexpr float kUsualDensity = 2;
constexpr float kLongestSide = 2000;

class Reader {
public:
    // Returning false leaves a line that is neither a colour nor a sprite to the ScriptFile. The
    // callback holds this Reader's address, so the Reader must not be moved.
    explicit Reader(Job& job)
        : _file(job, "pictures", [this](Arguments& line, const Statement& statement, const Variables& variables) {
              if (line.Command() == "colour") {
                  _palette.Define(line);
              } else if (line.Command() == "sprite") {
                  AddSprite(line, statement.Block, variables);
              } else {
                  return false;
              }
              return true;
          }) {}

    void Include(const std::string& path) { _file.Include(path); }

    std::vector<AtlasPicture> Pictures;

private:
    void AddSprite(Arguments& line, const std::vector<Statement>& block, const Variables& variables) {
        const std::string name = line.Word();
        const float width = line.Number();
        // Without a height the sprite is square.
        const Vector2 size{width, line.HasWord() ? line.Number() : width};
        const float density = line.Option("density", kUsualDensity);
        const Vector2 pixels = size * density;
        // Checked in pixels, so the limit in units depends on the density: at 2 it is 1000 units.
        if (std::min(pixels.x, pixels.y) < 1 || std::max(pixels.x, pixels.y) > kLongestSide) {
            line.Fail(fmt::format("a sprite's sides are 1 to {} pixels", kLongestSide));
        }
        const Vector4 border = ReadBorder(line);
        // x and z are left and right, y and w bottom and top. Borders that just meet are allowed.
        if (border.x + border.z > size.x || border.y + border.w > size.y) line.Fail("the borders overlap");
        Pictures.push_back({name, Painter(_palette, _file.GetMacros(), size, density).Draw(block, variables), density,
                            border * density});
    }

    /// One number for all sides, two for the sides and for the bottom and top, or left, bottom, right and top.
    static Vector4 ReadBorder(Arguments& line) {
        const std::string text = line.Option("slice", "0");
        const std::vector<std::string_view> numbers = Split(text, ',');
        // Three numbers leave a remainder of 1, and five or more leave 4.
        if (4 % numbers.size() != 0) line.Fail("\"slice\" takes one, two or four numbers");
        Vector4 border;
        // Repeats a short list: "3,5" becomes 3, 5, 3, 5, so the sides get 3 and the bottom and
        // top 5.
        for (int side = 0; side < 4; ++side) border[side] = line.ToNumber(numbers[side % numbers.size()]);
        return border;
    }

    Palette _palette;
    ScriptFile _file;
};

void AddPictureJobs(Build& build) {
    for (const std::string& path : build.List("pictures", ".pic")) {
        // The path is captured by value, so the job doesn't depend on the list that this loop
        // walks.
        build.AddJob(path, [path](Job& job) { EmitAtlas(job, Stem(path), PaintFile(job, path)); });
    }
}

TARNWICK_STEP(AddPictureJobs);

}  // namespace

std::vector<AtlasPicture> PaintFile(Job& job, const std::string& path) {
    Reader reader(job);
    reader.Include(path);
    return std::move(reader.Pictures);
}

}  // namespace tarnwick::compiler::pictures
