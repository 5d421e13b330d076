#pragma once
// The host bridge for a Java host. Usable from any thread: a thread the JVM does not know is
// attached on its first call and detached when it ends. Each call runs inside its own JNI
// local frame, so every local reference it makes (class, strings, result) is released
// before it returns, however often it is called from one native method.
// A missing class or method is cleared and skipped without a word; an exception thrown by
// the Java method is logged and cleared, so it never leaks into the caller's Java frame.
#include <jni.h>

#include "engine/host/host_bridge.h"

namespace eng {

class JniHost final : public HostBridge {
public:
    // `class_loader` (optional, a global reference the host keeps) finds the host's classes
    // from threads where FindClass only sees the system classes.
    explicit JniHost(JavaVM* vm, jobject class_loader = nullptr);

    void call_static(std::string_view class_path, std::string_view method, std::string_view signature,
                     const std::vector<std::string>& args = {}) override;
    [[nodiscard]] std::optional<std::string> call_static_string(std::string_view class_path, std::string_view method,
                                                                std::string_view signature,
                                                                const std::vector<std::string>& args = {}) override;

    // The class loader of an already loaded class, as a new global reference (or null).
    [[nodiscard]] static jobject class_loader_of(JNIEnv* env, jclass cls);

private:
    [[nodiscard]] JNIEnv* env_for_this_thread() const;
    [[nodiscard]] jclass find_class(JNIEnv* env, const std::string& class_path) const;
    [[nodiscard]] std::optional<std::string> invoke(std::string_view class_path, std::string_view method,
                                                    std::string_view signature, const std::vector<std::string>& args,
                                                    HostReturn returns);

    JavaVM* vm_;
    jobject class_loader_;
    jmethodID load_class_ = nullptr;  // ClassLoader.loadClass, when a loader was given
};

}  // namespace eng
