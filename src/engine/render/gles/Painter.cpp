#include "engine/render/Painter.h"

#include <malloc.h>

#include <chrono>
#include <map>
#include <optional>

#include "engine/base/Error.h"
#include "engine/input/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Stage.h"
#include "engine/render/gles/FlatPass.h"
#include "engine/render/gles/ScenePass.h"

namespace tarnwick::render {

using gles::Target;

class Painter::Passes {
public:
    explicit Passes(World& world) : _world(world), _stage(world.Get<Stage>()) { _stage.IsPainted = true; }

    Target Screen() const { return {0, _world.Get<input::Device>().ScreenSize}; }
    size_t ResourceCount() const { return _resources.Count(); }
    std::vector<HeldTexture> HeldTextures() const { return _resources.HeldTextures(); }

    void PaintFrame() {
        _resources.DropUnused();
        std::vector<Camera*> cameras = _stage.Cameras;
        std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->Order < b->Order; });
        for (const Camera* camera : cameras) {
            if (camera->TargetTexture) PaintIntoTexture(*camera);
        }

        // A menu that fills the screen spares all the work behind it.
        const Target screen = Screen();
        const std::optional<size_t> cover = _flat.FindCover(_stage.Overlay, screen.Size);
        if (!cover) {
            std::erase_if(cameras, [](const Camera* camera) { return camera->TargetTexture != nullptr; });
            if (cameras.empty() || cameras.front()->Clear == ClearMode::Depth) {
                screen.Bind();
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            for (const Camera* camera : cameras) Paint(*camera, screen);
        }
        _flat.Paint(_stage.Overlay, screen, cover);
        DropUnusedBlurs();
    }

