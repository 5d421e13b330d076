/*
 * Sends static Java calls through the host bridge of the current engine, which is looked up anew
 * each time. A null bridge, from no engine or an empty slot, ends the call early: CallHost does
 * nothing and CallHostForString returns an empty optional.
 */
#include "game/shell/host_calls.h"

#include "engine/core/engine.h"
#include "engine/host/host_bridge.h"
#include "engine/host/java_names.h"

namespace {

eng::HostBridge* host_bridge() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->services().host.get() : nullptr;
}

}  // namespace

void CallHost(const HostMethod& m, const std::vector<std::string>& args) {
    if (auto* host = host_bridge()) host->call_static(eng::java_class_path(m.class_name), m.method, m.signature, args);
}

std::optional<std::string> CallHostForString(const HostMethod& m, const std::vector<std::string>& args) {
    auto* host = host_bridge();
    if (!host) return std::nullopt;
    return host->call_static_string(eng::java_class_path(m.class_name), m.method, m.signature, args);
}
