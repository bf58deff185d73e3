/*
 * Reads shapes and colours from the words of a line. ReadShape picks a reader from a table by the
 * shape's name, and that reader takes its numbers in a fixed order and returns an Outline. Palette
 * keeps named lists of colours and turns a text such as "red>blue-20" into the stops of a
 * gradient.
 */
#include "compiler/pictures/Shapes.h"

#include "engine/base/Error.h"
#include "engine/base/Text.h"

namespace tarnwick::compiler::pictures {
namespace {

Vector2 ReadPoint(Arguments& line) {
    const float x = line.Number();
    return {x, line.Number()};
}

Outline ReadBox(Arguments& line) {
    const Vector2 centre = ReadPoint(line), size = ReadPoint(line);
    return {{RoundedBox(centre, size, line.HasWord() ? line.Number() : 0)}};
}

Outline ReadCircle(Arguments& line) {
    const Vector2 centre = ReadPoint(line);
    const float radius = line.Number();
    // A second radius makes an ellipse; without one it is a circle.
    return {{Arc(centre, {radius, line.HasWord() ? line.Number() : radius}, 0, 360)}};
}

Outline ReadArc(Arguments& line) {
    const Vector2 centre = ReadPoint(line);
    const float radius = line.Number();
    const Vector2 angles = ReadPoint(line);
    // The last number is the full width, of which Grow takes half for either side: width 6 gives
    // 3.
    return {{Arc(centre, Vector2(radius), angles.x, angles.y)}, false, line.Number() / 2};
}

Outline ReadStar(Arguments& line) {
    const Vector2 centre = ReadPoint(line), radii = ReadPoint(line);
    return {{Star(centre, Round(line.Number()), radii.x, radii.y)}};
}

/// Points, of which one after "q" and two after "c" are the controls of a curve.
Contour ReadContour(Arguments& line) {
    // The first point is required, because a curve starts from the contour's present end.
    Contour contour{ReadPoint(line)};
    while (line.HasWord()) {
        const std::string word = line.Word();
        if (word == "q" || word == "c") {
            // Counts the end point too: "q" is followed by two points and "c" by three.
            Contour controls(word == "q" ? 2 : 3);
            for (Vector2& control : controls) control = ReadPoint(line);
            AddCurve(contour, controls);
        } else {
            // The word already taken is x, so only y is still to be read.
            contour.emplace_back(line.ToNumber(word), line.Number());
        }
    }
    return contour;
}

Outline ReadPolygon(Arguments& line) {
    return {{ReadContour(line)}};
}

Outline ReadLine(Arguments& line) {
    const float width = line.Number();
    return {{ReadContour(line)}, false, width / 2};
}

template <class Trace>
Outline ReadLettering(Arguments& line, Trace trace) {
    const std::string word = line.Word();
    const Vector2 centre = ReadPoint(line);
    const float size = line.Number();
    Outline outline;
    // The glyph code knows nothing of the line, so its errors are reported again through the line.
    try {
        outline = trace(word, size);
    } catch (const Error& error) {
        line.Fail(error.what());
    }
    // The lettering comes centred on the origin and is moved to its place here.
    for (Contour& contour : outline.Contours) {
        for (Vector2& point : contour) point += centre;
    }
    return outline;
}

Outline ReadGlyph(Arguments& line) {
    return ReadLettering(line, IconOutline);
}

Outline ReadText(Arguments& line) {
    // Read up front, since the callback gets only the text and the size.
    const float spacing = line.Option("spacing", 0.0f);
    return ReadLettering(line, [=](std::string_view text, float size) { return TextOutline(text, size, spacing); });
}

// Both IsShape and ReadShape go by this table, so an entry here is enough to make a word a shape,
// also for the painter's choice between shapes and groups.
const std::map<std::string_view, Outline (*)(Arguments&)> kReaders = {
    {"box", ReadBox},      {"circle", ReadCircle}, {"arc", ReadArc},     {"star", ReadStar},
    {"poly", ReadPolygon}, {"line", ReadLine},     {"glyph", ReadGlyph}, {"text", ReadText}};

// The amount is a fraction, 0.5 for "/50". That sign multiplies the opacity, while the other two
// keep it.
Color Adjusted(Color colour, char how, float amount) {
    if (how == '/') return colour.WithAlpha(colour.A * amount);
    if (how == '+') return Lerp(colour, Colors::White.WithAlpha(colour.A), amount);
    // The weaker channels fall faster, so that a darker colour is richer and not muddy.
    const auto darken = [amount](float channel) { return std::pow(channel, 1 + 1.5f * amount) * (1 - 0.75f * amount); };
    return {darken(colour.R), darken(colour.G), darken(colour.B), colour.A};
}

}  // namespace

bool IsShape(std::string_view kind) {
    return kReaders.contains(kind);
}

Outline ReadShape(std::string_view kind, Arguments& line) {
    if (!IsShape(kind)) line.Fail(fmt::format("\"{}\" is not a shape", kind));
    Outline outline = kReaders.at(kind)(line);
    // Added and not assigned, because arcs and lines already hold half their width here.
    outline.Grow += line.Option("grow", 0.0f);
    return outline;
}

void Palette::Define(Arguments& line) {
    const std::string name = line.Word();
    // The colours are read before the name is entered, so a definition can build on earlier names
    // but not on itself.
    if (!_named.emplace(name, Read(line.Word(), line)).second) line.Fail(fmt::format("\"{}\" is defined twice", name));
}

std::vector<Color> Palette::Read(std::string_view text, const Arguments& line) const {
    constexpr std::string_view kAdjustments = "+-/";
    std::vector<Color> stops;
    for (const std::string_view stop : Split(text, '>')) {
        size_t sign = stop.find_first_of(kAdjustments);
        const auto named = _named.find(stop.substr(0, sign));
        // A name may stand for several colours; they are then adjusted alike and inserted as
        // several stops.
        std::vector<Color> colours =
            named != _named.end() ? named->second : std::vector{line.ToColour(stop.substr(0, sign))};
        while (sign != stop.npos) {
            // Signs apply from left to right. In "blue-20/50" the first amount ends at the "/" and
            // gives 0.2; for the last one next is npos, and substr stops at the end of the text.
            const size_t next = stop.find_first_of(kAdjustments, sign + 1);
            const float amount = line.ToNumber(stop.substr(sign + 1, next - sign - 1)) / 100;
            for (Color& colour : colours) colour = Adjusted(colour, stop[sign], amount);
            sign = next;
        }
        stops.insert(stops.end(), colours.begin(), colours.end());
    }
    return stops;
}

}  // namespace tarnwick::compiler::pictures
