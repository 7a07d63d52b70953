// The profile panel: which lines exist, where they sit, colours, edits and
// the grow-in.
#include <gtest/gtest.h>

#include "engine/BitmapLabel.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "game/ui/VxProfile.h"
#include "ui/UiTestSupport.h"

namespace uitest {
namespace {

// Builds panels from line texts, colours and alignments, adds them to the owner node and checks
// the resulting labels in world coordinates. A line exists only after its text is set, and it
// takes the colour stored at that moment, so the order of calls decides the outcome. Ordinary and
// bitmap-font labels share the same four line numbers. Positions of lines are settled only when
// the grow-in has ended, so tests that measure them run frames first.
class VxProfileTest : public UiTest {
protected:
    // The labels among the panel's children.
    static int labelCount(const VxProfile* p) {
        int n = 0;
        // Each cast result counts as 0 or 1. Both label kinds are included, so swapping one for
        // the other leaves the count as it was.
        for (const engine::Node* child : p->getChildren())
            n += dynamic_cast<const engine::Label*>(child) || dynamic_cast<const engine::BitmapLabel*>(child);
        return n;
    }
    // The node must have a parent; a label taken out of its panel would fail here.
    static engine::Vec2 world(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
};

TEST_F(VxProfileTest, OnlyTheLinesSetAreShownAtTheirHeights) {
    VxProfile* p = VxProfile::create("mg001.png");  // 150 x 76
    p->setTextColor1(255, 204, 0);
    p->setContentText1("Zhao Yun");
    p->setTextColor2(255, 102, 51);
    p->setContentText2("HP:120/300");
    owner()->addChild(p, 10);
    // Long enough to finish growing: at a smaller scale the lines would sit closer to the centre
    // than measured below.
    frames(40);
    EXPECT_EQ(labelCount(p), 2);
    EXPECT_EQ(p->getLabel(3), nullptr);
    EXPECT_EQ(p->getLabel(4), nullptr);
    // Left and top: the centre is (75, 320 - 38).
    EXPECT_EQ(world(p->getBackground()), engine::Vec2(75, 282));
    EXPECT_EQ(world(p->getLabel(1)), engine::Vec2(75, 306));
    EXPECT_EQ(world(p->getLabel(2)), engine::Vec2(75, 286));
    EXPECT_EQ(p->getLabel(1)->getColor(), engine::Color3B(255, 204, 0));
    EXPECT_EQ(p->getLabel(2)->getColor(), engine::Color3B(255, 102, 51));
    EXPECT_FLOAT_EQ(p->getLabel(1)->getFontSize(), 20);
    EXPECT_FLOAT_EQ(p->getLabel(2)->getFontSize(), 14);

    // Lines written later are placed too, at theirs.
    p->setContentText3("MP:5/10");
    p->setContentText4("Lv.3");
    EXPECT_EQ(labelCount(p), 4);
    EXPECT_EQ(world(p->getLabel(3)), engine::Vec2(75, 269));
    EXPECT_EQ(world(p->getLabel(4)), engine::Vec2(75, 253));
}

TEST_F(VxProfileTest, EditsChangeOnlyLinesThatExist) {
    VxProfile* p = VxProfile::create("mg001.png");
    p->setContentText2("HP:1/2");
    owner()->addChild(p, 10);
    p->editText3("MP:1/1");
    p->editTextBM2("HP:9/9");
    p->editText(0, "x");
    p->editText(5, "x");
    EXPECT_EQ(p->getLabel(3), nullptr);
    EXPECT_EQ(p->getLabelBM(2), nullptr);
    EXPECT_EQ(labelCount(p), 1);
    p->editText2("HP:2/2");
    EXPECT_EQ(p->getLabel(2)->getString(), "HP:2/2");
}

TEST_F(VxProfileTest, AColourSetAfterTheTextLeavesTheLine) {
    VxProfile* p = VxProfile::create("mg001.png");
    p->setContentText2("HP:1/2");
    p->setTextColor2(1, 2, 3);
    EXPECT_EQ(p->getLabel(2)->getColor(), engine::Color3B(255, 255, 255));
    p->setContentText2("HP:1/2");  // a line made afterwards takes it
    EXPECT_EQ(p->getLabel(2)->getColor(), engine::Color3B(1, 2, 3));
}

TEST_F(VxProfileTest, ABitmapFontLineTakesThePlaceOfTheOrdinaryOne) {
    VxProfile* p = VxProfile::create("mg001.png");
    p->setContentText2("plain");
    p->setTextColor3(51, 255, 255);
    p->setContentTextBM3("MP:5/10");
    owner()->addChild(p, 10);
    EXPECT_EQ(p->getLabelBM(3)->getString(), "MP:5/10");
    EXPECT_EQ(p->getLabelBM(3)->getParent(), p);
    EXPECT_EQ(p->getLabelBM(3)->getColor(), engine::Color3B(51, 255, 255));
    EXPECT_EQ(p->getLabelBM(3)->getFontFile(), "kaiti20.fnt");

    p->setContentTextBM2("bitmap");
    EXPECT_EQ(p->getLabel(2)->getParent(), nullptr);
    EXPECT_EQ(p->getLabelBM(2)->getParent(), p);
    EXPECT_EQ(labelCount(p), 2);
    p->editTextBM2("edited");
    EXPECT_EQ(p->getLabelBM(2)->getString(), "edited");
}

TEST_F(VxProfileTest, PlacedByItsAlignmentsAndGrownFromItsCentre) {
    // 0 is left or top, 1 the middle, 2 right or bottom, each half a panel from the edge: 480 - 75
    // = 405, 320 - 38 = 282. Other values, as in 7/9, act like 0.
    const struct {
        int x, y;
        engine::Vec2 centre;
    } cases[] = {
        {0, 0, {75, 282}}, {2, 0, {405, 282}}, {1, 1, {240, 160}}, {2, 2, {405, 38}}, {7, 9, {75, 282}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "/" << c.y);
        VxProfile* p = VxProfile::create("mg001.png");
        p->setAlignX(c.x);
        p->setAlignY(c.y);
        owner()->addChild(p, 10);
        // Scale is zero as soon as the panel is added, before a frame has run.
        EXPECT_FLOAT_EQ(p->getScale(), 0);
        // About halfway through the growth, hence the wide band; 35 frames in all complete it.
        frames(15);
        EXPECT_GT(p->getScale(), 0.3f);
        EXPECT_LT(p->getScale(), 0.7f);
        EXPECT_EQ(world(p->getBackground()), c.centre);  // growing in place
        frames(20);
        EXPECT_FLOAT_EQ(p->getScale(), 1);
        EXPECT_EQ(p->getPanelCenter(), c.centre);
        p->removeFromParent();
    }
}

}  // namespace
}  // namespace uitest
