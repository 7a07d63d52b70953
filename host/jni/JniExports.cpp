// Java_… exports of the host class's native methods. The launch runs on the
// thread Java calls it from, which becomes the game thread, and binds the
// host bridge there: a thread Java calls into already sees the app's classes.
#include "host/jni/JniExports.h"

#include <memory>
#include <string>

#include "engine/Log.h"
#include "host/jni/JniHost.h"
#include "host/jni/OstrevaleEntry.h"

namespace {

// Holds the single JniHost and passes Java's calls on to the C entry points. nativeLaunch builds
// the bridge before it starts the game, and nativeEnd takes it down after the game has ended; the
// calls between only convert argument and result types. The held pointer is the state they share:
// while it is set, another launch is refused. registerNatives ties the same functions to a class
// by table, for when the VM cannot find them by their exported names.
std::unique_ptr<host::jni::JniHost>& boundHost() {
    static std::unique_ptr<host::jni::JniHost> host;
    return host;
}

// A null string becomes empty text here, because javaToUtf8 hands its argument straight to JNI
// string calls that need a real reference.
std::string text(JNIEnv* env, jstring s) {
    return s ? host::jni::javaToUtf8(env, s) : std::string();
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_orvelka_ostrevale_ostrevale_nativeLaunch(JNIEnv* env, jclass, jstring dataDir,
                                                                             jstring writableDir, jint width,
                                                                             jint height) {
    // A second bridge would be built before the old one was destroyed, and the old one's
    // destructor would then unregister the methods the new one had just bound.
    if (boundHost()) return JNI_FALSE;
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK) return JNI_FALSE;
    // The bridge must stand before the launch, since building the first scene may already call
    // host methods.
    boundHost() = std::make_unique<host::jni::JniHost>(vm);
    // Named copies keep the characters alive for the whole launch call, which receives only
    // pointers into them.
    const std::string data = text(env, dataDir);
    const std::string writable = text(env, writableDir);
    if (ostrevale_launch(data.c_str(), writable.c_str(), width, height)) return JNI_TRUE;
    // Without this reset the check at the top would refuse every later attempt after one failed
    // launch.
    boundHost().reset();
    return JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_orvelka_ostrevale_ostrevale_nativeBackground(JNIEnv*, jclass) {
    ostrevale_background();
}

JNIEXPORT void JNICALL Java_com_orvelka_ostrevale_ostrevale_nativeForeground(JNIEnv*, jclass) {
    ostrevale_foreground();
}

JNIEXPORT jboolean JNICALL Java_com_orvelka_ostrevale_ostrevale_nativeFrame(JNIEnv*, jclass, jdouble seconds) {
    // The entry point's 0 tells Java that the game has ended, or that no frame could run.
    return ostrevale_frame(seconds) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_orvelka_ostrevale_ostrevale_nativeTouchDown(JNIEnv*, jclass, jint id, jfloat x,
                                                                            jfloat y) {
    ostrevale_touch_down(id, x, y);
}

JNIEXPORT void JNICALL Java_com_orvelka_ostrevale_ostrevale_nativeTouchMove(JNIEnv*, jclass, jint id, jfloat x,
                                                                            jfloat y) {
    ostrevale_touch_move(id, x, y);
}

JNIEXPORT void JNICALL Java_com_orvelka_ostrevale_ostrevale_nativeTouchUp(JNIEnv*, jclass, jint id, jfloat x,
                                                                          jfloat y) {
    ostrevale_touch_up(id, x, y);
}

JNIEXPORT void JNICALL Java_com_orvelka_ostrevale_ostrevale_nativeKeyBack(JNIEnv*, jclass) {
    ostrevale_key_back();
}

JNIEXPORT void JNICALL Java_com_orvelka_ostrevale_ostrevale_nativeKeyMenu(JNIEnv*, jclass) {
    ostrevale_key_menu();
}

JNIEXPORT void JNICALL Java_com_orvelka_ostrevale_ostrevale_nativeEnd(JNIEnv*, jclass) {
    ostrevale_end();
    // The bridge goes last, so a host call made while the game is torn down can still find its
    // method.
    boundHost().reset();
}

}  // extern "C"

namespace host::jni {

jint registerNatives(JNIEnv* env, jclass hostClass) {
    // JNI takes each function as an untyped pointer, so the compiler cannot check it against its
    // signature text; the two must be kept in step by hand.
    auto fn = [](auto f) { return reinterpret_cast<void*>(f); };
    // Each signature must match the Java declaration exactly: the one for nativeLaunch reads as
    // two strings and two ints in, a boolean out. The casts suit jni.h headers whose name and
    // signature fields are plain char pointers.
    const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeLaunch"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;II)Z"),
         fn(&Java_com_orvelka_ostrevale_ostrevale_nativeLaunch)},
        {const_cast<char*>("nativeBackground"), const_cast<char*>("()V"),
         fn(&Java_com_orvelka_ostrevale_ostrevale_nativeBackground)},
        {const_cast<char*>("nativeForeground"), const_cast<char*>("()V"),
         fn(&Java_com_orvelka_ostrevale_ostrevale_nativeForeground)},
        {const_cast<char*>("nativeFrame"), const_cast<char*>("(D)Z"),
         fn(&Java_com_orvelka_ostrevale_ostrevale_nativeFrame)},
        {const_cast<char*>("nativeTouchDown"), const_cast<char*>("(IFF)V"),
         fn(&Java_com_orvelka_ostrevale_ostrevale_nativeTouchDown)},
        {const_cast<char*>("nativeTouchMove"), const_cast<char*>("(IFF)V"),
         fn(&Java_com_orvelka_ostrevale_ostrevale_nativeTouchMove)},
        {const_cast<char*>("nativeTouchUp"), const_cast<char*>("(IFF)V"),
         fn(&Java_com_orvelka_ostrevale_ostrevale_nativeTouchUp)},
        {const_cast<char*>("nativeKeyBack"), const_cast<char*>("()V"),
         fn(&Java_com_orvelka_ostrevale_ostrevale_nativeKeyBack)},
        {const_cast<char*>("nativeKeyMenu"), const_cast<char*>("()V"),
         fn(&Java_com_orvelka_ostrevale_ostrevale_nativeKeyMenu)},
        {const_cast<char*>("nativeEnd"), const_cast<char*>("()V"),
         fn(&Java_com_orvelka_ostrevale_ostrevale_nativeEnd)},
    };
    const jint status = env->RegisterNatives(hostClass, natives, sizeof natives / sizeof natives[0]);
    if (status != JNI_OK) {
        // A method missing from the class leaves NoSuchMethodError pending, which would otherwise
        // surface in the caller's next JNI use.
        if (env->ExceptionCheck()) env->ExceptionClear();
        engine::log("the host class does not declare the game's native methods");
    }
    return status;
}

}  // namespace host::jni
