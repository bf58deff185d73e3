/*
 * Downloads one resource bundle on demand and hands out its objects and scenes. Callers wait on
 * Load, which leaves either Bundle or Error set; objects found are then kept by name.
 */
#include "game/core/AssetEntry.h"

#include "engine/base/Error.h"
#include "engine/base/ScopeGuard.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace tarnwick {

Routine AssetEntry::Load() {
    while (mLoadingBundle) co_await NextFrame{};
    // A failure is as final as a success: later callers do not try again. After Unload neither is
    // set, so the next call downloads anew.
    if (Bundle || Error) co_return;

    const auto loading = HoldFlag(mLoadingBundle);
    net::WebRequest request(Url);
    co_await request;
    try {
        // A failed request is thrown so that it ends in the same handler as a bundle that cannot
        // be parsed.
        if (request.HasFailed()) throw std::runtime_error(request.ErrorText());
        Bundle = assets::Bundle::Parse(Key, request.Text(), World::Current().Content());
    } catch (const std::runtime_error& error) {
        Error = error.what();
        Log::Error("{}: {}", Url, *Error);
    }
}

void AssetEntry::Keep(const std::string& name, std::string_view kind,
                      const std::function<assets::Ref<assets::Asset>()>& decode) {
    // A name may come from a peer, so it never reaches past this bundle into the built-in one.
    auto& object = mObjects[name];
    // The entry exists before this check, so a missing object is remembered as null and not looked
    // for again.
    if (Bundle && Bundle->Contains(kind, name)) RunGuarded([&] { object = decode(); });
}

Routine AssetEntry::LoadSceneAdditive(std::string name, std::function<void(float)> progress) {
    co_await Load();
    if (!Ready()) co_return;
    // Qualified because the member Error hides the exception type.
    if (!Bundle->Contains(Scene::Kind, name)) throw tarnwick::Error("The bundle \"{}\" has no scene \"{}\"", Key, name);

    World& world = World::Current();
    world.LoadScene(Bundle->Get<Scene>(name));
    while (world.IsLoadingScene()) {
        // Progress has no steps between: 0 each frame, then 1 at the end.
        if (progress) progress(0);
        co_await NextFrame{};
    }
    if (progress) progress(1);
}

}  // namespace tarnwick
