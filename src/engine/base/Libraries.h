#pragma once

namespace tarnwick {

/// Keeps every shared library that is loaded now, such as a graphics or sound driver that a device has opened, in
/// memory until the process ends. Closing a device unloads its driver, and a leak checker at exit then counts what
/// the driver's own data still held as lost; nothing is gained by unloading at the end anyway.
void KeepLoadedLibraries();

}  // namespace tarnwick
