// The host bridge over JNI: every host method the library calls is bound to
// the static method of the same name and signature of the host's Java class
// and registered on the engine's bridge. Built and used on the game thread;
// one at a time, as its end takes those methods off the bridge again.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/core/VxFunc.h"

namespace host::jni {

// Texts to and from Java through UTF-16 (see Utf16.h). utf8ToJava gives a
// local reference, or null for a text too long for Java or when the VM
// refuses (then with its exception pending).
jstring utf8ToJava(JNIEnv* env, std::string_view utf8);
std::string javaToUtf8(JNIEnv* env, jstring text);

class JniHost {
public:
    // The class the library calls, on the bridge and in Java.
    static constexpr const char* kHostClass = VxFunc::kHostClass;
    using Method = VxFunc::HostMethod;

    // Attaches the calling thread to the VM unless it already is, finds the
    // class and looks each of VxFunc::hostMethods() up once. A class or
    // method the VM does not have is logged and left off the bridge, which
    // then answers the neutral value. javaClass names the Java class to bind
    // (tests bind others).
    explicit JniHost(JavaVM* vm, std::string javaClass = kHostClass);
    // Unregisters its methods, then detaches if the constructor attached.
    // Call it on the game thread.
    ~JniHost();
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    bool classFound() const { return class_ != nullptr; }
    // "name signature" of each method the class lacks.
    const std::vector<std::string>& missing() const { return missing_; }

private:
    void bind(const Method& method);

    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    std::thread::id gameThread_;
    bool attached_ = false;
    jclass class_ = nullptr;  // a global reference
    std::vector<Method> registered_;
    std::vector<std::string> missing_;
};

}  // namespace host::jni
