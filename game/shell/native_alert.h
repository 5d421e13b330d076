#pragma once
// The host's native alert dialog (up to three buttons) and the answers waiting for it.
// Everything here runs on the engine thread: the host's answer arrives through the app
// object, which hands it to the engine thread first.
#include <cstddef>
#include <functional>
#include <string>

namespace eng {
class Node;
}

class NativeAlert {
public:
    NativeAlert() = delete;

    // The button an alert was closed with.
    enum class ButtonType : int { Other = -1, Cancel = 0, Confirm = 1 };
    using Callback = std::function<void(int tag, ButtonType button)>;

    // Hides the banner and asks the host alert class's "showNativeAlert" for a dialog; the host
    // takes the button texts in the order other, confirm, cancel. When the host answers with an
    // alert id and `callback` is not empty, the callback waits under that id (replacing one
    // that waited under the same id) until alertDidDismiss. Without the host method nothing is
    // shown, nothing waits, and the banner stays hidden.
    static void showWithCallback(const std::string& title, const std::string& message, const std::string& cancelText,
                                 const std::string& confirmText, const std::string& otherText, int tag,
                                 Callback callback);

    // The host's answer. `which` is the platform's button code: -1 (positive) gives Confirm,
    // -2 (negative) Cancel, anything else Other. The entry leaves the table before its
    // callback runs, so the callback may show a new alert that gets the same id. An id that is
    // not waiting is ignored.
    static void alertDidDismiss(const std::string& alertId, int which);

    // A callback tied to a screen: it runs only while that screen still exists and is in the
    // running scene, so an answer that comes after the screen is gone does nothing (logged).
    [[nodiscard]] static Callback bind(eng::Node* screen, Callback callback);

    [[nodiscard]] static std::size_t pendingCount();
    // Drops every waiting answer (tests; see ResetGlobalsForTest).
    static void clearPending();
};
