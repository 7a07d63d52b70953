// The message dialog frame by frame: typing, waits, buttons, touches, keys,
// layout and entrance, and what closing does to the battles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/battle/war/VxTeamWar.h"
#include "game/core/VxFunc.h"
#include "game/ui/PopMsgLayer.h"
#include "ui/UiTestSupport.h"

namespace uitest {
namespace {

// Drives the message dialog one frame at a time and checks its state, text, position and effect on
// the battle counters. The fixture's dialog() builds and starts a dialog without showing it, so a
// test can still change its speed, kind or alignment before show() adds it to the running layer.
// Time passes only through frames(), and input goes through the director's touch and key dispatch.
// Answers arrive as node tags in the shared calls member, so an empty list there means that the
// dialog closed, or stayed open, without an answer.
struct Calls {
    std::vector<int> tags;
    // The function keeps a pointer to this object, so the object must stay in place for as long as
    // a dialog may call back. The fixture's member does so for the whole test body.
    PopMsgLayer::Callback fn() {
        return [this](engine::Node* node) { tags.push_back(node->getTag()); };
    }
};

class PopMsgLayerTest : public UiTest {
protected:
    // A centred confirmation-style dialog with buttons tagged 0 and 1.
    PopMsgLayer* dialog(const std::vector<std::pair<int, std::string>>& msgs, int seconds = 0) {
        PopMsgLayer* d = PopMsgLayer::create("popback.png");
        d->setAlignX(1);
        d->setAlignY(1);
        for (const auto& [kind, text] : msgs) d->addMsg(kind, seconds, 18, text);
        d->setContentText("", 20, 10, 2, -1);
        d->addButton("btn_empty5030.png", "btn_empty5030p.png", "OK", 0);
        d->addButton("btn_empty5030.png", "btn_empty5030p.png", "Back", 1);
        d->setCallbackFunc(calls.fn());
        // Starting has to follow addMsg: with an empty message list startShowMsg returns false.
        d->startShowMsg();
        return d;
    }
    void show(PopMsgLayer* d) { owner()->addChild(d, 10); }
    static engine::Node* button(PopMsgLayer* d, int tag) { return d->getMenu()->getChildByTag(tag); }
    // There is no current message once the list has run out. The stand-by value -100 lets the
    // conditions below run without a null check.
    static int state(PopMsgLayer* d) { return d->getCurrentMsg() ? d->getCurrentMsg()->m_nState : -100; }
    // Runs frames until the current message's state satisfies the test; the frames run.
    template <typename F>
    static int framesUntil(PopMsgLayer* d, F test, int limit = 400) {
        // A frame runs before the first check, so the result is at least 1 even when the state
        // already fitted. Running into the limit gives -1, which is why callers ask for a result
        // greater than 0.
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (test(state(d))) return n;
        }
        return -1;
    }

