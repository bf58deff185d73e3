/*
 * Reads boxes measured in pixels, places their unfolded sides on one picture and builds a textured
 * mesh from them. Read collects the boxes, Layout then gives each its place on the picture, and
 * MakeMesh uses those places through Area, so the three must run in that order. FrameOf and Area
 * describe the same six faces, one in space and one on the picture, and have to agree on which way
 * each lies.
 */
#include "compiler/models/BoxModel.h"

#include <fmt/format.h>

#include "engine/base/Error.h"
#include "engine/base/Text.h"

namespace tarnwick::compiler::models {
namespace {

/// How a face lies: outward, and the picture's right and down as seen from outside.
struct FaceFrame {
    // Right cross Down is Normal for all six faces, so the corners in MakeMesh go round each of
    // them in the same direction.
    glm::ivec3 Normal, Right, Down;
};

// The sides share a downward axis. The lower edge of the top and the upper edge of the bottom both
// meet the front.
FaceFrame FrameOf(Face face) {
    switch (face) {
        case Face::Right: return {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
        case Face::Front: return {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}};
        case Face::Left: return {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}};
        case Face::Back: return {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}};
        case Face::Top: return {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        case Face::Bottom: return {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}};
    }
    return {};
}

// The axis has a single 1 or -1, and its sign is dropped: a size of (4, 6, 2) along (0, 0, -1)
// gives 2.
float Along(Vector3 size, glm::ivec3 axis) {
    return glm::dot(size, glm::abs(Vector3(axis)));
}

// A star counts only at the end: "arm*" matches "arm" and "arm_left", while "*" matches all names.
bool Matches(std::string_view name, std::string_view pattern) {
    if (pattern.ends_with('*')) return name.starts_with(pattern.substr(0, pattern.size() - 1));
    return name == pattern;
}

}  // namespace

// The four sides lie in a row, with the top and bottom above them. A box of 4 x 6 x 2 at (0, 0)
// has its front at (2, 2), its back at (8, 2) and its top at (2, 0), and takes up 12 x 8 pixels in
// all.
render::Region Box::Area(Face face) const {
    const int x = Size.x, y = Size.y, z = Size.z;
    switch (face) {
        case Face::Right: return {Net.x, Net.y + z, z, y};
        case Face::Front: return {Net.x + z, Net.y + z, x, y};
        case Face::Left: return {Net.x + z + x, Net.y + z, z, y};
        case Face::Back: return {Net.x + 2 * z + x, Net.y + z, x, y};
        case Face::Top: return {Net.x + z, Net.y, x, z};
        case Face::Bottom: return {Net.x + z + x, Net.y, x, z};
    }
    return {};
}

void BoxSet::Read(Arguments& line, const std::string& bone) {
    // The origin is kept so that MakeMesh can still name the line when the bone turns out to be
    // missing.
    Box box{.Name = line.Word(), .Bone = bone, .Origin = line.Origin()};
    for (int axis = 0; axis < 3; ++axis) {
        const float pixels = line.Number();
        box.Size[axis] = Round(pixels);
        // A side of 2.5 differs from its rounded value and is refused, as the net is cut in whole
        // pixels.
        if (box.Size[axis] < 1 || static_cast<float>(box.Size[axis]) != pixels) {
            line.Fail("a box's sides are whole numbers of pixels, at least 1");
        }
    }
    const std::string at = line.Option("at", "0,0,0");
    const std::vector<std::string_view> numbers = Split(at, ',');
    if (numbers.size() != 3) line.Fail("\"at\" takes three numbers, such as at=0,4.5,0");
    for (int axis = 0; axis < 3; ++axis) box.Centre[axis] = line.ToNumber(Trim(numbers[axis]));
    box.Grow = line.Option("grow", 0.0f);
    box.IsOuter = line.Flag("outer");
    if (box.Grow < 0) line.Fail("\"grow\" cannot be negative");
    if (std::ranges::count(Boxes, box.Name, &Box::Name))
        line.Fail(fmt::format("there is a box \"{}\" already", box.Name));
    Boxes.push_back(std::move(box));
}

