// The home base, the sign-in popup and the information scene on the build's
// data pack, through real taps with canned answers: what each button does
// with and without an army, the sync and its five minutes, every failed or
// refused answer (its text shown, the menu given back) and the paging.
#include <gtest/gtest.h>

#include <string>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "game/core/Clock.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/scenes/base/VxArmyLevelUp.h"
#include "game/scenes/base/VxArmySync.h"
#include "game/scenes/base/VxBaseArea.h"
#include "game/scenes/base/VxInfoScene.h"
#include "game/scenes/base/VxMessagePage.h"
#include "game/scenes/base/VxSign.h"
#include "game/scenes/base/VxSignIn.h"
#include "game/scenes/select/SelectScene.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/ScrollText.h"
#include "game/ui/VxDialogs.h"
#include "host/desktop/ScriptDriver.h"
#include "support/SelectTestSupport.h"

namespace {

// Small enough for a 32-bit int, which matters because the tests cast it before storing it as the
// last sync time.
constexpr int64_t kNow = 1766448000;
// Twelve fields, the minimum for a sync. The hyphen in the tenth shows as a line break, and the
// five points differ so that a mixed-up label is noticed.
const std::string kSync = "0^Welcome back.^1000^2000^30^40^500^3^0^Army Wei-ready^LEAD0001^CLAN0002";

// The helpers look at whatever scene is running, so they must be called after a scene was started;
// the tests find their nodes by tag and not by position.
class HomeScene : public selecttest::PackTest {
protected:
    // Level 3 gives every test an army; tests without one set the level to 0 before they open a
    // scene.
    void SetUp() override {
        PackTest::SetUp();
        game::Clock::setFixed(kNow);
        ownRoles({91, 21});
        koVxEvn.setIntegerForKey("VxKorro_PlayerNum", 2);
        koVxEvn.setIntegerForKey("ARMY_LV", 3);
        koVxEvn.setStringForKey("VxDefenceList", "1-2");
        koVxEvn.saveEnvData();
    }
    void TearDown() override {
        // The fixed time is shared by the whole process, so it is released here; otherwise it
        // would carry over into later tests.
        game::Clock::setFixed(-1);
        PackTest::TearDown();
    }

