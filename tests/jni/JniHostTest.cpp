// The host bridge over JNI against a real Java VM: the library's settings
// calls of every type and their file, the device facts, pages and shared
// texts arriving exactly, a class without the methods, methods that throw,
// and calls from a thread that is not the game thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "JavaVm.h"
#include "engine/HostBridge.h"
#include "game/core/VxFunc.h"
#include "host/jni/JniHost.h"

namespace jnitest {
namespace {

using namespace std::string_literals;
using host::jni::JniHost;

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HostBridge::unregisterAll();
        useFolder(prefs.path());
        host = std::make_unique<JniHost>(vm());
        ASSERT_TRUE(host->classFound());
    }
    void TearDown() override {
        host.reset();
        EXPECT_FALSE(env()->ExceptionCheck()) << "a Java exception was left pending";
        engine::HostBridge::unregisterAll();
    }
    // A later run of the host: the store read back from its file.
    void reopen() { useFolder(prefs.path()); }

    TempFolder prefs;
    std::unique_ptr<JniHost> host;
};

TEST_F(JniHostTest, TheRealClassHasEveryMethodAPhoneMustProvide) {
    // A phone shows its own result of an open or a share, and its store is
    // never found damaged: those three are the ones a host may leave out.
    std::vector<std::string> missing = host->missing();
    std::sort(missing.begin(), missing.end());
    EXPECT_EQ(missing, (std::vector<std::string>{"getHostReportVX ()I", "getStoreAsidePathVX ()Ljava/lang/String;",
                                                 "setStoreAsideVX ()I"}));
    EXPECT_EQ(VxFunc::getHostReport(), 0);
    EXPECT_TRUE(engine::HostBridge::hasStaticMethod(JniHost::kHostClass, "getStringForKeyVX",
                                                    "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"));
}

TEST_F(JniHostTest, SettingsOfEveryTypeComeBackExactlyAndFromTheFile) {
    const std::string texts[] = {
        "",
        "plain",
        "nul\0inside"s,
        "\0"s,
        "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87",          // two- and three-byte characters
        "\xF0\x9F\x90\x89 dragon \xF0\x90\x8D\x88",      // outside the basic plane
        std::string(3000, 'x') + "\xF0\x9F\x8E\xB2",     // longer than any one buffer
    };
    const int32_t ints[] = {0, -1, 119, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    const double doubles[] = {0.0, -2.5, 0.1, 1e300, -4.9e-324, 123456789.125};

    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (size_t i = 0; i < std::size(texts); ++i) {
            SCOPED_TRACE("text " + std::to_string(i));
            EXPECT_EQ(VxFunc::getStringForKey("text" + std::to_string(i)), texts[i]);
        }
        // The key crosses the same way as the value.
        EXPECT_EQ(VxFunc::getStringForKey("cl\xC3\xA9\0\xF0\x9F\x94\x91"s), "value of an odd key");
        for (size_t i = 0; i < std::size(ints); ++i)
            EXPECT_EQ(VxFunc::getIntegerForKey("int" + std::to_string(i)), ints[i]);
        for (size_t i = 0; i < std::size(doubles); ++i)
            EXPECT_EQ(VxFunc::getDoubleForKey("double" + std::to_string(i)), doubles[i]);
        EXPECT_TRUE(VxFunc::getBoolForKey("yes"));
        EXPECT_FALSE(VxFunc::getBoolForKey("no"));
    };
    for (size_t i = 0; i < std::size(texts); ++i)
        ASSERT_EQ(VxFunc::setStringForKey("text" + std::to_string(i), texts[i]), 1);
    ASSERT_EQ(VxFunc::setStringForKey("cl\xC3\xA9\0\xF0\x9F\x94\x91"s, "value of an odd key"), 1);
    for (size_t i = 0; i < std::size(ints); ++i) ASSERT_EQ(VxFunc::setIntegerForKey("int" + std::to_string(i), ints[i]), 1);
    for (size_t i = 0; i < std::size(doubles); ++i)
        ASSERT_EQ(VxFunc::setDoubleForKey("double" + std::to_string(i), doubles[i]), 1);
    ASSERT_EQ(VxFunc::setBoolForKey("yes", true), 1);
    ASSERT_EQ(VxFunc::setBoolForKey("no", false), 1);
    check("as written");
    reopen();
    check("read back from the file");

    // Keys never written give the neutral values.
    EXPECT_EQ(VxFunc::getStringForKey("never"), "");
    EXPECT_EQ(VxFunc::getIntegerForKey("never"), 0);
    EXPECT_FALSE(VxFunc::getBoolForKey("never"));
    EXPECT_EQ(VxFunc::getDoubleForKey("never"), 0.0);

    ASSERT_EQ(VxFunc::clearAllKey(), 1);
    reopen();
    EXPECT_EQ(VxFunc::getStringForKey("text1"), "");
    EXPECT_EQ(VxFunc::getIntegerForKey("int2"), 0);
}

