/*
 * Calls static Java methods by class path, name and signature, and copies a string result into
 * C++. Both public calls end in invoke, which checks the request, obtains a JNIEnv for the current
 * thread, opens a local frame, finds the class and method, converts the arguments and makes the
 * call. The VM pointer, class loader and loadClass id are set at construction and only read
 * afterwards. Failures give an empty optional instead of a C++ or Java exception.
 */
#include "hosts/jni/jni_host.h"

#include <algorithm>

#include "engine/core/log.h"
#include "hosts/jni/jni_strings.h"

namespace eng {
namespace {

// Detaches the thread at its end if this code attached it.
struct AttachedThread {
    // Null until env_for_this_thread attaches the thread, so threads the JVM already knew are
    // never detached here.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attached_thread;

// Returns whether an exception was pending. Few JNI functions may be called while one is, so each
// lookup or call that can throw is followed by this.
bool clear_exception(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

// The loader reference is stored as given and never deleted here, so it must stay valid as long as
// this object is used.
JniHost::JniHost(JavaVM* vm, jobject class_loader) : vm_(vm), class_loader_(class_loader) {
    if (!class_loader_) return;
    if (JNIEnv* env = env_for_this_thread()) {
        jclass loader_class = env->GetObjectClass(class_loader_);
        // If this lookup fails, load_class_ stays null and find_class relies on FindClass alone.
        load_class_ = env->GetMethodID(loader_class, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        clear_exception(env);
        env->DeleteLocalRef(loader_class);
    }
}

jobject JniHost::class_loader_of(JNIEnv* env, jclass cls) {
    if (!cls) return nullptr;
    jclass class_class = env->GetObjectClass(cls);
    jmethodID get_loader = env->GetMethodID(class_class, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = get_loader ? env->CallObjectMethod(cls, get_loader) : nullptr;
    clear_exception(env);
    // A local reference dies with the native call and belongs to one thread; the global one can be
    // kept and used from others.
    jobject global = loader ? env->NewGlobalRef(loader) : nullptr;
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(class_class);
    return global;
}

JNIEnv* JniHost::env_for_this_thread() const {
    if (!vm_) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    // Only a detached thread is worth attaching; any other GetEnv failure gives null at once.
    if (got != JNI_EDETACHED || vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        logf(LogLevel::error, "host", "cannot attach this thread to the Java VM; host call skipped");
        return nullptr;
    }
    // Recorded only after a successful attach, so the thread's exit undoes exactly what was done
    // here.
    attached_thread.vm = vm_;
    return env;
}

// Returns a local reference, which invoke's frame releases. Null means not found, with no
// exception left pending.
jclass JniHost::find_class(JNIEnv* env, const std::string& class_path) const {
    if (jclass cls = env->FindClass(class_path.c_str())) return cls;
    clear_exception(env);
    if (!load_class_) return nullptr;
    std::string dotted = class_path;
    // FindClass takes slashes but loadClass takes dots: "a/b/C" becomes "a.b.C".
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    jstring name = to_host_string(env, dotted);
    if (!name) return nullptr;
    auto cls = static_cast<jclass>(env->CallObjectMethod(class_loader_, load_class_, name));
    if (clear_exception(env)) return nullptr;
    return cls;
}

std::optional<std::string> JniHost::invoke(std::string_view class_path, std::string_view method,
                                           std::string_view signature, const std::vector<std::string>& args,
                                           HostReturn returns) {
    // Refused before any JNI work, since the variadic-style call below trusts that the arguments
    // and return kind match the signature.
    if (!check_host_signature(class_path, method, signature, args.size(), returns)) return std::nullopt;
    JNIEnv* env = env_for_this_thread();
    if (!env) return std::nullopt;
    // Room for the class, the loader's name string, every argument and the result.
    if (env->PushLocalFrame(static_cast<jint>(args.size() + 4)) != 0) {
        clear_exception(env);
        return std::nullopt;
    }
    std::optional<std::string> result;
    const std::string class_name(class_path), method_name(method), signature_text(signature);
    jclass cls = find_class(env, class_name);
    jmethodID id = cls ? env->GetStaticMethodID(cls, method_name.c_str(), signature_text.c_str()) : nullptr;
    if (!id) clear_exception(env);  // missing: nothing happens, nothing is reported

    std::vector<jvalue> values(args.size());
    bool ready = id != nullptr;
    // Stops at the first argument that cannot be converted; the Java method is then not called at
    // all.
    for (std::size_t i = 0; ready && i < args.size(); ++i) {
        values[i].l = to_host_string(env, args[i]);
        ready = values[i].l != nullptr;
    }
    if (ready) {
        jobject returned = nullptr;
        if (returns == HostReturn::none)
            env->CallStaticVoidMethodA(cls, id, values.data());
        else
            returned = env->CallStaticObjectMethodA(cls, id, values.data());
        // The exception is checked before the result is touched, because a returned value means
        // nothing after a throw.
        if (clear_exception(env))
            logf(LogLevel::warn, "host", "host method %s.%s threw; ignored", class_name.c_str(), method_name.c_str());
        else if (returned)
            result = from_host_string(env, static_cast<jstring>(returned), method_name.c_str());
    }
    // Frees the class, arguments and returned string together; result is already a C++ copy.
    env->PopLocalFrame(nullptr);
    return result;
}

void JniHost::call_static(std::string_view class_path, std::string_view method, std::string_view signature,
                          const std::vector<std::string>& args) {
    (void)invoke(class_path, method, signature, args, HostReturn::none);
}

std::optional<std::string> JniHost::call_static_string(std::string_view class_path, std::string_view method,
                                                       std::string_view signature,
                                                       const std::vector<std::string>& args) {
    // Empty covers a refused signature, a missing method, a throw and an unusable string alike; an
    // empty Java string still comes back as a value.
    return invoke(class_path, method, signature, args, HostReturn::string);
}

}  // namespace eng
