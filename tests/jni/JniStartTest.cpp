// The game as a phone runs it: launched, stepped and touched through the
// host class's native methods, with its settings in the Java host, from the
// title to the stage list.
#include <gtest/gtest.h>

#include "JavaVm.h"
#include "engine/Director.h"
#include "engine/HostBridge.h"
#include "engine/HttpClient.h"
#include "engine/MemoryHttpTransport.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxSceneLayer.h"
#include "game/scenes/select/SelectBattle.h"
#include "game/scenes/start/StartScene.h"
#include "game/ui/PopMsgLayer.h"
#include "host/desktop/ScriptDriver.h"
#include "host/jni/JniExports.h"
#include "host/jni/OstrevaleEntry.h"
#include "host/jni/Utf16.h"
#include "support/DataPack.h"

namespace jnitest {
namespace {

// Calls of the host class's native methods, as the phone's activity makes them.
class Activity {
public:
    // The class reference is a JNI local reference, valid only on the thread that made it, so an
    // Activity stays on the test's own thread. The destructor deletes it, and copying is disabled
    // because a copy would delete the same reference again. FindClass gives null for an unknown
    // class, which the test rules out through hostClass().
    Activity() : env_(env()), class_(env_->FindClass("com/orvelka/ostrevale/ostrevale")) {}
    ~Activity() { env_->DeleteLocalRef(class_); }
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;

    jclass hostClass() const { return class_; }

    bool launch(const std::string& dataDir, const std::string& writableDir, int width, int height) {
        jstring data = env_->NewStringUTF(dataDir.c_str());
        jstring writable = env_->NewStringUTF(writableDir.c_str());
        const jboolean ok = env_->CallStaticBooleanMethod(
            class_, method("nativeLaunch", "(Ljava/lang/String;Ljava/lang/String;II)Z"), data, writable, width, height);
        checked("nativeLaunch");
        env_->DeleteLocalRef(data);
        env_->DeleteLocalRef(writable);
        return ok == JNI_TRUE;
    }
    // Runs n steps of 1/60 second and returns the answer of the last one only; for n = 0 it is
    // true. After nativeEnd, a single frame is enough to see the false.
    bool frames(int n) {
        bool going = true;
        for (int i = 0; i < n; ++i) {
            going = env_->CallStaticBooleanMethod(class_, method("nativeFrame", "(D)Z"), 1.0 / 60) == JNI_TRUE;
            checked("nativeFrame");
        }
        return going;
    }
    // A finger down and up on the centre of the visible menu item with the tag.
    bool tap(int tag) {
        // The centre is taken in the item's own coordinates, (50, 20) for an item of 100 by 40,
        // then turned into design and at last window coordinates, which the native touch methods
        // are given. Each tap uses a new touch id. No frame is stepped here, so callers run one
        // before they look for a changed scene.
        engine::MenuItem* item = host::ScriptDriver::findMenuItem(tag);
        if (!item) return false;
        const engine::Size size = item->getContentSize();
        const engine::Vec2 design = item->convertToWorldSpace({size.width / 2, size.height / 2});
        const engine::Vec2 window = engine::Director::getInstance()->convertDesignToWindow(design);
        const int id = nextTouch_++;
        env_->CallStaticVoidMethod(class_, method("nativeTouchDown", "(IFF)V"), id, window.x, window.y);
        checked("nativeTouchDown");
        env_->CallStaticVoidMethod(class_, method("nativeTouchUp", "(IFF)V"), id, window.x, window.y);
        checked("nativeTouchUp");
        return true;
    }
    void call(const char* name) {
        env_->CallStaticVoidMethod(class_, method(name, "()V"));
        checked(name);
    }

private:
    jmethodID method(const char* name, const char* signature) {
        jmethodID id = env_->GetStaticMethodID(class_, name, signature);
        EXPECT_NE(id, nullptr) << "the host class does not declare " << name;
        return id;
    }
    // A native method that let a Java exception through is a fault.
    void checked(const char* name) {
        // The exception is printed before it is cleared, as clearing drops it. It has to be
        // cleared because most JNI calls are not allowed while one is pending, and the test goes
        // on after the recorded failure.
        if (!env_->ExceptionCheck()) return;
        env_->ExceptionDescribe();
        env_->ExceptionClear();
        ADD_FAILURE() << name << " threw";
    }

