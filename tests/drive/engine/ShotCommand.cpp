/*
 * Runs one more frame, then writes the painter's picture to the PNG file named by the rest of the
 * line.
 */
#include "drive/Driver.h"
#include "engine/render/Painter.h"

namespace tarnwick::drive {

DRIVER_COMMAND(shot) {
    auto* painter = driver.GetWorld().Find<render::Painter>();
    if (!painter) throw Error("A client that does not draw has no screenshots");
    const std::string file = arguments.Rest();
    driver.RunFrame();
    painter->Screenshot().WritePng(file);
    return {};
}

}  // namespace tarnwick::drive
