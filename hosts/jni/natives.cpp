// The native methods the Java host declares, and JNI_OnLoad. Each converts its arguments,
// refuses bad ones with a log line, and forwards to the HostApp built by
// dressup_create_host_app(). The callbacks may arrive on any host thread; the HostApp writes
// store flags there and hands the rest to the engine thread (see engine/host/host_app.h).
#include <jni.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>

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

// The bridge is made in JNI_OnLoad; the app on the first native call that needs it, so that
// the folders the host names before (nativeSetWritableDir, nativeAddAssetDir) are known when
// its store opens. Natives come on several threads, so the making is guarded; once made, the
// app is read without the lock.
std::mutex g_setup_mutex;
std::shared_ptr<eng::HostBridge> g_bridge;  // set once in JNI_OnLoad
HostSetup g_setup;                          // guarded by g_setup_mutex until the app is made
bool g_app_made = false;                    // guarded: the making was tried (once only)
std::unique_ptr<eng::HostApp> g_app;
std::atomic<eng::HostApp*> g_ready{nullptr};

eng::HostApp* app() {
    if (eng::HostApp* ready = g_ready.load(std::memory_order_acquire)) return ready;
    std::lock_guard lock(g_setup_mutex);
    if (g_app_made || !g_bridge) return g_app.get();
    g_app_made = true;
    try {
        g_app = dressup_create_host_app(g_bridge, g_setup);
    } catch (const std::exception& e) {
        eng::logf(eng::LogLevel::error, "main", "the app could not be created: %s", e.what());
    } catch (...) {
        eng::logf(eng::LogLevel::error, "main", "the app could not be created");
    }
    if (!g_app) eng::logf(eng::LogLevel::error, "main", "no app: every native call will be ignored");
    g_ready.store(g_app.get(), std::memory_order_release);
    return g_app.get();
}

// Runs `call` on the app. No C++ exception may cross into the JVM: one is logged and dropped.
template <class Call>
void forward(const char* what, Call call) {
    eng::HostApp* a = app();
    if (!a) {
        eng::logf(eng::LogLevel::warn, "main", "%s without an app; ignored", what);
        return;
    }
    try {
        call(*a);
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

// A folder named before the app is made; refused (logged) once it is, or when empty.
template <class Record>
void name_folder(JNIEnv* env, jstring path, const char* what, Record record) {
    auto value = eng::from_host_string(env, path, what);
    if (!value) return;
    std::lock_guard lock(g_setup_mutex);
    if (value->empty())
        eng::logf(eng::LogLevel::warn, "main", "%s with an empty path ignored", what);
    else if (g_app_made)
        eng::logf(eng::LogLevel::warn, "main", "%s after the game was set up ignored: name folders before nativeLoad", what);
    else
        record(std::filesystem::path(*value));
}

// The host's picture (engine thread): a global reference keeps its memory while we draw in it.
jobject g_frame_buffer = nullptr;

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
    std::lock_guard lock(g_setup_mutex);
    g_bridge = std::make_shared<eng::JniHost>(vm, loader);
    return JNI_VERSION_1_6;
}

// Folders, before nativeLoad, from any thread: where the store and the look pictures go, and
// the folders searched for pictures and sounds, in the order they are added.
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, nativeSetWritableDir)(JNIEnv* env, jclass, jstring path) {
    name_folder(env, path, "nativeSetWritableDir", [](std::filesystem::path p) { g_setup.writable_dir = std::move(p); });
}
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, nativeAddAssetDir)(JNIEnv* env, jclass, jstring path) {
    name_folder(env, path, "nativeAddAssetDir", [](std::filesystem::path p) { g_setup.asset_dirs.push_back(std::move(p)); });
}

// The host's picture of its surface, engine thread: a direct ByteBuffer of width x height x 4
// bytes (see natives in README.md for the pixel format); null takes it away. A buffer that is
// not direct or too small is refused with a log line and the library draws nowhere.
JNIEXPORT void JNICALL DRESSUP_NATIVE(AppActivity, nativeSetFrameBuffer)(JNIEnv* env, jclass, jobject buffer, jint width,
                                                                         jint height) {
    if (g_frame_buffer) {
        forward("nativeSetFrameBuffer", [](eng::HostApp& a) { a.on_frame_buffer(nullptr, 0, 0); });
        env->DeleteGlobalRef(g_frame_buffer);
        g_frame_buffer = nullptr;
    }
    if (!buffer) return;
    void* address = env->GetDirectBufferAddress(buffer);
    const jlong capacity = env->GetDirectBufferCapacity(buffer);
    const std::int64_t needed = std::int64_t{width} * std::int64_t{height} * 4;
    if (width <= 0 || height <= 0 || !address || capacity < needed) {
        if (!address)
            eng::logf(eng::LogLevel::warn, "main", "frame buffer refused: not a direct buffer");
        else
            eng::logf(eng::LogLevel::warn, "main", "frame buffer refused: %dx%d needs %lld bytes, the buffer has %lld",
                      static_cast<int>(width), static_cast<int>(height), static_cast<long long>(needed),
                      static_cast<long long>(capacity));
        return;
    }
    g_frame_buffer = env->NewGlobalRef(buffer);
    forward("nativeSetFrameBuffer", [&](eng::HostApp& a) {
        a.on_frame_buffer(static_cast<std::uint32_t*>(address), width, height);
    });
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
// One frame; true when the host's picture holds a new one to show.
JNIEXPORT jboolean JNICALL DRESSUP_NATIVE(AppActivity, nativeFrame)(JNIEnv*, jclass) {
    bool drawn = false;
    forward("nativeFrame", [&](eng::HostApp& a) {
        a.on_frame();
        drawn = a.present_frame();
    });
    return drawn ? JNI_TRUE : JNI_FALSE;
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
