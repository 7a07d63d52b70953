// Army creation on the build's data pack, through real taps and typed text:
// registering, the input refused before anything is sent, the server's
// refusals, and the take-over with its question, its restore and the end.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/HostValue.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/scenes/start/VxCreateArmy.h"
#include "game/scenes/start/VxRegistration.h"
#include "game/scenes/start/VxTakeOver.h"
#include "game/ui/PopMsgLayer.h"
#include "host/desktop/ScriptDriver.h"
#include "support/SelectTestSupport.h"

namespace {

// Each test opens the screen with open() or reopen(), queues the server's answer, drives taps and
// typing through a script, and then reads the labels, the dialogs, the requests sent and the
// stored save. SetUp leaves an unnamed army in the store and copies the store into before, which
// is the measure for a save left alone. An answer must be queued before the tap that sends the
// request, and it arrives when frames run. The tests that go through several cases use reopen() so
// that one case does not start on the screen the last one left.
class CreateArmyTest : public selecttest::PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        // This device's army as a first start leaves it, not registered yet.
        VxFunc::setGInt(GInt::PolicyAgreed, 1);
        // The policy is set in memory and in the store, because the take-over test looks for it in
        // the store after the save has been rebuilt.
        VxFunc::setIntegerForKey("VX_AGREE_POLICY", 1);
        VxFunc::createNewSaveFile(91);
        koVxEvn.setStringForKey("ARMY_NAME", "");
        koVxEvn.saveEnvData();
        // Taken after saveEnvData, so the empty army name is part of the copy.
        before = host.store;
    }

    VxCreateArmy* open() {
        engine::Director::getInstance()->runWithScene(VxCreateArmy::scene());
        frames(1);
        // The scene is running only after the frame above. The result is null if the running scene
        // has no such layer.
        return dynamic_cast<VxCreateArmy*>(
            engine::Director::getInstance()->getRunningScene()->getChildByTag(VxCreateArmy::kLayerTag));
    }
    // The screen afresh, on a director that has not ended: the game's
    // memory stays, the common sprite sheet is loaded again.
    VxCreateArmy* reopen() {
        // The reset drops the scene of the last case, so pointers from an earlier open() must not
        // be used after it. Screen size and sprite sheet are set up again before the new scene is
        // built.
        engine::Director::resetForTests();
        setScreen(960, 640);
        VxFunc::addToSharedTextureCacheVX56("vxp01.vxp", "vxp01.png");
        return open();
    }

    static std::string message(VxCreateArmy* scene) {
        engine::Label* line = scene->getMessageLine();
        // A hidden line is told apart from a visible but empty one: the question hides the line,
        // while typing just empties it.
        return line->isVisible() ? line->getString() : "<hidden>";
    }
    static bool usable(VxCreateArmy* scene) {
        // The null check stands before the last call because findMenuItem gives null when no item
        // with that tag is found.
        return scene->getMenu()->isVisible() && scene->getMenu()->isEnabled() &&
               scene->getNameBox()->isEnabled() &&
               host::ScriptDriver::findMenuItem(VxCreateArmy::kActionTag) != nullptr &&
               host::ScriptDriver::findMenuItem(VxCreateArmy::kActionTag)->isEnabled();
    }
    // An environment text as a dialog shows it.
    static std::string shown(int n) { return VxFunc::replaceChar(VxFunc::getDataEnv(n), '^', '\n'); }
    static std::string topDialogText() {
        std::string text = "<none>";
        for (engine::Node* child :
             engine::Director::getInstance()->getRunningScene()->getChildByTag(1)->getChildren()) {
            if (auto* dialog = dynamic_cast<PopMsgLayer*>(child)) text = dialog->getContentString();
        }
        return text;
    }
    // The two texts of another army, as the server keeps them.
    void otherArmy(std::string& envText, std::string& rolesText) {
        // The other army is made by changing the live globals for a moment. The store must stay as
        // it is, since tests compare it with before afterwards.
        const VxEnv mine = koVxEvn;
        koVxEvn.setStringForKey("ARMY_NAME", "Cao");
        koVxEvn.setIntegerForKey("ARMY_LV", 4);
        koVxEvn.setIntegerForKey("VxKorro_PassNum", 7);
        G_aRoleData[0]->setValueByName("m_nExp", 999);
        envText = VxFunc::getVirDataTxt();
        rolesText = VxFunc::getAllRoleDataTxt();
        koVxEvn = mine;
        // The copy in mine covers the environment but not the roles, so the experience is put back
        // by hand to the 0 of a new army.
        G_aRoleData[0]->setValueByName("m_nExp", 0);
    }
    void typeTakeOver(const std::string& name, const std::string& code) {
        // Item 102 switches to taking over, 201 and 202 are the name and code boxes, and 101 is
        // the action. The 40 frames give the question time to come up.
        ASSERT_TRUE(drive("tap 102\nfocus 201\ntype " + name + "\nfocus 202\ntype " + code +
                          "\ntap 101\nframes 40\n"))
            << driverError;
    }

    std::map<std::string, engine::HostValue> before;
};

