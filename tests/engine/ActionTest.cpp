// Actions stepped by frame time: exact frame counts at 1/60 s.
#include "EngineTest.h"

using namespace engine;
using namespace enginetest;

namespace {

// Puts one node in a running scene, because actions advance only there. The tests start actions,
// step whole frames and compare the state, so a duration in seconds times 60 gives the frame on
// which it must end.
class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        // The scene's reference keeps the node alive once the autorelease pool drains at the end
        // of the first frame.
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

}  // namespace

// Half way, after 15 frames, the node is at (10 + 15, 20 - 30) = (25, -10). Frame 29 must still be
// short of the end, and frame 30 must land on it exactly, without rounding left over from the
// steps.
TEST_F(ActionTest, HalfSecondMoveEndsOnTheThirtiethFrame) {
    node->setPosition(10, 20);
    node->runAction(MoveBy::create(0.5f, Vec2(30, -60)));
    frames(15);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(25, -10)));
    frames(14);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(node->getPosition().fuzzyEquals(Vec2(40, -40)));
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(40, -40));
}

// The two actions run side by side on one node: the move ends on frame 15, when the scale is half
// way from 1 to 0, and the scale ends on frame 30.
TEST_F(ActionTest, MoveToAndScaleToReachTheirTargetsExactly) {
    node->setPosition(100, 100);
    node->runAction(MoveTo::create(0.25f, Vec2(0, 50)));
    node->runAction(ScaleTo::create(0.5f, 0.0f));
    frames(15);
    EXPECT_EQ(node->getPosition(), Vec2(0, 50));
    EXPECT_NEAR(node->getScale(), 0.5f, 1e-5);
    frames(15);
    EXPECT_EQ(node->getScaleX(), 0.0f);
    EXPECT_EQ(node->getScaleY(), 0.0f);
}

// Instant actions use up no time. The first callback runs on frame 1, and the delay still counts
// that whole frame, so it ends on frame 30 and the move on 45. The numbers are absolute because
// the fixture starts every test with a fresh director.
TEST_F(ActionTest, SequenceCallsBackOnTheFrameItsTurnComes) {
    std::vector<uint64_t> calls;
    auto mark = [&] { calls.push_back(director().getTotalFrames()); };
    node->runAction(Sequence::create(CallFunc::create(mark), DelayTime::create(0.5f), CallFunc::create(mark),
                                     MoveBy::create(0.25f, Vec2(1, 0)), CallFunc::create(mark), nullptr));
    frames(60);
    EXPECT_EQ(calls, (std::vector<uint64_t>{1, 30, 45}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallFuncGetsItsNodeAndKeepsItsTarget) {
    struct Receiver : Node {
        Node* seen = nullptr;
        void finished(Node* n) { seen = n; }
    };
    RefPtr<Receiver> receiver(createAutoreleased<Receiver>());
    // The count is compared as a difference, before any frame is stepped, so the reference still
    // waiting in the autorelease pool doesn't matter. The extra one belongs to the CallFunc, which
    // must keep its target alive until it has run.
    const uint32_t before = receiver->referenceCount();
    Action* action = node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create(receiver.get(), &Receiver::finished)));
    EXPECT_EQ(receiver->referenceCount(), before + 1);
    (void)action;
    frames(6);
    EXPECT_EQ(receiver->seen, node);
}

TEST_F(ActionTest, BlinkHidesThenShowsEachSliceAndRestoresVisibility) {
    // One second, two blinks: hidden for frames 1-14, shown 15-29, hidden 30-44, shown 45-59.
    node->runAction(Blink::create(1.0f, 2));
    std::string pattern;
    for (int f = 1; f <= 60; ++f) {
        frames(1);
        pattern += node->isVisible() ? 'v' : '-';
    }
    // The last run is 16 long, not 15: on frame 60 the blink ends and the node gets back the
    // visibility it started with.
    EXPECT_EQ(pattern, std::string(14, '-') + std::string(15, 'v') + std::string(15, '-') + std::string(16, 'v'));

    node->setVisible(false);
    Action* blink = node->runAction(Blink::create(1.0f, 3));
    // Three blinks make slices of 20 frames, shown in their second half. Frame 13 falls in a shown
    // part, so the node is hidden afterwards only if stopping restores the earlier state.
    frames(13);
    node->stopAction(blink);
    EXPECT_FALSE(node->isVisible());  // back to how it was before the blink
}

