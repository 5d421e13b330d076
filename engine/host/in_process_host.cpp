#include "engine/host/in_process_host.h"

namespace eng {

void InProcessHost::register_method(std::string class_path, std::string method, std::string signature,
                                    Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[Key{std::move(class_path), std::move(method), std::move(signature)}] = std::move(handler);
}

std::optional<std::string> InProcessHost::invoke(std::string_view class_path, std::string_view method,
                                                 std::string_view signature, const std::vector<std::string>& args) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        auto it = handlers_.find(Key{class_path, method, signature});
        if (it != handlers_.end()) handler = it->second;
        calls_.push_back({std::string(class_path), std::string(method), std::string(signature), args, bool(handler)});
    }
    // Outside the lock: a handler may call back into the bridge.
    return handler ? handler(args) : std::nullopt;
}

void InProcessHost::call_static(std::string_view class_path, std::string_view method, std::string_view signature,
                                const std::vector<std::string>& args) {
    if (!check_host_signature(class_path, method, signature, args.size(), HostReturn::none)) return;
    (void)invoke(class_path, method, signature, args);
}

std::optional<std::string> InProcessHost::call_static_string(std::string_view class_path, std::string_view method,
                                                             std::string_view signature,
                                                             const std::vector<std::string>& args) {
    if (!check_host_signature(class_path, method, signature, args.size(), HostReturn::string)) return std::nullopt;
    return invoke(class_path, method, signature, args);
}

std::vector<HostCall> InProcessHost::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void InProcessHost::clear_calls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::string InProcessHost::dump_calls() const {
    std::string out;
    for (const HostCall& call : calls()) {
        out += call.class_path + "." + call.method + " " + call.signature + " [";
        for (std::size_t i = 0; i < call.args.size(); ++i) out += (i ? ", \"" : "\"") + call.args[i] + "\"";
        out += call.found ? "]\n" : "] (missing)\n";
    }
    return out;
}

}  // namespace eng
