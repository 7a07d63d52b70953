// The league scenes and popups on the build's data pack through real taps
// with canned answers: what each shows in and out of a league, every
// refused or failed answer (its text shown, the menus given back, nothing
// stored), the lists and their popups, and the leader's decisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/league/VxArmyInfoPop.h"
#include "game/scenes/league/VxCreateLg.h"
#include "game/scenes/league/VxGiveBonus.h"
#include "game/scenes/league/VxLeague.h"
#include "game/scenes/league/VxLeagueUi.h"
#include "game/scenes/league/VxLg.h"
#include "game/scenes/league/VxLgInfo.h"
#include "game/scenes/league/VxLgList.h"
#include "game/scenes/league/VxLgManage.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"
#include "host/desktop/ScriptDriver.h"
#include "support/SelectTestSupport.h"

namespace {

// Thirteen fields each, as readDetail demands. Rank 1, 4 members and 900 funds for the member; the
// line without a league has level 0 and rank -1.
const std::string kMember = "0^ok^CLAN0002^2^Oak^Hold the ford^x^Steady^1^4^x^x^900";
const std::string kNotMember = "0^ok^^0^^^^^-1^0^^^0";
const std::string kArmy = "0^ok^1000000^999999^3^4^100000^5^0^Shu^3^1^x";

class LeagueScenes : public selecttest::PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        // The taps below change scenes, so the scenes have to be registered before a test opens
        // one.
        GameScenes::registerAll();
        koVxEvn.setIntegerForKey("ARMY_LV", 3);
        // Every test starts outside a league, and those that need one set their own code:
        // LeagueId2 for a member, LeagueId1 for a leader.
        VxFunc::setGString(GString::LeagueId1, "");
        VxFunc::setGString(GString::LeagueId2, "");
    }

    static engine::Layer* layer() {
        // The scene's layer is its child with tag 1. Nothing is checked on the way, so a scene
        // must be running already.
        return engine::Director::getInstance()->getRunningScene()->getChildByTag<engine::Layer>(1);
    }
    template <typename T>
    static T* running() {
        // Gives nullptr when another scene's layer is running, so the null checks after open()
        // also prove that the right scene came up.
        return dynamic_cast<T*>(layer());
    }
    template <typename T>
    static T* open() {
        // Canned answers a scene needs at its start must be set before this call, since a frame
        // passes before it returns.
        engine::Director::getInstance()->runWithScene(T::scene());
        frames(1);
        return running<T>();
    }
    template <typename T>
    static T* popup() {
        // Looks at the direct children of the layer and returns the first of the type. A popup is
        // found here even with another one open beside it.
        for (engine::Node* child : layer()->getChildren()) {
            if (auto* p = dynamic_cast<T*>(child)) return p;
        }
        return nullptr;
    }
    static std::string dialogText() {
        auto* d = popup<PopMsgLayer>();
        return d ? d->getContentString() : "<none>";
    }
    static bool usable(int tag) {
        // A missing button and a disabled one both give false. Tests that must tell them apart ask
        // findMenuItem for nullptr instead.
        engine::MenuItem* item = host::ScriptDriver::findMenuItem(tag);
        return item && item->isEnabled();
    }
    void tap(int tag, int frameCount = 2) {
        // The frames after the tap let a canned answer arrive and be read, so the checks can
        // follow at once. A failed ASSERT leaves this helper alone and the test itself goes on.
        ASSERT_TRUE(drive("tap " + std::to_string(tag) + "\nframes " + std::to_string(frameCount) + "\n"))
            << driverError;
    }
    // The question typed out and a button pressed.
    void answerDialog(int tag) {
        // Long enough for the question to be typed out. Button 0 says no and button 1 yes.
        frames(240);
        tap(tag);
    }
    // The only canned answer: what came before is not queued up in front of it.
    void reply(const std::string& tag, const std::string& line) {
        http->clearAnswers();
        answer(tag, line);
    }
    void replyOrFail(const std::string& tag, const char* line) {
        // A null line stands for a request that gets no answer.
        http->clearAnswers();
        answerOrFail(tag, line);
    }
    static std::string typedDialog() {
        frames(240);
        return dialogText();
    }
    // A popup grown in and its first answer read.
    static void grow() { frames(40); }
};

