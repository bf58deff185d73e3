/*
 * Keeps the graphics card's copies of textures and meshes in maps keyed by the life of the
 * original. Bind creates or refreshes a copy and leaves it bound, and TargetOf builds on it to
 * make a texture drawable. Bind stamps each texture with the time that DropUnused last took, and
 * DropUnused compares those stamps to let idle pictures go. It should therefore run once per
 * frame, before the binds.
 */
#include "engine/render/gles/Resources.h"

#include <malloc.h>

#include "engine/base/Error.h"

namespace tarnwick::render::gles {

namespace {

// Location 8 follows the eight of kVertexAttributes. The directions lie tightly packed in a buffer
// of their own.
constexpr std::array<Attribute, 1> kHullAttribute{{{8, 3, GL_FLOAT, 0}}};

// Sets the texture bound to `kind`. A mipmap filter on a texture without levels would make it
// incomplete, and it would sample as black, so hasMipmaps must match what is uploaded.
void SetSampling(GLenum kind, const Texture& texture, bool hasMipmaps) {
    const bool isLinear = texture.Filtering == Filter::Linear;
    const GLint magnify = isLinear ? GL_LINEAR : GL_NEAREST;
    // Blending two levels would double the cost of every distant pixel.
    const GLint shrink = !hasMipmaps ? magnify : isLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    const GLint wrap = texture.Wrapping == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(kind, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(kind, GL_TEXTURE_MIN_FILTER, shrink);
    glTexParameteri(kind, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(kind, GL_TEXTURE_WRAP_T, wrap);
}

void UploadPixels(GLenum kind, const Texture& texture, const Image& picture, bool hasMipmaps) {
    const glm::ivec2 size = texture.Size();
    // A null pointer makes GL allocate the storage and leave its contents undefined, as a texture
    // that is only drawn into needs.
    const Pixel* pixels = picture.Pixels.empty() ? nullptr : picture.Pixels.data();
    if (kind == GL_TEXTURE_2D_ARRAY) {
        glTexImage3D(kind, 0, GL_RGBA8, size.x, size.y, texture.Layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(kind, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    if (hasMipmaps) glGenerateMipmap(kind);
}

/// The sum of the different normals that meet at each vertex: a box grows evenly, and its faces stay joined.
std::vector<Vector3> HullDirections(const Mesh& mesh) {
    constexpr float kSameNormal = 0.99f;
    // Vertices match when they round to the same 1/4096 step and share a bone, so seams join in
    // spite of tiny differences, while parts that move apart stay separate.
    const auto placeOf = [](const Vertex& vertex) {
        constexpr float kStepsPerMetre = 4096;
        const glm::ivec3 step = glm::round(vertex.Position * kStepsPerMetre);
        return std::array<int, 4>{step.x, step.y, step.z, vertex.Bone};
    };
    std::map<std::array<int, 4>, std::vector<Vector3>> normalsAt;
    for (const Vertex& vertex : mesh.Vertices) {
        std::vector<Vector3>& normals = normalsAt[placeOf(vertex)];
        const auto isSame = [&vertex](Vector3 normal) { return glm::dot(normal, vertex.Normal) > kSameNormal; };
        // Normals within about 8 degrees count once. At a box corner the three faces sum to (1, 1,
        // 1); a face whose two triangles both bring a vertex there would otherwise count double
        // and give (2, 1, 1).
        if (std::ranges::none_of(normals, isSame)) normals.push_back(vertex.Normal);
    }
    std::vector<Vector3> directions;
    for (const Vertex& vertex : mesh.Vertices) {
        Vector3 sum(0);
        for (const Vector3& normal : normalsAt[placeOf(vertex)]) sum += normal;
        // Normals such as (1, 0, 0) and (0.7, 0.7, 0) sum to (1.7, 0.7, 0), which becomes (1, 0.7,
        // 0): no axis moves further than at a box corner.
        directions.push_back(glm::clamp(sum, -1.0f, 1.0f));
    }
    return directions;
}

Painter::HeldTexture HeldTextureOf(const Texture& texture, bool hasMipmaps) {
    Painter::HeldTexture held{texture.Name, texture.Size(), texture.Layers, hasMipmaps};
    size_t pixels = 0;
    // A 4 x 2 texture with mipmaps counts 8 + 2 + 1 = 11 pixels per layer. The short side stays at
    // 1 until the long one gets there.
    for (glm::ivec2 level = held.Size;; level = glm::max(level / 2, 1)) {
        pixels += static_cast<size_t>(level.x) * level.y * held.Layers;
        if (!held.HasMipmaps || (level.x == 1 && level.y == 1)) break;
    }
    held.Bytes = pixels * sizeof(Pixel);
    return held;
}

}  // namespace

Resources::TextureCopy& Resources::Bind(const Texture& texture, bool mayShrink) {
    const GLenum kind = texture.Layers > 1 ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
    TextureCopy& copy = _textures[texture.GetLife()];
    copy.LastUsed = _now;
    glBindTexture(kind, copy.Name);
    const bool needsMipmaps = texture.HasMipmaps && mayShrink;
    // A new copy has no version, which differs from any number, so the first use and a changed
    // texture take the same path.
    if (std::exchange(copy.Version, texture.Version()) != texture.Version()) {
        const std::shared_ptr<const Image> picture = texture.Pixels();
        const std::vector<Pixel>& pixels = picture->Pixels;
        copy.HasPixels = !pixels.empty();
        copy.HasMipmaps = needsMipmaps && copy.HasPixels;
        SetSampling(kind, texture, copy.HasMipmaps);
        UploadPixels(kind, texture, *picture, copy.HasMipmaps);
        copy.IsOpaque = !pixels.empty() && std::ranges::all_of(pixels, [](Pixel pixel) { return pixel.A == 255; });
        // Without pixels the used part is empty, and FlatPass::Paint skips the texture until a
        // camera paints into it and sets the bounds.
        copy.UsedMax = Vector2(pixels.empty() ? 0 : 1);
        // The driver has its own copy now.
        copy.CanComeBack = texture.CanLetGoOfPixels();
        copy.Held = HeldTextureOf(texture, copy.HasMipmaps);
        texture.LetGoOfPixels();
    } else if (needsMipmaps && !copy.HasMipmaps && copy.HasPixels) {
        // First drawn where it does not shrink, and now where it does: the levels are made from the driver's copy.
        copy.HasMipmaps = true;
        // The filter has to change along with the levels, or they would go unused. Once made they
        // stay until the next upload, even when a later call passes mayShrink as false.
        SetSampling(kind, texture, true);
        glGenerateMipmap(kind);
        copy.Held = HeldTextureOf(texture, true);
    }
    return copy;
}

Target Resources::TargetOf(const RenderTexture& texture) {
    // Binding first gives the texture its storage, which the framebuffer needs to be complete.
    TextureCopy& copy = Bind(texture);
    if (!copy.Frame) {
        glBindRenderbuffer(GL_RENDERBUFFER, copy.Depth.emplace());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, texture.Size().x, texture.Size().y);
        glBindFramebuffer(GL_FRAMEBUFFER, copy.Frame.emplace());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy.Name, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *copy.Depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            throw Error("The graphics driver cannot draw into {} x {} pixels", texture.Size().x, texture.Size().y);
        }
        // New storage holds undefined pixels, so it starts out transparent. The new framebuffer
        // stays bound, so callers still have to bind the target they mean to draw into.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    return {*copy.Frame, texture.Size()};
}

void Resources::Bind(const Mesh& mesh, bool withHull) {
    const auto [entry, isNew] = _meshes.try_emplace(mesh.GetLife());
    MeshCopy& copy = entry->second;
    glBindVertexArray(copy.Layout);
    // A mesh is sent once for its life; vertices changed afterwards do not reach the card. Upload
    // leaves the vertex buffer bound for SetAttributes to record.
    if (isNew) {
        Upload<Vertex>(GL_ARRAY_BUFFER, copy.Vertices, mesh.Vertices);
        SetAttributes(kVertexAttributes, sizeof(Vertex));
        Upload<std::uint32_t>(GL_ELEMENT_ARRAY_BUFFER, copy.Indices, mesh.Indices);
    }
    // Made on the first request, with one direction per vertex in mesh order so that the same
    // indices serve. The attribute then stays in the layout for binds without a hull too.
    if (withHull && !copy.Hull) {
        Upload<Vector3>(GL_ARRAY_BUFFER, copy.Hull.emplace(), HullDirections(mesh));
        SetAttributes(kHullAttribute, sizeof(Vector3));
    }
}

std::vector<Painter::HeldTexture> Resources::HeldTextures() const {
    std::vector<Painter::HeldTexture> held;
    held.reserve(_textures.size());
    for (const auto& [life, copy] : _textures) held.push_back(copy.Held);
    return held;
}

void Resources::DropUnused() {
    // Long enough that going back and forth between screens keeps their pictures.
    constexpr std::chrono::seconds kIdle{10};
    // Taken once, so all textures bound in a frame carry the same time.
    _now = std::chrono::steady_clock::now();
    const auto isGone = [](const auto& entry) { return !entry.first->IsAlive; };
    // Counts only pictures dropped for idleness, so the heap is not trimmed when originals merely
    // went away.
    size_t idle = 0;
    std::erase_if(_textures, [&](const auto& entry) {
        const TextureCopy& copy = entry.second;
        // Copies whose pixels cannot be had again, whatever their age, stay until their original
        // is gone.
        const bool isIdle = copy.CanComeBack && _now - copy.LastUsed > kIdle;
        idle += isIdle;
        return isIdle || isGone(entry);
    });
    std::erase_if(_meshes, isGone);
    // The driver's copies are large, and what it frees would otherwise stay with the process.
    if (idle > 0) malloc_trim(0);
}

}  // namespace tarnwick::render::gles