// Fills rows from left to right in the order of the boxes, so a box added at the end moves none of
// the others. On a picture 64 wide, nets of 32, 24 and 16 put the third in a new row, as 56 + 16
// is 72.
void BoxSet::Layout(std::string_view origin) {
    glm::ivec2 cursor{0};
    int rowHeight = 0;
    for (Box& box : Boxes) {
        const glm::ivec2 size = box.NetSize();
        if (cursor.x + size.x > PictureSize.x) cursor = {0, cursor.y + rowHeight}, rowHeight = 0;
        // Checks the width again, since a net wider than the picture does not fit even in a fresh
        // row.
        if (cursor.x + size.x > PictureSize.x || cursor.y + size.y > PictureSize.y) {
            throw Error("{}: the boxes do not fit a picture of {} x {} pixels; \"{}\" is the first left out", origin,
                        PictureSize.x, PictureSize.y, box.Name);
        }
        box.Net = cursor;
        cursor.x += size.x;
        rowHeight = std::max(rowHeight, size.y);
    }
}

// The result follows the order of the parts, then that of the boxes, and lists a box once:
// "arm_left,arm*" puts arm_left first. The pointers lead into Boxes, so they do not survive the
// adding of a box.
std::vector<const Box*> BoxSet::Select(std::string_view pattern, const Arguments& line) const {
    std::vector<const Box*> found;
    for (const std::string_view part : Split(pattern, ',')) {
        const size_t before = found.size();
        for (const Box& box : Boxes) {
            if (Matches(box.Name, Trim(part)) && std::ranges::find(found, &box) == found.end()) found.push_back(&box);
        }
        if (found.size() == before) line.Fail(fmt::format("no box is named \"{}\"", Trim(part)));
    }
    return found;
}

render::Mesh BoxSet::MakeMesh(const std::string& texture, const std::vector<std::string>& bones) const {
    render::Mesh mesh;
    mesh.Bones = bones;
    const Vector2 picture = PictureSize;
    // The inner boxes make up the first part and the outer ones the second, as the two are drawn
    // with different settings.
    for (const bool outer : {false, true}) {
        for (const Box& box : Boxes) {
            if (box.IsOuter != outer) continue;
            std::uint8_t bone = 0;
            if (!bones.empty()) {
                const auto found = std::ranges::find(bones, box.Bone);
                if (found == bones.end()) throw Error("{}: there is no bone \"{}\"", box.Origin, box.Bone);
                // The index is kept in eight bits, so there may be at most 256 bones.
                bone = static_cast<std::uint8_t>(found - bones.begin());
            }
            // Growing changes the shape but not the net: a side of 8 with a grow of 0.5 becomes 9
            // wide and still shows 8 pixels.
            const Vector3 half = Vector3(box.Size) / 2.0f + box.Grow;
            for (const Face face : kFaces) {
                const FaceFrame frame = FrameOf(face);
                const render::Region area = box.Area(face);
                const Vector3 centre = box.Centre + Vector3(frame.Normal) * Along(half, frame.Normal);
                const Vector3 right = Vector3(frame.Right) * Along(half, frame.Right);
                const Vector3 down = Vector3(frame.Down) * Along(half, frame.Down);
                // Both arguments run from 0 to 1 across the picture; for the position they are
                // stretched to -1 to 1 about the face's centre.
                const auto corner = [&](float across, float below) {
                    return render::Vertex{
                        .Position = (centre + right * (across * 2 - 1) + down * (below * 2 - 1)) * Pixel,
                        .Normal = frame.Normal,
                        .Uv = Vector2(area.X + area.Width * across, area.Y + area.Height * below) / picture,
                        .Bone = bone};
                };
                mesh.AddQuad({corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)});
            }
        }
        mesh.EndPart({.MainTexture = {texture},
                      .Blending = outer ? render::Blend::Cutout : render::Blend::Opaque,
                      .IsDoubleSided = outer});
    }
    return mesh;
}

}  // namespace tarnwick::compiler::models