TEST_F(LeagueScenes, OutsideALeagueOnlyTheArmyIsShownWithWhatToDoAndTheMemberListSendsNothing) {
    koVxEvn.setStringForKey("ARMY_NAME", "Wei");
    reply(VxLeague::kHomeTag, kNotMember);
    VxLg* home = open<VxLg>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(nSceneNumNow, SceneNum::kLeague);
    frames(2);
    // One request for one opening, so the frames that follow must not ask again.
    ASSERT_EQ(sentLines(VxLeague::kHomeTag).size(), 1u);
    EXPECT_EQ(lastLine(VxLeague::kHomeTag), VxLeague::homeLine().str());
    EXPECT_EQ(home->getValue(0), "Wei");
    // Row 0 is the army's own name and is there without a league; the four rows about the league
    // show the placeholder text.
    for (int k = 1; k < 5; ++k) EXPECT_EQ(home->getValue(k), env(425)) << k;
    EXPECT_EQ(home->getStatus(), env(1660));
    EXPECT_TRUE(usable(VxLg::kFindTag));
    EXPECT_TRUE(usable(VxLg::kCreateTag));
    // Leaving and managing are left out altogether and not just disabled, so the search must find
    // nothing.
    EXPECT_EQ(host::ScriptDriver::findMenuItem(VxLg::kLeaveTag), nullptr);
    EXPECT_EQ(host::ScriptDriver::findMenuItem(VxLg::kManageTag), nullptr);
    // The button is there outside a league too, but there is no league whose members could be
    // asked for.
    tap(VxLg::kMembersTag);
    EXPECT_TRUE(sentLines(VxLeague::kArmyListTag).empty());
    tap(VxLg::kFindTag);
    EXPECT_EQ(nSceneNumNow, SceneNum::kLeagueList);
}

TEST_F(LeagueScenes, TheLeagueHomeOfAMemberAndItsFailedAnswers) {
    // A member's code alone, with LeagueId1 still empty, makes this army a member and not the
    // leader.
    VxFunc::setGString(GString::LeagueId2, "CLAN0002");
    reply(VxLeague::kHomeTag, kMember);
    VxLg* home = open<VxLg>();
    ASSERT_NE(home, nullptr);
    frames(2);
    EXPECT_EQ(home->getValue(0), "Wei");
    EXPECT_EQ(home->getValue(1), "Oak");
    EXPECT_EQ(home->getValue(2), "Steady");
    // Rank 1 in the answer goes through the rank texts, where 866 belongs to 1.
    EXPECT_EQ(home->getValue(3), env(866));
    EXPECT_EQ(home->getValue(4), "Hold the ford");
    EXPECT_TRUE(usable(VxLg::kLeaveTag));

    // Two entries but a total of 6, which is more than one page holds, so the next button has to
    // come on.
    reply(VxLeague::kArmyListTag, "0^ok^6^shu1_Shu_4_0_3_0#wu2_Wu_7_1_0_1^x");
    tap(VxLg::kMembersTag);
    EXPECT_EQ(lastLine(VxLeague::kArmyListTag), VxLeague::armyListLine(1, 2, "CLAN0002").str());
    // The rows are numbered from 6001, so this is the second entry.
    EXPECT_TRUE(usable(6002));
    EXPECT_TRUE(usable(VxLeagueUi::kNextTag));
    // A member opens the plain army panel: no decisions there.
    reply(VxLeague::kArmyInfoTag, kArmy);
    tap(6001);
    // The tap stores the entry's first part, the army's key, and not the name shown; armyInfoLine
    // sends this stored key.
    EXPECT_EQ(VxFunc::getGString(GString::OpponentKey), "shu1");
    // Kind 0 gives the panel without decisions. Managing sets 1 for an applicant and 2 for a
    // member.
    EXPECT_EQ(VxFunc::getGInt(GInt::LeagueMemberKind), 0);
    grow();
    auto* army = popup<VxArmyInfoPop>();
    ASSERT_NE(army, nullptr);
    EXPECT_EQ(army->getValue(0), "Shu");
    EXPECT_EQ(army->getValue(4), VxFunc::formatEnv(451, 100));
    // Grain of 999999 is still written out in full with text 431, while the figure in the row
    // before is shortened to 100 with text 451.
    EXPECT_EQ(army->getValue(5), VxFunc::formatEnv(431, 999999));
    EXPECT_EQ(host::ScriptDriver::findMenuItem(VxArmyInfoPop::kFirstTag), nullptr);
    // The scene's menu is off as long as the popup is open, so taps cannot reach the buttons under
    // it; closing gives it back.
    EXPECT_FALSE(home->getMenu()->isEnabled());
    tap(VxLeaguePopup::kCloseTag);
    EXPECT_EQ(popup<VxArmyInfoPop>(), nullptr);
    EXPECT_TRUE(usable(VxLg::kLeaveTag));

    struct Case {
        const char* line;  // nullptr: no answer
        int text;          // 0: the server's own
    };
    // An unreadable answer (twelve fields) shows text 508, a refusal the server's words and no
    // answer text 487.
    const Case cases[] = {{"0^ok^CLAN0002^2^Oak^n^x^t^1^4^x^x", 508}, {"31^Not now.", 0}, {nullptr, 487}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "none");
        replyOrFail(VxLeague::kHomeTag, c.line);
        VxLg* again = open<VxLg>();
        frames(2);
        EXPECT_EQ(again->getStatus(), c.text ? env(c.text) : "Not now.");
        // The menu is off while the request is out, and a failure must turn it on again or the
        // player would be stuck in the scene.
        EXPECT_TRUE(again->getMenu()->isEnabled());
        EXPECT_TRUE(usable(VxLg::kHomeTag));
    }
}

