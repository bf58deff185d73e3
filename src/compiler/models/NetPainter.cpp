/*
 * Paints the picture of a laid out set of boxes by running script statements in order. Declare
 * stores macros, colours and keys, while Paint hands each statement to Run, which passes
 * declarations on, paints the commands it knows, and treats other words as macros, whose bodies
 * come back through Paint. Declarations outlive a Restart, so one painter can make several
 * pictures from them. Later statements overwrite the pixels of earlier ones, so the order of a
 * script matters.
 */
#include "compiler/models/NetPainter.h"

#include <fmt/format.h>

#include "engine/base/Text.h"

namespace tarnwick::compiler::models {
namespace {

/// Solid boxes start this colour, so that nothing unpainted is a hole.
constexpr Color kUnpainted{0.5f, 0.5f, 0.5f};
/// How much each pixel's brightness varies by default: no surface is one flat colour.
constexpr float kUsualNoise = 0.05f;

// Searched by word, so the order here does not matter.
constexpr std::array<std::pair<std::string_view, Face>, 6> kFaceNames{{{"right", Face::Right},
                                                                       {"front", Face::Front},
                                                                       {"left", Face::Left},
                                                                       {"back", Face::Back},
                                                                       {"top", Face::Top},
                                                                       {"bottom", Face::Bottom}}};

/// One name or several joined by ",".
std::optional<std::vector<Face>> FacesNamed(std::string_view words) {
    // One unknown name rejects the whole list, which tells the caller that the word is no list of
    // faces. Groups mix with names: "sides,top" gives five faces. A face named twice is kept
    // twice.
    std::vector<Face> faces;
    for (const std::string_view word : Split(words, ',')) {
        if (word == "all") {
            faces.insert(faces.end(), kFaces.begin(), kFaces.end());
        } else if (word == "sides") {
            faces.insert(faces.end(), {Face::Right, Face::Front, Face::Left, Face::Back});
        } else {
            const auto named = std::ranges::find(kFaceNames, word, &std::pair<std::string_view, Face>::first);
            if (named == kFaceNames.end()) return std::nullopt;
            faces.push_back(named->second);
        }
    }
    return faces;
}

/// The same for the same pixel in every build: from -1 to 1.
float Grain(int x, int y) {
    // The coordinates are made unsigned first, so that the multiplications wrap round instead of
    // overflowing.
    std::uint32_t hash = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    hash = (hash ^ (hash >> 13)) * 1274126177u;
    // Takes 16 bits from the middle of the hash, 0 to 65535, and scales them to 0 to 2 before the
    // 1 is taken off. Pixel 0,0 hashes to 0 and so gets -1.
    return static_cast<float>(hash >> 8 & 0xFFFF) / 32767.5f - 1;
}

// Needs at least one stop. The stops are spread evenly: of three, 0.75 gives place 1.5, halfway
// from the second to the third.
Color Gradient(const std::vector<Color>& stops, float at) {
    // A single stop has no pair to blend, and the subtraction of 2 below would wrap round.
    if (stops.size() == 1) return stops.front();
    const float place = Clamp01(at) * static_cast<float>(stops.size() - 1);
    // Held to the last pair, so that 1 gives the last stop in full instead of reading past the
    // end.
    const size_t first = std::min(static_cast<size_t>(place), stops.size() - 2);
    return Lerp(stops[first], stops[first + 1], place - static_cast<float>(first));
}

}  // namespace

NetPainter::NetPainter(Job& job, const BoxSet& boxes) : _job(job), _boxes(boxes) {
    Restart();
}

// Starts a fresh picture and greys the nets of solid boxes. Outer boxes are skipped and stay as
// the new image has them. The nets must be laid out by now, as their areas come from there.
void NetPainter::Restart() {
    _picture = render::Image(_boxes.PictureSize.x, _boxes.PictureSize.y);
    for (const Box& box : _boxes.Boxes) {
        if (box.IsOuter) continue;
        for (const Face face : kFaces) {
            const render::Region area = box.Area(face);
            for (int y = area.Y; y < area.Y + area.Height; ++y) {
                for (int x = area.X; x < area.X + area.Width; ++x) _picture.At(x, y) = render::Pixel::From(kUnpainted);
            }
        }
    }
}

// Takes statements that put nothing on the picture. Any painting command fails here, which also
// keeps painting out of the top level of included parts.
void NetPainter::Declare(const Statement& statement) {
    if (statement.Words.front() == "define") {
        _macros.Define(statement);
        return;
    }
    Arguments line(statement, {});
    if (line.Command() == "include") {
        const std::string path = fmt::format("models/parts/{}.part", line.Word());
        line.RequireAllUsed();
        // A part is read once for each painter. Its path is noted before its statements run, so
        // two parts that include each other come to an end instead of calling back and forth.
        if (std::ranges::count(_included, path)) return;
        _included.push_back(path);
        for (const Statement& shared : ParseScript(_job.Read(path), path)) Declare(shared);
        return;
    }
    if (line.Command() == "colour") {
        _palette.Define(line);
    } else if (line.Command() == "key") {
        const std::string key = line.Word();
        // In a row of keys "." leaves a pixel as it is and "_" empties it, so neither can stand
        // for a colour. The size is in bytes, so a character of several bytes is refused.
        if (key.size() != 1 || key == "." || key == "_") line.Fail("a key is one character other than . and _");
        // A key declared again takes the new colour for the rows that follow; those painted
        // already keep the old one.
        _keys[key[0]] = ReadColour(line, line.Word());
    } else {
        line.Fail(fmt::format("\"{}\" paints, so it belongs inside a picture", line.Command()));
    }
    line.RequireAllUsed();
}

void NetPainter::Paint(const std::vector<Statement>& statements, const Variables& variables) {
    for (const Statement& statement : statements) Run(statement, variables);
}

// For places that take one flat colour: when the text gives several, the first is used.
Color NetPainter::ReadColour(Arguments& line, std::string_view text) const {
    return _palette.Read(text, line).front();
}

// The three channels share one factor, so the noise changes brightness and not hue, and alpha is
// left alone. With noise 0.05, pixel 0,0 has grain -1 and is multiplied by 0.95. The grain depends
// on the place on the picture, so painting a pixel again gives it the same grain.
void NetPainter::Put(int x, int y, Color colour, float noise) {
    const float factor = 1 + noise * Grain(x, y);
    colour = {colour.R * factor, colour.G * factor, colour.B * factor, colour.A};
    _picture.At(x, y) = render::Pixel::From(colour);
}

void NetPainter::Run(const Statement& statement, const Variables& variables) {
    if (statement.Words.front() == "define") {
        _macros.Define(statement);
        return;
    }
    Arguments line(statement, variables);
    const std::string& command = line.Command();
    if (command == "colour" || command == "key" || command == "include") {
        Declare(statement);
        return;
    }
    // Any other word is taken as the name of a macro. Its body runs through Paint with the
    // variables of this call, so macros can use the painting commands and other macros.
    if (command != "fill" && command != "band" && command != "rows" && command != "clear") {
        _macros.Call(line, [this](const auto& body, const Variables& set) { Paint(body, set); });
        line.RequireAllUsed();
        return;
    }

    const std::vector<const Box*> boxes = _boxes.Select(line.Word(), line);
    // The words up to the first that is not a face name faces; the rest is for the command.
    std::vector<Face> faces;
    std::vector<std::string> rest;
    // In `fill body front,top red` the faces are front and top, and "red" is left for the command.
    // Once a word is not a list of faces, the ones after it are not tried, so in `fill body red
    // front` the last word is left over and fails at the end.
    while (line.HasWord()) {
        const std::string word = line.Word();
        const auto named = rest.empty() ? FacesNamed(word) : std::nullopt;
        if (named) {
            faces.insert(faces.end(), named->begin(), named->end());
        } else {
            rest.push_back(word);
        }
    }
    // Takes the next leftover word, or fails saying what the command lacks.
    const auto next = [&](std::string_view what) {
        if (rest.empty()) line.Fail(fmt::format("\"{}\" needs {}", command, what));
        std::string word = std::move(rest.front());
        rest.erase(rest.begin());
        return word;
    };

    if (command == "fill" || command == "clear") {
        if (faces.empty()) faces.assign(kFaces.begin(), kFaces.end());
        // Clearing is a fill with one transparent colour and no noise; it takes no word for a
        // colour, so one given to it is left over and fails.
        const std::vector<Color> stops =
            command == "fill" ? _palette.Read(next("a colour"), line) : std::vector{Color{0, 0, 0, 0}};
        const float noise = command == "fill" ? line.Option("noise", kUsualNoise) : 0;
        const float shade = line.Option("shade", 0.0f);
        const float edge = line.Option("edge", 0.0f);
        for (const Box* box : boxes) {
            for (const Face face : faces) {
                const render::Region area = box->Area(face);
                for (int y = 0; y < area.Height; ++y) {
                    // Runs from 0 in the top row to 1 in the last. A face one row high stays at 0,
                    // which avoids dividing by zero.
                    const float along = area.Height > 1 ? static_cast<float>(y) / (area.Height - 1) : 0;
                    const bool isSide = face != Face::Top && face != Face::Bottom;
                    // Sides darken downward, the bottom takes the full shade and the top none.
                    // With shade=0.4, a side of five rows is multiplied by 1, 0.9, 0.8, 0.7 and
                    // 0.6, and the whole bottom by 0.6.
                    const float dim = 1 - shade * (isSide ? along : face == Face::Bottom ? 1 : 0);
                    Color colour = Gradient(stops, along);
                    colour = {colour.R * dim, colour.G * dim, colour.B * dim, colour.A};
                    for (int x = 0; x < area.Width; ++x) {
                        const bool isEdge = x == 0 || y == 0 || x == area.Width - 1 || y == area.Height - 1;
                        // Comes on top of the shade: edge=0.2 in a row dimmed to 0.6 leaves 0.48.
                        // A face one pixel wide or high is all edge.
                        const float rim = isEdge ? 1 - edge : 1;
                        Put(area.X + x, area.Y + y, {colour.R * rim, colour.G * rim, colour.B * rim, colour.A}, noise);
                    }
                }
            }
        }
    } else if (command == "band") {
        if (!faces.empty()) line.Fail("a band goes round the four sides; it takes no faces");
        const int from = Round(line.ToNumber(next("the first row")));
        const int to = Round(line.ToNumber(next("the last row")));
        const Color colour = ReadColour(line, next("a colour"));
        const float noise = line.Option("noise", kUsualNoise);
        for (const Box* box : boxes) {
            const int height = box->Size.y;
            // Negative rows count from the bottom, for each box by its own height: on 12 rows, -2
            // to -1 are rows 10 and 11, and 0 to -1 is the full height.
            const int first = from < 0 ? height + from : from, last = to < 0 ? height + to : to;
            if (first < 0 || last >= height || first > last) {
                line.Fail(
                    fmt::format("rows {} to {} are not within the {} rows of \"{}\"", from, to, height, box->Name));
            }
            // The same rows on all four sides make the band meet at the corners.
            for (const Face face : {Face::Right, Face::Front, Face::Left, Face::Back}) {
                const render::Region area = box->Area(face);
                for (int y = first; y <= last; ++y) {
                    for (int x = 0; x < area.Width; ++x) Put(area.X + x, area.Y + y, colour, noise);
                }
            }
        }
    } else {
        if (faces.empty()) line.Fail("rows need a face");
        // The corner's views point into this string, so it must outlive them.
        const std::string at = line.Option("at", "0,0");
        const std::vector<std::string_view> corner = Split(at, ',');
        if (corner.size() != 2) line.Fail("\"at\" takes two numbers, such as at=1,2");
        const glm::ivec2 offset{Round(line.ToNumber(corner[0])), Round(line.ToNumber(corner[1]))};
        const float noise = line.Option("noise", 0.0f);
        // A bare word that names no face, so it landed among the leftovers. It is erased once
        // seen, or the check at the end would refuse it.
        const bool mirror = std::ranges::count(rest, "mirror") > 0;
        std::erase(rest, "mirror");
        if (statement.Block.empty()) line.Fail("rows need a block of rows");
        for (const Box* box : boxes) {
            for (const Face face : faces) {
                const render::Region area = box->Area(face);
                for (size_t row = 0; row < statement.Block.size(); ++row) {
                    const Statement& grid = statement.Block[row];
                    if (grid.Words.size() != 1 || !grid.Block.empty()) {
                        throw Error("{}: a row is one word of keys", grid.Origin);
                    }
                    const std::string& keys = grid.Words.front();
                    const int y = offset.y + static_cast<int>(row);
                    for (size_t column = 0; column < keys.size(); ++column) {
                        // Mirrored, the offset and the columns count from the right: on a face 8
                        // wide with offset 1, the first key goes to 6 instead of 1.
                        const int x = mirror ? area.Width - 1 - offset.x - static_cast<int>(column)
                                             : offset.x + static_cast<int>(column);
                        // Tested before the key is looked at, so even a "." must lie on the face.
                        // Without the test a long row would paint over neighbouring parts of the
                        // picture.
                        if (x < 0 || y < 0 || x >= area.Width || y >= area.Height) {
                            throw Error("{}: the row runs off the {} x {} face of \"{}\"", grid.Origin, area.Width,
                                        area.Height, box->Name);
                        }
                        const char key = keys[column];
                        if (key == '.') continue;
                        if (key == '_') {
                            // Written directly instead of through Put, as there is no colour to
                            // vary.
                            _picture.At(area.X + x, area.Y + y) = {};
                            continue;
                        }
                        const auto found = _keys.find(key);
                        if (found == _keys.end()) throw Error("{}: \"{}\" is not a key", grid.Origin, key);
                        Put(area.X + x, area.Y + y, found->second, noise);
                    }
                }
            }
        }
    }
    // Words that no command took fail here, and so do options that were not read, so a misspelt
    // one is not passed over in silence.
    if (!rest.empty()) line.Fail(fmt::format("\"{}\" does not take \"{}\"", command, rest.front()));
    line.RequireAllUsed();
}

}  // namespace tarnwick::compiler::models