    static engine::Layer* layer() {
        return engine::Director::getInstance()->getRunningScene()->getChildByTag<engine::Layer>(1);
    }
    template <typename T>
    static T* running() {
        // Gives null when another scene is running, which is why callers assert on the pointer
        // before using it.
        return dynamic_cast<T*>(layer());
    }
    // Canned answers must be set before this call. The hub sends its sync on entry, and the one
    // frame run here is enough for the answer to arrive.
    static VxBaseArea* openHub() {
        engine::Director::getInstance()->runWithScene(VxBaseArea::scene());
        frames(1);
        return running<VxBaseArea>();
    }
    static PopMsgLayer* dialog() {
        for (engine::Node* child : layer()->getChildren()) {
            if (auto* d = dynamic_cast<PopMsgLayer*>(child)) return d;
        }
        return nullptr;
    }
    // The marker keeps a missing dialog apart from one with empty text.
    static std::string dialogText() {
        PopMsgLayer* d = dialog();
        return d ? d->getContentString() : "<none>";
    }
    // Stored texts mark a line break with a caret, while dialogs and the info view show a newline.
    static std::string shown(const std::string& text) { return VxFunc::replaceChar(text, '^', '\n'); }
    // The dialog typed out and its button pressed.
    void closeDialog(int tag = VxDialogs::kOkTag) {
        // Enough frames for the whole text to type out before the tap.
        frames(240);
        // A failed ASSERT leaves only this helper and the calling test goes on, so later failures
        // may merely follow from this one.
        ASSERT_TRUE(drive("tap " + std::to_string(tag) + "\nframes 2\n")) << driverError;
    }
    // A missing, a hidden and a disabled item all give false. Where the difference matters, the
    // tests look at the item itself.
    static bool enabled(int tag) {
        engine::MenuItem* item = host::ScriptDriver::findMenuItem(tag);
        return item && item->isVisible() && item->isEnabled();
    }
    static std::string detail(VxBaseArea* hub, int tag) {
        auto* label = hub->getChildByTag<engine::Label>(tag);
        return label ? label->getString() : "<none>";
    }
    // Every button of the hub usable, or information and back only.
    static void expectFullMenu(bool full) {
        // These four stand for all buttons that need an army; information and back must work in
        // either case.
        for (int tag : {VxBaseArea::kBattleCenterTag, VxBaseArea::kSignInTag, VxBaseArea::kDefenceListTag,
                        VxBaseArea::kLobbyTag})
            EXPECT_EQ(enabled(tag), full) << tag;
        EXPECT_TRUE(enabled(VxBaseArea::kInfoSceneTag));
        EXPECT_TRUE(enabled(VxBaseArea::kBackTag));
    }
};

// Without an army the hub neither syncs nor opens the other places: each of their buttons asks the
// same question, whether to create an army, and No must restore the hub each time.
TEST_F(HomeScene, WithoutAnArmyOnlyInformationBackAndEnlistAct) {
    koVxEvn.setIntegerForKey("ARMY_LV", 0);
    VxBaseArea* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
    EXPECT_EQ(hub->getAccessLevel(), 0);
    EXPECT_TRUE(sentLines(VxArmySync::kTag).empty());
    // The info view adds two newlines after its text, so every expected text in this file carries
    // them.
    EXPECT_EQ(hub->getInfoText(), shown(env(422)) + "\n\n");
    EXPECT_EQ(detail(hub, 801), env(424));
    EXPECT_EQ(detail(hub, 804), env(425));
    EXPECT_EQ(detail(hub, 809), VxFunc::formatEnv(429, 2));
    // The creation button takes the place of the level-up button, so the two are never expected
    // together.
    EXPECT_NE(host::ScriptDriver::findMenuItem(VxBaseArea::kCreateArmyTag), nullptr);
    EXPECT_EQ(host::ScriptDriver::findMenuItem(VxBaseArea::kLevelUpTag), nullptr);

    for (int tag : {VxBaseArea::kBattleCenterTag, VxBaseArea::kLobbyTag, VxBaseArea::kEquShopTag,
                    VxBaseArea::kToolShopTag, VxBaseArea::kDefenceListTag, VxBaseArea::kFarmListTag,
                    VxBaseArea::kLeagueTag, VxBaseArea::kLeagueOreTag, VxBaseArea::kSignInTag}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(drive("tap " + std::to_string(tag) + "\nframes 2\n")) << driverError;
        EXPECT_EQ(dialogText(), shown(env(435)));
        // While the question shows, the info view is hidden and the hub's menu is off, so a second
        // tap cannot open another dialog on top.
        EXPECT_FALSE(hub->getInfoView()->isVisible());
        EXPECT_FALSE(hub->getMenu()->isEnabled());
        closeDialog(VxDialogs::kNoTag);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_TRUE(hub->getInfoView()->isVisible());
        // The loop taps the next button right away, so the menu has to be live again after No.
        EXPECT_TRUE(enabled(tag));
    }
    // Nine taps and nine answers of No must not have sent anything at all.
    EXPECT_TRUE(http->sent().empty());
    // Yes leads to the army creation.
    ASSERT_TRUE(drive("tap 9983\nframes 2\n")) << driverError;
    closeDialog(VxDialogs::kYesTag);
    EXPECT_EQ(nSceneNumNow, SceneNum::kCreateArmy);
}

TEST_F(HomeScene, EveryTargetIsReachedAndBackLeadsToTheStageList) {
    // Without this each visit would start a sync, which turns the menu off while it waits and
    // makes the tap fail.
    VxFunc::state().baseAreaTimeLast = static_cast<int>(kNow);  // synced just now
    struct Case {
        int tag;
        int scene;  // 0: not in the game yet, its notice shows
        int useKind;
    };
    // The four lists lead to the same scene and differ only in the use kind; -1 means that the
    // kind is not checked.
    const Case cases[] = {
        {VxBaseArea::kBackTag, SceneNum::kSelectBattle, -1},
        {VxBaseArea::kInfoSceneTag, SceneNum::kShopsAndLobby, -1},
        {VxBaseArea::kDefenceListTag, SceneNum::kSelectTeam, 1},
        {VxBaseArea::kBattleListTag, SceneNum::kSelectTeam, 2},
        {VxBaseArea::kTradeListTag, SceneNum::kSelectTeam, 3},
        {VxBaseArea::kFarmListTag, SceneNum::kSelectTeam, 4},
        {VxBaseArea::kBattleCenterTag, SceneNum::kBattleCenter, -1},
        {VxBaseArea::kLeagueTag, SceneNum::kLeague, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        VxBaseArea* hub = openHub();
        ASSERT_NE(hub, nullptr);
        // The information scene asks for its first page on entry, so an answer must be ready
        // before the tap.
        answer(VxMessagePage::kTag, "0^ok^News. Text^1");
        ASSERT_TRUE(drive("tap " + std::to_string(c.tag) + "\nframes 3\n")) << driverError;
        if (c.scene == 0) {
            EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
            EXPECT_EQ(dialogText(), shown(env(1200)));
            ASSERT_TRUE(drive("tap 1\nframes 2\n")) << driverError;
            EXPECT_TRUE(enabled(c.tag));
            continue;
        }
        EXPECT_EQ(nSceneNumNow, c.scene);
        if (c.useKind >= 0) {
            // The kind is static and keeps the value of the previous case, so the differing
            // numbers 1 to 4 show that each tap really set it.
            EXPECT_EQ(SelectScene::sm_nUseKind, c.useKind);
        }
    }
    // The Back key does what the back button does.
    openHub();
    ASSERT_TRUE(drive("back\nframes 2\n")) << driverError;
    EXPECT_EQ(nSceneNumNow, SceneNum::kSelectBattle);
}

// Follows one sync from sending to the closed dialog, then moves the clock to both sides of the
// five-minute limit.
TEST_F(HomeScene, TheSyncRunsOnceInFiveMinutes) {
    VxFunc::state().baseAreaTimeLast = 0;
    VxFunc::G_setOreNum(0, -1);
    answer(VxArmySync::kTag, kSync + "^1_2_3_4_5_6_7_8");
    // openHub is not used, because its frame would already deliver the answer and the waiting
    // state could not be seen.
    engine::Director::getInstance()->runWithScene(VxBaseArea::scene());
    VxBaseArea* hub = running<VxBaseArea>();
    ASSERT_NE(hub, nullptr);
    // On its way: the menu off, the waiting text.
    EXPECT_EQ(hub->getInfoText(), env(470) + "\n\n");
    EXPECT_FALSE(hub->getMenu()->isEnabled());
    // The time is stamped when the request goes out, not when the answer comes; a failure later
    // sets it back to 0.
    EXPECT_EQ(VxFunc::state().baseAreaTimeLast, static_cast<int>(kNow));
    EXPECT_EQ(VxFunc::getGInt(GInt::ArmySynced), 1);
    ASSERT_EQ(sentLines(VxArmySync::kTag).size(), 1u);
    // Composed again after sending; the two agree only while nothing that the line is built from
    // has changed.
    EXPECT_EQ(lastLine(VxArmySync::kTag), VxArmySync::requestLine().str());

    frames(240);
    EXPECT_EQ(dialogText(), "Welcome back.");
    EXPECT_FALSE(hub->getInfoView()->isVisible());
    ASSERT_TRUE(drive("tap 1\nframes 2\n")) << driverError;
    EXPECT_EQ(dialog(), nullptr);
    // Only after the dialog is closed does the new summary replace the waiting text.
    EXPECT_EQ(hub->getInfoText(), "Army Wei\nready\n\n");
    EXPECT_EQ(VxFunc::getGString(GString::ArmySummary), "Army Wei\nready");
    // The labels show single points of the answer: 1000 is the first, 500 the fifth, and 30 and 40
    // are the third and fourth.
    EXPECT_EQ(detail(hub, 807), VxFunc::formatEnv(430, 1000));
    EXPECT_EQ(detail(hub, 803), VxFunc::formatEnv(433, 500));
    EXPECT_EQ(detail(hub, 804), "Trade 30");
    EXPECT_EQ(detail(hub, 805), "Farm 40");
    EXPECT_EQ(VxFunc::G_getOreNum(3), 4);
    expectFullMenu(true);

    // 300 seconds on: nothing is sent, the stored text shows; at 301 it syncs.
    game::Clock::setFixed(kNow + 300);
    hub = openHub();
    // The count is still 1, so this visit sent nothing and the text below comes from what the
    // first sync stored.
    EXPECT_EQ(sentLines(VxArmySync::kTag).size(), 1u);
    EXPECT_EQ(hub->getInfoText(), "Army Wei\nready\n\n");
    expectFullMenu(true);
    game::Clock::setFixed(kNow + 301);
    openHub();
    EXPECT_EQ(sentLines(VxArmySync::kTag).size(), 2u);
}

// A refusal, a lost transfer and a short answer all end alike: the reason in a dialog, the old
// data untouched and only information and back usable.
TEST_F(HomeScene, AFailedSyncLeavesInformationAndBackOnly) {
    struct Case {
        const char* line;  // nullptr: the transfer failed
        std::string info;  // while the dialog shows
        std::string text;
        int state;
    };
    // The short answer shows the general text 508 and not its own "Welcome back.", since nothing
    // in it was accepted. It counts as failed, not as refused.
    const Case cases[] = {
        {"4^Your army is locked.", "Your army is locked.", "Your army is locked.", VxBaseArea::kSyncRefused},
        {nullptr, shown(env(512)), shown(env(512)), VxBaseArea::kSyncFailed},
        {"0^Welcome back.^1^2", env(508), env(508), VxBaseArea::kSyncFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        VxFunc::state().baseAreaTimeLast = 0;
        // The old summary and the 77 below are markers: finding them again after the failure
        // proves that nothing was stored.
        VxFunc::setGString(GString::ArmySummary, "Old news");
        koVxEvn.setIntegerForKey("ARMY_P1", 77);
        // Answers stay in place between cases, so the previous one has to be removed first.
        http->clearAnswers();
        answerOrFail(VxArmySync::kTag, c.line);
        VxBaseArea* hub = openHub();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->getSyncState(), c.state);
        // The info view holds the reason too while the dialog is up, and goes back to the stored
        // summary once it is closed.
        EXPECT_EQ(hub->getInfoText(), c.info + "\n\n");
        EXPECT_EQ(VxFunc::state().baseAreaTimeLast, 0);  // the next visit tries again
        frames(240);
        EXPECT_EQ(dialogText(), c.text);
        ASSERT_TRUE(drive("tap 1\nframes 2\n")) << driverError;
        EXPECT_EQ(dialogText(), "<none>");
        EXPECT_EQ(hub->getInfoText(), "Old news\n\n");
        EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P1"), 77);
        expectFullMenu(false);
    }
}

// The hub stays open throughout, and the points are changed beneath it to show that each tap
// checks the current values.
TEST_F(HomeScene, LevelUpChecksAsksSendsAndReports) {
    VxFunc::state().baseAreaTimeLast = static_cast<int>(kNow);
    VxFunc::setGString(GString::ArmySummary, "Army text");
    koVxEvn.setIntegerForKey("ARMY_P5", 1799);
    koVxEvn.setIntegerForKey("ARMY_P1", 9000);
    koVxEvn.setIntegerForKey("ARMY_P2", 4500);
    VxBaseArea* hub = openHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(drive("tap 9988\nframes 2\n")) << driverError;
    EXPECT_EQ(dialogText(), shown(VxFunc::formatEnv(464, 4, 1800)));
    // With too little merit there is nothing to choose, so the dialog has one button and
    // closeDialog uses its default tag.
    EXPECT_EQ(dialog()->getButtonCount(), 1);
    closeDialog();
    EXPECT_TRUE(sentLines(VxArmyLevelUp::kTag).empty());
    expectFullMenu(true);

    koVxEvn.setIntegerForKey("ARMY_P5", 1800);
    struct Case {
        const char* line;
        std::string text;
        int level;
    };
    // The successful case must come last. It changes the level and the points, after which the
    // question with 9000, 4500 and 4 would no longer appear.
    const Case cases[] = {
        {"3^Not today.", "Not today.", 3},
        {nullptr, env(224), 3},
        {"0^ok^1^2", env(508), 3},
        {"0^ok^500^250^4", VxFunc::formatEnv(469, 4), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        http->clearAnswers();
        answerOrFail(VxArmyLevelUp::kTag, c.line);
        ASSERT_TRUE(drive("tap 9988\nframes 2\n")) << driverError;
        EXPECT_EQ(dialogText(), shown(VxFunc::formatEnv(466, 9000, 4500, 4)));
        closeDialog(VxDialogs::kYesTag);
        // Yes closes the question and sends the request within the same two frames, and the report
        // is already up for the next check.
        EXPECT_EQ(lastLine(VxArmyLevelUp::kTag), VxArmyLevelUp::requestLine().str());
        // The content is complete from the start even while the text still types out, so no extra
        // frames are needed here.
        EXPECT_EQ(dialogText(), c.text);
        closeDialog();
        EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_LV"), c.level);
        // The level label follows at once on success and still shows 3 after each failure.
        EXPECT_EQ(detail(hub, 802), VxFunc::formatEnv(427, c.level));
        EXPECT_EQ(hub->getInfoText(), "Army text\n\n");
        expectFullMenu(true);
    }
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P1"), 500);
    // Close instead of raise: nothing is sent.
    const size_t sent = sentLines(VxArmyLevelUp::kTag).size();
    // At level 4 the next step takes 16000, 8000 and 3200, so 90000 of each brings up the question
    // with its No button instead of a notice.
    koVxEvn.setIntegerForKey("ARMY_P1", 90000);
    koVxEvn.setIntegerForKey("ARMY_P2", 90000);
    koVxEvn.setIntegerForKey("ARMY_P5", 90000);
    ASSERT_TRUE(drive("tap 9988\nframes 2\n")) << driverError;
    closeDialog(VxDialogs::kNoTag);
    EXPECT_EQ(sentLines(VxArmyLevelUp::kTag).size(), sent);
    expectFullMenu(true);

    // No level-up from level 9.
    koVxEvn.setIntegerForKey("ARMY_LV", 9);
    // Opened anew, so that the menu is built for level 9.
    openHub();
    engine::MenuItem* raise = host::ScriptDriver::findMenuItem(VxBaseArea::kLevelUpTag);
    // Either form will do: no such item, or one that is there but not visible.
    EXPECT_TRUE(raise == nullptr || !raise->isVisible());
}

// An answer with calendar and days opens the popup, any other a dialog. Both paths must hide the
// info view and turn the menu off meanwhile, and give both back when closed.
TEST_F(HomeScene, SignInOpensTheCalendarOrADialog) {
    VxFunc::state().baseAreaTimeLast = static_cast<int>(kNow);
    VxFunc::setGString(GString::ArmySummary, "Army text");
    VxBaseArea* hub = openHub();
    ASSERT_NE(hub, nullptr);

    // Nineteen fields: six presents, 3 days signed and colour kind 1. The two empty fields after
    // "Well done" are unused message lines.
    answer(VxSignIn::kTag, "0^ok^100^200^3^4^3^50^0^0^6^7^Well done^^^Cap#Sword#Bow#Horse#Seal#Tea^3^1^-");
    ASSERT_TRUE(drive("tap 9983\nframes 2\n")) << driverError;
    EXPECT_EQ(lastLine(VxSignIn::kTag), VxSignIn::requestLine().str());
    VxSign* popup = nullptr;
    for (engine::Node* child : hub->getChildren()) {
        if (auto* p = dynamic_cast<VxSign*>(child)) popup = p;
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getZOrder(), VxBaseArea::kSignZOrder);
    EXPECT_FALSE(hub->getInfoView()->isVisible());
    EXPECT_FALSE(hub->getMenu()->isEnabled());
    for (int i = 0; i < 6; ++i) {
        engine::Node* present = popup->getPresents()->getChildByTag(VxSign::kFirstPresentTag + i);
        ASSERT_NE(present, nullptr);
        // The days run from the first present, so with 3 days presents 0, 1 and 2 carry a check
        // and the other three do not.
        EXPECT_EQ(present->getChildByTag(VxSign::kCheckTag) != nullptr, i < 3) << i;
    }
    engine::Label* message = ScrollText::labelOf(popup->getMessageView());
    // The empty message fields leave no blank lines behind.
    EXPECT_EQ(message->getString(), shown(VxFunc::formatEnv(463, 3, 50)) + "\nWell done");
    EXPECT_EQ(message->getColor(), VxSign::messageColour(1));
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P6"), 7);
    // The popup moves in first; its button is tapped only once the entrance has finished.
    frames(40);
    EXPECT_TRUE(popup->isEntranceFinished());
    ASSERT_TRUE(drive("tap 9\nframes 2\n")) << driverError;
    for (engine::Node* child : hub->getChildren()) EXPECT_EQ(dynamic_cast<VxSign*>(child), nullptr);
    EXPECT_TRUE(hub->getInfoView()->isVisible());
    // The first point from the sign-in answer already shows on the hub without a new visit or a
    // sync.
    EXPECT_EQ(detail(hub, 807), VxFunc::formatEnv(430, 100));
    expectFullMenu(true);

    // The second of the day, a lost answer, a broken one, one without days.
    struct Case {
        const char* line;
        std::string text;
    };
    // The last row is a success with only eight fields. It brings no calendar, so its message
    // appears in a dialog like the failures.
    const Case cases[] = {
        {"1^You signed in today already.", "You signed in today already."},
        {nullptr, env(224)},
        {"0^ok^1", env(508)},
        {"0^ok^100^200^3^4^4^60", shown(VxFunc::formatEnv(463, 4, 60))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        http->clearAnswers();
        answerOrFail(VxSignIn::kTag, c.line);
        ASSERT_TRUE(drive("tap 9983\nframes 2\n")) << driverError;
        frames(240);
        EXPECT_EQ(dialogText(), c.text);
        closeDialog();
        EXPECT_EQ(hub->getInfoText(), "Army text\n\n");
        expectFullMenu(true);
    }
    // Back on the popup closes it and gives the menu back as well.
    answer(VxSignIn::kTag, "0^ok^100^200^3^4^3^50^0^0^6^7^Well done^^^Cap#Sword^1^1");
    ASSERT_TRUE(drive("tap 9983\nframes 40\nback\nframes 2\n")) << driverError;
    for (engine::Node* child : hub->getChildren()) EXPECT_EQ(dynamic_cast<VxSign*>(child), nullptr);
    expectFullMenu(true);
    // Back is used up by the popup; reaching the hub as well would have left for the stage list.
    EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
}

// Builds the popup straight from the two stored texts, with no hub and no request, to check the
// layout alone.
TEST_F(HomeScene, TheCalendarAndTheMessageFollowTheirSizes) {
    engine::Layer* base = openLayer();
    std::string many;
    for (int i = 0; i < 31; ++i) many += (i ? "#P" : "P") + std::to_string(i);
    struct Case {
        std::string presents;
        float margin;
        int lines;
        bool scrolls;
    };
    // Cutting at the last # leaves 30 of the 31 presents, the two sides of the step at which the
    // top margin changes from 28 to 40.
    const Case cases[] = {{many, 28, 40, true}, {many.substr(0, many.rfind('#')), 40, 2, false}};
    for (const Case& c : cases) {
        VxFunc::setGString(GString::SignInPresents, c.presents);
        std::string text = "Line";
        for (int i = 1; i < c.lines; ++i) text += "^Line";
        VxFunc::setGString(GString::SignInMessage, text);
        VxSign* popup = VxSign::create();
        base->addChild(popup, 12);
        const engine::Rect box = popup->getBackground()->getBoundingBox();
        engine::Node* first = popup->getPresents()->getChildByTag(VxSign::kFirstPresentTag);
        ASSERT_NE(first, nullptr);
        EXPECT_FLOAT_EQ(first->getPosition().y, box.getMaxY() - c.margin);
        EXPECT_FLOAT_EQ(first->getPosition().x, box.getMinX() + 23);
        engine::Node* sixth = popup->getPresents()->getChildByTag(VxSign::kFirstPresentTag + 5);
        // The sixth present stands exactly one picture height below the first, so it belongs to
        // the second row.
        EXPECT_FLOAT_EQ(sixth->getPosition().y, box.getMaxY() - c.margin - sixth->getContentSize().height);
        engine::ScrollView* view = popup->getMessageView();
        const float height = view->getContainerSize().height;
        EXPECT_EQ(height > VxSign::kMessageHeight, c.scrolls);
        // The offset is the view height less the text height. It is negative for long text, which
        // puts the first line at the top, and 0 when the text fits.
        EXPECT_FLOAT_EQ(view->getContentOffset().y, VxSign::kMessageHeight - std::max(height, VxSign::kMessageHeight));
        // Removed before the next case, so that only one popup is in the layer at a time.
        popup->removeFromParent();
    }
}

// A label is drawn as one picture, so 1500 lines at size 18 must be set smaller until it renders,
// but not as small as the lower limit.
TEST_F(HomeScene, AnInfoTextTooTallForOnePictureIsSetSmaller) {
    engine::ScrollView* view = ScrollText::create({455, 110}, 18, {0, 0, 0}, 201);
    std::string text;
    for (int i = 0; i < 1500; ++i) text += "line\n";
    ScrollText::show(view, text, 18);
    engine::Label* label = ScrollText::labelOf(view);
    EXPECT_LT(label->getFontSize(), 18);
    EXPECT_GT(label->getFontSize(), ScrollText::kSmallestSize);
    EXPECT_TRUE(ScrollText::renders(label));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 110 - label->getContentSize().height);
    ScrollText::show(view, "short", 18);
    // Each call starts again from the size it is given, so a long text does not leave later short
    // ones small.
    EXPECT_EQ(label->getFontSize(), 18);
    // The container is never lower than the view itself, here 110, and a short text therefore does
    // not scroll.
    EXPECT_FLOAT_EQ(view->getContainerSize().height, 110);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
}

// The one canned answer serves every request until it is cleared, so the total stays 11 and only
// the page number changes which buttons work.
TEST_F(HomeScene, InformationPagesByCategory) {
    answer(VxMessagePage::kTag, "0^ok^Harvest. The granaries are full.^11");
    engine::Director::getInstance()->runWithScene(VxInfoScene::scene());
    frames(1);
    auto* info = running<VxInfoScene>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(nSceneNumNow, 80);
    // The scene opens on kind 15, page 1, without a tap.
    EXPECT_EQ(lastLine(VxMessagePage::kTag), VxMessagePage::requestLine(15, 1).str());
    EXPECT_EQ(info->getTitle()->getString(), "Harvest");
    EXPECT_EQ(info->getContent(), " The granaries are full.");
    EXPECT_FALSE(enabled(VxInfoScene::kPrevTag));
    EXPECT_TRUE(enabled(VxInfoScene::kNextTag));
    // With an army of level 3 mail and gifts can be read.
    EXPECT_TRUE(enabled(VxInfoScene::kMailTag));

    ASSERT_TRUE(drive("tap 9995\nframes 1\n")) << driverError;
    EXPECT_EQ(lastLine(VxMessagePage::kTag), VxMessagePage::requestLine(15, 2).str());
    EXPECT_TRUE(enabled(VxInfoScene::kPrevTag));
    EXPECT_TRUE(enabled(VxInfoScene::kNextTag));
    ASSERT_TRUE(drive("tap 9995\nframes 1\n")) << driverError;
    // Eleven messages at five a page end on page 3, so next goes dead here while previous still
    // works.
    EXPECT_EQ(info->getPage(), 3);
    EXPECT_FALSE(enabled(VxInfoScene::kNextTag));
    ASSERT_TRUE(drive("tap 9996\nframes 1\n")) << driverError;
    EXPECT_EQ(lastLine(VxMessagePage::kTag), VxMessagePage::requestLine(15, 2).str());

    // Every category starts on its first page.
    for (auto [tag, kind] : {std::pair{8903, 27}, {8906, 24}, {8902, 16}, {8905, 23}, {8901, 15}}) {
        // Page 2 was showing before the first of these taps, so a page number kept by mistake
        // would appear in the request.
        ASSERT_TRUE(drive("tap " + std::to_string(tag) + "\nframes 1\n")) << driverError;
        EXPECT_EQ(lastLine(VxMessagePage::kTag), VxMessagePage::requestLine(kind, 1).str());
    }

    // Failures: the title says so, the content is empty, the menu comes back.
    struct Case {
        const char* line;
        std::string title;
    };
    // A lost transfer and a bare code share text 508, while a refusal shows its own text as the
    // title.
    const Case cases[] = {{nullptr, env(508)}, {"0", env(508)}, {"6^No such page.", "No such page."}};
    for (const Case& c : cases) {
        http->clearAnswers();
        answerOrFail(VxMessagePage::kTag, c.line);
        ASSERT_TRUE(drive("tap 8902\nframes 1\n")) << driverError;
        EXPECT_EQ(info->getTitle()->getString(), c.title);
        EXPECT_EQ(info->getContent(), "");
        EXPECT_TRUE(enabled(VxInfoScene::kRulesTag));
        // Visibility is asked of the item itself, because enabled() would also be false for a
        // button that is shown but off.
        EXPECT_FALSE(info->getMenu()->getChildByTag(VxInfoScene::kNextTag)->isVisible());
    }

    // The web page opens in the host.
    ASSERT_TRUE(drive("tap 8904\nframes 1\n")) << driverError;
    // Asserted, because back() on an empty list is undefined.
    ASSERT_FALSE(host.opened.empty());
    EXPECT_EQ(host.opened.back(), env(703));

    // Marks the sync as just done, so that returning to the hub sends no request without a canned
    // answer.
    VxFunc::state().baseAreaTimeLast = static_cast<int>(kNow);
    ASSERT_TRUE(drive("back\nframes 2\n")) << driverError;
    EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
}

// Mail and gifts need an army, while the general categories stay open to everyone. The total of 0
// also covers the hidden page buttons.
TEST_F(HomeScene, WithoutAnArmyMailAndGiftsStayOff) {
    koVxEvn.setIntegerForKey("ARMY_LV", 0);
    answer(VxMessagePage::kTag, "0^ok^News.^0");
    engine::Director::getInstance()->runWithScene(VxInfoScene::scene());
    frames(1);
    EXPECT_FALSE(enabled(VxInfoScene::kMailTag));
    EXPECT_FALSE(enabled(VxInfoScene::kGiftsTag));
    EXPECT_TRUE(enabled(VxInfoScene::kNewsTag));
    EXPECT_TRUE(enabled(VxInfoScene::kWarsTag));
    // No messages: no page buttons.
    auto* info = running<VxInfoScene>();
    // The menu is reached through this pointer below, so a wrong scene has to stop the test here.
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->getMenu()->getChildByTag(VxInfoScene::kNextTag)->isVisible());
    EXPECT_FALSE(info->getMenu()->getChildByTag(VxInfoScene::kPrevTag)->isVisible());
}

}  // namespace