TEST_F(CreateArmyTest, RegistrationKeepsWhatTheServerGave) {
    VxCreateArmy* scene = open();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(nSceneNumNow, SceneNum::kCreateArmy);
    EXPECT_EQ(scene->getMode(), VxCreateArmy::Mode::Register);
    EXPECT_FALSE(scene->getCodeBox()->isVisible());
    EXPECT_EQ(scene->getPrompt()->getString(), VxFunc::addReturnChar(env(437), 100));
    VxFunc::state().baseAreaTimeLast = 1700000000;
    // Set to a value other than kDue, so the check further down proves that registering marked the
    // backup as due.
    VxFunc::setGInt(GInt::Backup, BackupState::kNoArmy);
    answer(VxRegistration::kTag, "0^Welcome, Liu!^Liu^1^0^100^200^3^4^5^6^7^8^9");

    ASSERT_TRUE(drive("focus 201\ntype Liu Bei\n")) << driverError;
    EXPECT_EQ(scene->getNameBox()->getText(), "Liu B");  // at most five characters
    // No frame runs after this tap, so the waiting state can be looked at before the queued answer
    // comes in.
    ASSERT_TRUE(tapNow(VxCreateArmy::kActionTag));
    // Waiting: the menu away, the boxes shut, the line blinking.
    EXPECT_TRUE(scene->isWaiting());
    EXPECT_FALSE(scene->getMenu()->isVisible());
    EXPECT_FALSE(scene->getNameBox()->isEnabled());
    EXPECT_EQ(message(scene), env(350));
    EXPECT_EQ(lastLine(VxRegistration::kTag), VxRegistration::requestLine("Liu B").str());
    // Back is called on the layer itself while the request is open; a null next scene shows that
    // no change of screen was queued.
    scene->keyBackClicked();  // nothing leaves while the server is asked
    EXPECT_EQ(engine::Director::getInstance()->getNextScene(), nullptr);
    EXPECT_TRUE(scene->isWaiting());

    // The answer takes the screen on to the home base; it is kept to be read.
    const engine::RefPtr<VxCreateArmy> kept(scene);
    frames(1);
    EXPECT_FALSE(scene->isWaiting());
    EXPECT_EQ(message(scene), "Welcome, Liu!");
    // "Liu B" was sent and "Liu" came back: the save takes the server's name and not the typed
    // one.
    EXPECT_EQ(koVxEvn.getStringForKey("ARMY_NAME"), "Liu");
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_LV"), 1);
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P1"), 100);
    // The first and the last of the nine points are checked, which would show a list stored one
    // place off.
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P9"), 9);
    // A fresh object reads the store, so a match with the live one proves that the army was
    // written and not just changed in memory.
    VxEnv stored;
    ASSERT_EQ(stored.readSaveData(), 0);
    EXPECT_EQ(stored.genSaveString(), koVxEvn.genSaveString());
    EXPECT_EQ(VxFunc::getGInt(GInt::Backup), BackupState::kDue);
    // The home base is next, and it syncs the new army at once, however
    // recently the last army synced.
    EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
    // The first 20 characters are the 15 of the first field, the caret and four of the second,
    // enough to show a sync for this account without pinning the rest.
    EXPECT_EQ(lastLine("vx_ko_armysync").substr(0, 20), "wei@example.org^1234");
}

TEST_F(CreateArmyTest, RefusedRegistrationsKeepTheSave) {
    struct Case {
        const char* answer;  // nullptr: the transfer fails
        std::string shown;
    };
    // A refusal shows the server's own words. A failed transfer and a malformed army both show
    // text 224, even where the malformed answer brought a message, as "Welcome" does.
    const Case cases[] = {
        {"3^That name is taken.", "That name is taken."},
        {nullptr, env(224)},
        {"0^Welcome", env(224)},
        {"0^Welcome^Liu^0^0^100^200^3^4^5^6^7^8^9", env(224)},  // an army of level 0 is none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        VxCreateArmy* scene = reopen();
        http->clearAnswers();
        answerOrFail(VxRegistration::kTag, c.answer);
        ASSERT_TRUE(drive("focus 201\ntype Liu\ntap 101\nframes 2\n")) << driverError;
        EXPECT_EQ(message(scene), c.shown);
        // The player must be able to correct the name and try again at once, so menu, name box and
        // action all have to be back.
        EXPECT_TRUE(usable(scene));
        EXPECT_EQ(koVxEvn.getStringForKey("ARMY_NAME"), "");
        EXPECT_EQ(host.store, before);
        EXPECT_EQ(nSceneNumNow, SceneNum::kCreateArmy);
    }
}

