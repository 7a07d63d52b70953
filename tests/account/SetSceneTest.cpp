// The settings on the build's data pack, through real taps: tip pages, the
// message speed, the music and sound switches across a restart, and the
// transfer code with the cleared save and the end of the game.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Director.h"
#include "engine/HostValue.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemToggle.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/scenes/start/SetScene.h"
#include "game/scenes/start/StartScene.h"
#include "game/scenes/start/VxTransferCode.h"
#include "game/ui/PopMsgLayer.h"
#include "support/SelectTestSupport.h"

namespace {

// Drives the settings scene with tap scripts and checks what reaches its labels, the game globals,
// the host's store, the sound engine and the outgoing requests. The fixture prepares a save with
// the policy agreed and an army level of 3, open() puts a new scene on the director and returns
// its layer, and the static helpers read state back from the running scene. A layer pointer
// belongs to one visit: after another open() or a tap that leaves the scene, a test has to take a
// new one. The host's store outlives a scene change, so the tests use it to tell what was saved.
class SetSceneTest : public selecttest::PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        VxFunc::setGInt(GInt::PolicyAgreed, 1);
        // This key is the single entry the issued-code test expects to find in the store once the
        // save is cleared.
        VxFunc::setIntegerForKey("VX_AGREE_POLICY", 1);
        VxFunc::createNewSaveFile(91);
        // A level of 3 makes the transfer button ask its question (text 676). With level 0 the
        // same button shows text 435 and leads to enlisting.
        koVxEvn.setIntegerForKey("ARMY_LV", 3);
        koVxEvn.saveEnvData();
    }

    // Replaces the running scene, lets one frame pass and then finds the layer by its tag. The
    // result is null if no child has that tag or the child is of another type.
    SetScene* open() {
        engine::Director::getInstance()->runWithScene(SetScene::scene());
        frames(1);
        return dynamic_cast<SetScene*>(
            engine::Director::getInstance()->getRunningScene()->getChildByTag(SetScene::kLayerTag));
    }
    // Builds the expected label by itself, from the tip in column 1 of the page's row, put into
    // format text 83 together with the page number.
    static std::string tipText(int page) {
        return VxFunc::formatEnv(83, page, VxFunc::getCsv()->get(page, 1, VxFunc::getEnvFileName(8)));
    }
    // Counts row 0 too, which is no page. With 10 rows the pages run from 1 to 9, so rows - 1 is
    // the last page.
    static int tipRows() { return VxFunc::getCsv()->getFileRowColNum(VxFunc::getEnvFileName(8)).first; }
    static std::string shown(int n) { return VxFunc::replaceChar(VxFunc::getDataEnv(n), '^', '\n'); }
    static std::string topDialogText() {
        std::string text = "<none>";
        for (engine::Node* child :
             engine::Director::getInstance()->getRunningScene()->getChildByTag(1)->getChildren()) {
            if (auto* dialog = dynamic_cast<PopMsgLayer*>(child)) text = dialog->getContentString();
        }
        return text;
    }
    // The code button's own enabled flag is checked besides the menu's, because a menu can be
    // enabled while one of its items is not.
    static bool usable(SetScene* scene) {
        return scene->getMenu()->isVisible() && scene->getMenu()->isEnabled() &&
               scene->getMenu()->getChildByTag<engine::MenuItem>(SetScene::kCodeTag)->isEnabled();
    }
    static size_t selected(SetScene* scene, int tag) {
        return scene->getMenu()->getChildByTag<engine::MenuItemToggle>(tag)->getSelectedIndex();
    }
    // An empty file name matches any file. The search covers the calls since the last
    // clearCalls(), so clear them before the action under test.
    static bool soundCalled(engine::SoundCall::Kind kind, const std::string& file = {}) {
        for (const engine::SoundCall& call : engine::SoundEngine::getInstance()->calls()) {
            if (call.kind == kind && (file.empty() || call.file == file)) return true;
        }
        return false;
    }
};

TEST_F(SetSceneTest, TipsPageByPageWrapAround) {
    const int rows = tipRows();
    // At least four rows give three pages. The later visit expects page 3 after page 2, which with
    // fewer pages would wrap to 1.
    ASSERT_GT(rows, 3);
    SetScene* scene = open();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(nSceneNumNow, SceneNum::kSettings);
    EXPECT_EQ(scene->getPage(), 1);
    // Has to come before tipText(), which asks the same table for a row again.
    EXPECT_FALSE(VxFunc::getCsv()->isLoaded(VxFunc::getEnvFileName(8)));  // read and let go
    EXPECT_EQ(scene->getTips()->getString(), tipText(1));
    EXPECT_EQ(scene->getTips()->getTag(), SetScene::kTipsTag);
    // One step back from page 1 wraps to the last page.
    ASSERT_TRUE(drive("tap 9996\n")) << driverError;
    EXPECT_EQ(scene->getTips()->getString(), tipText(rows - 1));
    EXPECT_EQ(VxFunc::getGInt(GInt::TipsPage), rows - 1);
    EXPECT_EQ(host.store.at("VxKorro_TipsShowed").asInt(), rows - 1);
    // Two steps forward from the last page: the first wraps to 1, the second reaches 2.
    ASSERT_TRUE(drive("tap 9995\ntap 9995\n")) << driverError;
    EXPECT_EQ(scene->getTips()->getString(), tipText(2));
    EXPECT_EQ(host.store.at("VxKorro_TipsShowed").asInt(), 2);
    EXPECT_TRUE(usable(scene));

    // The next visit starts after the page shown last; past the last is the first.
    ASSERT_TRUE(drive("tap 9999\n")) << driverError;
    EXPECT_EQ(nSceneNumNow, SceneNum::kSelectBattle);
    EXPECT_EQ(open()->getPage(), 3);
    // With the last page noted as shown, the next would be page number rows, which does not exist,
    // so the visit starts at 1.
    VxFunc::setGInt(GInt::TipsPage, rows - 1);
    EXPECT_EQ(open()->getPage(), 1);
}

