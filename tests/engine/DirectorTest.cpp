// The director: design resolution, scene lifetime, the frame loop.
#include "EngineTest.h"

#include "headless/HeadlessBackend.h"

using namespace engine;
using namespace enginetest;

namespace {

// Covers what the director does around and within one step: fitting the design to the frame,
// switching scenes, running hooks and updates, drawing and draining the autorelease pool.
// TrackedNode shows through its live count and journal when nodes enter, leave and are destroyed.
class DirectorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, because resetting the director can still destroy tracked
        // nodes, which would change the count and add to the journal.
        TrackedNode::alive = 0;
        TrackedNode::journal.clear();
    }
};

// The game's own fit: (480 r) x (320 r) with r = max(sx, sy) / min(sx, sy).
Size gameDesign(float fw, float fh) {
    // For 1024 x 768, sx is 2.133 and sy is 2.4, so r is 1.125 and the design 540 x 360.
    const float sx = fw / 480, sy = fh / 320;
    const float r = std::max(sx, sy) / std::min(sx, sy);
    return {480 * r, 320 * r};
}

}  // namespace

TEST_F(DirectorTest, NoBorderFitOfTheGameDesignResolution) {
    struct Case {
        float fw, fh;
        Size design, visible;
        Vec2 origin;
    };
    // NoBorder takes the larger of the two scales and cuts the other axis evenly on both sides. At
    // 1920 x 1080 the scales are 3.375 and 2.848; the height shows 1080 / 3.375 = 320 of 379.259
    // units, and half the rest, 29.630, is the origin's y.
    const Case cases[] = {
        {1920, 1080, {568.889f, 379.259f}, {568.889f, 320}, {0, 29.630f}},
        {1024, 768, {540, 360}, {480, 360}, {30, 0}},
        {960, 640, {480, 320}, {480, 320}, {0, 0}},
        {480, 320, {480, 320}, {480, 320}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh);
        director().setFrameSize(c.fw, c.fh);
        const Size design = gameDesign(c.fw, c.fh);
        director().setDesignResolutionSize(design.width, design.height, ResolutionPolicy::NoBorder);
        EXPECT_TRUE(director().getWinSize().fuzzyEquals(c.design, 1e-3f));
        EXPECT_TRUE(director().getVisibleSize().fuzzyEquals(c.visible, 1e-3f));
        EXPECT_TRUE(director().getVisibleOrigin().fuzzyEquals(c.origin, 1e-3f));
        // The 480 x 320 play area always fits inside the visible area.
        EXPECT_GE(director().getVisibleSize().width + 1e-3f, 480);
        EXPECT_GE(director().getVisibleSize().height + 1e-3f, 320);
    }
    // 3:2 is exact, not just close.
    director().setFrameSize(960, 640);
    director().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
    EXPECT_EQ(director().getVisibleSize(), Size(480, 320));
    EXPECT_EQ(director().getVisibleOrigin(), Vec2(0, 0));
}

TEST_F(DirectorTest, ReplacedSceneIsDestroyedAfterTheSwitchWithItsRetainedChildren) {
    struct OwningLayer : Layer {
        // This node never joins the tree, so it goes only when the layer itself is destroyed.
        RefPtr<Node> label;  // what a scene keeps in a field besides the tree
    };
    Scene* first = Scene::create();
    auto* layer = createAutoreleased<OwningLayer>();
    layer->label = TrackedNode::create("label");
    first->addChild(layer, 0, 1);
    first->addChild(TrackedNode::create("child"));
    director().runWithScene(first);
    // The frame drains the pool, so from here on only the tree and the layer's field hold the two
    // tracked nodes.
    frames(1);
    ASSERT_EQ(TrackedNode::alive, 2);

    Scene* second = Scene::create();
    second->addChild(TrackedNode::create("next"));
    director().replaceScene(second);
    EXPECT_EQ(director().getRunningScene(), first);  // not before the safe point
    EXPECT_EQ(TrackedNode::alive, 3);
    frames(1);
    EXPECT_EQ(director().getRunningScene(), second);
    // Only "next" is left: the label and the child went with the first scene.
    EXPECT_EQ(TrackedNode::alive, 1);
    // The old scene left before the new one entered.
    const auto& j = TrackedNode::journal;
    // An entry that is missing gives the journal's size, a position after every real entry. That
    // \"delete child\" really happened is shown by the live count above, not by these comparisons.
    auto at = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    EXPECT_LT(at("exit child"), at("enter next"));
    EXPECT_LT(at("enter next"), at("delete child"));
}

TEST_F(DirectorTest, ASceneRetainedElsewhereSurvivesTheSwitch) {
    RefPtr<Scene> kept(Scene::create());
    kept->addChild(TrackedNode::create("kept"));
    director().runWithScene(kept.get());
    director().replaceScene(Scene::create());
    frames(2);
    EXPECT_EQ(TrackedNode::alive, 1);
    EXPECT_FALSE(kept->isRunning());
    // It can come back.
    director().replaceScene(kept.get());
    frames(1);
    EXPECT_TRUE(kept->getChildren()[0]->isRunning());
}

