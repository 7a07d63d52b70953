// The node tree: order, tags, lifecycle, transforms and deferred destruction.
#include "EngineTest.h"

using namespace engine;
using namespace enginetest;

namespace {

class NodeTest : public EngineTest {
protected:
    // The count and the journal are static, shared by all TrackedNode objects, so they are cleared
    // before each test; otherwise entries from an earlier test would break the exact comparisons.
    void SetUp() override {
        EngineTest::SetUp();
        TrackedNode::alive = 0;
        TrackedNode::journal.clear();
    }
};

// Reads the tags in the order the parent stores its children, so the tests compare that order
// without holding pointers to the nodes.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

}  // namespace

// The arguments after the node are z and tag. Sorted by z this gives tag 2 at -1, tag 4 at 0, then
// tags 1, 3 and 5, which share z 5 and keep the order they came in.
TEST_F(NodeTest, ChildrenAreOrderedByZThenByArrival) {
    Node* parent = Node::create();
    parent->addChild(Node::create(), 5, 1);
    parent->addChild(Node::create(), -1, 2);
    parent->addChild(Node::create(), 5, 3);
    parent->addChild(Node::create(), 0, 4);
    parent->addChild(Node::create(), 5, 5);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 4, 1, 3, 5}));

    // Reordering puts the child last among its new z.
    parent->reorderChild(parent->getChildByTag(1), 5);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 4, 3, 5, 1}));
    // Setting z on the child itself must re-sort the parent's list too: tag 2 goes from first at
    // -1 to last at 7.
    parent->getChildByTag(2)->setZOrder(7);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{4, 3, 5, 1, 2}));
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
}

TEST_F(NodeTest, AddingANodeThatHasAParentOrIsAnAncestorIsRefused) {
    LogCapture capture;
    LogSilencer quiet;
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    Node* c = Node::create();
    // The refused call leaves both sides as they were: b stays under a and does not move to c.
    c->addChild(b);
    EXPECT_EQ(b->getParent(), a);
    // Here a is already b's parent, so accepting it would close a loop in the tree. The node
    // itself is refused in the same way below, and a keeps b as its one child.
    b->addChild(a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    a->addChild(a);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_TRUE(capture.contains("addChild"));
}

TEST_F(NodeTest, LifecycleHooksFollowTheRunningScene) {
    Scene* scene = runScene();
    TrackedNode* parent = TrackedNode::create("parent");
    // The child joins while its parent is outside the running scene, so no hook fires yet. The
    // four journal entries all come from adding the parent to the scene, and the whole subtree
    // gets "enter" before the first "entered".
    parent->addChild(TrackedNode::create("child"));
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_EQ(TrackedNode::journal,
              (std::vector<std::string>{"enter parent", "enter child", "entered parent", "entered child"}));
    TrackedNode::journal.clear();
    parent->removeFromParent();
    EXPECT_EQ(TrackedNode::journal, (std::vector<std::string>{"exit parent", "exit child"}));
    EXPECT_FALSE(parent->isRunning());
    // The child is still attached to the removed parent; leaving the scene stops the whole subtree
    // without taking it apart.
    EXPECT_FALSE(parent->getChildren()[0]->isRunning());
}

TEST_F(NodeTest, RemovedNodesLiveUntilTheEndOfTheFrame) {
    Scene* scene = runScene();
    scene->addChild(TrackedNode::create("a"), 0, 7);
    frames(1);  // the pool lets go of the creation reference
    ASSERT_EQ(TrackedNode::alive, 1);

    // This raw pointer is good until the end of the frame. After the next frames(1) the node is
    // gone, so its parent is checked before that.
    Node* a = scene->getChildByTag(7);
    scene->removeChildByTag(7);
    EXPECT_EQ(scene->getChildByTag(7), nullptr);  // detached at once...
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(TrackedNode::alive, 1);  // ...but not destroyed yet
    frames(1);
    EXPECT_EQ(TrackedNode::alive, 0);
}

TEST_F(NodeTest, RemovingItselfFromAnUpdateIsSafe) {
    struct SelfRemover : Node {
        int updates = 0;
        void update(float) override {
            ++updates;
            removeFromParent();
            setPosition(1, 2);  // still alive: the release waits for the frame's end
        }
    };
    Scene* scene = runScene();
    auto* node = createAutoreleased<SelfRemover>();
    node->scheduleUpdate();
    scene->addChild(node);
    // The reference keeps the node alive after it leaves the scene, so its counters can still be
    // read once three frames have passed. The count of 1 at the end shows that neither the scene
    // nor the scheduler holds on to it.
    RefPtr<SelfRemover> watch(node);
    frames(3);
    EXPECT_EQ(node->updates, 1);  // removal cleaned the update up
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(watch->referenceCount(), 1u);
}

// The anchor is the middle of the 20 x 10 child, so its position (10, 10) puts its corner at (0,
// 5) in the parent. Doubling and moving by (100, 50) takes that corner to (100, 60) and the middle
// to (120, 70).
TEST_F(NodeTest, TransformsMapBetweenNodeAndWorldSpace) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);

    EXPECT_TRUE(child->convertToWorldSpace(Vec2(0, 0)).fuzzyEquals(Vec2(100 + 2 * 0, 50 + 2 * 5)));
    EXPECT_TRUE(child->convertToWorldSpace(Vec2(10, 5)).fuzzyEquals(Vec2(120, 70)));
    EXPECT_TRUE(child->convertToNodeSpace(Vec2(120, 70)).fuzzyEquals(Vec2(10, 5)));
    // The box is in the parent's space, so the parent's scale of 2 does not show in it.
    EXPECT_EQ(child->getBoundingBox(), Rect(0, 5, 20, 10));

    // Mirroring turns the child about its anchor at x 10. The box keeps its place and a positive
    // width, but the node's own corner is now at x 20 in the parent, which is 100 + 2 * 20 = 140
    // in the world.
    child->setScaleX(-1);
    EXPECT_EQ(child->getBoundingBox(), Rect(0, 5, 20, 10));
    EXPECT_TRUE(child->convertToWorldSpace(Vec2(0, 0)).fuzzyEquals(Vec2(140, 60)));
}

