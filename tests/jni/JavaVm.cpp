// Starting the VM in process, and the calls into the test host's helpers.
#include "JavaVm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The VM raises SIGSEGV on purpose (implicit null checks, safepoint polls)
// and handles it itself, so AddressSanitizer must neither take that signal
// nor refuse the VM's own handler. The VM keeps what it allocates until the
// process ends: leaks inside it are not ours to report.
extern "C" const char* __asan_default_options() {
    // The sanitizer runtime finds this function by its name while starting up, hence the C
    // linkage.
    return "handle_segv=0:allow_user_segv_handler=1";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libzip.so\n";
}
#endif

namespace jnitest {

// The same text as kPhone16, in UTF-8: characters of two, three and four bytes. Change both
// together, since one is given to the VM and the other is compared with what comes back.
const char* const kPhone = "Fernsprecher \xC3\xA9\xE4\xB8\xAD \xF0\x9F\x93\xB1 7";
const char16_t* const kPhone16 = u"Fernsprecher \u00e9\u4e2d \U0001F4F1 7";
const char* const kSerial = "SN-0042-JNI";

namespace {

// Both are null until SetUp has started the VM and again after TearDown. The env belongs to the
// thread that ran SetUp and must not be used on another.
JavaVM* theVm = nullptr;
JNIEnv* theEnv = nullptr;

class JavaVmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::vector<std::string> options = {
            std::string("-Djava.class.path=") + OSTREVALE_JNI_TEST_JAR,
            std::string("-Dostrevale.serial=") + kSerial,
            "-Dostrevale.channel=" + std::to_string(kChannel),
            // The VM checks every JNI call the library makes and stops the
            // program on a misuse (a call with an exception pending, a bad
            // reference).
            "-Xcheck:jni",
            "-Xmx64m",
            "-XX:+UseSerialGC",
        };
        std::vector<JavaVMOption> raw;
        // The raw options point into the strings of the vector above, so that vector must stay
        // unchanged until the VM has been created.
        for (std::string& option : options) raw.push_back({option.data(), nullptr});
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(raw.size());
        args.options = raw.data();
        // An option the VM does not know makes the start fail instead of being silently skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        // A failed assertion leaves SetUp here, so setPhone never runs with a null env.
        ASSERT_EQ(JNI_CreateJavaVM(&theVm, &env, &args), JNI_OK) << "the Java VM did not start";
        theEnv = static_cast<JNIEnv*>(env);
        setPhone();
    }
    static void setPhone() {
        jclass system = theEnv->FindClass("java/lang/System");
        jmethodID set = system ? theEnv->GetStaticMethodID(
                                     system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;")
                               : nullptr;
        const std::u16string phone = kPhone16;
        // Copied unit by unit because jchar and char16_t are distinct types. The character outside
        // the basic plane takes two units, and the length passed below counts both.
        const std::vector<jchar> units(phone.begin(), phone.end());
        jstring key = theEnv->NewStringUTF("ostrevale.phone");
        jstring value = theEnv->NewString(units.data(), static_cast<jsize>(units.size()));
        if (set) theEnv->CallStaticObjectMethod(system, set, key, value);
        ASSERT_FALSE(theEnv->ExceptionCheck());
        ASSERT_NE(set, nullptr);
    }
    void TearDown() override {
        if (theVm) theVm->DestroyJavaVM();
        theVm = nullptr;
        theEnv = nullptr;
    }
};

// Registered during static initialisation, before main runs the tests. GoogleTest owns the
// environment and deletes it.
[[maybe_unused]] ::testing::Environment* const kVm = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

// Returns a local reference that the caller must delete, or null with the exception cleared and a
// test failure recorded.
jclass hostClass() {
    jclass c = theEnv->FindClass("com/orvelka/ostrevale/ostrevale");
    if (!c) {
        theEnv->ExceptionDescribe();
        theEnv->ExceptionClear();
        ADD_FAILURE() << "the test host class is not on the class path";
    }
    return c;
}

void checkNoException(const char* what) {
    if (!theEnv->ExceptionCheck()) return;
    // The exception is printed before it is cleared, and cleared because few JNI calls are allowed
    // while one is pending.
    theEnv->ExceptionDescribe();
    theEnv->ExceptionClear();
    ADD_FAILURE() << what << " threw";
}

// Takes over the local reference and deletes it, since the main thread never returns to Java,
// which would free it. A null string gives nullopt, an empty one an empty text.
std::optional<std::u16string> unitsOf(jstring s) {
    if (!s) return std::nullopt;
    const jsize length = theEnv->GetStringLength(s);
    std::vector<jchar> units(static_cast<size_t>(length));
    theEnv->GetStringRegion(s, 0, length, units.data());
    theEnv->DeleteLocalRef(s);
    return std::u16string(units.begin(), units.end());
}

std::optional<std::u16string> callString(const char* name) {
    jclass c = hostClass();
    if (!c) return std::nullopt;
    jmethodID m = theEnv->GetStaticMethodID(c, name, "()Ljava/lang/String;");
    auto s = m ? static_cast<jstring>(theEnv->CallStaticObjectMethod(c, m)) : nullptr;
    // Comes before the string is read. It also reports a method that was not found, since the
    // failed lookup leaves an exception pending.
    checkNoException(name);
    theEnv->DeleteLocalRef(c);
    return unitsOf(s);
}

void callWithString(const char* name, const char* argument) {
    jclass c = hostClass();
    if (!c) return;
    jmethodID m = theEnv->GetStaticMethodID(c, name, "(Ljava/lang/String;)V");
    // Plain ASCII here, so the VM's own conversion is exact.
    jstring s = theEnv->NewStringUTF(argument);
    if (m && s) theEnv->CallStaticVoidMethod(c, m, s);
    checkNoException(name);
    theEnv->DeleteLocalRef(s);
    theEnv->DeleteLocalRef(c);
}

}  // namespace

JavaVM* vm() {
    return theVm;
}

JNIEnv* env() {
    return theEnv;
}

void useFolder(const std::string& folder) {
    callWithString("useFolder", folder.c_str());
}

void throwNext(const char* method) {
    callWithString("throwNext", method);
}

std::optional<std::u16string> lastOpened() {
    return callString("lastOpened");
}

std::optional<std::u16string> lastShared() {
    return callString("lastShared");
}

// Gives -1, with a test failure recorded, when the class or the method is not found, so it cannot
// be mistaken for a real count.
int openedCount() {
    jclass c = hostClass();
    if (!c) return -1;
    jmethodID m = theEnv->GetStaticMethodID(c, "openedCount", "()I");
    const jint n = m ? theEnv->CallStaticIntMethod(c, m) : -1;
    checkNoException("openedCount");
    theEnv->DeleteLocalRef(c);
    return n;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ov-jni-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own buffer. If
    // it fails, path_ stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace jnitest
