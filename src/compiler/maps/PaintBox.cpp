/*
 * Collects ramps and patterns and mixes them into paints on demand. Patterns keep the names of
 * ramps and not their colours, so a ramp may come after a pattern that uses it, as long as both
 * are there when Mix needs them. A mixed paint is kept by its recipe and stays as it is, whatever
 * is added later.
 */
#include "compiler/maps/PaintBox.h"

#include "engine/base/Error.h"
#include "engine/base/Text.h"

namespace tarnwick::compiler::maps {

void PaintBox::AddRamp(Arguments& arguments) {
    for (Color& shade : _ramps[arguments.Word()]) shade = arguments.Colour();
}

void PaintBox::AddPattern(Arguments& arguments, const std::vector<Statement>& rows) {
    // A repeated name starts over, so the new rows are not appended to the old cells.
    Pattern& pattern = _patterns[arguments.Word()] = {};
    pattern.Blank.Size = arguments.Option("size", 1.0f);
    // The flags are taken before the ramps, or one of them could be read as the optional second
    // ramp.
    pattern.Blank.Fits = arguments.Flag("fit");
    pattern.Blank.Glows = arguments.Flag("glow");
    pattern.Blank.Flows = arguments.Flag("flow");
    pattern.Ramps[0] = arguments.Word();
    pattern.Ramps[1] = arguments.HasWord() ? arguments.Word() : pattern.Ramps[0];
    if (pattern.Blank.Size <= 0) arguments.Fail("the size must be above 0");
    if (rows.size() != kTileSize) arguments.Fail(fmt::format("a pattern has {} rows", kTileSize));
    for (const Statement& row : rows) {
        const std::string& cells = row.Words.front();
        if (row.Words.size() != 1 || cells.size() != kTileSize || cells.find_first_not_of("01234abcde") != cells.npos) {
            throw Error("{}: a row has {} cells, each 0 to 4 or a to e", row.Origin, kTileSize);
        }
        pattern.Cells += cells;
    }
}

int PaintBox::Mix(const std::string& recipe, const Arguments& user) {
    if (recipe == "none") return Finish::kUndrawn;
    if (const auto known = _mixed.find(recipe); known != _mixed.end()) return known->second;

    const auto names = Split(recipe, ':');
    const auto found = _patterns.find(names[0]);
    if (found == _patterns.end()) user.Fail(fmt::format("there is no pattern \"{}\"", names[0]));
    const Pattern& pattern = found->second;
    if (names.size() > 1 + pattern.Ramps.size()) user.Fail(fmt::format("\"{}\" names too many ramps", recipe));
    const auto ramp = [&](size_t which) {
        // A ramp that the recipe leaves out is the pattern's own: "brick:red" changes the first
        // and keeps the second.
        const std::string_view name = which + 1 < names.size() ? names[which + 1] : pattern.Ramps[which];
        const auto shades = _ramps.find(name);
        if (shades == _ramps.end()) user.Fail(fmt::format("there is no ramp \"{}\"", name));
        return shades->second;
    };
    const auto first = ramp(0), second = ramp(1);

    Paint& paint = _paints.emplace_back(pattern.Blank);
    for (size_t i = 0; i < paint.Pixels.size(); ++i) {
        const char cell = pattern.Cells[i];
        // AddPattern has checked the cells, so the index is 0 to 4: '3' is the fourth shade of the
        // first ramp, 'c' the third of the second.
        const Color pixel = paint.Pixels[i] = cell >= 'a' ? second[cell - 'a'] : first[cell - '0'];
        paint.Average += Vector3(pixel.R, pixel.G, pixel.B) / static_cast<float>(paint.Pixels.size());
    }
    return _mixed[recipe] = static_cast<int>(_paints.size()) - 1;
}

}  // namespace tarnwick::compiler::maps
