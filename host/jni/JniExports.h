// The native methods the host's Java class declares, forwarding to the C
// entry points; nativeLaunch also binds the host bridge to that class.
#pragma once

#include <jni.h>

namespace host::jni {

// For a library linked into the program instead of loaded by System.load:
// registers the native methods with the host class. JNI_OK on success.
jint registerNatives(JNIEnv* env, jclass hostClass);

}  // namespace host::jni
