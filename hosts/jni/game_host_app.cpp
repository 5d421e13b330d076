// The game for the Java host: the JNI glue calls this once, from JNI_OnLoad, and drives the app
// it returns. Built only into the shared library the Java host loads (game_library.cmake),
// never into the game library, so the desktop and headless hosts keep their own services.
#include <memory>

#include "engine/host/java_names.h"
#include "engine/services/standard_services.h"
#include "engine/services/url_opener.h"
#include "game/shell/game_app.h"
#include "hosts/jni/host_app_factory.h"

// The standard services: the store in the default writable directory, no sound output yet
// (a null player), and random sources from the device's entropy, so every process draws a new
// model, roulette and outfit. Web addresses go to the host's AppActivity.openURL.
std::unique_ptr<eng::HostApp> dressup_create_host_app(std::shared_ptr<eng::HostBridge> host) {
    eng::Services chosen;
    chosen.urls = std::make_shared<eng::HostUrlOpener>(host, eng::java_class_path("AppActivity"));
    chosen.host = std::move(host);
    return std::make_unique<GameApp>(eng::complete_services(std::move(chosen)));
}