TEST_F(CreateArmyTest, InputIsCheckedBeforeAnythingIsSent) {
    struct Case {
        bool takeOver;
        const char* name;
        const char* code;
        int text;
    };
    // The same rules as in the plain input test, here through the real boxes, to show that the
    // screen asks them before it sends.
    const Case cases[] = {
        {false, "", "", 442},    {false, "a_b", "", 442},     {false, "a@b", "", 442},
        {true, "Cao", "", 532},  {true, "Cao", "ab cd", 532}, {true, "Cao", "ab\xc3\xa9", 532},
        {true, "", "k2x9", 442},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " / " << c.code);
        VxCreateArmy* scene = reopen();
        std::string script = c.takeOver ? "tap 102\n" : "";
        // An empty text is not typed at all, since the boxes of a fresh screen start empty.
        if (*c.name) script += std::string("focus 201\ntype ") + c.name + "\n";
        if (*c.code) script += std::string("focus 202\ntype ") + c.code + "\n";
        ASSERT_TRUE(drive(script + "tap 101\n")) << driverError;
        EXPECT_EQ(message(scene), env(c.text));
        EXPECT_TRUE(usable(scene));
        // With bad input the take-over does not even get as far as its question.
        EXPECT_EQ(topDialogText(), "<none>");
        // Typing again clears the complaint.
        ASSERT_TRUE(drive("focus 201\ntype x\n")) << driverError;
        EXPECT_EQ(message(scene), "");
    }
    // The requests are not cleared between the cases, so this one check after the loop covers them
    // all.
    EXPECT_TRUE(http->sent().empty());
}

TEST_F(CreateArmyTest, TakeOverAsksFirst) {
    VxCreateArmy* scene = open();
    typeTakeOver("Cao", "k2x9");
    EXPECT_EQ(scene->getMode(), VxCreateArmy::Mode::TakeOver);
    EXPECT_TRUE(scene->getCodeBox()->isVisible());
    EXPECT_EQ(scene->getPrompt()->getString(), VxFunc::addReturnChar(env(538), 100));
    // The question comes up before any request goes out, and the prompt and message line are
    // hidden while it is open.
    EXPECT_EQ(topDialogText(), shown(540));
    EXPECT_FALSE(scene->getPrompt()->isVisible());
    EXPECT_EQ(message(scene), "<hidden>");
    // No: everything back, nothing sent; Back on the question says no as well.
    ASSERT_TRUE(drive("tap 0\n")) << driverError;
    EXPECT_TRUE(scene->getPrompt()->isVisible());
    EXPECT_TRUE(usable(scene));
    // The name and code are still in their boxes after the no, so tapping the action is enough to
    // ask again.
    ASSERT_TRUE(drive("tap 101\nframes 40\nback\n")) << driverError;
    EXPECT_EQ(topDialogText(), "<none>");
    EXPECT_TRUE(usable(scene));
    EXPECT_TRUE(http->sent().empty());
    EXPECT_EQ(nSceneNumNow, SceneNum::kCreateArmy);
}