TEST_F(LeagueScenes, LeavingAskedRefusedFailedAndDone) {
    VxFunc::setGString(GString::LeagueId2, "CLAN0002");
    reply(VxLeague::kHomeTag, kMember);
    open<VxLg>();
    frames(2);
    // No keeps the army in.
    tap(VxLg::kLeaveTag);
    EXPECT_EQ(typedDialog(), env(958));
    answerDialog(0);
    // A no must end the matter before anything is sent.
    EXPECT_TRUE(sentLines(VxLeague::kMemberTag).empty());
    EXPECT_TRUE(usable(VxLg::kLeaveTag));

    struct Case {
        const char* line;
        std::string status;
    };
    // A request that changes something shows text 224 when no answer comes, where the reading
    // requests of the home show 487.
    const Case cases[] = {{"35^The leader stays.", "The leader stays."}, {nullptr, env(224)}};
    for (const Case& c : cases) {
        replyOrFail(VxLeague::kMemberTag, c.line);
        tap(VxLg::kLeaveTag);
        answerDialog(1);
        // Both failures leave the player in the league scene with the button ready for another
        // try.
        EXPECT_EQ(running<VxLg>()->getStatus(), c.status);
        EXPECT_TRUE(usable(VxLg::kLeaveTag));
        EXPECT_EQ(nSceneNumNow, SceneNum::kLeague);
    }
    EXPECT_EQ(lastLine(VxLeague::kMemberTag), VxLeague::leaveLine().str());
    // Any value but 0 will do: it makes visible that leaving sets the time back to 0 before the
    // home base opens.
    VxFunc::state().baseAreaTimeLast = 123;
    reply(VxLeague::kMemberTag, "0^You left.");
    tap(VxLg::kLeaveTag);
    answerDialog(1);
    EXPECT_EQ(VxFunc::state().baseAreaTimeLast, 0);
    EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
}

