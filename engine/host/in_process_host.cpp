/*
 * Answers host calls from a table of registered handlers and records them in a bounded log. Both
 * call forms check the signature first, then go through invoke(), which looks up the handler and
 * logs the call under the mutex before running the handler unlocked. The log fills a vector up to
 * its capacity and then reuses it as a ring, turning each overwritten call into a count. Readers
 * take the same mutex and walk the ring from its oldest entry.
 */
#include "engine/host/in_process_host.h"

#include <algorithm>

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
        // Copied, so the handler stays valid if another thread replaces the registration while it
        // runs.
        if (it != handlers_.end()) handler = it->second;
        // Logged before the handler runs, so calls the handler makes itself come later in the log.
        // An empty handler counts as missing.
        log({std::string(class_path), std::string(method), std::string(signature), args, bool(handler)});
    }
    // Outside the lock: a handler may call back into the bridge.
    return handler ? handler(args) : std::nullopt;
}

void InProcessHost::call_static(std::string_view class_path, std::string_view method, std::string_view signature,
                                const std::vector<std::string>& args) {
    // A call refused here never reaches invoke() and so is not in the log.
    if (!check_host_signature(class_path, method, signature, args.size(), HostReturn::none)) return;
    (void)invoke(class_path, method, signature, args);
}

std::optional<std::string> InProcessHost::call_static_string(std::string_view class_path, std::string_view method,
                                                             std::string_view signature,
                                                             const std::vector<std::string>& args) {
    if (!check_host_signature(class_path, method, signature, args.size(), HostReturn::string)) return std::nullopt;
    return invoke(class_path, method, signature, args);
}

namespace {
// Leaves the arguments out, so that calls differing only in them share one count.
std::string method_line(const HostCall& call) {
    return call.class_path + "." + call.method + " " + call.signature + (call.found ? "" : " (missing)");
}
}  // namespace

void InProcessHost::log(HostCall call) {
    if (calls_.size() < capacity_) {
        calls_.push_back(std::move(call));
        return;
    }
    ++dropped_total_;
    if (calls_.empty()) {  // a capacity of 0 keeps counts only
        ++dropped_[method_line(call)];
        return;
    }
    HostCall& slot = calls_[oldest_];
    // Must come before the slot is overwritten, as the count belongs to the call being let go.
    ++dropped_[method_line(slot)];
    slot = std::move(call);
    // With capacity 3 and calls A, B, C, D, D takes slot 0 and oldest_ becomes 1, so readers see
    // B, C, D.
    oldest_ = (oldest_ + 1) % calls_.size();
}

std::vector<HostCall> InProcessHost::calls() const {
    std::lock_guard lock(mutex_);
    std::vector<HostCall> out;
    out.reserve(calls_.size());
    for (std::size_t i = 0; i < calls_.size(); ++i) out.push_back(calls_[(oldest_ + i) % calls_.size()]);
    return out;
}

std::size_t InProcessHost::dropped_calls() const {
    std::lock_guard lock(mutex_);
    return dropped_total_;
}

void InProcessHost::clear_calls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    // The emptied vector refills from slot 0, so a leftover index would make readers start in the
    // middle.
    oldest_ = 0;
    dropped_.clear();
    dropped_total_ = 0;
}

std::string InProcessHost::dump_calls() const {
    std::lock_guard lock(mutex_);
    std::string out;
    if (dropped_total_ > 0) {
        out += "# " + std::to_string(dropped_total_) + " earlier calls not kept (the last " + std::to_string(calls_.size()) +
               " follow):\n";
        std::vector<std::pair<std::string, std::size_t>> counts(dropped_.begin(), dropped_.end());
        // The map supplies the lines in alphabetical order, and the stable sort keeps that order
        // among equal counts.
        std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        for (const auto& [line, n] : counts) out += "# " + std::to_string(n) + " x " + line + "\n";
    }
    for (std::size_t k = 0; k < calls_.size(); ++k) {
        const HostCall& call = calls_[(oldest_ + k) % calls_.size()];
        out += call.class_path + "." + call.method + " " + call.signature + " [";
        for (std::size_t i = 0; i < call.args.size(); ++i) out += (i ? ", \"" : "\"") + call.args[i] + "\"";
        out += call.found ? "]\n" : "] (missing)\n";
    }
    return out;
}

}  // namespace eng