    Image ReadCamera(const Camera& camera) {
        PaintIntoTexture(camera);
        const Target target = _resources.TargetOf(*camera.TargetTexture);
        target.Bind();
        Image image(target.Size.x, target.Size.y);
        glReadPixels(0, 0, target.Size.x, target.Size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
        return image;
    }

private:
    static const BlurEffect* BlurOf(const Camera& camera) {
        const auto* blur = camera.GetNode().FindComponent<BlurEffect>();
        return blur && blur->IsEnabled() ? blur : nullptr;
    }

    void PaintIntoTexture(const Camera& camera) {
        Paint(camera, _resources.TargetOf(*camera.TargetTexture));

        gles::Resources::TextureCopy& texture = _resources.Bind(*camera.TargetTexture);
        const bool clearsToColor = camera.Clear == ClearMode::Color;
        if (camera.Clear != ClearMode::Depth) texture.IsOpaque = !clearsToColor || camera.Background.A >= 1;
        texture.UsedMin = Vector2(0);
        texture.UsedMax = Vector2(1);
        // A preview is mostly empty: the UI then fills only the pixels around the model.
        if (clearsToColor && camera.Background.A <= 0 && !BlurOf(camera)) {
            const auto [min, max] = _queue.CoveredViewport();
            texture.UsedMin = {min.x, 1 - max.y};
            texture.UsedMax = {max.x, 1 - min.y};
        }
    }

    void Paint(const Camera& camera, Target target) {
        _queue.Collect(camera, _stage);
        const BlurEffect* blur = BlurOf(camera);
        if (!blur) return PaintScene(camera, target);

        // Detail is lost anyway, so the scene is drawn small and blurred smaller still, and not in every frame:
        // what moves behind a blur moves smoothly enough at a few dozen pictures a second.
        constexpr int kBlurredRows = 180;
        constexpr std::chrono::duration<double> kBlurRefresh(1.0 / 30);
        const glm::ivec2 size(std::max(1, Round(kBlurredRows * camera.Aspect())), kBlurredRows);
        Blurred& blurred = BlurredOf(camera, size);
        const auto now = std::chrono::steady_clock::now();
        if (!blurred.Painted || now - *blurred.Painted >= kBlurRefresh || blurred.Radius != blur->Radius) {
            blurred.Painted = now;
            blurred.Radius = blur->Radius;
            const Target sharp = _resources.TargetOf(blurred.Sharp);
            if (camera.Clear == ClearMode::Depth) {
                // What the last picture left there must not show through.
                sharp.Bind();
                glClearColor(0, 0, 0, 0);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            PaintScene(camera, sharp);
            _flat.Copy(blurred.Sharp, _resources.TargetOf(blurred.First));
            _flat.Blur(blurred.First, _resources.TargetOf(blurred.Second), {blur->Radius / camera.Aspect(), 0});
            _flat.Blur(blurred.Second, _resources.TargetOf(blurred.First), {0, blur->Radius});
        }
        _flat.Copy(blurred.First, target);
    }

    /// The textures that a blurred camera's picture passes through. They are kept from frame to frame, and the
    /// blurred picture with them, for as long as the camera paints with a blur.
    struct Blurred {
        explicit Blurred(glm::ivec2 size) : Sharp(size * 2), First(size), Second(size) {}

        RenderTexture Sharp, First, Second;
        std::optional<std::chrono::steady_clock::time_point> Painted;
        float Radius = 0;
        bool IsUsed = true;
    };

    Blurred& BlurredOf(const Camera& camera, glm::ivec2 size) {
        auto found = _blurred.find(camera.GetLife());
        if (found != _blurred.end() && found->second->First.Size() != size) {
            _blurred.erase(found);
            found = _blurred.end();
        }
        if (found == _blurred.end()) {
            found = _blurred.try_emplace(camera.GetLife(), std::make_unique<Blurred>(size)).first;
        }
        found->second->IsUsed = true;
        return *found->second;
    }

    /// After a frame: a camera that has not painted with a blur in it lets go of its textures.
    void DropUnusedBlurs() {
        std::erase_if(_blurred, [](auto& entry) { return !std::exchange(entry.second->IsUsed, false); });
    }

    void PaintScene(const Camera& camera, Target target) {
        _scene.Paint(camera, _queue, AtmosphereOf(camera), target, _world.GetClock().Time());
    }

    const Atmosphere& AtmosphereOf(const Camera& camera) const {
        static const Atmosphere kDefault;
        const Atmosphere* found = &kDefault;
        for (const Environment* environment : _stage.Environments) {
            if (&environment->GetNode() == &camera.GetNode()) return *environment;
            if (!environment->GetNode().FindComponent<Camera>()) found = environment;
        }
        return *found;
    }

    World& _world;
    Stage& _stage;
    DrawQueue _queue;
    gles::Resources _resources;
    gles::ScenePass _scene{_resources};
    gles::FlatPass _flat{_resources};
    std::map<std::shared_ptr<Life>, std::unique_ptr<Blurred>> _blurred;
};

Painter::Painter(World& world) : _passes(std::make_unique<Passes>(world)) {
    // The driver keeps each picture in a block of its own, of up to many megabytes, which comes and goes with the
    // screens. Without a fixed limit the allocator raises its own after the first such block is freed, and carves the
    // next ones out of the heap, where a freed one leaves a hole that smaller blocks above it keep from going back.
    constexpr int kOwnPagesFrom = 512 << 10;
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
}

Painter::~Painter() = default;

void Painter::OnDraw() {
    const auto start = std::chrono::steady_clock::now();
    _passes->PaintFrame();
    _lastPaintSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

namespace {

/// The graphics card counts rows from the bottom.
void FlipRows(Image& image) {
    for (int y = 0; y < image.Height / 2; ++y) {
        std::swap_ranges(&image.At(0, y), &image.At(0, y) + image.Width, &image.At(0, image.Height - 1 - y));
    }
}

}  // namespace

Image Painter::Screenshot() {
    _passes->PaintFrame();
    const glm::ivec2 size = _passes->Screen().Size;
    Image image(size.x, size.y);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    FlipRows(image);
    for (Pixel& pixel : image.Pixels) pixel.A = 255;
    return image;
}

Image Painter::ShootCamera(const Camera& camera) {
    if (!camera.TargetTexture) throw Error("The camera on \"{}\" draws into no texture", camera.GetNode().Name);
    // A texture's rows are painted top first.
    return _passes->ReadCamera(camera);
}

size_t Painter::ResourceCount() const {
    return _passes->ResourceCount();
}

std::vector<Painter::HeldTexture> Painter::HeldTextures() const {
    return _passes->HeldTextures();
}

}  // namespace tarnwick::render