TEST_F(LeagueScenes, TheListSearchesOrShowsAllAndAppliesFromThePopup) {
    VxLgList* list = open<VxLgList>();
    ASSERT_NE(list, nullptr);
    frames(2);
    // The list waits for a search or the button for all leagues and asks nothing on opening.
    EXPECT_TRUE(http->sent().empty());
    EXPECT_EQ(list->getSearchBox()->getMaxLength(), 5);
    // The search refuses "a#b" as typed, unlike the founding texts, where a delimiter turns into a
    // dot and is accepted.
    for (const char* typed : {"", "a#b"}) {
        list->getSearchBox()->setText(typed);
        tap(VxLgList::kFindTag);
        EXPECT_EQ(list->getStatus(), env(929));
    }
    EXPECT_TRUE(http->sent().empty());

    // This one canned answer is there for the search, for the list of all and for its second page.
    reply(VxLeague::kLeagueListTag, "0^ok^11^LEAD0001_Oak_2_12_Hold fast_0#LEAD0002_Elm_1_3_Grow_0^x");
    list->getSearchBox()->setText("Oa");
    tap(VxLgList::kFindTag);
    EXPECT_EQ(lastLine(VxLeague::kLeagueListTag), VxLeague::leagueListLine(1, 2, "Oa").str());
    EXPECT_EQ(list->getStatus(), env(934));
    tap(VxLgList::kAllTag);
    // "Oa" is still in the box, but showing all sends mode 0 with an empty text, and the page
    // starts again at 1.
    EXPECT_EQ(lastLine(VxLeague::kLeagueListTag), VxLeague::leagueListLine(1, 0, "").str());
    EXPECT_TRUE(usable(VxLgList::kNextTag));
    // Page 1 has nothing before it; with 11 leagues there is a page after it.
    EXPECT_FALSE(usable(VxLgList::kPrevTag));
    tap(VxLgList::kNextTag);
    // Turning the page keeps the mode of the list on show, here 0.
    EXPECT_EQ(lastLine(VxLeague::kLeagueListTag), VxLeague::leagueListLine(2, 0, "").str());

    // A league of level 0 still takes applications.
    reply(VxLeague::kInfoTag, "0^ok^LEAD0002^0^^^^^^^^^");
    tap(6002);
    // The code of the tapped entry is stored first, because infoLine and applyLine both build
    // their requests from it.
    EXPECT_EQ(VxFunc::getGString(GString::ChosenLeague), "LEAD0002");
    grow();
    auto* info = popup<VxLgInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(lastLine(VxLeague::kInfoTag), VxLeague::infoLine().str());
    // Level 0 fills all five rows with the placeholder, yet the apply button below still works.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(info->getValue(k), env(425));
    // The answer stays out while Back and close are pressed: nothing closes.
    reply(VxLeague::kMemberTag, "41^You have applied already.");
    // tapNow runs no frames, so the answer is still out and the waiting text stands.
    ASSERT_TRUE(tapNow(VxLgInfo::kApplyTag));
    EXPECT_EQ(info->getStatus(), env(477));
    ASSERT_TRUE(tapNow(VxLeaguePopup::kCloseTag));
    ASSERT_TRUE(drive("back\n")) << driverError;
    // Comparing with the same pointer shows that the popup was neither closed nor replaced.
    EXPECT_EQ(popup<VxLgInfo>(), info);
    frames(2);
    EXPECT_EQ(info->getStatus(), "You have applied already.");
    EXPECT_EQ(lastLine(VxLeague::kMemberTag), VxLeague::applyLine().str());
    tap(VxLeaguePopup::kCloseTag);
    EXPECT_EQ(popup<VxLgInfo>(), nullptr);
    EXPECT_TRUE(usable(VxLgList::kAllTag));

    // Back to search mode: the list goes without a request.
    const size_t sent = http->sent().size();
    tap(VxLgList::kSearchModeTag);
    // Counting all requests catches a request of any kind, not just one for the list.
    EXPECT_EQ(http->sent().size(), sent);
    EXPECT_EQ(host::ScriptDriver::findMenuItem(6001), nullptr);
    // The mode change clears the box too, so the earlier "Oa" is gone.
    EXPECT_EQ(list->getSearchBox()->getText(), "");
    tap(VxLgList::kBackTag);
    EXPECT_EQ(nSceneNumNow, SceneNum::kLeague);
}