TEST_F(DirectorTest, ReplacingFromAnUpdateSwitchesInTheSameFrame) {
    struct Switcher : Node {
        // The switch waits for the safe point, so the node still exists when it unschedules itself
        // after asking for a new scene.
        void update(float) override { Director::getInstance()->replaceScene(Scene::create()); unscheduleUpdate(); }
    };
    Scene* first = runScene();
    auto* s = createAutoreleased<Switcher>();
    s->scheduleUpdate();
    first->addChild(s);
    // Keeps the old scene's memory in use, so the new scene can't get the same address and make
    // the comparison below meaningless.
    RefPtr<Scene> watch(first);
    frames(1);
    EXPECT_NE(director().getRunningScene(), first);
}

TEST_F(DirectorTest, FrameStartHooksRunFirstEveryFrame) {
    std::string order;
    Scene* scene = runScene();
    struct U : Node {
        std::string* order;
        void update(float) override { *order += "u"; }
    };
    auto* u = createAutoreleased<U>();
    u->order = &order;
    u->scheduleUpdate();
    scene->addChild(u);
    const uint64_t id = director().addFrameStartHook([&] { order += "h"; });
    frames(2);
    director().removeFrameStartHook(id);
    frames(1);
    // Two frames give "hu" each, with the hook before the update; the third, after the hook's
    // removal, gives only "u".
    EXPECT_EQ(order, "huhuu");
}

TEST_F(DirectorTest, TheDeferredReleasePoolIsDrainedAtTheEndOfEveryFrame) {
    Node* loose = TrackedNode::create("loose");
    // A created node has one reference whose release waits in the pool. This makes two, and the
    // end of the frame takes one back.
    loose->retain();
    frames(1);
    EXPECT_EQ(TrackedNode::alive, 1);
    EXPECT_EQ(loose->referenceCount(), 1u);
    // Queues the release of the last reference. The retain and release that follow cancel out, so
    // the node lives until the pool drains.
    loose->autorelease();
    loose->retain();
    loose->release();
    EXPECT_EQ(TrackedNode::alive, 1);
    frames(1);
    EXPECT_EQ(TrackedNode::alive, 0);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
}

TEST_F(DirectorTest, EndAndIntervalAreRecorded) {
    // The interval is only stored, and end() only sets a flag: neither steps a frame.
    director().setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 30);
    director().setAnimationInterval(0);  // refused
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 30);
    EXPECT_FALSE(director().hasEnded());
    director().end();
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(DirectorTest, DrawingEmitsOneQuadPerVisiblePicture) {
    HeadlessBackend backend({480, 320});
    director().setBackend(&backend);
    director().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
    Scene* scene = runScene();
    Image img;
    img.initWithRgba(2, 2, std::vector<uint8_t>(16, 255));
    Texture* tex = TextureCache::getInstance()->addImage("dot.png", img);
    for (int i = 0; i < 3; ++i) scene->addChild(Sprite::createWithTexture(tex));
    Sprite* hidden = Sprite::createWithTexture(tex);
    hidden->setVisible(false);
    scene->addChild(hidden);
    ScrollView* view = ScrollView::create(Size(10, 10));
    view->getContainer()->addChild(Sprite::createWithTexture(tex));
    scene->addChild(view);
    frames(1);
    // Three sprites in the scene and one in the scroll view. The hidden sprite, the scene and the
    // view itself add no quads, and sprites sharing a texture still count one by one.
    EXPECT_EQ(backend.getLastFrameQuadCount(), 4u);
    EXPECT_EQ(backend.getFrameCount(), 1u);
    // Every clip the scroll view pushed must have been popped by the end of the frame.
    EXPECT_EQ(backend.getClipDepth(), 0);
    // The backend is a local variable, so the director must let go of it before the test returns.
    director().setBackend(nullptr);
}

TEST_F(DirectorTest, HeadlessFramesCanBePaintedForScreenshots) {
    HeadlessBackend backend({96, 64}, true);
    director().setBackend(&backend);
    director().setDesignResolutionSize(48, 32, ResolutionPolicy::NoBorder);
    Scene* scene = runScene();
    // The 48 x 32 design fills 96 x 64 pixels at scale 2, so the 24 units of red cover columns 0
    // to 47, and 48 is the first one without red.
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), Size(24, 32));  // left half of the design
    scene->addChild(red);
    frames(1);
    Image shot;
    ASSERT_TRUE(backend.readPixels(shot));
    ASSERT_EQ(shot.width(), 96);
    // Reads the red byte of a pixel, four bytes each in rows of 96; the width is asserted first
    // because the index depends on it.
    auto px = [&](int x, int y) { return shot.pixels()[(size_t(y) * 96 + size_t(x)) * 4]; };
    EXPECT_EQ(px(10, 10), 255);
    EXPECT_EQ(px(47, 63), 255);
    EXPECT_EQ(px(48, 0), 0);
    director().setBackend(nullptr);
}

TEST_F(DirectorTest, PurgeReleasesTheSceneAndTheCaches) {
    Scene* scene = runScene();
    scene->addChild(TrackedNode::create("n"));
    Image img;
    img.initWithRgba(1, 1, {1, 2, 3, 4});
    TextureCache::getInstance()->addImage("k.png", img);
    // No frame has been stepped, so the new nodes still have a release waiting in the pool. A live
    // count of zero means that purge drains it too, not just the scene.
    director().purge();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(TrackedNode::alive, 0);
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}