TEST_F(CreateArmyTest, ATakeOverRebuildsTheSaveAndEndsTheGame) {
    std::string envText;
    std::string rolesText;
    otherArmy(envText, rolesText);
    answer(VxTakeOver::kTag, "0^Here it is.^" + envText + "^" + rolesText);
    VxCreateArmy* scene = open();
    typeTakeOver("Cao", "k2x9");
    // Item 1 is the yes of the question; in the test above item 0 was the no. The request goes out
    // on this tap, before a frame has run.
    ASSERT_TRUE(tapNow(1));
    EXPECT_EQ(message(scene), env(539));
    EXPECT_FALSE(scene->getNameBox()->isVisible());
    EXPECT_FALSE(scene->getCodeBox()->isVisible());
    EXPECT_FALSE(scene->getMenu()->isVisible());
    // An ASSERT, because the checks below index the first request and must not run on an empty
    // list.
    ASSERT_EQ(http->sent().size(), 1u);
    EXPECT_EQ(lastLine(VxTakeOver::kTag), VxTakeOver::requestLine("Cao", "k2x9").str());
    EXPECT_EQ(http->sent()[0].connectTimeoutSeconds, 30);
    EXPECT_EQ(http->sent()[0].readTimeoutSeconds, 30);

    frames(300);
    EXPECT_EQ(topDialogText(), shown(541));
    // The restored save does not end the game by itself; it runs on until the player has closed
    // the dialog.
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
    ASSERT_TRUE(drive("tap 0\n")) << driverError;
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());

    // The next start reads the army that came, and only the policy stayed.
    EXPECT_EQ(host.store.at("VX_AGREE_POLICY").asInt(), 1);
    // Memory is wiped before the save is read, so the texts below can only come from the store.
    // Without this the values left from the take-over could hide a save that was never written.
    VxFunc::resetForTests();
    VxFunc::initStatic();
    ASSERT_EQ(VxFunc::readAllSaveData(), 0);
    // The army must come back as exactly the text the server held, through parsing, saving and
    // reading.
    EXPECT_EQ(VxFunc::getVirDataTxt(), envText);
    EXPECT_EQ(VxFunc::getAllRoleDataTxt(), rolesText);
    EXPECT_EQ(koVxEvn.getStringForKey("ARMY_NAME"), "Cao");
}

TEST_F(CreateArmyTest, DamagedTextsLeaveThisDevicesArmyAndSaySo) {
    std::string envText;
    std::string rolesText;
    otherArmy(envText, rolesText);
    // Cuts the last record off at its separator. This needs at least two roles: with no # in the
    // text, rfind finds nothing and substr returns all of it.
    const std::string cut = rolesText.substr(0, rolesText.rfind('#'));
    // Each pair breaks a different rule: too few environment fields, a role count that does not
    // match, a count that matches but with a record of at most 40 characters, and text that is no
    // role list. One damaged half is enough to reject both, so a good environment text is not kept
    // on its own.
    const std::pair<std::string, std::string> damaged[] = {
        {"110#too#short", rolesText},
        {envText, cut},                            // one role fewer than the army counts
        {envText, cut + "#" + cut.substr(0, 40)},  // the last record cut short
        {envText, "not#roles#at#all"},
    };
    for (const auto& [envPart, rolesPart] : damaged) {
        SCOPED_TRACE(envPart + " / " + rolesPart);
        http->clearAnswers();
        answer(VxTakeOver::kTag, "0^Here it is.^" + envPart + "^" + rolesPart);
        // The returned layer is not needed, as the dialog is found through the running scene. The
        // new director also clears the ended state that the last case left.
        reopen();
        typeTakeOver("Cao", "k2x9");
        ASSERT_TRUE(drive("tap 1\nframes 400\n")) << driverError;
        EXPECT_EQ(topDialogText(), shown(585));
        // Checked while the dialog is open and again after the end, so neither the failed restore
        // nor closing the game may write to the store.
        EXPECT_EQ(host.store, before);
        ASSERT_TRUE(drive("back\n")) << driverError;
        EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
        EXPECT_EQ(host.store, before);
    }
}

TEST_F(CreateArmyTest, RefusedTakeOversShowEverythingAgain) {
    struct Case {
        const char* answer;  // nullptr: the transfer fails
        std::string shown;
    };
    // Here a malformed answer has a text of its own, 542, while a failed transfer or a bare status
    // shows 224. The last case is malformed because it brings the environment text but no roles.
    const Case cases[] = {
        {"4^That code is not valid.", "That code is not valid."},
        {nullptr, env(224)},
        {"0", env(224)},
        {"0^ok^119#Cao", env(542)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        http->clearAnswers();
        answerOrFail(VxTakeOver::kTag, c.answer);
        VxCreateArmy* scene = reopen();
        typeTakeOver("Cao", "k2x9");
        // Two frames are enough, since a refusal shows in the message line and opens no dialog to
        // wait for.
        ASSERT_TRUE(drive("tap 1\nframes 2\n")) << driverError;
        EXPECT_EQ(message(scene), c.shown);
        EXPECT_TRUE(usable(scene));
        EXPECT_TRUE(scene->getPrompt()->isVisible());
        EXPECT_TRUE(scene->getCodeBox()->isVisible());
        // The typed code survives the refusal, so a player can mend one character instead of
        // typing it all again.
        EXPECT_EQ(scene->getCodeBox()->getText(), "k2x9");
        EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
        EXPECT_EQ(host.store, before);
    }
}

}  // namespace