// Rounds of 0.25 s end on frames 15, 30 and 45, so 44 frames give two and the next one the third.
// If each round dropped its leftover time, the count would drift.
TEST_F(ActionTest, RepeatAndRepeatForeverCarryTimeAcrossRounds) {
    int rounds = 0;
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++rounds; })), 3));
    frames(44);
    EXPECT_EQ(rounds, 2);
    frames(1);
    EXPECT_EQ(rounds, 3);
    frames(60);
    EXPECT_EQ(rounds, 3);

    Node* walker = Node::create();
    scene->addChild(walker);
    MoveBy* there = MoveBy::create(0.5f, Vec2(10, 0));
    walker->runAction(RepeatForever::create(Sequence::create(there, there->reverse())));
    // One round there and back takes 60 frames, so ten seconds end at the start again, and 30 more
    // frames at the far end.
    frames(60 * 10);
    EXPECT_TRUE(walker->getPosition().fuzzyEquals(Vec2(0, 0)));
    frames(30);
    EXPECT_TRUE(walker->getPosition().fuzzyEquals(Vec2(10, 0)));
    EXPECT_EQ(walker->getNumberOfRunningActions(), 1u);
}

// An action without duration never uses up the frame's time, so repeating it until the time is
// spent would not end. One round per frame is the limit.
TEST_F(ActionTest, RepeatForeverOfAnInstantRunsOncePerFrame) {
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTest, ACallbackMayStopEverythingOnItsNodeAndStartAgain) {
    // What an animation's end does: stop all actions, then run the idle loop.
    int idles = 0;
    Action* idle = RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++idles; })));
    // The idle loop isn't run until frame 12, but the autorelease pool drains after every frame.
    // Without this reference the loop would be gone before the callback uses it.
    RefPtr<Action> keepIdle(idle);
    node->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] {
                                         // This stops the very sequence that is calling the
                                         // lambda, along with the long move. The sequence must not
                                         // go on to its next callback in the same frame.
                                         node->stopAllActions();
                                         node->runAction(idle);
                                     }),
                                     CallFunc::create([] { ADD_FAILURE() << "ran after being stopped"; })));
    node->runAction(MoveBy::create(10, Vec2(100, 0)));
    frames(12);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The idle loop is running without a tag, and a search for the invalid tag must not find it.
    EXPECT_EQ(node->getActionByTag(Action::kInvalidTag), nullptr);
    frames(6);
    EXPECT_EQ(idles, 1);  // the new action started on the frame after it was run
}

// Time spent outside the scene isn't saved up: after being added, the node needs the full 30
// frames to arrive.
TEST_F(ActionTest, ActionsWaitWhileTheNodeIsNotInTheRunningScene) {
    Node* loose = Node::create();
    loose->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    frames(30);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    scene->addChild(loose);
    frames(30);
    EXPECT_EQ(loose->getPosition(), Vec2(10, 0));
}

TEST_F(ActionTest, TaggedActionsCanBeFoundAndStopped) {
    Action* a = MoveBy::create(1, Vec2(1, 0));
    a->setTag(4);
    node->runAction(a);
    node->runAction(DelayTime::create(1));
    EXPECT_EQ(node->getActionByTag(4), a);
    node->stopActionByTag(4);
    EXPECT_EQ(node->getActionByTag(4), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RemovingTheNodeStopsItsActions) {
    // The test reads the node after its parent has let go of it, so it needs a reference of its
    // own.
    RefPtr<Node> keep(node);
    node->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(1, 0))));
    frames(2);
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    const Vec2 at = node->getPosition();
    frames(10);
    EXPECT_EQ(node->getPosition(), at);
}

TEST_F(ActionTest, FadesChangeOpacity) {
    node->runAction(FadeOut::create(0.5f));
    frames(15);
    // Half of 255 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    frames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    node->runAction(FadeIn::create(0.1f));
    frames(6);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionTest, AnActionRunsOnOneNodeAtATime) {
    LogCapture capture;
    LogSilencer quiet;
    Node* other = Node::create();
    scene->addChild(other);
    // The reference keeps the action alive after it finishes on its first node, so that it can be
    // run again on the other.
    RefPtr<Action> move(node->runAction(MoveBy::create(0.5f, Vec2(10, 0))));
    other->runAction(move.get());
    // The second node refuses the action with a log line, and the first node's run goes on
    // undisturbed.
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(capture.contains("already runs"));
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    other->runAction(move.get());  // finished: free to run again
    frames(30);
    EXPECT_EQ(other->getPosition(), Vec2(10, 0));
}
