/*
 * Draws small still pictures of models with a software rasteriser. The scene form of DrawPreview
 * turns the figure's boxes and its armour pieces into meshes with placements and hands them to the
 * mesh form, which does the drawing. That one gathers triangles in the preview's space, turns them
 * into view axes, fills a colour and a depth buffer at three samples per pixel side, averages the
 * samples and lays the outline under the result. Nothing is kept between calls.
 */
#include "compiler/models/Preview.h"

#include <limits>

namespace tarnwick::compiler::models {
namespace {

/// Each preview pixel is the mean of this many squared.
constexpr int kSamples = 3;
/// Clear space around the figure, as a share of the side.
constexpr float kMargin = 0.06f;
constexpr Color kInk{0.04f, 0.08f, 0.2f};
/// A figure without a skin, under its armour.
constexpr Color kMannequin{0.58f, 0.64f, 0.76f};
// Counted in preview pixels, not samples, so the outline is equally wide at either preview size.
constexpr float kOutlinePixels = 2.2f;

// Corners start in the preview's space and are overwritten with right, up and depth once the view
// is known, while Normal stays in the preview's space.
struct Triangle {
    std::array<Vector3, 3> Corners;
    std::array<Vector2, 3> Uvs;
    Vector3 Normal;
    const render::Image* Picture;
    bool IsCutout;
    bool IsMannequin;
};

void AddMesh(const render::Mesh& mesh, const std::function<Matrix(std::uint8_t)>& placement,
             const render::Image* picture, bool isMannequin, std::vector<Triangle>& triangles) {
    for (const render::Mesh::Part& part : mesh.Parts) {
        const bool isCutout = part.Surface.Blending == render::Blend::Cutout;
        if (isMannequin && isCutout) continue;
        // An incomplete last triple is dropped: an IndexCount of 7 gives two triangles.
        for (std::uint32_t i = part.FirstIndex; i + 2 < part.FirstIndex + part.IndexCount; i += 3) {
            Triangle triangle{.Picture = picture, .IsCutout = isCutout, .IsMannequin = isMannequin};
            for (int corner = 0; corner < 3; ++corner) {
                const render::Vertex& vertex = mesh.Vertices[mesh.Indices[i + corner]];
                const Matrix matrix = placement(vertex.Bone);
                triangle.Corners[corner] = matrix * Vector4(vertex.Position, 1);
                triangle.Uvs[corner] = vertex.Uv;
                // The 0 keeps translation out of the normal. Each corner overwrites the one
                // before, so the third corner's normal lights the whole triangle.
                triangle.Normal = Normalized(Vector3(matrix * Vector4(vertex.Normal, 0)));
            }
            triangles.push_back(triangle);
        }
    }
}

Color Texel(const Triangle& triangle, Vector2 uv) {
    if (triangle.IsMannequin || !triangle.Picture) return kMannequin;
    const render::Image& picture = *triangle.Picture;
    // A uv of 1 would land one past the end: at width 64 it gives 64, which the clamp brings back
    // to 63.
    const int x = std::clamp(static_cast<int>(uv.x * picture.Width), 0, picture.Width - 1);
    const int y = std::clamp(static_cast<int>(uv.y * picture.Height), 0, picture.Height - 1);
    return picture.At(x, y).ToColor();
}

}  // namespace

AtlasPicture DrawPreview(const PreviewScene& scene, const PreviewCamera& camera, const std::string& name, int side) {
    const ModelSource& figure = *scene.Figure;
    std::vector<render::Mesh> meshes{figure.Boxes.MakeMesh("", figure.MeshBones)};
    // Placements must start empty here, because its default holds one identity matrix that would
    // shift the index of each bone by one.
    std::vector<PreviewMesh> shown{{.Mesh = nullptr, .Placements = {}, .Picture = scene.Skin}};
    for (const std::string& bone : figure.MeshBones) {
        // For a bone the skeleton lacks, Find gives -1 and WorldMatrix then returns the identity.
        shown[0].Placements.push_back(figure.Bones.WorldMatrix(figure.Bones.Find(bone)));
    }
    if (scene.Armor) {
        for (const ArmorSource::Piece& piece : scene.Armor->Pieces) {
            BoxSet boxes = scene.Armor->Picture;
            // Each piece works on its own copy of the armour's boxes, cut down to those on its
            // bone.
            std::erase_if(boxes.Boxes, [&](const Box& box) { return box.Bone != piece.Bone; });
            meshes.push_back(boxes.MakeMesh("", {}));
            shown.push_back({.Placements = {figure.Bones.WorldMatrix(figure.Bones.Find(piece.Bone))},
                             .Picture = scene.ArmorPicture});
        }
    }
    // The pointers are taken only now, since each push_back above may move the meshes. Both lists
    // were filled in step, so index i matches.
    for (size_t i = 0; i < shown.size(); ++i) shown[i].Mesh = &meshes[i];
    return DrawPreview(shown, camera, name, side);
}

AtlasPicture DrawPreview(const std::vector<PreviewMesh>& meshes, const PreviewCamera& camera, const std::string& name,
                         int side) {
    std::vector<Triangle> triangles;
    for (const PreviewMesh& shown : meshes) {
        AddMesh(
            *shown.Mesh,
            [&](std::uint8_t bone) {
                // A single placement serves the whole mesh, whatever bone its vertices name, as
                // for armour pieces. Otherwise a bone past the end throws.
                return shown.Placements.size() == 1 ? shown.Placements[0] : shown.Placements.at(bone);
            },
            shown.Picture, !shown.Picture, triangles);
    }

    // Where each point lands: right, up and away from the eye.
    const Quaternion view = Euler(camera.Pitch, camera.Yaw, 0);
    // The three axes are at right angles and of unit length, so a dot product with each gives a
    // point's view coordinates.
    const Vector3 right = view * kRight, up = view * kUp, away = view * kForward;
    render::Bounds extent;
    for (Triangle& triangle : triangles) {
        for (Vector3& corner : triangle.Corners) {
            corner = {glm::dot(corner, right), glm::dot(corner, up), glm::dot(corner, away)};
            extent.Add(corner);
        }
    }
    const Vector3 size = extent.Size();
    const float bottom = extent.Min.y + size.y * camera.From, top = extent.Min.y + size.y * camera.To;
    const int samples = side * kSamples;
    // The tighter of width and chosen height decides. For a figure 1 wide and 2 high, shown whole
    // at side 96, this is 288 * 0.88 / 2 = 126.72 samples per unit.
    const float scale = samples * (1 - 2 * kMargin) / std::max(size.x, top - bottom);
    const Vector2 centre{extent.Center().x, (bottom + top) / 2};
    // Built from the view's own axes, so the light comes from the upper left, on the viewer's
    // side, whatever the camera's angles.
    const Vector3 toSun = Normalized(-right * 0.35f + up * 0.75f - away * 0.55f);

    std::vector<Color> colours(static_cast<size_t>(samples) * samples, Color{0, 0, 0, 0});
    std::vector<float> depths(colours.size(), std::numeric_limits<float>::max());
    for (const Triangle& triangle : triangles) {
        std::array<Vector2, 3> screen;
        for (int i = 0; i < 3; ++i) {
            // Image rows run downwards while up is positive, hence the flipped sign for y.
            screen[i] = {(triangle.Corners[i].x - centre.x) * scale + samples / 2.0f,
                         samples / 2.0f - (triangle.Corners[i].y - centre.y) * scale};
        }
        // Twice the triangle's area, with a sign that depends on the winding. Keeping the sign
        // makes the weights below positive inside for both windings.
        const float area = (screen[1].x - screen[0].x) * (screen[2].y - screen[0].y) -
                           (screen[2].x - screen[0].x) * (screen[1].y - screen[0].y);
        if (std::abs(area) < 1e-6f) continue;
        const Vector3 normal = {glm::dot(triangle.Normal, right), glm::dot(triangle.Normal, up),
                                glm::dot(triangle.Normal, away)};
        // A face turned away shows only through the holes of an outer layer, from inside.
        const bool isFacing = normal.z < 0;
        if (!isFacing && !triangle.IsCutout) continue;
        // The sun's direction is in the preview's space, so the normal is turned back from view
        // axes.
        const Vector3 worldNormal = right * normal.x + up * normal.y + away * normal.z;
        // Ranges from 0.58 in shadow to 1.1 facing the sun. A face seen from inside is lit by its
        // reversed normal.
        const float light = 0.58f + 0.52f * std::max(0.0f, glm::dot(worldNormal * (isFacing ? 1.0f : -1.0f), toSun));

        // For a triangle wholly off the picture, the first column or row ends up beyond the last,
        // and the loops do not run.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({screen[0].x, screen[1].x, screen[2].x}))));
        const int x1 =
            std::min(samples - 1, static_cast<int>(std::ceil(std::max({screen[0].x, screen[1].x, screen[2].x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({screen[0].y, screen[1].y, screen[2].y}))));
        const int y1 =
            std::min(samples - 1, static_cast<int>(std::ceil(std::max({screen[0].y, screen[1].y, screen[2].y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vector2 point{x + 0.5f, y + 0.5f};
                std::array<float, 3> weights;
                for (int i = 0; i < 3; ++i) {
                    const Vector2 a = screen[(i + 1) % 3], b = screen[(i + 2) % 3];
                    // Each weight is the share of the area opposite its corner, and the three add
                    // up to 1. For corners (0,0), (4,0), (0,4) and the point (0.5,0.5) they are
                    // 0.75, 0.125 and 0.125.
                    weights[i] = ((b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y)) / area;
                }
                if (weights[0] < 0 || weights[1] < 0 || weights[2] < 0) continue;
                // Without perspective, depth and uv change linearly across the triangle, so the
                // plain weights are exact enough for both.
                const float depth = weights[0] * triangle.Corners[0].z + weights[1] * triangle.Corners[1].z +
                                    weights[2] * triangle.Corners[2].z;
                const size_t index = static_cast<size_t>(y) * samples + x;
                // At equal depth the triangle drawn first stays.
                if (depth >= depths[index]) continue;
                const Vector2 uv =
                    triangle.Uvs[0] * weights[0] + triangle.Uvs[1] * weights[1] + triangle.Uvs[2] * weights[2];
                const Color texel = Texel(triangle, uv);
                // Must come before the depth is stored, or a hole would hide whatever is drawn
                // behind it later.
                if (texel.A < 0.5f) continue;
                depths[index] = depth;
                colours[index] = {texel.R * light, texel.G * light, texel.B * light, 1};
            }
        }
    }

    // The mean of each block of samples, then an outline laid under it.
    render::Image picture(side, side);
    std::vector<Color> pixels(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Uncovered samples add zeros, so the mean is premultiplied: 3 covered samples of 9
            // give an alpha of 1/3 and a third of the colour.
            Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Color& sample = colours[static_cast<size_t>(y * kSamples + sy) * samples +
                                                  static_cast<size_t>(x * kSamples + sx)];
                    sum = {sum.R + sample.R, sum.G + sample.G, sum.B + sample.B, sum.A + sample.A};
                }
            }
            constexpr float kCount = kSamples * kSamples;
            pixels[static_cast<size_t>(y) * side + x] = {sum.R / kCount, sum.G / kCount, sum.B / kCount,
                                                         sum.A / kCount};
        }
    }
    const int reach = static_cast<int>(std::ceil(kOutlinePixels));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            float outline = 0;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    if (!picture.Contains(x + dx, y + dy)) continue;
                    // Full strength up to 1.7 pixels away, then fading: 0.7 at distance 2 and
                    // nothing at 3.
                    const float cover = Clamp01(kOutlinePixels + 0.5f - std::hypot(float(dx), float(dy)));
                    // The strongest neighbour counts rather than the sum. It reads the averaged
                    // pixels, which this pass leaves unchanged.
                    outline = std::max(outline, cover * pixels[static_cast<size_t>(y + dy) * side + x + dx].A);
                }
            }
            const Color& own = pixels[static_cast<size_t>(y) * side + x];
            // Premultiplied: the figure over its outline.
            const float alpha = own.A + outline * (1 - own.A);
            const Color mixed{own.R + kInk.R * outline * (1 - own.A), own.G + kInk.G * outline * (1 - own.A),
                              own.B + kInk.B * outline * (1 - own.A), alpha};
            // Divides the alpha back out for storage, and avoids dividing by zero where neither
            // figure nor outline reaches.
            picture.At(x, y) = render::Pixel::From(
                alpha > 0 ? Color{mixed.R / alpha, mixed.G / alpha, mixed.B / alpha, alpha} : Color{0, 0, 0, 0});
        }
    }
    constexpr float kPixelsPerUnit = 2;
    return {.Name = name, .Picture = std::move(picture), .PixelsPerUnit = kPixelsPerUnit};
}

}  // namespace tarnwick::compiler::models