TEST_F(NodeTest, LayersPlaceTheirCornerButScaleAroundTheirCentre) {
    // The design size comes first because a new layer takes its content size from it.
    director().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(480, 320));
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2(0, 0)).fuzzyEquals(Vec2(0, 0)));
    // At scale 0 every point of the layer falls onto its centre, (240, 160), rather than onto its
    // corner.
    layer->setScale(0);
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2(0, 0)).fuzzyEquals(Vec2(240, 160)));
    layer->setScale(0.5f);
    // Half of the way from the centre to the far corner: 240 + 240 / 2 = 360 and 160 + 160 / 2 =
    // 240.
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2(480, 320)).fuzzyEquals(Vec2(360, 240)));
}

TEST_F(NodeTest, VisibilityAndClipsOfAncestorsCount) {
    Scene* scene = runScene();
    ScrollView* view = ScrollView::create(Size(100, 50));
    // In the world the view covers x 10 to 110 and y 10 to 60, so (20, 20) is inside it and (20,
    // 70) is above it.
    view->setPosition(10, 10);
    scene->addChild(view);
    Node* inside = Node::create();
    view->getContainer()->addChild(inside);
    EXPECT_TRUE(inside->isPointInsideAncestorClips(Vec2(20, 20)));
    EXPECT_FALSE(inside->isPointInsideAncestorClips(Vec2(20, 70)));
    EXPECT_TRUE(inside->isVisibleInTree());
    // The view alone is hidden and the inner node's own flag is untouched, so the answer has to
    // come from walking up the ancestors.
    view->setVisible(false);
    EXPECT_FALSE(inside->isVisibleInTree());
}
