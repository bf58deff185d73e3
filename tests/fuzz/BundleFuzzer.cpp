#include "engine/assets/Bundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Error.h"
#include "engine/physics/StaticCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "fuzz/Fuzzer.h"

namespace tarnwick {
namespace {

void Attempt(auto read) {
    try {
        read();
    } catch (const Error&) {
    }
}

template <class... Kinds>
void ReadAsEach(std::string_view object) {
    const assets::BundleEntries entries{{{std::string(Kinds::Kind), "a"}, std::string(object)}...};
    const auto bundle = std::make_shared<assets::Bundle>("fuzz", entries, nullptr);
    (Attempt([&] { bundle->Get<Kinds>("a"); }), ...);
}

}  // namespace

/// The input is tried as a whole file and, since no mutation survives the checksum, as one object of each kind.
void Fuzz(std::string_view input) {
    Attempt([input] { assets::Bundle::Parse("fuzz", input); });
    Attempt([input] {
        assets::BundleEntries entries;
        assets::Archive archive(input);
        archive(entries);
    });
    ReadAsEach<Template, audio::AudioClip, physics::CollisionGeometry, render::Texture, render::Sprite, render::Mesh>(
        input);
}

}  // namespace tarnwick
