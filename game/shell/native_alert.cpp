/*
 * Shows the host's dialog and matches its later answer to the caller by alert id. showWithCallback
 * files the callback and tag in a table, alertDidDismiss takes the entry out and calls it, and
 * bind wraps a callback so that a closed screen is left alone. The table has no lock, so each call
 * has to come from the engine thread.
 */
#include "game/shell/native_alert.h"

#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/host/java_names.h"
#include "game/shell/demo_class.h"
#include "game/shell/host_calls.h"

namespace {

struct PendingAlert {
    int tag = 0;
    NativeAlert::Callback callback;
};

// Alert id -> the answer waiting for it. Engine thread only.
std::unordered_map<std::string, PendingAlert>& pending() {
    static std::unordered_map<std::string, PendingAlert> table;
    return table;
}

const HostMethod kShowNativeAlert{
    eng::java_alert_class, "showNativeAlert",
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"};

// The platform dialog's button codes.
constexpr int kPositiveButton = -1;
constexpr int kNegativeButton = -2;

}  // namespace

void NativeAlert::showWithCallback(const std::string& title, const std::string& message, const std::string& cancelText,
                                   const std::string& confirmText, const std::string& otherText, int tag,
                                   Callback callback) {
    demoClass::HideBannerAd();
    std::optional<std::string> id = CallHostForString(kShowNativeAlert, {title, message, otherText, confirmText, cancelText});
    // Without an id there is nothing to match an answer to; without a callback alertDidDismiss
    // would call an empty function.
    if (!id || !callback) return;
    pending()[*id] = PendingAlert{tag, std::move(callback)};
}

void NativeAlert::alertDidDismiss(const std::string& alertId, int which) {
    auto found = pending().find(alertId);
    if (found == pending().end()) return;
    // Moved out first because erasing destroys the stored entry and makes the iterator invalid.
    PendingAlert entry = std::move(found->second);
    pending().erase(found);
    const ButtonType button = which == kPositiveButton   ? ButtonType::Confirm
                              : which == kNegativeButton ? ButtonType::Cancel
                                                         : ButtonType::Other;
    entry.callback(entry.tag, button);
}

NativeAlert::Callback NativeAlert::bind(eng::Node* screen, Callback callback) {
    // The reference is checked when the answer arrives; a screen may still exist but have left the
    // running scene, so both are tested.
    return [screen = eng::NodeRef<eng::Node>(screen), callback = std::move(callback)](int tag, ButtonType button) {
        auto alive = screen.lock();
        if (!alive || !alive->running()) {
            ENG_LOG("NativeAlert", "answer for a screen that is gone: ignored");
            return;
        }
        callback(tag, button);
    };
}

std::size_t NativeAlert::pendingCount() { return pending().size(); }
void NativeAlert::clearPending() { pending().clear(); }