TEST_F(LeagueScenes, TheInfoPopupViewOnlyAndItsFailures) {
    VxFunc::setGString(GString::ChosenLeague, "LEAD0001");
    struct Case {
        const char* line;
        std::string status;
    };
    // The empty status marks the one good answer, and the row checks at the end of the loop rely
    // on that.
    const Case cases[] = {{kMember.c_str(), ""}, {"0^ok^LEAD0001^2", env(508)}, {"20^Gone.", "Gone."},
                          {nullptr, env(487)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "none");
        engine::Layer* base = openLayer();
        replyOrFail(VxLeague::kInfoTag, c.line);
        // The flag is static and belongs to the class, so it is set before the popup is made. With
        // 1 the popup has no apply button.
        VxLgInfo::m_nUseFlag = 1;
        VxLgInfo* info = VxLgInfo::create();
        ASSERT_NE(info, nullptr);
        // The sent lines add up over the cases, so the checks compare with the count before this
        // popup.
        const size_t asked = sentLines(VxLeague::kInfoTag).size();
        base->addChild(info, 12);
        // The request waits for the popup to have grown to its size.
        frames(20);
        EXPECT_EQ(sentLines(VxLeague::kInfoTag).size(), asked);
        // Disabled meanwhile, the close button still shows its caption over its pictures.
        auto* close = dynamic_cast<engine::MenuItem*>(info->getMenu()->getChildByTag(VxLeaguePopup::kCloseTag));
        ASSERT_NE(close, nullptr);
        EXPECT_FALSE(close->isEnabled());
        // Each child is sorted by type into one of the two maxima. A button without a caption
        // leaves captionZ at -1, and the check below then fails.
        int captionZ = -1, pictureZ = -1;
        for (engine::Node* child : close->getChildren()) {
            int& z = dynamic_cast<engine::Label*>(child) ? captionZ : pictureZ;
            z = std::max(z, child->getZOrder());
        }
        EXPECT_GT(captionZ, pictureZ);
        grow();
        // Exactly one more request after growing; a second would mean that the popup asked twice.
        EXPECT_EQ(sentLines(VxLeague::kInfoTag).size(), asked + 1);
        EXPECT_EQ(info->getStatus(), c.status);
        EXPECT_EQ(host::ScriptDriver::findMenuItem(VxLgInfo::kApplyTag), nullptr);
        if (c.status.empty()) {
            EXPECT_EQ(info->getValue(0), "Oak");
            EXPECT_EQ(info->getValue(1), "4");
        }
        EXPECT_TRUE(usable(VxLeaguePopup::kCloseTag));
    }
}