TEST_F(JniHostTest, BytesThatAreNotUtf8ArriveAsReplacementCharacters) {
    ASSERT_EQ(VxFunc::setStringForKey("bad", "a\xFF" "b\xE4\xB8" "c\xED\xA0\x80"), 1);
    reopen();
    EXPECT_EQ(VxFunc::getStringForKey("bad"),
              "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(JniHostTest, ATransactionReachesTheFileWholeOrNotAtAll) {
    ASSERT_TRUE(VxFunc::beginTransaction());
    VxFunc::setIntegerForKey("dropped", 5);
    VxFunc::rollbackTransaction();
    EXPECT_EQ(VxFunc::getIntegerForKey("dropped"), 0);

    ASSERT_TRUE(VxFunc::beginTransaction());
    VxFunc::setIntegerForKey("kept", 6);
    VxFunc::setStringForKey("kept too", "\xF0\x9F\x93\x9C");
    ASSERT_TRUE(VxFunc::commitTransaction());
    reopen();
    EXPECT_EQ(VxFunc::getIntegerForKey("kept"), 6);
    EXPECT_EQ(VxFunc::getStringForKey("kept too"), "\xF0\x9F\x93\x9C");
    EXPECT_EQ(VxFunc::getStoreState(), VxFunc::kStoreReady);
}

TEST_F(JniHostTest, DeviceFactsComeFromTheHost) {
    EXPECT_EQ(VxFunc::getPhoneInfoFromMeta(), kPhone);
    EXPECT_EQ(VxFunc::getSerialNoFromMeta(), kSerial);
    EXPECT_EQ(VxFunc::getChaNoFromMeta(), kChannel);
}

TEST_F(JniHostTest, PagesAndSharedTextsArriveExactly) {
    VxFunc::openUrlVX("https://example.org/policy?lang=3&x=\xC3\xA9");
    EXPECT_EQ(lastOpened(), u"https://example.org/policy?lang=3&x=\u00e9");

    // Back-quotes become line feeds before the text leaves.
    VxFunc::setGString(GString::ShareText, "Ostrevale`\xE4\xB8\x89\xE5\x9B\xBD \xF0\x9F\x8F\xAF`end\0."s);
    VxFunc::shareToSnsC();
    EXPECT_EQ(lastShared(), u"Ostrevale\n\u4e09\u56fd \U0001F3EF\nend\0."s);
}

TEST_F(JniHostTest, AMethodThatThrowsAnswersTheNeutralValueAndTheNextCallWorks) {
    ASSERT_EQ(VxFunc::setIntegerForKey("n", 9), 1);
    ASSERT_EQ(VxFunc::setStringForKey("s", "text"), 1);
    ASSERT_EQ(VxFunc::setBoolForKey("b", true), 1);
    ASSERT_EQ(VxFunc::setDoubleForKey("d", 1.5), 1);
    const int openedBefore = openedCount();

    struct Case {
        const char* method;
        std::function<void()> expectNeutral;
        std::function<void()> expectWorking;
    };
    const Case cases[] = {
        {"getIntegerForKeyVX", [] { EXPECT_EQ(VxFunc::getIntegerForKey("n"), 0); },
         [] { EXPECT_EQ(VxFunc::getIntegerForKey("n"), 9); }},
        {"getStringForKeyVX", [] { EXPECT_EQ(VxFunc::getStringForKey("s"), ""); },
         [] { EXPECT_EQ(VxFunc::getStringForKey("s"), "text"); }},
        {"getBoolForKeyVX", [] { EXPECT_FALSE(VxFunc::getBoolForKey("b")); },
         [] { EXPECT_TRUE(VxFunc::getBoolForKey("b")); }},
        {"getDoubleForKeyVX", [] { EXPECT_EQ(VxFunc::getDoubleForKey("d"), 0.0); },
         [] { EXPECT_EQ(VxFunc::getDoubleForKey("d"), 1.5); }},
        {"setIntegerForKeyVX", [] { EXPECT_EQ(VxFunc::setIntegerForKey("n2", 3), 0); },
         [] { EXPECT_EQ(VxFunc::setIntegerForKey("n2", 3), 1); }},
        {"getPhoneInfo", [] { EXPECT_EQ(VxFunc::getPhoneInfoFromMeta(), ""); },
         [] { EXPECT_EQ(VxFunc::getPhoneInfoFromMeta(), kPhone); }},
        {"openUrlVX", [&] {
             VxFunc::openUrlVX("https://example.org/a");
             EXPECT_EQ(openedCount(), openedBefore);
         },
         [&] {
             VxFunc::openUrlVX("https://example.org/b");
             EXPECT_EQ(openedCount(), openedBefore + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        throwNext(c.method);
        c.expectNeutral();
        EXPECT_FALSE(env()->ExceptionCheck());
        c.expectWorking();
    }
}

TEST_F(JniHostTest, AClassWithoutTheMethodsAnswersTheNeutralValues) {
    host.reset();  // one host at a time: the old one takes its methods off the bridge
    host = std::make_unique<JniHost>(vm(), "com/orvelka/ostrevale/Sparse");
    ASSERT_TRUE(host->classFound());
    // getChaNo exists there with another signature: not the game's method.
    EXPECT_EQ(host->missing().size(), VxFunc::hostMethods().size() - 1);
    EXPECT_EQ(VxFunc::getChaNoFromMeta(), 0);
    EXPECT_EQ(VxFunc::getIntegerForKey("n"), 0);
    EXPECT_EQ(VxFunc::setStringForKey("s", "x"), 0);
    EXPECT_EQ(VxFunc::getSerialNoFromMeta(), "SPARSE-1");

    host.reset();
    host = std::make_unique<JniHost>(vm(), "com/orvelka/ostrevale/Nowhere");
    EXPECT_FALSE(host->classFound());
    EXPECT_EQ(host->missing().size(), VxFunc::hostMethods().size());
    EXPECT_EQ(VxFunc::getSerialNoFromMeta(), "");
    EXPECT_EQ(VxFunc::getPhoneInfoFromMeta(), "");
}

TEST_F(JniHostTest, OnlyTheGameThreadReachesJava) {
    ASSERT_EQ(VxFunc::setIntegerForKey("n", 4), 1);
    int32_t fromOther = -1;
    std::string phoneFromOther = "unset";
    std::thread([&] {
        fromOther = VxFunc::getIntegerForKey("n");
        phoneFromOther = VxFunc::getPhoneInfoFromMeta();
    }).join();
    EXPECT_EQ(fromOther, 0);
    EXPECT_EQ(phoneFromOther, "");
    EXPECT_EQ(VxFunc::getIntegerForKey("n"), 4);

    // A game thread the VM has not seen is attached once and let go at the end.
    host.reset();
    std::string phone;
    int32_t stored = 0;
    jint afterwards = JNI_OK;
    std::thread([&] {
        {
            JniHost gameHost(vm());
            phone = VxFunc::getPhoneInfoFromMeta();
            stored = VxFunc::getIntegerForKey("n");
        }
        void* threadEnv = nullptr;
        afterwards = vm()->GetEnv(&threadEnv, JNI_VERSION_1_6);
    }).join();
    EXPECT_EQ(phone, kPhone);
    EXPECT_EQ(stored, 4);
    EXPECT_EQ(afterwards, JNI_EDETACHED);
    // The main thread was attached before: its host leaves it attached.
    host = std::make_unique<JniHost>(vm());
    host.reset();
    void* mainEnv = nullptr;
    EXPECT_EQ(vm()->GetEnv(&mainEnv, JNI_VERSION_1_6), JNI_OK);
}

}  // namespace
}  // namespace jnitest
