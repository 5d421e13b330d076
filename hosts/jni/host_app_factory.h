#pragma once
// The one function a program linking the JNI glue must provide: it builds the HostApp that
// the Java host's natives drive. It is called once, from JNI_OnLoad, with the bridge through
// which the app calls the host's static methods (put it into eng::Services::host).
#include <memory>

#include "engine/host/host_app.h"
#include "engine/host/host_bridge.h"

[[nodiscard]] std::unique_ptr<eng::HostApp> dressup_create_host_app(std::shared_ptr<eng::HostBridge> host);