TEST_F(LeagueScenes, FoundingChecksTheTextsAndEndsAtTheHomeBase) {
    reply(VxLeague::kMessageTag, "0^ok^Founding costs 100 gold.");
    // Opened without open(), which would run a frame: the first checks need the moment before the
    // founding text has arrived.
    engine::Director::getInstance()->runWithScene(VxCreateLg::scene());
    VxCreateLg* create = running<VxCreateLg>();
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->getMode(), VxLeague::kCreate);
    // Until the founding text is in, nothing can be founded.
    EXPECT_FALSE(usable(VxCreateLg::kSendTag));
    frames(3);
    EXPECT_EQ(lastLine(VxLeague::kMessageTag), VxLeague::messageLine().str());
    // The text is stored and not shown yet; it becomes the question once the button is pressed.
    EXPECT_EQ(VxFunc::getGString(GString::LeagueMessage), "Founding costs 100 gold.");
    EXPECT_TRUE(usable(VxCreateLg::kSendTag));
    EXPECT_EQ(create->getNameBox()->getMaxLength(), 3);
    EXPECT_EQ(create->getNoticeBox()->getMaxLength(), 30);

    struct Bad {
        const char* name;
        const char* notice;
        int text;
    };
    // An empty text and one with brackets are refused alike, with 929 for the name and 930 for the
    // notice. No question opens, so the loop can tap again at once.
    for (const Bad& b : {Bad{"", "Hold", 929}, Bad{"[O]", "Hold", 929}, Bad{"Oak", "", 930}, Bad{"Oak", "[x]", 930}}) {
        create->getNameBox()->setText(b.name);
        create->getNoticeBox()->setText(b.notice);
        tap(VxCreateLg::kSendTag);
        EXPECT_EQ(create->getStatus(), env(b.text)) << b.name << " " << b.notice;
    }
    // Both texts hold a delimiter that cleaning turns into a dot: "O_k" becomes "O.k" and
    // "Hold#fast" becomes "Hold.fast".
    create->getNameBox()->setText("O_k");
    create->getNoticeBox()->setText("Hold#fast");
    tap(VxCreateLg::kSendTag);
    EXPECT_EQ(typedDialog(), "Founding costs 100 gold.");
    // The cleaned text goes back into the box, so the player sees what will be sent while the
    // question is open.
    EXPECT_EQ(create->getNoticeBox()->getText(), "Hold.fast");

    struct Case {
        const char* line;
        std::string status;
    };
    // "0^Founded." reports success but brings no code, so it counts as unreadable and nothing may
    // be stored.
    const Case cases[] = {{"45^That name is taken.", "That name is taken."}, {"0^Founded.", env(508)},
                          {nullptr, env(224)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "none");
        replyOrFail(VxLeague::kCreateTag, c.line);
        // The question from the tap above is still open in the first round; later rounds have to
        // bring it up again.
        if (!popup<PopMsgLayer>()) tap(VxCreateLg::kSendTag);
        answerDialog(1);
        EXPECT_EQ(create->getStatus(), c.status);
        EXPECT_TRUE(usable(VxCreateLg::kSendTag));
        // A code stored after a failure would make the army a leader of a league that it has not
        // been given.
        EXPECT_EQ(VxFunc::getGString(GString::LeagueId1), "");
    }
    EXPECT_EQ(lastLine(VxLeague::kCreateTag), VxLeague::createLine(0, "O.k", "Hold.fast").str());

    reply(VxLeague::kCreateTag, "0^Your clan is founded.^LEAD0009");
    tap(VxCreateLg::kSendTag);
    answerDialog(1);
    frames(10);
    // Code, name and notice are stored as soon as the answer is read, before the player closes the
    // message; the texts are the cleaned ones.
    EXPECT_EQ(VxFunc::getGString(GString::LeagueId1), "LEAD0009");
    EXPECT_EQ(VxFunc::getGString(GString::LeagueName), "O.k");
    EXPECT_EQ(VxFunc::getGString(GString::LeagueNotice), "Hold.fast");
    EXPECT_EQ(typedDialog(), "Your clan is founded.");
    // The change to the home base waits for this button, so the server's words can be read first.
    tap(VxDialogs::kOkTag);
    EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
}

TEST_F(LeagueScenes, WithoutTheFoundingTextOnlyFoundingWaits) {
    // The cast gives both list elements the type const char*; a bare nullptr has a type of its own
    // and the list would not compile.
    for (const char* line : {"9^Closed today.", static_cast<const char*>(nullptr)}) {
        replyOrFail(VxLeague::kMessageTag, line);
        VxCreateLg* create = open<VxCreateLg>();
        frames(2);
        // No answer to this request shows 508 and not the 487 of the league home.
        EXPECT_EQ(create->getStatus(), line ? "Closed today." : env(508));
        EXPECT_FALSE(usable(VxCreateLg::kSendTag));
        EXPECT_TRUE(usable(VxCreateLg::kHomeTag));
        EXPECT_TRUE(usable(VxCreateLg::kHelpTag));
    }
    // Leading a league: its name fixed, the notice ready to edit.
    VxFunc::setGString(GString::LeagueId1, "LEAD0001");
    VxFunc::setGString(GString::LeagueName, "Oak");
    VxFunc::setGString(GString::LeagueNotice, "Old words");
    reply(VxLeague::kMessageTag, "0^ok^Sure?");
    VxCreateLg* edit = open<VxCreateLg>();
    frames(2);
    EXPECT_EQ(edit->getMode(), VxLeague::kEdit);
    // With the name fixed there is no name box at all, so code for both modes has to expect a null
    // pointer here.
    EXPECT_EQ(edit->getNameBox(), nullptr);
    EXPECT_EQ(edit->getNoticeBox()->getText(), "Old words");
    reply(VxLeague::kCreateTag, "0^Posted.^LEAD0001");
    tap(VxCreateLg::kSendTag);
    answerDialog(1);
    // The stored league name fills the field that the name box fills when founding, and the mode
    // goes out as 2.
    EXPECT_EQ(lastLine(VxLeague::kCreateTag), VxLeague::createLine(2, "Oak", "Old words").str());
}

