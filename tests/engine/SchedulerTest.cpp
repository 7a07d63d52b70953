// Per-frame updates and timers, counted in frames.
#include "EngineTest.h"

using namespace engine;
using namespace enginetest;

namespace {

// Keeps the number of the frame in which each call came, so a test can compare exact frames and
// see gaps, not just count calls.
struct Ticker : Node {
    std::vector<uint64_t> updates;
    std::vector<uint64_t> ticks;
    void update(float) override { updates.push_back(Director::getInstance()->getTotalFrames()); }
    void tick(float) { ticks.push_back(Director::getInstance()->getTotalFrames()); }
};

class SchedulerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        ticker = createAutoreleased<Ticker>();
        // The node must be in the running scene for its timers to advance. The tests compare
        // absolute frame numbers, so the frame count has to start from zero in each of them.
        scene->addChild(ticker);
    }
    uint64_t now() { return director().getTotalFrames(); }
    Scene* scene = nullptr;
    Ticker* ticker = nullptr;
};

}  // namespace

// One frame is a sixtieth of a second, so 0.5 s is frame 30 and 0.25 s is each fifteenth frame.
// The counted timer waits 0.2 s, which is 12 frames, then repeats twice at 6 frames apart.
TEST_F(SchedulerTest, TimersFireOnTheExactFrame) {
    std::vector<uint64_t> once, every, counted;
    ticker->scheduleOnce([&](float) { once.push_back(now()); }, 0.5f, "once");
    ticker->schedule([&](float) { every.push_back(now()); }, 0.25f, "every");
    ticker->schedule([&](float) { counted.push_back(now()); }, 0.1f, 2, 0.2f, "counted");
    frames(60);
    EXPECT_EQ(once, (std::vector<uint64_t>{30}));
    EXPECT_EQ(every, (std::vector<uint64_t>{15, 30, 45, 60}));
    EXPECT_EQ(counted, (std::vector<uint64_t>{12, 18, 24}));  // after the delay, then two repeats
    // A one-shot timer drops its key once it has fired, while a repeating one keeps it.
    EXPECT_FALSE(ticker->isScheduled("once"));
    EXPECT_TRUE(ticker->isScheduled("every"));
}

TEST_F(SchedulerTest, UpdatesRunEveryFrameInPriorityOrder) {
    std::string order;
    struct Named : Node {
        std::string* out;
        char name;
        void update(float) override { *out += name; }
    };
    // Lower numbers run first: b at -1, d at 0, then a and c, which share 5 and run in the order
    // they were scheduled.
    for (auto [name, priority] : {std::pair{'a', 5}, {'b', -1}, {'c', 5}, {'d', 0}}) {
        auto* n = createAutoreleased<Named>();
        n->out = &order;
        n->name = name;
        n->scheduleUpdateWithPriority(priority);
        scene->addChild(n);
    }
    frames(2);
    EXPECT_EQ(order, "bdacbdac");
}

TEST_F(SchedulerTest, MemberTimersAndUnschedulingFromInsideACallback) {
    // An interval of 0 means a call in each frame. The three frames after the unscheduling add
    // nothing to the list.
    ticker->schedule(&Ticker::tick, 0.0f);
    frames(3);
    ticker->unschedule(&Ticker::tick);
    frames(3);
    EXPECT_EQ(ticker->ticks, (std::vector<uint64_t>{1, 2, 3}));

    int fired = 0;
    ticker->schedule([&](float) {
        ++fired;
        // The timer removes itself while its own callback is running; the next two frames must not
        // call it again.
        ticker->unschedule("self");
    }, 0, "self");
    frames(3);
    EXPECT_EQ(fired, 1);

    // Rescheduling the same key from its own callback replaces it safely.
    std::vector<uint64_t> again;
    ticker->scheduleOnce([&](float) {
        again.push_back(now());
        ticker->scheduleOnce([&](float) { again.push_back(now()); }, 0.1f, "again");
    }, 0.1f, "again");
    frames(20);
    EXPECT_EQ(again.size(), 2u);
    // The delay of the new timer counts from the moment it is scheduled, so 0.1 s gives a gap of 6
    // frames.
    EXPECT_EQ(again[1] - again[0], 6u);
}

TEST_F(SchedulerTest, PausedWhileOutOfTheSceneAndOnDemand) {
    ticker->scheduleUpdate();
    frames(2);
    // Frames 3 and 4 go by while paused. They are skipped, not made up later, so the next update
    // is frame 5.
    ticker->pauseSchedulerAndActions();
    frames(2);
    ticker->resumeSchedulerAndActions();
    frames(1);
    EXPECT_EQ(ticker->updates, (std::vector<uint64_t>{1, 2, 5}));

    // Without this reference the node could be destroyed at the end of the frame, since its parent
    // lets go of it below.
    RefPtr<Ticker> keep(ticker);
    ticker->removeFromParentAndCleanup(false);  // no cleanup: paused, not forgotten
    frames(2);
    scene->addChild(ticker);
    frames(1);
    // Frames 6 and 7 pass outside the scene. Adding the node again resumes the update in frame 8
    // with no new scheduleUpdate call.
    EXPECT_EQ(ticker->updates.back(), 8u);
}

TEST_F(SchedulerTest, StoppedAnimationRunsNothing) {
    ticker->scheduleUpdate();
    director().stopAnimation();
    frames(5);
    EXPECT_TRUE(ticker->updates.empty());
    director().startAnimation();
    frames(1);
    EXPECT_EQ(ticker->updates.size(), 1u);
}
