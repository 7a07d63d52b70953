// The host bridge: methods found only by exact class, name and signature;
// everything else answers the neutral value without calling anything.
#include <gtest/gtest.h>

#include <string>

#include "engine/HostBridge.h"

namespace {

using engine::HostArgs;
using engine::HostBridge;
using engine::HostValue;

// Registers a handful of small handlers under one class and calls them through HostBridge's typed
// entry points. Each handler adds to a shared counter and computes its answer from its arguments,
// so a test can tell a real answer from a neutral one and a refused call from one that ran. The
// remaining tests cover calls that match no registration, answers of the wrong type, and
// registrations the bridge must turn down.
constexpr const char* kClass = "com/orvelka/ostrevale/ostrevale";

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostBridge::unregisterAll();
        // The handlers index their arguments without checking how many there are. They rely on the
        // bridge to refuse a call whose arguments do not fit the signature.
        HostBridge::registerStaticMethod(
            kClass, "getIntegerForKeyVX", "(Ljava/lang/String;I)I", [this](const HostArgs& a) {
                ++calls;
                // Both arguments show in the result: "abc" with 4 gives 3 + 4 = 7.
                return HostValue(static_cast<int32_t>(a[0].asString().size()) + a[1].asInt());
            });
        HostBridge::registerStaticMethod(kClass, "getStringForKeyVX",
                                         "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                         [this](const HostArgs& a) {
                                             ++calls;
                                             return HostValue(a[0].asString() + "=" + a[1].asString());
                                         });
        HostBridge::registerStaticMethod(kClass, "getBoolForKeyVX", "(Ljava/lang/String;Z)Z",
                                         [this](const HostArgs& a) {
                                             ++calls;
                                             // The answer is the opposite of the argument, so
                                             // passing false gives true, which cannot be mistaken
                                             // for the neutral false.
                                             return HostValue(!a[1].asBool());
                                         });
        HostBridge::registerStaticMethod(kClass, "getDoubleForKeyVX", "(Ljava/lang/String;D)D",
                                         [this](const HostArgs& a) {
                                             ++calls;
                                             return HostValue(a[1].asDouble() * 2);
                                         });
        // Breaks its own signature: promises an int, gives a string.
        HostBridge::registerStaticMethod(kClass, "liar", "()I", [this](const HostArgs&) {
            ++calls;
            return HostValue("not an int");
        });
    }
    // The handlers hold a pointer to this fixture, so they must be gone before it is destroyed.
    void TearDown() override { HostBridge::unregisterAll(); }

    // Counts every handler run, including one whose answer the bridge then drops.
    int calls = 0;
};

TEST_F(HostBridgeTest, RegisteredMethodsAnswerWithTheirTypedValues) {
    EXPECT_EQ(
        HostBridge::callStaticIntMethod(kClass, "getIntegerForKeyVX", "(Ljava/lang/String;I)I", {"abc", 4}),
        7);
    EXPECT_EQ(HostBridge::callStaticStringMethod(kClass, "getStringForKeyVX",
                                                 "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                                 {"k", "v"}),
              "k=v");
    EXPECT_TRUE(
        HostBridge::callStaticBoolMethod(kClass, "getBoolForKeyVX", "(Ljava/lang/String;Z)Z", {"k", false}));
    EXPECT_DOUBLE_EQ(HostBridge::callStaticDoubleMethod(kClass, "getDoubleForKeyVX", "(Ljava/lang/String;D)D",
                                                        {"k", 1.25}),
                     2.5);
    // One run for each of the four calls above.
    EXPECT_EQ(calls, 4);
}

// The neutral value follows the return type: 0, an empty text, false or 0.0.
TEST_F(HostBridgeTest, UnknownOrMismatchedCallsAnswerTheNeutralValueWithoutCalling) {
    struct Case {
        const char* what;
        const char* className;
        const char* name;
        const char* signature;
        HostArgs args;
    };
    // Each of the first five rows spoils one part of a call that would otherwise work. In "other
    // signature" the single argument does fit the signature given, but nothing is registered under
    // it. The last row is a correct call to a handler that answers with the wrong type.
    const Case intCases[] = {
        {"unknown class", "com/other/App", "getIntegerForKeyVX", "(Ljava/lang/String;I)I", {"abc", 4}},
        {"unknown name", kClass, "getIntegerForKey", "(Ljava/lang/String;I)I", {"abc", 4}},
        {"other signature", kClass, "getIntegerForKeyVX", "(Ljava/lang/String;)I", {"abc"}},
        {"too few arguments", kClass, "getIntegerForKeyVX", "(Ljava/lang/String;I)I", {"abc"}},
        {"wrong argument type", kClass, "getIntegerForKeyVX", "(Ljava/lang/String;I)I", {"abc", true}},
        {"result of the wrong type", kClass, "liar", "()I", {}},
    };
    for (const Case& c : intCases) {
        // Names the failing row in the test output.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HostBridge::callStaticIntMethod(c.className, c.name, c.signature, c.args), 0);
    }
    EXPECT_EQ(calls, 1) << "only the liar was called, and its answer was dropped";

    EXPECT_EQ(HostBridge::callStaticStringMethod(kClass, "nope", "()Ljava/lang/String;"), "");
    EXPECT_FALSE(HostBridge::callStaticBoolMethod(kClass, "nope", "()Z"));
    EXPECT_EQ(HostBridge::callStaticDoubleMethod(kClass, "nope", "()D"), 0.0);
    // The untyped call has only the signature to go by, and its String return type makes the
    // neutral value an empty text, not an empty HostValue.
    EXPECT_EQ(HostBridge::callStaticMethod(kClass, "nope", "()Ljava/lang/String;"), HostValue(""));
    // There is no answer to compare; the call only has to return quietly.
    HostBridge::callStaticVoidMethod(kClass, "nope", "(Ljava/lang/String;)V", {"x"});

    // A typed call whose signature returns another type calls nothing.
    EXPECT_EQ(
        HostBridge::callStaticIntMethod(kClass, "getBoolForKeyVX", "(Ljava/lang/String;Z)Z", {"k", false}),
        0);
    // The bool handler exists and its arguments fit, so a count of 2 here would mean it ran before
    // the return type was compared.
    EXPECT_EQ(calls, 1);
}

TEST_F(HostBridgeTest, UnsupportedSignaturesAreNotRegistered) {
    // In order: a long, a class other than String, a missing closing bracket, no return type, text
    // before the bracket, void as a parameter, text after the return type, and nothing at all.
    for (const char* signature : {"(J)I", "(Ljava/lang/Object;)V", "(I", "()", "I()I", "(V)I", "()IZ", ""}) {
        SCOPED_TRACE(signature);
        // The handler itself is usable, so the refusal must come from the signature.
        EXPECT_FALSE(HostBridge::registerStaticMethod(kClass, "m", signature,
                                                      [](const HostArgs&) { return HostValue(); }));
        EXPECT_FALSE(HostBridge::hasStaticMethod(kClass, "m", signature));
    }
    // Here the signature is good and the handler is missing, which is refused as well.
    EXPECT_FALSE(HostBridge::registerStaticMethod(kClass, "m", "()V", nullptr));
}

}  // namespace