TEST_F(LeagueScenes, ManagingAcceptsRejectsRemovesAndRewards) {
    VxFunc::setGString(GString::LeagueId1, "LEAD0001");
    reply(VxLeague::kManageTag, "0^ok^LEAD0001^2^Oak^Hold the ford^x^Steady^0^4^x^x^900");
    VxLgManage* manage = open<VxLgManage>();
    ASSERT_NE(manage, nullptr);
    frames(2);
    EXPECT_EQ(lastLine(VxLeague::kManageTag), VxLeague::manageLine().str());
    EXPECT_EQ(manage->getValue(0), "Oak");
    EXPECT_EQ(manage->getValue(2), "4");
    EXPECT_EQ(manage->getValue(3), "900");
    EXPECT_EQ(manage->getNoticeBox()->getText(), "Hold the ford");
    // The name from the answer is stored because editLine takes its name from there.
    EXPECT_EQ(VxFunc::getGString(GString::LeagueName), "Oak");

    // The notice: refused, unreadable, then posted.
    manage->getNoticeBox()->setText("");
    tap(VxLgManage::kPostTag);
    EXPECT_EQ(manage->getStatus(), env(930));
    manage->getNoticeBox()->setText("Cross at dawn");
    // Three tries in turn: a refusal, an answer lacking its third field and a complete one. The
    // stored notice checked afterwards comes from the last.
    for (const char* line : {"50^Too soon.", "0^Posted.", "0^Posted.^x"}) {
        reply(VxLeague::kEditTag, line);
        tap(VxLgManage::kPostTag);
        EXPECT_EQ(typedDialog(), env(968));
        answerDialog(1);
    }
    EXPECT_EQ(lastLine(VxLeague::kEditTag), VxLeague::editLine("Cross at dawn").str());
    EXPECT_EQ(manage->getStatus(), "Posted.");
    EXPECT_EQ(VxFunc::getGString(GString::LeagueNotice), "Cross at dawn");

    // An applicant accepted: the count grows, the list empties.
    reply(VxLeague::kArmyListTag, "0^ok^1^shu1_Shu_4_0_3_0^x");
    tap(VxLgManage::kApplicantsTag);
    // Kind 1 asks for the applicants and the leader's code names the league; the members tab
    // further down uses kind 2.
    EXPECT_EQ(lastLine(VxLeague::kArmyListTag), VxLeague::armyListLine(1, 1, "LEAD0001").str());
    EXPECT_EQ(manage->getListCaption(), env(949));
    reply(VxLeague::kArmyInfoTag, kArmy);
    tap(6001);
    EXPECT_EQ(VxFunc::getGInt(GInt::LeagueMemberKind), 1);
    grow();
    auto* army = popup<VxArmyInfoPop>();
    ASSERT_NE(army, nullptr);
    // A refused decision leaves the result alone; no answer says so.
    reply(VxLeague::kMemberTag, "43^Already in a clan.");
    tap(VxArmyInfoPop::kFirstTag);
    // The popup's first button follows the stored kind: for an applicant it asks about accepting,
    // with text 960, and for a member about removal, with 962.
    EXPECT_EQ(typedDialog(), env(960));
    answerDialog(1);
    EXPECT_EQ(army->getStatus(), "Already in a clan.");
    // The result stays at -1 until a decision has gone through, and the popup can be used for
    // another try.
    EXPECT_EQ(army->getResult(), -1);
    replyOrFail(VxLeague::kMemberTag, nullptr);
    tap(VxArmyInfoPop::kFirstTag);
    answerDialog(1);
    EXPECT_EQ(army->getStatus(), env(224));
    reply(VxLeague::kMemberTag, "0^Accepted.");
    tap(VxArmyInfoPop::kFirstTag);
    answerDialog(1);
    EXPECT_EQ(lastLine(VxLeague::kMemberTag), VxLeague::decideLine(2).str());
    // The result is the number of the decision, 2 for accept, and tells the managing scene what to
    // change after closing.
    EXPECT_EQ(army->getResult(), 2);
    tap(VxLeaguePopup::kCloseTag);
    // The count goes from 4 to 5 without asking the server again, and the list on show is dropped
    // since it still names the applicant.
    EXPECT_EQ(manage->getValue(2), "5");
    EXPECT_EQ(manage->getListCaption(), "");
    EXPECT_EQ(host::ScriptDriver::findMenuItem(6001), nullptr);

    // A member: reward refused for 0 and 0, given for 0 and 5, then removed.
    reply(VxLeague::kArmyListTag, "0^ok^1^shu1_Shu_4_0_3_0^x");
    // The list was emptied by the decision, so it has to be fetched again before a row can be
    // tapped.
    tap(VxLgManage::kMembersTag);
    reply(VxLeague::kArmyInfoTag, kArmy);
    tap(6001);
    EXPECT_EQ(VxFunc::getGInt(GInt::LeagueMemberKind), 2);
    grow();
    tap(VxArmyInfoPop::kSecondTag);
    grow();
    // The reward popup opens on the same layer while the army popup stays there, and both are
    // found as its children.
    auto* bonus = popup<VxGiveBonus>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->getValue(0), "Shu");
    bonus->getBox(0)->setText("0");
    bonus->getBox(1)->setText("0");
    tap(VxGiveBonus::kGiveTag);
    // Both boxes hold 0, which readAmounts refuses, so the text comes at once and no question
    // opens.
    EXPECT_EQ(bonus->getStatus(), env(966));
    bonus->getBox(1)->setText("5");
    // Set to something other than 0 so that the reset by a successful reward can be seen.
    VxFunc::state().baseAreaTimeLast = 77;
    reply(VxLeague::kGiveTag, "0^Rewarded.");
    tap(VxGiveBonus::kGiveTag);
    EXPECT_EQ(typedDialog(), env(963));
    answerDialog(1);
    EXPECT_EQ(lastLine(VxLeague::kGiveTag), VxLeague::giveLine(0, 5).str());
    EXPECT_EQ(bonus->getResult(), 1);
    EXPECT_EQ(bonus->getStatus(), "Rewarded.");
    EXPECT_EQ(VxFunc::state().baseAreaTimeLast, 0);
    // Both popups use this close tag. The tap has to reach the reward popup on top and leave the
    // army popup open for the removal below.
    tap(VxLeaguePopup::kCloseTag);
    EXPECT_EQ(popup<VxGiveBonus>(), nullptr);
    reply(VxLeague::kMemberTag, "0^Expelled.");
    tap(VxArmyInfoPop::kFirstTag);
    EXPECT_EQ(typedDialog(), env(962));
    answerDialog(1);
    tap(VxLeaguePopup::kCloseTag);
    // The removal takes the count back from 5 to 4.
    EXPECT_EQ(manage->getValue(2), "4");
}

TEST_F(LeagueScenes, AFailedManageAnswerLeavesOnlyHome) {
    VxFunc::setGString(GString::LeagueId1, "LEAD0001");
    // An answer with too few fields, a refusal and no answer, in that order; the cast again gives
    // the list one type.
    for (const char* line : {"0^ok^LEAD0001^2", "33^Not your clan.", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(line ? line : "none");
        replyOrFail(VxLeague::kManageTag, line);
        VxLgManage* manage = open<VxLgManage>();
        frames(2);
        // The null line is tested first, since line[0] may not be read without a line. After that
        // a first character of 3 marks the refusal, so a new case starting with 3 would be taken
        // for it.
        EXPECT_EQ(manage->getStatus(), !line ? env(487) : line[0] == '3' ? "Not your clan." : env(508));
        EXPECT_TRUE(usable(VxLgManage::kHomeTag));
        // Without a league read there is nothing to list, post or change, so these four stay off
        // while the way home remains open.
        for (int tag : {VxLgManage::kMembersTag, VxLgManage::kApplicantsTag, VxLgManage::kPostTag,
                        VxLgManage::kLeagueTag})
            EXPECT_FALSE(usable(tag)) << tag;
    }
}

}  // namespace