TEST_F(SetSceneTest, MessageSpeedIsStoredOnlyWhenItChanges) {
    struct Case {
        int before;
        const char* choice;
        bool stored;
    };
    // Fast is speed 1 and Normal is 0. Starting from 0, Fast changes the value and is stored;
    // starting from 1, it changes nothing and the store stays untouched.
    const Case cases[] = {{0, "Fast", true}, {1, "Fast", false}, {1, "Normal", true}, {0, "Normal", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.choice);
        // Without this, a value written by an earlier case would look like a write by this one.
        host.store.erase("VX_DISPLAY_SPEED");
        VxFunc::setGInt(GInt::DisplaySpeed, c.before);
        SetScene* scene = open();
        ASSERT_TRUE(drive("tap 9998\n")) << driverError;
        EXPECT_FALSE(scene->getMenu()->isVisible());
        EXPECT_FALSE(scene->getTips()->isVisible());
        ASSERT_TRUE(drive("frames 300\ntap-text " + std::string(c.choice) + "\nframes 1\n")) << driverError;
        const int speed = std::string(c.choice) == "Fast" ? 1 : 0;
        EXPECT_EQ(VxFunc::getGInt(GInt::DisplaySpeed), speed);
        EXPECT_EQ(host.store.count("VX_DISPLAY_SPEED"), c.stored ? 1u : 0u);
        if (c.stored) {
            EXPECT_EQ(host.store.at("VX_DISPLAY_SPEED").asInt(), speed);
        }
        // Both answers leave the settings, even when the speed stays as it was.
        EXPECT_EQ(nSceneNumNow, SceneNum::kSelectBattle);
    }
    // Back on the question chooses nothing and stays.
    SetScene* scene = open();
    ASSERT_TRUE(drive("tap 9998\nframes 300\nback\n")) << driverError;
    EXPECT_EQ(nSceneNumNow, SceneNum::kSettings);
    EXPECT_TRUE(usable(scene));
    EXPECT_TRUE(scene->getTips()->isVisible());
}

