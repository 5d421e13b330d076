// The HostApp of the JNI test library: records every call it gets. Plus test-only natives
// (class JniProbe) that drive the library's host bridge from the Java test host.
#include <jni.h>

#include <thread>

#include "engine/host/java_names.h"
#include "hosts/jni/host_app_factory.h"
#include "hosts/jni/jni_strings.h"
#include "recording_host_app.h"

// Two steps are needed because ## pastes its operands unexpanded. Without PROBE_EXPAND the symbol
// would hold the text DRESSUP_JNI_PACKAGE_MANGLED instead of the package, and the JVM could not
// find the native.
#define PROBE_CAT(pkg, method) Java_##pkg##_JniProbe_##method
#define PROBE_EXPAND(pkg, method) PROBE_CAT(pkg, method)
#define PROBE(method) PROBE_EXPAND(DRESSUP_JNI_PACKAGE_MANGLED, method)

namespace {

// Not owned: it points into the app that dressup_create_host_app hands to its caller, and may be
// used only while that app lives.
eng::testing::RecordingHostApp* g_recording = nullptr;
std::shared_ptr<eng::HostBridge> g_bridge;

// A null array gives no strings, and an item that cannot be converted becomes an empty one. Each
// item's local reference is freed at once, so a long array does not fill the reference table.
std::vector<std::string> strings_of(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    const jsize n = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(eng::from_host_string(env, item, "probe").value_or(""));
        env->DeleteLocalRef(item);
    }
    return out;
}

std::string text(JNIEnv* env, jstring s) { return eng::from_host_string(env, s, "probe").value_or(""); }

}  // namespace

// Keeps a share of the bridge for the probes, so this must have run before any of them uses
// g_bridge.
std::unique_ptr<eng::HostApp> dressup_create_host_app(std::shared_ptr<eng::HostBridge> host, const HostSetup&) {
    g_bridge = std::move(host);
    auto app = std::make_unique<eng::testing::RecordingHostApp>();
    g_recording = app.get();
    return app;
}

extern "C" {

JNIEXPORT void JNICALL PROBE(callStatic)(JNIEnv* env, jclass, jstring cls, jstring method, jstring sig, jobjectArray args) {
    g_bridge->call_static(text(env, cls), text(env, method), text(env, sig), strings_of(env, args));
}

// No answer from the bridge becomes a Java null, so the Java side can tell it from an empty
// string.
JNIEXPORT jstring JNICALL PROBE(callStaticString)(JNIEnv* env, jclass, jstring cls, jstring method, jstring sig,
                                                  jobjectArray args) {
    auto result = g_bridge->call_static_string(text(env, cls), text(env, method), text(env, sig), strings_of(env, args));
    return result ? eng::to_host_string(env, *result) : nullptr;
}

// The loop stays within one native call on purpose: nothing is released by a return to Java
// between two calls.
JNIEXPORT void JNICALL PROBE(callManyTimes)(JNIEnv*, jclass, jint times) {
    const std::string ad = eng::java_class_path("AdActivity");
    for (jint i = 0; i < times; ++i) g_bridge->call_static(ad, "ShowBanner", "()V");
}

JNIEXPORT void JNICALL PROBE(callFromNativeThread)(JNIEnv* env, jclass, jstring file) {
    // Converted before the thread starts, because env and the jstring reference are valid only on
    // the calling thread. The join keeps the captured name alive until the bridge call is over.
    std::string name = text(env, file);
    std::thread([&] {
        g_bridge->call_static(eng::java_class_path("AppActivity"), "SaveToGallery", "(Ljava/lang/String;)V", {name});
    }).join();
}

JNIEXPORT jstring JNICALL PROBE(recordedCallbacks)(JNIEnv* env, jclass) {
    return eng::to_host_string(env, g_recording ? g_recording->transcript() : "");
}

}  // extern "C"
