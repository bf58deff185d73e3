/*
 * Opens the core bundle and those beside it, builds each template and scene under a throwaway
 * node, and gathers what is thrown, so that one run reports the mistakes of them all.
 */
#include "compiler/Verify.h"

#include <set>

#include <fmt/ranges.h>

#include "compiler/Build.h"
#include "engine/scene/TreeBuilder.h"
#include "engine/scene/World.h"

namespace tarnwick::compiler {

void VerifyContent(const std::filesystem::path& folder, const assets::Ref<assets::Bundle>& base) {
    const auto core = assets::Bundle::Open(folder / "core.bundle", base);
    std::vector bundles = {core};
    for (const std::string& file : Sources{folder}.List("Data", "", false)) {
        bundles.push_back(assets::Bundle::Open(folder / file, core));
    }

    World world(core);
    // A set, so a message that several scenes cause is reported once.
    std::set<std::string> mistakes;
    const auto verify = [&](const std::function<void(Node&)>& make) {
        Node& holder = world.CreateNode("");
        // The holder is switched off before `make` puts anything under it; the other way round,
        // components could start during the check.
        holder.SetActive(false);
        try {
            make(holder);
        } catch (const std::exception& error) {
            mistakes.insert(error.what());
        }
        // Reached after a failure too, so a half-built tree is gone before the next one is made.
        holder.DestroyNow();
    };
    for (const auto& bundle : bundles) {
        for (const std::string& name : bundle->Names(Template::Kind)) {
            verify([&](Node& holder) { world.Instantiate(bundle->Get<Template>(name), holder); });
        }
        for (const std::string& name : bundle->Names(Scene::Kind)) {
            verify([&](Node& holder) {
                const auto scene = bundle->Get<Scene>(name);
                TreeBuilder(scene).CopyChildren(scene->Root, holder);
            });
        }
    }
    if (!mistakes.empty()) throw Error("{}", fmt::join(mistakes, "\n"));
}

}  // namespace tarnwick::compiler
