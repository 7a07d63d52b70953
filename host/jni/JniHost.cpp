// Binding and calling the host's static Java methods: method IDs found once,
// texts through UTF-16, local references dropped after every call, a pending
// Java exception cleared and answered with the neutral value.
#include "host/jni/JniHost.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "game/core/VxFunc.h"
#include "host/jni/Utf16.h"

namespace host::jni {
namespace {

using engine::HostArgs;
using engine::HostBridge;
using engine::HostValue;

// Connects the engine's host calls to static Java methods. The JniHost constructor gets an env for
// its thread, pins the class and has bind register one closure per method found; each closure owns
// a Call with all it needs. A host call then passes through call, which checks the thread and
// opens a local frame, and invoke, which converts arguments, runs the method and converts the
// result. Failures on that path end in the neutral value of the method's result type. The
// destructor unregisters the closures before it releases the class they use.
constexpr const char* kStringType = "Ljava/lang/String;";

// Everything a bound method needs at call time.
struct Call {
    // Valid only on the thread it was obtained for, which is why the thread is stored beside it.
    JNIEnv* env;
    // Borrowed from JniHost's global reference; the closure holding this must be off the bridge
    // before that is deleted.
    jclass javaClass;
    jmethodID id;
    // Chooses both the JNI call variant and the neutral value given on failure.
    HostValue::Type result;
    std::thread::id thread;
    std::string name;
};

// Reads only what follows the closing parenthesis: "(I)Z" leaves "Z" and gives Bool. A signature
// without a parenthesis, or with a result not listed here, gives Void.
HostValue::Type resultType(std::string_view signature) {
    const size_t close = signature.find(')');
    const std::string_view result = close == std::string_view::npos ? "" : signature.substr(close + 1);
    if (result == "I") return HostValue::Type::Int;
    if (result == "Z") return HostValue::Type::Bool;
    if (result == "D") return HostValue::Type::Double;
    if (result == kStringType) return HostValue::Type::String;
    return HostValue::Type::Void;
}

// Clears a pending exception, logging what was thrown; true if there was one.
bool cleared(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    // Takes its own local reference first, since clearing the exception drops the VM's hold on it,
    // and the lookups below may not run while it is pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "a Java exception";
    if (thrown) {
        jclass type = env->GetObjectClass(thrown);
        jmethodID toString = type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
        auto described = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
        // toString can throw as well; that second exception is cleared too and the general text
        // stays.
        if (env->ExceptionCheck()) env->ExceptionClear();
        else if (described) text = javaToUtf8(env, described);
    }
    engine::log("host call ", what, " failed: ", text);
    return true;
}

// Arguments go by position, and the union member filled follows the argument's own type. The VM
// reads the member the signature names, so the two must agree. Runs inside the local frame that
// call opens.
HostValue invoke(const Call& c, const HostArgs& args) {
    JNIEnv* env = c.env;
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const HostValue& arg = args[i];
        switch (arg.type()) {
            case HostValue::Type::Int: values[i].i = arg.asInt(); break;
            case HostValue::Type::Bool: values[i].z = arg.asBool() ? JNI_TRUE : JNI_FALSE; break;
            case HostValue::Type::Double: values[i].d = arg.asDouble(); break;
            case HostValue::Type::String: {
                jstring text = utf8ToJava(env, arg.asString());
                // Null means either a text too long, with nothing pending, or a VM failure with an
                // exception pending; cleared copes with both.
                if (!text) {
                    cleared(env, c.name);
                    return HostValue::neutral(c.result);
                }
                values[i].l = text;
                break;
            }
            // There is no Java argument for a void value, so the method is not called at all.
            case HostValue::Type::Void: return HostValue::neutral(c.result);
        }
    }
    switch (c.result) {
        case HostValue::Type::Void:
            env->CallStaticVoidMethodA(c.javaClass, c.id, values.data());
            // Here and in the cases below, the exception check comes before the result is used,
            // because a call that threw returns no meaningful value.
            if (cleared(env, c.name)) return HostValue::neutral(c.result);
            return HostValue();
        case HostValue::Type::Int: {
            const jint r = env->CallStaticIntMethodA(c.javaClass, c.id, values.data());
            if (cleared(env, c.name)) return HostValue::neutral(c.result);
            return HostValue(static_cast<int32_t>(r));
        }
        case HostValue::Type::Bool: {
            const jboolean r = env->CallStaticBooleanMethodA(c.javaClass, c.id, values.data());
            if (cleared(env, c.name)) return HostValue::neutral(c.result);
            return HostValue(r != JNI_FALSE);
        }
        case HostValue::Type::Double: {
            const jdouble r = env->CallStaticDoubleMethodA(c.javaClass, c.id, values.data());
            if (cleared(env, c.name)) return HostValue::neutral(c.result);
            return HostValue(static_cast<double>(r));
        }
        case HostValue::Type::String: {
            auto r = static_cast<jstring>(env->CallStaticObjectMethodA(c.javaClass, c.id, values.data()));
            if (cleared(env, c.name)) return HostValue::neutral(c.result);
            // A null string reads as the empty one.
            return HostValue(r ? javaToUtf8(env, r) : std::string());
        }
    }
    return HostValue::neutral(c.result);
}

HostValue call(const Call& c, const HostArgs& args) {
    if (std::this_thread::get_id() != c.thread) {
        // The VM is attached to the game thread only; another thread's env
        // pointer would be undefined behaviour.
        engine::log("host call ", c.name, " refused: not on the game thread");
        return HostValue::neutral(c.result);
    }
    // Every reference a call makes is dropped with its frame, however it ends.
    if (c.env->PushLocalFrame(static_cast<jint>(args.size()) + 4) != 0) {
        cleared(c.env, c.name);
        return HostValue::neutral(c.result);
    }
    HostValue result = invoke(c, args);
    // Nothing is carried out of the frame, because invoke has already copied any Java string into
    // the HostValue.
    c.env->PopLocalFrame(nullptr);
    return result;
}

}  // namespace