TEST_F(SetSceneTest, SwitchesActAtOnceAndSurviveARestart) {
    SetScene* scene = open();
    EXPECT_EQ(selected(scene, SetScene::kMusicTag), SetScene::kOn);
    EXPECT_EQ(selected(scene, SetScene::kEffectsTag), SetScene::kOn);
    // Music has to be playing first, or finding it silent after the switch would prove nothing.
    // The calls are cleared next so that this start is not among them.
    VxFunc::playMusic(0, true);
    engine::SoundEngine::getInstance()->clearCalls();
    ASSERT_TRUE(drive("tap 9994\ntap 9993\n")) << driverError;
    EXPECT_FALSE(VxFunc::IsMusicOn());
    EXPECT_FALSE(VxFunc::IsEffOn());
    EXPECT_FALSE(host.store.at("VxKorroMusic").asBool());
    EXPECT_FALSE(host.store.at("VxKorroEff").asBool());
    EXPECT_TRUE(soundCalled(engine::SoundCall::Kind::StopMusic));
    EXPECT_FALSE(engine::SoundEngine::getInstance()->isBackgroundMusicPlaying());
    engine::SoundEngine::getInstance()->clearCalls();
    // With the effects switch off the request must not even reach the sound engine, so the list of
    // calls stays empty.
    VxFunc::playEff(3);
    EXPECT_TRUE(engine::SoundEngine::getInstance()->calls().empty());

    // The next start reads both switches back.
    engine::Director::resetForTests();
    // The director was reset, so the screen is set again before a scene runs. host.store is left
    // alone through the resets and carries the two switches over.
    setScreen(960, 640);
    VxFunc::resetForTests();
    VxFunc::initStatic();
    engine::Director::getInstance()->runWithScene(StartScene::scene());
    frames(3);
    EXPECT_FALSE(VxFunc::IsMusicOn());
    EXPECT_FALSE(VxFunc::IsEffOn());
    scene = open();
    EXPECT_EQ(selected(scene, SetScene::kMusicTag), SetScene::kOff);
    EXPECT_EQ(selected(scene, SetScene::kEffectsTag), SetScene::kOff);
    engine::SoundEngine::getInstance()->clearCalls();
    ASSERT_TRUE(drive("tap 9994\n")) << driverError;
    EXPECT_TRUE(host.store.at("VxKorroMusic").asBool());
    // Switching the music on starts track 0 at once, without waiting for a scene change.
    EXPECT_TRUE(soundCalled(engine::SoundCall::Kind::PlayMusic, "mu00.mp3"));
    EXPECT_TRUE(engine::SoundEngine::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(SetSceneTest, WithoutAnArmyTheCodeLeadsToEnlisting) {
    koVxEvn.setIntegerForKey("ARMY_LV", 0);
    SetScene* scene = open();
    ASSERT_TRUE(drive("tap 9997\nframes 400\n")) << driverError;
    EXPECT_EQ(topDialogText(), shown(435));
    EXPECT_FALSE(scene->getTips()->isVisible());
    // Answer 0 closes the dialog and gives the settings back; answer 1, further down, goes on to
    // creating an army.
    ASSERT_TRUE(drive("tap 0\n")) << driverError;
    EXPECT_TRUE(scene->getTips()->isVisible());
    EXPECT_TRUE(usable(scene));
    ASSERT_TRUE(drive("tap 9997\nframes 400\ntap 1\nframes 1\n")) << driverError;
    EXPECT_EQ(nSceneNumNow, SceneNum::kCreateArmy);
    EXPECT_TRUE(http->sent().empty());
}

TEST_F(SetSceneTest, AnIssuedCodeClearsTheSaveAndEndsTheGame) {
    // The parts between '^' are the status 0, a message, and the two values that text 536 shows
    // later: the note and the code.
    answer(VxTransferCode::kTag, "0^Issued.^Keep it safe.^k2x9");
    SetScene* scene = open();
    ASSERT_TRUE(drive("tap 9997\nframes 40\n")) << driverError;
    EXPECT_EQ(topDialogText(), shown(676));
    ASSERT_TRUE(tapNow(1));
    // The waiting state is checked before another frame runs, because the next frame delivers the
    // answer and ends it.
    EXPECT_TRUE(scene->isWaiting());
    EXPECT_EQ(scene->getTips()->getString(), env(535));
    EXPECT_EQ(lastLine(VxTransferCode::kTag), VxTransferCode::requestLine().str());
    ASSERT_EQ(http->sent().size(), 1u);
    EXPECT_EQ(http->sent()[0].connectTimeoutSeconds, 30);
    EXPECT_EQ(http->sent()[0].readTimeoutSeconds, 30);

    frames(1);
    // The save is gone as soon as the answer is handled, before the player has closed the dialog
    // with the code.
    EXPECT_EQ(host.store.size(), 1u);
    EXPECT_EQ(host.store.at("VX_AGREE_POLICY").asInt(), 1);
    EXPECT_FALSE(scene->getTips()->isVisible());
    // Back does not take the code away unread; only its button ends the game.
    ASSERT_TRUE(drive("frames 800\nback\n")) << driverError;
    EXPECT_EQ(topDialogText(),
              VxFunc::replaceChar(VxFunc::formatEnv(536, "Wei", "Keep it safe.", "k2x9"), '^', '\n'));
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
    ASSERT_TRUE(drive("tap 0\n")) << driverError;
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

TEST_F(SetSceneTest, NoCodeKeepsTheSave) {
    // A copy taken before the first case, so all cases are compared with the untouched save.
    const std::map<std::string, engine::HostValue> before = host.store;
    struct Case {
        const char* answer;  // nullptr: the transfer fails
        std::string shown;
    };
    // A status other than 0 shows the server's own message, and a failed transfer shows text 224.
    // Status 0 without a usable code, either missing or with a space in it, shows text 537 and
    // must not clear anything.
    const Case cases[] = {
        {"6^Try again tomorrow.", "Try again tomorrow."},
        {nullptr, VxFunc::getDataEnv(224)},
        {"0^ok^text", VxFunc::getDataEnv(537)},
        {"0^ok^text^two words", VxFunc::getDataEnv(537)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The cases answer the same tag, so the previous answer is removed first.
        http->clearAnswers();
        answerOrFail(VxTransferCode::kTag, c.answer);
        SetScene* scene = open();
        ASSERT_TRUE(drive("tap 9997\nframes 40\ntap 1\nframes 1\n")) << driverError;
        EXPECT_EQ(scene->getTips()->getString(), c.shown);
        EXPECT_TRUE(scene->getTips()->isVisible());
        EXPECT_TRUE(usable(scene));
        // The refusal appears in the tips label, and no dialog is left open.
        EXPECT_EQ(topDialogText(), "<none>");
        EXPECT_EQ(host.store.count("VX_LINE_FIX"), 1u);
        // at() throws if the key was missing from the start, so a save that never existed cannot
        // pass as kept.
        EXPECT_EQ(host.store.at("VX_LINE_FIX"), before.at("VX_LINE_FIX"));
        EXPECT_EQ(host.store.at("VXRD1"), before.at("VXRD1"));
    }
}

}  // namespace