    JNIEnv* env_;
    jclass class_;
    int nextTouch_ = 1;
};

// Gives null both without a running scene and for a scene that has no layer under the tag. A
// dynamic_cast of null is null again, so the tests can cast the result directly.
engine::Node* runningLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(VxSceneLayer::kLayerTag) : nullptr;
}

size_t openDialogs() {
    size_t n = 0;
    // Looks at the layer's direct children only, adding 1 for each PopMsgLayer and 0 for any other
    // node. Without a layer the count is 0.
    if (engine::Node* layer = runningLayer()) {
        for (engine::Node* child : layer->getChildren()) n += dynamic_cast<PopMsgLayer*>(child) != nullptr;
    }
    return n;
}

TEST(JniStart, TheTitleRunsOnTheJavaHostUpToTheStageList) {
    ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
    engine::HostBridge::unregisterAll();
    TempFolder prefs;
    TempFolder writable;
    useFolder(prefs.path());
    Activity activity;
    ASSERT_NE(activity.hostClass(), nullptr);
    // The native methods must be bound to the class before the first call, or Java answers that
    // call with an UnsatisfiedLinkError. Nothing below could work then, hence the ASSERT.
    ASSERT_EQ(host::jni::registerNatives(env(), activity.hostClass()), JNI_OK);
    // The server is away: the title goes on offline.
    engine::HttpClient::getInstance()->setTransport(std::make_unique<engine::MemoryHttpTransport>());

    ASSERT_TRUE(activity.launch(testsupport::packFolder(), writable.path(), 1280, 720));
    EXPECT_FALSE(activity.launch(testsupport::packFolder(), writable.path(), 1280, 720)) << "a second launch ran";
    ASSERT_TRUE(activity.frames(3));
    ASSERT_EQ(nSceneNumNow, SceneNum::kStart);
    ASSERT_NE(dynamic_cast<StartScene*>(runningLayer()), nullptr);
    EXPECT_EQ(VxFunc::getGString(GString::DeviceInfo), kPhone);
    EXPECT_EQ(VxFunc::getGString(GString::SerialNo), kSerial);
    EXPECT_EQ(VxFunc::getGInt(GInt::Channel), kChannel);

    // The first start's army is in the Java host's file.
    useFolder(prefs.path());
    EXPECT_TRUE(VxFunc::getBoolForKey("isHaveSaveFileXml"));
    EXPECT_EQ(VxFunc::getIntegerForKey("VX_MAX_VERSION_NO"), 119);
    EXPECT_EQ(VxFunc::getStringForKey("VX_ID"), VxFunc::getGString(GString::InstallId));

    ASSERT_TRUE(activity.tap(StartScene::kPolicyTag));
    // Java strings are UTF-16, so the expected address is converted before the comparison. It is
    // read straight after the tap, with no frame between: the touch itself has to open it.
    EXPECT_EQ(lastOpened(), host::jni::utf8ToUtf16(VxFunc::getDataEnv(679)));
    ASSERT_TRUE(activity.tap(StartScene::kStartTag));
    ASSERT_TRUE(activity.frames(1));
    EXPECT_EQ(nSceneNumNow, SceneNum::kSelectBattle);
    EXPECT_NE(dynamic_cast<SelectBattle*>(runningLayer()), nullptr);
    useFolder(prefs.path());
    EXPECT_EQ(VxFunc::getIntegerForKey("VX_AGREE_POLICY"), 1);

    // Away and back: the loop stops, then the base theme plays again.
    engine::SoundEngine* sound = engine::SoundEngine::getInstance();
    activity.call("nativeBackground");
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    // The record is emptied between going away and coming back, so the last sound found below can
    // only come from the return. The check for an empty record guards back(), which is undefined
    // on an empty container.
    sound->clearCalls();
    activity.call("nativeForeground");
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    ASSERT_FALSE(sound->calls().empty());
    EXPECT_EQ(sound->calls().back().file, "mu00.mp3");

    // The menu key is ignored; Back asks before leaving.
    activity.call("nativeKeyMenu");
    ASSERT_TRUE(activity.frames(1));
    EXPECT_EQ(openDialogs(), 0u);
    activity.call("nativeKeyBack");
    ASSERT_TRUE(activity.frames(1));
    EXPECT_EQ(openDialogs(), 1u);
    EXPECT_EQ(nSceneNumNow, SceneNum::kSelectBattle);

    activity.call("nativeEnd");
    EXPECT_FALSE(activity.frames(1));
    EXPECT_FALSE(env()->ExceptionCheck());
}

// Entry points called off the game thread change nothing.
TEST(JniStart, EntryPointsOffTheGameThreadAreIgnored) {
    ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
    engine::HostBridge::unregisterAll();
    TempFolder writable;
    engine::HttpClient::getInstance()->setTransport(std::make_unique<engine::MemoryHttpTransport>());
    ASSERT_EQ(ostrevale_launch(testsupport::packFolder().c_str(), writable.path().c_str(), 960, 640), 1);
    // Starts at -1, a value the checks below never expect, so the 0 can only have been written by
    // the call in the thread. The join comes before the read, which makes the thread's write
    // visible here.
    int framed = -1;
    std::thread([&] {
        framed = ostrevale_frame(1.0 / 60);
        ostrevale_background();
        ostrevale_end();
    }).join();
    EXPECT_EQ(framed, 0);
    // The loop still animating shows that the thread's background call did nothing, and the next
    // frame answering 1 shows the same for its end call. The same end call made from this thread
    // does stop the game.
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(ostrevale_frame(1.0 / 60), 1);
    ostrevale_end();
    EXPECT_EQ(ostrevale_frame(1.0 / 60), 0);
    // Tried after the end, so a game that is already running cannot be the reason for the refusal:
    // the missing folders and the zero width are.
    EXPECT_EQ(ostrevale_launch(nullptr, nullptr, 0, 640), 0);
}

}  // namespace
}  // namespace jnitest