jstring utf8ToJava(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = utf8ToUtf16(utf8);
    // Java lengths are signed 32-bit, so a longer text would turn into a wrong length in the cast
    // below.
    if (units.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) return nullptr;
    // char16_t and jchar are distinct types of the same width, hence the copy rather than a
    // pointer cast.
    const std::vector<jchar> chars(units.begin(), units.end());
    return env->NewString(chars.data(), static_cast<jsize>(chars.size()));
}

// The text must not be null. If the VM cannot provide the characters, the answer is an empty
// string with no exception left pending.
std::string javaToUtf8(JNIEnv* env, jstring text) {
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        return {};
    }
    // The characters carry no promised terminator, so the length bounds the copy, which must be
    // made before they are released.
    const std::u16string units(chars, chars + length);
    env->ReleaseStringChars(text, chars);
    return utf16ToUtf8(units);
}

JniHost::JniHost(JavaVM* vm, std::string javaClass) : vm_(vm), gameThread_(std::this_thread::get_id()) {
    // Whatever answered these before (another host) must not answer for a
    // class that lacks them.
    for (const Method& m : VxFunc::hostMethods()) HostBridge::unregisterStaticMethod(kHostClass, m.name, m.signature);
    void* env = nullptr;
    // A null VM takes the same path as a failed lookup: class_ stays null and nothing is bound.
    jint status = vm_ ? vm_->GetEnv(&env, JNI_VERSION_1_6) : JNI_ERR;
    if (status == JNI_EDETACHED) {
        status = vm_->AttachCurrentThread(&env, nullptr);
        // Set only when this object did the attaching; a thread that Java called from is already
        // attached and must not be detached by the destructor.
        attached_ = status == JNI_OK;
    }
    if (status != JNI_OK || !env) {
        engine::log("host: no Java VM for this thread; every host call answers the neutral value");
        // missing_ is still empty here, so an empty list alone does not prove that the methods are
        // bound; classFound tells the cases apart.
        return;
    }
    env_ = static_cast<JNIEnv*>(env);
    jclass local = env_->FindClass(javaClass.c_str());
    if (!local) {
        cleared(env_, "to find the class " + javaClass);
        for (const Method& m : VxFunc::hostMethods()) missing_.push_back(std::string(m.name) + " " + m.signature);
        return;
    }
    // A local reference would die when the native method that built this object returns, while the
    // bound calls use the class long after.
    class_ = static_cast<jclass>(env_->NewGlobalRef(local));
    env_->DeleteLocalRef(local);
    for (const Method& m : VxFunc::hostMethods()) bind(m);
}

void JniHost::bind(const Method& method) {
    jmethodID id = env_->GetStaticMethodID(class_, method.name, method.signature);
    if (!id) {
        // NoSuchMethodError is pending until cleared; any JNI call made with
        // it pending would be undefined.
        if (env_->ExceptionCheck()) env_->ExceptionClear();
        missing_.push_back(std::string(method.name) + " " + method.signature);
        engine::log("host class has no ", method.name, " ", method.signature);
        return;
    }
    // Copies everything it needs, so the closure never reaches back into this JniHost.
    Call c{env_, class_, id, resultType(method.signature), gameThread_, method.name};
    HostBridge::registerStaticMethod(kHostClass, method.name, method.signature,
                                     [c = std::move(c)](const HostArgs& args) { return call(c, args); });
    // Only methods that were really registered are listed, and the destructor walks this list.
    registered_.push_back(method);
}

// Methods leave the bridge first, on whichever thread this runs, so no later host call can use a
// released class.
JniHost::~JniHost() {
    for (const Method& m : registered_) HostBridge::unregisterStaticMethod(kHostClass, m.name, m.signature);
    if (std::this_thread::get_id() != gameThread_) {
        engine::log("host: released off the game thread; its class reference stays with the VM");
        return;
    }
    // The reference must go before the detach, after which env_ is no longer valid.
    if (env_ && class_) env_->DeleteGlobalRef(class_);
    if (attached_) vm_->DetachCurrentThread();
}

}  // namespace host::jni
