// The native methods the Java host declares, and JNI_OnLoad. Each converts its arguments,
// refuses bad ones with a log line, and forwards to the HostApp built by
// dressup_create_host_app(). The callbacks may arrive on any host thread; the HostApp writes
// store flags there and hands the rest to the engine thread (see engine/host/host_app.h).
#include <jni.h>

#include <cmath>
#include <exception>
#include <memory>

#include "engine/core/log.h"
#include "engine/host/java_names.h"
#include "hosts/jni/host_app_factory.h"
#include "hosts/jni/jni_host.h"
#include "hosts/jni/jni_strings.h"

// Java_<package>_<class>_<method>, from the mangled package and class names of the build.
#define DRESSUP_JNI_CAT(pkg, cls, method) Java_##pkg##_##cls##_##method
#define DRESSUP_JNI_EXPAND(pkg, cls, method) DRESSUP_JNI_CAT(pkg, cls, method)
#define DRESSUP_NATIVE(cls, method) DRESSUP_JNI_EXPAND(DRESSUP_JNI_PACKAGE_MANGLED, cls, method)

namespace {

// Set once in JNI_OnLoad, before the host can call any native method.
std::unique_ptr<eng::HostApp> g_app;

// Runs `call` on the app. No C++ exception may cross into the JVM: one is logged and dropped.
template <class Call>
void forward(const char* what, Call call) {
    if (!g_app) {
        eng::logf(eng::LogLevel::warn, "main", "%s before the library was set up; ignored", what);
        return;
    }
    try {
        call(*g_app);
    } catch (const std::exception& e) {
        eng::logf(eng::LogLevel::error, "main", "%s failed: %s", what, e.what());
    } catch (...) {
        eng::logf(eng::LogLevel::error, "main", "%s failed", what);
    }
}

template <class Call>
void forward_string(JNIEnv* env, jstring text, const char* what, Call call) {
    if (auto value = eng::from_host_string(env, text, what))
        forward(what, [&](eng::HostApp& a) { call(a, std::move(*value)); });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Keep the loader of the host's classes for threads that FindClass cannot search.
    jclass activity = env->FindClass(eng::java_class_path("AppActivity").c_str());
    if (!activity) env->ExceptionClear();
    jobject loader = eng::JniHost::class_loader_of(env, activity);
    if (activity) env->DeleteLocalRef(activity);
    try {
        g_app = dressup_create_host_app(std::make_shared<eng::JniHost>(vm, loader));
    } catch (const std::exception& e) {
        eng::logf(eng::LogLevel::error, "main", "the app could not be created: %s", e.what());
    } catch (...) {
        eng::logf(eng::LogLevel::error, "main", "the app could not be created");
    }
    if (!g_app) eng::logf(eng::LogLevel::error, "main", "no app: every native call will be ignored");
    return JNI_VERSION_1_6;
}

// Lifecycle, from the host's engine thread.
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, nativeLoad)(JNIEnv*, jclass) {
    forward("nativeLoad", [&](eng::HostApp& a) { a.on_load(); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, nativeSurfaceCreated)(JNIEnv*, jclass, jint width, jint height) {
    if (width <= 0 || height <= 0) {
        eng::logf(eng::LogLevel::warn, "main", "surface of %dx%d ignored", static_cast<int>(width), static_cast<int>(height));
        return;
    }
    forward("nativeSurfaceCreated", [&](eng::HostApp& a) { a.on_surface_created(width, height); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, nativeFrame)(JNIEnv*, jclass) {
    forward("nativeFrame", [&](eng::HostApp& a) { a.on_frame(); });
}
// phase: 0 down, 1 move, 2 up, 3 cancel.
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, nativeTouch)(JNIEnv*, jclass, jint phase, jint id, jfloat x, jfloat y) {
    if (phase < 0 || phase > 3 || !std::isfinite(x) || !std::isfinite(y)) {
        eng::logf(eng::LogLevel::warn, "main", "touch with phase %d at (%g,%g) ignored", static_cast<int>(phase),
                  static_cast<double>(x), static_cast<double>(y));
        return;
    }
    forward("nativeTouch", [&](eng::HostApp& a) { a.on_touch(static_cast<eng::HostTouchPhase>(phase), id, x, y); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, nativeBackKey)(JNIEnv*, jclass) {
    forward("nativeBackKey", [&](eng::HostApp& a) { a.on_back_key(); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, nativeBackground)(JNIEnv*, jclass) {
    forward("nativeBackground", [&](eng::HostApp& a) { a.on_background(); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, nativeForeground)(JNIEnv*, jclass) {
    forward("nativeForeground", [&](eng::HostApp& a) { a.on_foreground(); });
}

// Text entry, from the host's engine thread (as touches): what the keyboard typed, and its
// editing keys (0 backspace, 1 done, 2 cancel).
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, nativeTextInput)(JNIEnv* env, jclass, jstring text) {
    forward_string(env, text, "nativeTextInput", [](eng::HostApp& a, std::string t) { a.on_text_input(std::move(t)); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, nativeTextKey)(JNIEnv*, jclass, jint key) {
    if (key < 0 || key > 2) {
        eng::logf(eng::LogLevel::warn, "main", "text key %d ignored", static_cast<int>(key));
        return;
    }
    forward("nativeTextKey", [&](eng::HostApp& a) { a.on_text_key(static_cast<eng::HostTextKey>(key)); });
}

// Callbacks, from any host thread.
JNIEXPORT void JNICALL DRESSUP_NATIVE(AdActivity, RewardPurchased)(JNIEnv* env, jclass, jstring key) {
    forward_string(env, key, "RewardPurchased", [](eng::HostApp& a, std::string k) { a.on_reward_purchased(std::move(k)); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(AdActivity, RewardInterstitialPurchased)(JNIEnv* env, jclass, jstring key) {
    forward_string(env, key, "RewardInterstitialPurchased",
                   [](eng::HostApp& a, std::string k) { a.on_reward_interstitial_purchased(std::move(k)); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(AdActivity, Pause)(JNIEnv*, jclass) {
    forward("Pause", [&](eng::HostApp& a) { a.on_ad_pause(); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(AdActivity, Resume)(JNIEnv*, jclass) {
    forward("Resume", [&](eng::HostApp& a) { a.on_ad_resume(); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(AdActivity, RectCallback)(JNIEnv*, jclass, jboolean loaded) {
    forward("RectCallback", [&](eng::HostApp& a) { a.on_rect_callback(loaded != JNI_FALSE); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, InternetCallback)(JNIEnv*, jclass, jboolean connected) {
    forward("InternetCallback", [&](eng::HostApp& a) { a.on_internet_callback(connected != JNI_FALSE); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, ImagePicker)(JNIEnv* env, jclass, jstring path) {
    forward_string(env, path, "ImagePicker", [](eng::HostApp& a, std::string p) { a.on_image_picker(std::move(p)); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(DRESSUP_JNI_ALERT_CLASS_MANGLED, alertDidDismiss)(JNIEnv* env, jclass, jstring id,
                                                                                        jint which) {
    forward_string(env, id, "alertDidDismiss",
                   [which](eng::HostApp& a, std::string alert) { a.on_alert_did_dismiss(std::move(alert), which); });
}

}  // extern "C"
