// The one Java VM of the test program (JNI allows one per process), started
// before the first test with the test host classes on its class path, and
// the test host's own helpers reached through it.
#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace jnitest {

JavaVM* vm();
// The main thread's env; the main thread is the game thread of the tests.
JNIEnv* env();

// The device facts the VM's system properties give the test host.
// The device description, with a character outside the basic plane: set
// from its UTF-16 units, so that no UTF-8 decoding of ours or the VM's
// stands between the test and the host.
extern const char* const kPhone;
extern const char16_t* const kPhone16;
extern const char* const kSerial;
constexpr int kChannel = 42;

// Points the test host's settings at a properties file in the folder,
// reading what is there (a fresh folder: an empty store).
void useFolder(const std::string& folder);
// The next call of the named host method throws.
void throwNext(const char* method);
// The last page opened and text shared, as the Java strings' UTF-16 units
// (read without the library's own decoding); nullopt when there was none.
std::optional<std::u16string> lastOpened();
std::optional<std::u16string> lastShared();
int openedCount();

// A folder of its own for one test, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace jnitest