    Calls calls;
};

TEST_F(PopMsgLayerTest, TwoButtonMessagesStepThroughWithButtonZeroThenCallBack) {
    PopMsgLayer* d = dialog({{1, "first"}, {1, "second"}});
    show(d);
    engine::Node* next = button(d, 0);
    engine::Node* other = button(d, 1);
    EXPECT_FALSE(next->isVisible());  // typing: buttons wait for the text
    EXPECT_FALSE(other->isVisible());

    // 60 frames are one second, which covers the entrance and the five characters.
    frames(60);
    EXPECT_EQ(d->getContentString(), "first");
    EXPECT_EQ(state(d), VxMsg::kWaitButton);
    EXPECT_TRUE(next->isVisible());
    EXPECT_TRUE(other->isVisible());

    tap(next);
    // With a message still to come, button 0 only finishes the current one. The index moves on in
    // the next frame, and nothing is reported yet.
    EXPECT_TRUE(calls.tags.empty());
    frames(1);
    EXPECT_EQ(d->getCurrentIndex(), 1);
    frames(3);
    EXPECT_EQ(state(d), VxMsg::kTyping);
    EXPECT_TRUE(next->isVisible());  // buttons stay up for the second message
    tap(next);                       // ignored while typing
    EXPECT_TRUE(calls.tags.empty());
    EXPECT_NE(d->getParent(), nullptr);

    frames(60);
    EXPECT_EQ(d->getContentString(), "second");
    // On the last message the same button is an answer: it reports its tag 0 and removes the
    // dialog within the tap, with no further frame.
    tap(next);
    EXPECT_EQ(calls.tags, std::vector<int>{0});
    EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(PopMsgLayerTest, AnyOtherButtonCallsBackAndClosesAtOnce) {
    PopMsgLayer* d = dialog({{1, "first"}, {1, "second"}});
    show(d);
    frames(60);
    // The second message has not been shown yet. A button other than 0 does not step through the
    // list but ends the dialog with its own tag.
    tap(button(d, 1));
    EXPECT_EQ(calls.tags, std::vector<int>{1});
    EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(PopMsgLayerTest, ShowSpeedThreeTypesTenCharactersInTenStepsThreeFramesApart) {
    const std::string text = "一二三四五六七八九十";  // ten three-byte characters
    PopMsgLayer* d = dialog({{1, text}});
    d->setShowSpeed(3);
    show(d);
    std::vector<int> changeFrames;
    std::vector<int> changeLengths;
    int typingFrom = -1;
    int endedAt = -1;
    std::string last;
    for (int f = 1; f <= 60 && endedAt < 0; ++f) {
        frames(1);
        if (typingFrom < 0 && state(d) == VxMsg::kTyping) typingFrom = f;
        if (d->getContentString() != last) {
            last = d->getContentString();
            changeFrames.push_back(f);
            // Counted in characters, not bytes: the whole text is 30 bytes long but has length 10
            // here.
            changeLengths.push_back(VxFunc::GetLenUnicode(last));
        }
        if (state(d) == VxMsg::kWaitButton) endedAt = f;
    }
    ASSERT_EQ(changeFrames.size(), 9u);  // steps 1-9 grow the text; step 10 only ends it
    EXPECT_EQ(changeFrames.front() - typingFrom, 3);
    for (size_t i = 0; i < changeFrames.size(); ++i) {
        // The first step already shows two characters, so change i has length i + 2: 2 for i = 0
        // and 10 for i = 8. If typing starts in frame F, the text changes in frames F+3, F+6 and
        // so on to F+27, and the wait for a button begins in F+30.
        EXPECT_EQ(changeLengths[i], static_cast<int>(i) + 2);
        if (i > 0) {
            EXPECT_EQ(changeFrames[i] - changeFrames[i - 1], 3);
        }
    }
    EXPECT_EQ(last, text);
    EXPECT_EQ(endedAt - changeFrames.back(), 3);
}

TEST_F(PopMsgLayerTest, AnEmptyTypedMessageStillEnds) {
    PopMsgLayer* d = dialog({{1, ""}});
    show(d);
    // The limit of 30 frames replaces the usual 400. With no character to type, the message must
    // reach its button wait soon after the entrance.
    EXPECT_GT(framesUntil(
                  d, [](int s) { return s == VxMsg::kWaitButton; }, 30),
              0);
    EXPECT_TRUE(button(d, 0)->isVisible());
}

TEST_F(PopMsgLayerTest, TimedMessageWaits180FramesAfterTyping) {
    PopMsgLayer* d = dialog({{0, "abc"}}, 3);
    d->setShowSpeed(1);
    show(d);
    ASSERT_GT(framesUntil(d, [](int s) { return s > VxMsg::kFinished; }), 0);
    // A timed wait is a state above kFinished that counts down. The 3 seconds given to dialog()
    // make 3 x 60 = 180 frames, so the state is first seen at 182 and is kFinished 180 frames
    // later.
    EXPECT_EQ(state(d), 182);
    EXPECT_EQ(d->getContentString(), "abc");
    EXPECT_EQ(framesUntil(d, [](int s) { return s == VxMsg::kFinished; }), 180);
    frames(1);
    EXPECT_EQ(d->getCurrentMsg(), nullptr);  // the list ran out; the dialog stays
    EXPECT_NE(d->getParent(), nullptr);
}

TEST_F(PopMsgLayerTest, TouchCutsTheWaitShortAndClosesOnTheLastMessage) {
    PopMsgLayer* d = dialog({{0, "one"}, {0, "two"}}, 3);
    d->setShowSpeed(1);
    show(d);
    ASSERT_GT(framesUntil(d, [](int s) { return s == VxMsg::kTyping; }), 0);
    touchAt({5, 5});  // while typing: nothing, and no mark says otherwise
    EXPECT_EQ(state(d), VxMsg::kTyping);
    EXPECT_FALSE(d->getTapMark()->isVisible());

    ASSERT_GT(framesUntil(d, [](int s) { return s > VxMsg::kFinished; }), 0);
    EXPECT_TRUE(d->getTapMark()->isVisible());  // typed: a touch goes on
    touchAt({5, 5});
    // On a message that is not the last, the touch only ends the wait, and the next frame moves to
    // index 1. On the last message the touch removes the dialog at once.
    EXPECT_EQ(state(d), VxMsg::kFinished);
    EXPECT_NE(d->getParent(), nullptr);  // not the last message
    frames(1);
    EXPECT_EQ(d->getCurrentIndex(), 1);

    ASSERT_GT(framesUntil(d, [](int s) { return s > VxMsg::kFinished; }), 0);
    touchAt({5, 5});
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_TRUE(calls.tags.empty());  // a touch close is no answer
}

TEST_F(PopMsgLayerTest, CaretIsALineBreak) {
    PopMsgLayer* typed = dialog({{1, "line one^line two"}});
    typed->setShowSpeed(1);
    show(typed);
    frames(60);
    EXPECT_EQ(typed->getContentString(), "line one\nline two");
    EXPECT_EQ(typed->getContentLabel()->getLines().size(), 2u);

    // All at once: every message, empty ones skipped, one per line.
    PopMsgLayer* atOnce = dialog({{1, "a^b"}, {1, ""}, {0, "c"}});
    atOnce->setTyping(false, true, 0);
    show(atOnce);
    // No frame has run since show(), so the text must be complete as soon as the dialog is added.
    // "a^b" gives the first two lines, the empty message gives none and "c" is the third.
    EXPECT_EQ(atOnce->getContentString(), "a\nb\nc");
}

TEST_F(PopMsgLayerTest, WithoutTypingATouchClosesOnlyAfterTheEntrance) {
    PopMsgLayer* d = dialog({{1, "notice"}});
    // The second argument decides whether a touch leaves the dialog open; false lets it close. The
    // third is the tag the callback gets on such a touch, here 7, which differs from both button
    // tags.
    d->setTyping(false, false, 7);
    show(d);
    EXPECT_FALSE(button(d, 0)->isVisible());  // a touch closes it, so no buttons
    // Five frames are well inside the entrance, so this touch has to be ignored, and the mark that
    // invites one is still hidden.
    frames(5);
    touchAt({240, 160});
    EXPECT_TRUE(calls.tags.empty());
    EXPECT_NE(d->getParent(), nullptr);
    EXPECT_FALSE(d->getTapMark()->isVisible());

    frames(40);
    ASSERT_TRUE(d->isEntranceFinished());
    EXPECT_TRUE(d->getTapMark()->isVisible());
    touchAt({240, 160});
    EXPECT_EQ(calls.tags, std::vector<int>{7});
    EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(PopMsgLayerTest, WithoutTypingAndTouchKeepsOpenOnlyAButtonCloses) {
    PopMsgLayer* d = dialog({{1, "notice"}});
    d->setTyping(false, true, 7);
    show(d);
    EXPECT_TRUE(button(d, 0)->isVisible());
    frames(40);
    EXPECT_FALSE(d->getTapMark()->isVisible());  // the button answers, not a touch
    touchAt({240, 160});
    EXPECT_NE(d->getParent(), nullptr);
    tap(button(d, 0));  // no message steps without typing: the answer is immediate
    EXPECT_EQ(calls.tags, std::vector<int>{0});
    EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(PopMsgLayerTest, EveryTouchIsSwallowed) {
    int sceneTaps = 0;
    VxFunc::addToSharedTextureCacheVX1("btn_empty5030.png");
    auto* item = engine::MenuItemImage::create("btn_empty5030.png", "btn_empty5030p.png",
                                               [&](engine::Ref*) { ++sceneTaps; });
    engine::Menu* sceneMenu = engine::Menu::create(item);
    item->setPosition(240, 40);  // below the dialog's picture
    owner()->addChild(sceneMenu, 3);
    // The tap without a dialog proves that the item can be reached. Later, an unchanged count can
    // then only mean that the dialog kept the touch from it.
    tap(item);
    ASSERT_EQ(sceneTaps, 1);

    PopMsgLayer* d = dialog({{1, "notice"}});
    d->setTyping(false, false, 7);
    show(d);
    tap(item);  // during the entrance: nothing happens, and nothing below either
    EXPECT_EQ(sceneTaps, 1);
    frames(40);
    tap(item);  // this one closes the dialog, and still does not fall through
    EXPECT_EQ(calls.tags, std::vector<int>{7});
    EXPECT_EQ(sceneTaps, 1);
    frames(1);
    tap(item);
    EXPECT_EQ(sceneTaps, 2);
}

TEST_F(PopMsgLayerTest, TouchPositionIsKeptInWholeUnits) {
    PopMsgLayer* d = dialog({{1, "x"}});
    show(d);
    touchAt({123.7f, 45.2f});
    // The fraction is cut off, not rounded: 123.7 becomes 123, not 124.
    EXPECT_EQ(d->getLastTouchX(), 123);
    EXPECT_EQ(d->getLastTouchY(), 45);
}

TEST_F(PopMsgLayerTest, BackClosesEveryKindButTheModalOne) {
    PopMsgLayer* d = dialog({{1, "x"}});
    show(d);
    // The Menu key leaves the dialog open. Back closes it, but as no answer: the callback list
    // stays empty.
    engine::Director::getInstance()->handleKey(engine::KeyCode::Menu);
    EXPECT_NE(d->getParent(), nullptr);
    back();
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_TRUE(calls.tags.empty());

    // Kind -1 is the message that closes an ordinary dialog when its turn comes. In a modal one
    // neither that message, nor Back, nor a touch may do so; closeMsgLayer still works.
    PopMsgLayer* modal = dialog({{0, "wait"}, {-1, ""}}, 0);
    modal->setUseKind(PopMsgLayer::kUseModal);
    show(modal);
    frames(60);  // the closing message does not close it either
    back();
    touchAt({240, 160});
    EXPECT_NE(modal->getParent(), nullptr);
    modal->closeMsgLayer();
    EXPECT_EQ(modal->getParent(), nullptr);
}

TEST_F(PopMsgLayerTest, ClosingMessageClosesAndUnknownKindsAreSkipped) {
    // The dialog removes itself during the frames below. The reference held here keeps the object
    // alive, so that its parent can still be read afterwards.
    engine::RefPtr<PopMsgLayer> d = dialog({{5, "skipped"}, {0, "shown"}, {-1, ""}}, 0);
    d->setShowSpeed(1);
    show(d.get());
    frames(3);
    EXPECT_EQ(d->getCurrentIndex(), 1);
    EXPECT_EQ(d->getContentString().find("skipped"), std::string::npos);
    frames(20);
    EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(PopMsgLayerTest, StartNeedsAMessage) {
    PopMsgLayer* d = PopMsgLayer::create("popback.png");
    EXPECT_FALSE(d->startShowMsg());
    d->addMsg(1, 0, 0, "x");
    EXPECT_TRUE(d->startShowMsg());
    d->stopShowMsg();
    EXPECT_TRUE(d->getMsgList().empty());
    EXPECT_EQ(d->getCurrentMsg(), nullptr);
    d->setUseKind(2);  // dropped unshown: nothing to advance
}

// --- closing and the battles -----------------------------------------------------

TEST_F(PopMsgLayerTest, ClosingAnOrdinaryDialogAdvancesTheDuel) {
    // Battle state before and after closing. The first eleven pairs move on by one, the other six
    // stay. 14 and 32 are reached from 13 and 31 but do not move again, so a second close in the
    // new state changes nothing.
    const std::pair<int, int> cases[] = {{1, 2},   {4, 5},   {6, 7},   {8, 9},   {11, 12}, {13, 14},
                                         {15, 16}, {17, 18}, {19, 20}, {27, 28}, {31, 32}, {0, 0},
                                         {3, 3},   {10, 10}, {14, 14}, {23, 23}, {32, 32}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        // The touch slots keep their values between rounds. Without this reset the 123 and 45
        // recorded for state 1 would still be there in the rounds that expect -1.
        VxFunc::setGInt(GInt::TouchX, -1);
        VxFunc::setGInt(GInt::TouchY, -1);
        VxTeamBattle::m_nBattleState = before;
        PopMsgLayer* d = dialog({{1, "x"}});
        show(d);
        frames(1);
        touchAt({123.7f, 45.2f});
        d->closeMsgLayer();
        EXPECT_EQ(VxTeamBattle::m_nBattleState, after);
        EXPECT_EQ(VxTeamWar::m_nBattleState, 0);
        // Only the stage information dialog records the touch for the report.
        EXPECT_EQ(VxFunc::getGInt(GInt::TouchX), before == 1 ? 123 : -1);
        EXPECT_EQ(VxFunc::getGInt(GInt::TouchY), before == 1 ? 45 : -1);
    }
}

TEST_F(PopMsgLayerTest, DuringATeamWarTheWarAdvances) {
    VxFunc::setGInt(GInt::BattleKind, 1);
    // Both counters start at 13, a state that closing moves on, so the result shows which one was
    // chosen. With the battle kind set to 1 the war goes to 14 and the duel stays at 13.
    VxTeamWar::m_nBattleState = 13;
    VxTeamBattle::m_nBattleState = 13;
    PopMsgLayer* d = dialog({{1, "x"}});
    show(d);
    back();
    EXPECT_EQ(VxTeamWar::m_nBattleState, 14);
    EXPECT_EQ(VxTeamBattle::m_nBattleState, 13);
}

TEST_F(PopMsgLayerTest, UseKindsOnClosing) {
    const struct {
        int useKind;
        int duelAfter;
        std::vector<int> callbacks;
    } cases[] = {
        {0, 14, {}}, {1, 13, {20}}, {2, 13, {}}, {3, 13, {}}, {4, 13, {}}, {99, 13, {}},
    };
    // From state 13, kind 0 steps the duel to 14 and kind 1 reports tag 20 instead. The remaining
    // kinds, with 99 as one outside the range, do neither.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.useKind);
        calls.tags.clear();
        VxTeamBattle::m_nBattleState = 13;
        PopMsgLayer* d = dialog({{1, "x"}});
        d->setUseKind(c.useKind);
        show(d);
        frames(2);
        d->closeMsgLayer();
        frames(1);  // destroyed at the end of the frame: nothing more happens
        EXPECT_EQ(VxTeamBattle::m_nBattleState, c.duelAfter);
        EXPECT_EQ(calls.tags, c.callbacks);
    }
}

TEST_F(PopMsgLayerTest, RemovedByTheSceneOrNeverShownItStillAdvancesOnce) {
    VxTeamBattle::m_nBattleState = 13;
    PopMsgLayer* d = dialog({{1, "x"}});
    show(d);
    frames(1);
    // Removal by the parent does not go through closeMsgLayer, yet the step has to happen. The
    // extra frame afterwards lets the object be destroyed, which must not step the duel again to
    // 15 or beyond.
    d->removeFromParent();
    EXPECT_EQ(VxTeamBattle::m_nBattleState, 14);
    frames(1);
    EXPECT_EQ(VxTeamBattle::m_nBattleState, 14);

    // Made and dropped without ever being shown: acts when destroyed.
    VxTeamBattle::m_nBattleState = 13;
    dialog({{1, "x"}});
    EXPECT_EQ(VxTeamBattle::m_nBattleState, 13);
    frames(1);
    EXPECT_EQ(VxTeamBattle::m_nBattleState, 14);
}

TEST_F(PopMsgLayerTest, TornDownWithItsSceneItDoesNotCallBackIntoIt) {
    PopMsgLayer* callbackKind = dialog({{1, "x"}});
    // A dialog of this kind normally calls back when it closes. When its scene is torn down it
    // must stay silent, as the object behind the callback may be going away too.
    callbackKind->setUseKind(PopMsgLayer::kUseCallback);
    show(callbackKind);
    // 31 is a state that an ordinary close moves on. The second dialog, left in its default kind,
    // therefore shows its effect as 32 even though the scene takes it down.
    VxTeamBattle::m_nBattleState = 31;
    show(dialog({{1, "y"}}));
    frames(1);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames(2);
    EXPECT_TRUE(calls.tags.empty());
    EXPECT_EQ(VxTeamBattle::m_nBattleState, 32);  // the ordinary one still steps the battle
}

// --- layout and entrance ----------------------------------------------------------

TEST_F(PopMsgLayerTest, PictureIsPlacedByTheAlignValues) {
    // A 480 x 320 visible area; the picture is 320 x 150; explicit position (100, 200).
    const struct {
        int alignX, alignY;
        engine::Vec2 position;
        engine::Vec2 anchor;
        bool flipped;
        float scale;
    } cases[] = {
        {0, 0, {160, 245}, {0.5f, 0.5f}, false, 1}, {1, 1, {240, 160}, {0.5f, 0.5f}, false, 0},
        {2, 2, {320, 75}, {0.5f, 0.5f}, false, 1},  {3, 3, {160, 245}, {0.5f, 0.5f}, false, 1},
        {4, 4, {148, 176}, {0, 0}, true, 1},        {5, 5, {100, 176}, {1, 0}, false, 1},
        {6, 6, {100, 200}, {0, 0}, false, 1},
    };
    // The picture's half size is 160 x 75. Values 0 and 3 put it top left (160, 320 - 75 = 245), 1
    // in the middle and 2 bottom right (480 - 160 = 320, 75). From 4 on the explicit position
    // counts: 4 shifts it by +48 and -24 to (148, 176), 5 keeps x = 100 as the right edge and
    // lowers y by 24, and 6 takes it as it is.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignX << "/" << c.alignY);
        PopMsgLayer* d = PopMsgLayer::create("popback.png");
        d->setAlignX(c.alignX);
        d->setAlignY(c.alignY);
        d->setPos(100, 200);
        show(d);
        engine::Sprite* bg = d->getBackground();
        EXPECT_EQ(bg->getPosition(), c.position);
        EXPECT_EQ(bg->getAnchorPoint(), c.anchor);
        EXPECT_EQ(bg->isFlipX(), c.flipped);
        EXPECT_FLOAT_EQ(d->getScale(), c.scale);
        // Kind 2 neither steps a battle nor calls back, so closing leaves nothing behind for the
        // next round.
        d->setUseKind(2);
        d->closeMsgLayer();
    }
}

TEST_F(PopMsgLayerTest, EntranceSlidesOrGrowsThenFinishes) {
    const struct {
        int alignY;
        float startY;
        float endY;
        float startScale;
    } cases[] = {
        {0, 150, 0, 1}, {4, 150, 0, 1}, {5, 150, 0, 1}, {1, 0, 0, 0}, {2, -150, 0, 1}, {6, 150, 150, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignY);
        PopMsgLayer* d = PopMsgLayer::create("popback.png");
        d->setAlignY(c.alignY);
        show(d);
        EXPECT_FLOAT_EQ(d->getPositionY(), c.startY);
        EXPECT_FLOAT_EQ(d->getScale(), c.startScale);
        frames(12);  // 0.2 s: half-way for the slides
        EXPECT_FALSE(d->isEntranceFinished());
        // Value 1 grows in place and 6 keeps its 150 from start to end, so neither has a half-way
        // height. For the others 150 must be near 75 after 12 frames, and -150 near -75. The 20
        // frames after that go beyond the end of the slide.
        if (c.alignY != 1 && c.alignY != 6) {
            EXPECT_NEAR(d->getPositionY(), c.startY / 2, 1);
        }
        frames(20);
        EXPECT_TRUE(d->isEntranceFinished());
        EXPECT_FLOAT_EQ(d->getPositionY(), c.endY);
        EXPECT_FLOAT_EQ(d->getScale(), 1);
        d->setUseKind(2);
        d->closeMsgLayer();
    }
}

TEST_F(PopMsgLayerTest, ButtonsLineUpFromTheRight) {
    for (int alignX : {0, 5}) {
        SCOPED_TRACE(alignX);
        PopMsgLayer* d = dialog({{1, "x"}});
        d->setAlignX(alignX);
        // Alignment and this third button are set after startShowMsg but before the dialog is
        // added, and both still count in the layout.
        d->addButton("btn_empty4828.png", "", "", 2);
        show(d);
        // The row starts 10 units inside the 320 wide picture, or 25 for value 5, with gaps of 10
        // between buttons. From 310 the 50 wide buttons are centred at 285 and 225, and the 48
        // wide one at 310 - 120 - 24 = 166. Each stands 1 unit above the lower edge: 15 + 1 = 16,
        // and 14 + 1 = 15.
        const float right = alignX == 5 ? 295 : 310;
        EXPECT_EQ(button(d, 0)->getPosition(), engine::Vec2(right - 25, 16));
        EXPECT_EQ(button(d, 1)->getPosition(), engine::Vec2(right - 50 - 10 - 25, 16));
        EXPECT_EQ(button(d, 2)->getPosition(), engine::Vec2(right - 120 - 24, 15));
        d->setUseKind(2);
        d->closeMsgLayer();
    }
}

TEST_F(PopMsgLayerTest, TitleAndContentArePlacedInsideThePicture) {
    const struct {
        int textX, textY;
        engine::Vec2 anchor;
        bool titled;
    } cases[] = {
        {0, 0, {0, 1}, true}, {1, 1, {0.5f, 0.5f}, true}, {2, 2, {1, 0}, true}, {0, 0, {0, 1}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.textX << "/" << c.textY << (c.titled ? " titled" : ""));
        PopMsgLayer* d = PopMsgLayer::create("popback.png");
        d->setAlignX(1);
        d->setAlignY(2);
        if (c.titled) d->setTitle("Title", 18);
        d->setTextAlignX(c.textX);
        d->setTextAlignY(c.textY);
        d->setContentText("", 20, 10, 2, 30);
        show(d);
        // The title's height takes room from the content, and without a title it counts as 0.
        const float t = c.titled ? d->getTitleLabel()->getContentSize().height : 0;
        if (c.titled) {
            EXPECT_GT(t, 0);
            EXPECT_EQ(d->getTitleLabel()->getPosition(), engine::Vec2(240, 150 - 2));
            EXPECT_EQ(d->getTitleLabel()->getAnchorPoint(), engine::Vec2(0.5f, 1));
        }
        engine::Label* content = d->getContentLabel();
        EXPECT_EQ(content->getParent(), d->getBackground());
        EXPECT_EQ(content->getAnchorPoint(), c.anchor);
        // Left, middle and right, then top, middle and bottom, each matched by the anchor in the
        // table. With a title 20 high, y is 126, 75 or 24 and the content is 126 high; without
        // one, y is 146, 75 or 4 and the height 146.
        const float x[] = {10, 160, 310};
        const float y[] = {150 - (t + 4), 75, t + 4};
        EXPECT_EQ(content->getPosition(), engine::Vec2(x[c.textX], y[c.textY]));
        EXPECT_EQ(content->getDimensions(), engine::Size(320 - 40, 150 - (t + 2) - 2));
        EXPECT_EQ(static_cast<int>(content->getHorizontalAlignment()), c.textX);
        EXPECT_EQ(static_cast<int>(content->getVerticalAlignment()), c.textY);
        EXPECT_FLOAT_EQ(content->getFontSize(), 17);  // language 3: size - 3
        d->setUseKind(2);
        d->closeMsgLayer();
    }
}

}  // namespace
}  // namespace uitest
