#include "drive/Driver.h"
#include "engine/base/Paths.h"
#include "engine/base/Text.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"

namespace tarnwick::drive {

/// scenery NAME: shows an arena or a set by itself, with no host and no battle.
DRIVER_COMMAND(scenery) {
    World& world = driver.GetWorld();
    const std::string name = arguments.Word();
    if (const auto set = world.Content()->Find<Template>(name)) {
        world.LoadSceneNow(world.Content()->Get<Scene>("empty"));
        world.Instantiate(set);
    } else {
        world.LoadSceneNow(
            assets::Bundle::Open(Paths::CompiledContent() / "Data" / name, world.Content())->Get<Scene>("scene"));
    }
    world.CreateNode("camera").AddComponent<render::Camera>().IsMain = true;
    return {};
}

/// camera X Y Z TX TY TZ [FOV]: puts the main camera at one point and turns it to another.
DRIVER_COMMAND(camera) {
    const Handle<render::Camera> camera = render::Camera::Main();
    const Vector3 eye = arguments.Point(), target = arguments.Point();
    camera->GetNode().SetPosition(eye);
    camera->GetNode().SetRotation(LookRotation(target - eye));
    if (const auto degrees = ParseFloat(arguments.Rest())) camera->FieldOfView = *degrees;
    return {};
}

}  // namespace tarnwick::drive
