// The one-call dialogs, and a confirmation driven by the scripted driver with
// real taps in a small scene.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/core/VxSceneLayer.h"
#include "game/ui/VxDialogs.h"
#include "host/desktop/ScriptDriver.h"
#include "ui/UiTestSupport.h"

namespace uitest {
namespace {

// Checks the ready-made dialogs for their buttons, captions, look and answers, then plays a whole
// question and answer through the script driver. Most tests take a dialog from VxDialogs, show it
// on the fixture's layer, let frames pass until the text is typed and tap a button; the reported
// tags collect in one list. The last test uses a scene of its own, which opens a confirmation from
// a menu button and writes the answer into a label the script can read.
class VxDialogsTest : public UiTest {
protected:
    PopMsgLayer::Callback record() {
        return [this](engine::Node* node) { tags.push_back(node->getTag()); };
    }
    static engine::MenuItem* button(PopMsgLayer* d, int tag) {
        return d->getMenu()->getChildByTag<engine::MenuItem>(tag);
    }
    static std::string caption(engine::Node* item) {
        // The caption is the first child that is a label. Other children are passed over, and an
        // item without a label gives an empty string.
        for (engine::Node* child : item->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return {};
    }
    std::vector<int> tags;

public:
    // Public, because the tests are classes derived from this one and could not name a protected
    // member as &VxDialogsTest::onAnswer. The added 100 tells these calls apart from those of
    // record().
    void onAnswer(engine::Node* node) { tags.push_back(100 + node->getTag()); }
};

TEST_F(VxDialogsTest, ConfirmationAsksYesOrNo) {
    PopMsgLayer* d = VxDialogs::confirm("Leave?", record());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->getButtonCount(), 2);
    EXPECT_EQ(caption(button(d, VxDialogs::kYesTag)), "OK");
    EXPECT_EQ(caption(button(d, VxDialogs::kNoTag)), "Back");
    EXPECT_EQ(d->getUseKind(), PopMsgLayer::kUseBattle);
    EXPECT_EQ(d->getContentLabel()->getColor(), VxDialogs::kRed);
    ASSERT_TRUE(VxDialogs::show(owner(), d));
    EXPECT_EQ(d->getZOrder(), VxSceneLayer::kDialogZOrder);
    EXPECT_EQ(d->getBackground()->getContentSize(), engine::Size(320, 150));
    EXPECT_GT(button(d, 1)->getPositionX(), button(d, 0)->getPositionX());  // yes on the right
    EXPECT_FALSE(button(d, 1)->isVisible());
    frames(80);
    EXPECT_EQ(d->getContentString(), "Leave?");
    EXPECT_TRUE(button(d, 1)->isVisible());
    tap(button(d, 0));
    EXPECT_EQ(tags, std::vector<int>{0});
    EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(VxDialogsTest, AQuestionNamesItsAnswers) {
    // The two numbers pick texts written by UiTest::SetUp: 1221 is "Leave" for yes and 1220 is
    // "Stay" for no.
    PopMsgLayer* d = VxDialogs::confirm("Leave Ostrevale now?", 1221, 1220, record());
    ASSERT_TRUE(VxDialogs::show(owner(), d));
    ASSERT_EQ(d->getButtonCount(), 2);
    EXPECT_EQ(caption(button(d, VxDialogs::kYesTag)), "Leave");
    EXPECT_EQ(caption(button(d, VxDialogs::kNoTag)), "Stay");
    EXPECT_GT(button(d, VxDialogs::kYesTag)->getPositionX(), button(d, VxDialogs::kNoTag)->getPositionX());
    frames(150);  // the entrance, then 20 characters typed four frames apart
    tap(button(d, VxDialogs::kNoTag));
    EXPECT_EQ(tags, std::vector<int>{VxDialogs::kNoTag});
}

// Buttons in the order given with their own tags, the big frame, a smaller
// text and a typing speed of one frame a step.
TEST_F(VxDialogsTest, AMessageTakesItsButtonsAndLook) {
    // Each answer is a text number and the tag its button reports: 50 is "OK" with tag 2, 51
    // "Back" with 5 and 1220 "Stay" with 7. The first one stands furthest right.
    const std::vector<DialogAnswer> answers{{50, 2}, {51, 5}, {1220, 7}};
    PopMsgLayer* d =
        VxDialogs::message("Fight now?", answers, record(), DialogLook{VxDialogs::kBlue, true, 16, 1});
    ASSERT_TRUE(VxDialogs::show(owner(), d));
    ASSERT_EQ(d->getButtonCount(), 3);
    EXPECT_EQ(d->getBackground()->getContentSize(), engine::Size(420, 250));
    EXPECT_EQ(d->getContentLabel()->getColor(), VxDialogs::kBlue);
    EXPECT_EQ(caption(button(d, 7)), "Stay");
    EXPECT_GT(button(d, 2)->getPositionX(), button(d, 5)->getPositionX());
    EXPECT_GT(button(d, 5)->getPositionX(), button(d, 7)->getPositionX());
    EXPECT_FALSE(button(d, 2)->isVisible()) << "typed first";
    frames(40);  // the entrance, then ten characters at one frame each
    EXPECT_EQ(d->getContentString(), "Fight now?");
    ASSERT_TRUE(button(d, 7)->isVisible());
    tap(button(d, 7));
    EXPECT_EQ(tags, std::vector<int>{7});
}

TEST_F(VxDialogsTest, MemberFunctionCallbacks) {
    // Inside a test, this has the type of the class that TEST_F makes. The cast gives it the type
    // that declares onAnswer.
    PopMsgLayer* d =
        VxDialogs::confirm("Leave?", static_cast<VxDialogsTest*>(this), &VxDialogsTest::onAnswer,
                           DialogLook{VxDialogs::kBlue, false, 20, 4}, PopMsgLayer::kUseCallback);
    VxDialogs::show(owner(), d);
    frames(80);
    tap(button(d, 1));
    // With this kind the callback runs twice: for the button, 100 + 1 = 101, and then for the
    // closing itself with kClosedTag. A receiver has to expect both.
    EXPECT_EQ(tags, (std::vector<int>{101, 100 + PopMsgLayer::kClosedTag}));
}

TEST_F(VxDialogsTest, NoticeShowsAtOnceAndOnlyItsButtonCloses) {
    PopMsgLayer* d = VxDialogs::notice("Saved.^Done.", record());
    VxDialogs::show(owner(), d);
    ASSERT_EQ(d->getButtonCount(), 1);
    EXPECT_EQ(d->getContentString(), "Saved.\nDone.");
    EXPECT_TRUE(button(d, VxDialogs::kOkTag)->isVisible());
    EXPECT_EQ(caption(button(d, VxDialogs::kOkTag)), "OK");
    // The entrance must be over first. Otherwise the touch might be ignored only because the
    // dialog is still coming in.
    frames(40);
    touchAt({240, 160});
    EXPECT_NE(d->getParent(), nullptr);
    tap(button(d, VxDialogs::kOkTag));
    EXPECT_EQ(tags, std::vector<int>{VxDialogs::kOkTag});
    EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(VxDialogsTest, WaitingDialogStaysUntilTheSceneClosesItAndLeavesTheBattleAlone) {
    // 13 is a state that an ordinary dialog would move on to 14, so an unchanged 13 shows that
    // this one keeps away from the battle.
    VxTeamBattle::m_nBattleState = 13;
    PopMsgLayer* d = VxDialogs::waiting("Sending the battle report...");
    VxDialogs::show(owner(), d);
    EXPECT_EQ(d->getButtonCount(), 0);
    EXPECT_EQ(d->getContentString(), "Sending the battle report...");
    frames(60);
    touchAt({240, 160});
    back();
    EXPECT_NE(d->getParent(), nullptr);
    d->closeMsgLayer();
    // One more frame lets the closed dialog be destroyed, the last moment at which it could still
    // step the battle.
    frames(1);
    EXPECT_EQ(VxTeamBattle::m_nBattleState, 13);
}

// A scene with one button that asks a question and shows the answer.
class AskScene : public VxScene<AskScene> {
public:
    static constexpr int kNumber = 990;
    // The script below taps the button by this number, so both must change together.
    static constexpr int kAskTag = 9999;
    const char* getClassName() const override { return "AskScene"; }
    int presses = 0;

protected:
    int sceneNumber() const override { return kNumber; }
    void createMenu() override {
        VxFunc::addToSharedTextureCacheVX1("btn_empty5030.png");
        auto* ask = engine::MenuItemImage::create("btn_empty5030.png", "",
                                                  engine::menuCallback(this, &AskScene::onAsk));
        ask->setTag(kAskTag);
        ask->setPosition(240, 40);
        menu_ = engine::Menu::create(ask);
        addChild(menu_, kMenuZOrder);
    }
    void createTtfMsg() override {
        status_ = makeLabel("ready", 16);
        status_->setPosition(240, 300);
        addChild(status_, kMenuZOrder);
    }

private:
    void onAsk(engine::Ref*) {
        // Counted before the check for an open dialog, so that a tap which wrongly gets through to
        // the button still shows in the total.
        ++presses;
        if (dialogOpen_) return;
        dialogOpen_ = true;
        // The menu is off while the question is open. onAnswer turns it on again, without which
        // the script could not ask a second time.
        VxFunc::setMenuChildrenEnable(menu_, false);
        VxDialogs::show(this, VxDialogs::confirm("Leave the battle?", this, &AskScene::onAnswer));
    }
    void onAnswer(engine::Node* node) {
        dialogOpen_ = false;
        VxFunc::setMenuChildrenEnable(menu_, true);
        status_->setString("answer " + std::to_string(node->getTag()));
    }

    engine::Menu* menu_ = nullptr;
    engine::Label* status_ = nullptr;
    bool dialogOpen_ = false;
};

TEST_F(VxDialogsTest, ScriptedTapsAnswerAConfirmation) {
    engine::Director::getInstance()->replaceScene(AskScene::scene());
    // The new scene needs a frame to take over before the script's first line checks its number.
    frames(1);
    host::DriverContext context;
    // The driver has no clock of its own here: its frames are the same 1/60 s steps that the other
    // tests use.
    context.runFrame = [] { engine::Director::getInstance()->step(1.0 / 60); };
    context.sceneNumber = [] { return nSceneNumNow; };
    host::ScriptDriver driver(context);
    std::istringstream script(
        "expect-scene 990\n"
        "tap 9999\n"
        "frames 10\n"
        "# the dialog swallows a tap on the button under it\n"
        "tap 9999\n"
        "frames 100\n"
        "expect-text Leave the battle?\n"
        "tap 1\n"
        "expect-text answer 1\n"
        "tap 9999\n"
        "frames 100\n"
        "tap 0\n"
        "expect-text answer 0\n");
    // On failure the driver's own error text is printed with the result.
    EXPECT_TRUE(driver.run(script)) << driver.error();
    auto* scene =
        engine::Director::getInstance()->getRunningScene()->getChildByTag<AskScene>(VxSceneLayer::kLayerTag);
    ASSERT_NE(scene, nullptr);
    // The script taps the button three times. The first and third open a question, the second
    // falls while the first question is open and must not arrive, so 2 are counted.
    EXPECT_EQ(scene->presses, 2);
}

}  // namespace
}  // namespace uitest
