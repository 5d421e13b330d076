#pragma once
// The one function a program linking the JNI glue must provide: it builds the HostApp that
// the Java host's natives drive. The glue calls it once, on the first native call that needs
// the app (nativeLoad as a rule), with the bridge through which the app calls the host's
// static methods (put it into eng::Services::host) and the folders the host named before.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/host/host_app.h"
#include "engine/host/host_bridge.h"

// What the host names before launch. Empty: it named nothing (the app falls back and says so).
struct HostSetup {
    std::filesystem::path writable_dir = {};              // the store and the look pictures
    std::vector<std::filesystem::path> asset_dirs = {};  // searched in this order for art and sounds
};

[[nodiscard]] std::unique_ptr<eng::HostApp> dressup_create_host_app(std::shared_ptr<eng::HostBridge> host,
                                                                    const HostSetup& setup);
