// Launch, background and foreground, the design resolution and the random source.
#include <gtest/gtest.h>

#include <set>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "game/core/AppDelegate.h"
#include "game/core/DesignResolution.h"
#include "game/core/GlobalState.h"
#include "game/core/Random.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"

namespace {

// Checks how the application starts, pauses and resumes, how the design size follows the frame,
// and how the random source behaves. The director, the sound engine and VxFunc hold state for the
// whole process, so the fixture resets them before each test. The launch tests pass AppDelegate a
// factory for an empty scene, then call its lifecycle methods in the order a host would and read
// the result from the director and the recorded sound calls. The scene number in nSceneNumNow
// decides which music returns to the foreground.
struct FrameCase {
    float frameW, frameH;
    float designW, designH;
    float visibleW, visibleH;
};

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetForTests();
        VxFunc::resetForTests();
        // Takes away any sound implementation, so the tests work on the engine's record of calls
        // alone.
        engine::SoundEngine::getInstance()->setImplementation(nullptr);
        engine::SoundEngine::getInstance()->clearCalls();
    }
    void TearDown() override { engine::Director::resetForTests(); }

    static AppDelegate::SceneFactory emptyScene() {
        return [] { return engine::Scene::create(); };
    }
};

TEST_F(LaunchTest, DesignResolutionCoversTheFrameWithThePlayAreaInside) {
    // In the first row NoBorder takes the larger scale, 1920 / 568.889 = 3.375 against 1080 /
    // 379.259 = 2.848, so 1080 / 3.375 = 320 units of height stay visible. In the portrait row the
    // scale is 960 / 720 = 1.333 and 640 / 1.333 leaves 480 units of width. Every row keeps at
    // least 480 by 320 visible.
    const FrameCase cases[] = {
        {1920, 1080, 568.889f, 379.259f, 568.889f, 320},
        {1024, 768, 540, 360, 480, 360},
        {960, 640, 480, 320, 480, 320},
        {480, 320, 480, 320, 480, 320},
        {640, 960, 1080, 720, 480, 720},  // portrait: narrow, 480 wide
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
        const game::DesignSize design = game::fitDesignResolution(c.frameW, c.frameH);
        EXPECT_NEAR(design.width, c.designW, 0.01);
        EXPECT_NEAR(design.height, c.designH, 0.01);

        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(c.frameW, c.frameH);
        director->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::NoBorder);
        EXPECT_NEAR(director->getVisibleSize().width, c.visibleW, 0.01);
        EXPECT_NEAR(director->getVisibleSize().height, c.visibleH, 0.01);
    }
}

TEST_F(LaunchTest, LaunchRunsTheFirstSceneAt60FramesAnchoredAtTheOrigin) {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(1920, 1080);
    AppDelegate app(emptyScene());
    ASSERT_TRUE(app.applicationDidFinishLaunching(7u));
    engine::Scene* scene = director->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(scene->getPosition(), engine::Vec2(0, 0));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    // The same design width as for the 1920 by 1080 frame in the table above, this time set by the
    // launch itself.
    EXPECT_NEAR(director->getWinSize().width, 568.889f, 0.01);
}

TEST_F(LaunchTest, SameSeedSameDraws) {
    game::seedRandom(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(random_range(0, 1000));
    // Seeding again must restart the sequence, not continue it.
    game::seedRandom(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random_range(0, 1000), first[static_cast<size_t>(i)]);
}

TEST_F(LaunchTest, RandomRangeIsClosedAndCoversBothEnds) {
    game::seedRandom(1);
    std::set<int> seen;
    // With 2000 draws the chance of missing one of six values is negligible, and the fixed seed
    // makes every run draw the same.
    for (int i = 0; i < 2000; ++i) {
        const int r = random_range(1, 6);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 6);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(random_range(5, 5), 5);
    // The widest range must not overflow the span.
    for (int i = 0; i < 100; ++i) {
        // This range holds 2^32 values, one more than an unsigned 32-bit number can count. Any int
        // is a valid result, so there is nothing to compare.
        const int r = random_range(INT32_MIN, INT32_MAX);
        (void)r;
    }
}

TEST_F(LaunchTest, ForegroundMusicFollowsTheSceneNumber) {
    // -1 asks for one of the tracks 1 to 6, nullopt for no music, and 0 is track 0 itself.
    EXPECT_EQ(AppDelegate::foregroundMusicFor(SceneNum::kTeamBattle), -1);
    EXPECT_EQ(AppDelegate::foregroundMusicFor(SceneNum::kTeamWar), -1);
    EXPECT_EQ(AppDelegate::foregroundMusicFor(SceneNum::kStart), std::nullopt);
    EXPECT_EQ(AppDelegate::foregroundMusicFor(SceneNum::kBattleOver), std::nullopt);
    EXPECT_EQ(AppDelegate::foregroundMusicFor(SceneNum::kBaseArea), 0);
    EXPECT_EQ(AppDelegate::foregroundMusicFor(SceneNum::kSelectBattle), 0);
}

TEST_F(LaunchTest, BackgroundStopsTheLoopAndMusicAndForegroundBringsThemBackOnce) {
    engine::Director* director = engine::Director::getInstance();
    AppDelegate app(emptyScene());
    ASSERT_TRUE(app.applicationDidFinishLaunching(3u));
    engine::SoundEngine* sound = engine::SoundEngine::getInstance();

    nSceneNumNow = SceneNum::kTeamBattle;
    VxFunc::playMusic(2, true);
    app.applicationDidEnterBackground();
    app.applicationDidEnterBackground();  // the host may report it twice
    EXPECT_FALSE(director->isAnimating());
    EXPECT_FALSE(sound->isBackgroundMusicPlaying());

    // Drops the playMusic() call made above, so the count below holds only what the foreground
    // started.
    sound->clearCalls();
    app.applicationWillEnterForeground();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    int plays = 0;
    for (const auto& call : sound->calls())
        if (call.kind == engine::SoundCall::Kind::PlayMusic) {
            ++plays;
            // The two digits after "mu" are the track: "mu03.mp3" gives "03", which is 3.
            const int track = std::stoi(call.file.substr(2, 2));
            EXPECT_GE(track, 1);
            EXPECT_LE(track, 6);
        }
    // The second foreground report finds the game already running and must not start the music
    // again.
    EXPECT_EQ(plays, 1);

    // On the title no music comes back.
    nSceneNumNow = SceneNum::kStart;
    app.applicationDidEnterBackground();
    sound->clearCalls();
    app.applicationWillEnterForeground();
    for (const auto& call : sound->calls()) EXPECT_NE(call.kind, engine::SoundCall::Kind::PlayMusic);
}

}  // namespace
