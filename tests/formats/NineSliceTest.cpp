// Nine-slice geometry: corners keep their size, edges and centre stretch,
// corners shrink only below their own size, rotated frames map correctly.
#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "engine/Log.h"
#include "engine/NineSlice.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"

namespace {

using engine::NineSlice;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using formats_test::drawNode;
using formats_test::makeTexture;

// Checks nine-slice geometry at two levels: the local and source rectangle pairs a node reports
// through getSlices, and the textured quads that drawNode records from a real renderer pass. The
// tests build small textures in memory, give a node cap insets and a size, then compare whole
// slice lists through expectSlices or spot-check single slices. Local rectangles are in node units
// with y up, source rectangles in texture pixels with y down, so the first slice pairs the highest
// local y with the lowest source y.
struct SliceCase {
    Rect local;
    Rect source;
};

// Order is part of the contract, since slices are matched by index. The size check is an ASSERT
// because the loop would otherwise read past a shorter list, but it returns only from this helper,
// so the calling test carries on.
void expectSlices(const NineSlice& node, const std::vector<SliceCase>& expected) {
    const auto& slices = node.getSlices();
    ASSERT_EQ(slices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slices[i].local, expected[i].local);
        EXPECT_EQ(slices[i].source, expected[i].source);
    }
}

TEST(NineSlice, CornersKeepTheirSizeAndTheRestStretches) {
    auto texture = makeTexture(30, 30);
    // The insets rectangle is the stretchable centre, not four border widths: (10, 10, 10, 10) in
    // a 30 x 30 picture leaves a 10-unit cap on every side.
    RefPtr<NineSlice> node(NineSlice::createWithTexture(texture.get(), Rect(10, 10, 10, 10)));
    EXPECT_EQ(node->getContentSize(), Size(30, 30));
    // The centre column gets 100 - 10 - 10 = 80 units and the middle row 50 - 10 - 10 = 30.
    node->setPreferredSize(Size(100, 50));
    EXPECT_EQ(node->getContentSize(), Size(100, 50));

    // Rows from the picture's top (y down) to the node's top (y up).
    expectSlices(*node, {
                            {Rect(0, 40, 10, 10), Rect(0, 0, 10, 10)},
                            {Rect(10, 40, 80, 10), Rect(10, 0, 10, 10)},
                            {Rect(90, 40, 10, 10), Rect(20, 0, 10, 10)},
                            {Rect(0, 10, 10, 30), Rect(0, 10, 10, 10)},
                            {Rect(10, 10, 80, 30), Rect(10, 10, 10, 10)},
                            {Rect(90, 10, 10, 30), Rect(20, 10, 10, 10)},
                            {Rect(0, 0, 10, 10), Rect(0, 20, 10, 10)},
                            {Rect(10, 0, 80, 10), Rect(10, 20, 10, 10)},
                            {Rect(90, 0, 10, 10), Rect(20, 20, 10, 10)},
                        });

    // Through the renderer: nine quads, placed by the node's transform.
    node->setAnchorPoint(Vec2(0, 0));
    node->setPosition(5, 7);
    node->setOpacity(100);
    const auto quads = drawNode(node.get());
    ASSERT_EQ(quads.size(), 9u);
    // Slice 8 is the bottom-right corner at local (90, 0). With the anchor at zero, position (5,
    // 7) moves its lower-left to (95, 7) and its upper-right from (100, 10) to (105, 17).
    EXPECT_EQ(quads[8].corners[3], Vec2(95, 7));
    EXPECT_EQ(quads[8].corners[1], Vec2(105, 17));
    EXPECT_FLOAT_EQ(quads[8].uv[0].x, 20 / 30.0f);
    EXPECT_FLOAT_EQ(quads[8].uv[0].y, 20 / 30.0f);
    EXPECT_EQ(quads[8].color.a, 100);
}

TEST(NineSlice, CornersShrinkWhenTheSizeIsBelowThem) {
    auto texture = makeTexture(30, 30);
    RefPtr<NineSlice> node(NineSlice::createWithTexture(texture.get(), Rect(10, 10, 10, 10)));
    // The axes are handled separately: 10 units for 20 units of caps halves each cap to 5, while a
    // height of 40 keeps both 10-unit caps and leaves 20 for the middle.
    node->setContentSize(Size(10, 40));
    // Horizontally the two 10-wide caps share 10 units; no centre column is left.
    expectSlices(*node, {
                            {Rect(0, 30, 5, 10), Rect(0, 0, 10, 10)},
                            {Rect(5, 30, 5, 10), Rect(20, 0, 10, 10)},
                            {Rect(0, 10, 5, 20), Rect(0, 10, 10, 10)},
                            {Rect(5, 10, 5, 20), Rect(20, 10, 10, 10)},
                            {Rect(0, 0, 5, 10), Rect(0, 20, 10, 10)},
                            {Rect(5, 0, 5, 10), Rect(20, 20, 10, 10)},
                        });
    node->setContentSize(Size(0, 0));
    EXPECT_TRUE(node->getSlices().empty());
}

TEST(NineSlice, InsetsDefaultToThirdsAndStayInsideThePicture) {
    auto texture = makeTexture(60, 30);
    RefPtr<NineSlice> node(NineSlice::createWithTexture(texture.get()));
    EXPECT_EQ(node->getCapInsets(), Rect(20, 10, 20, 10));
    EXPECT_EQ(node->getSlices().size(), 9u);

    // Insets are clipped to the 60 x 30 picture: x 50 leaves only 10 of the 40 units of width, and
    // y from -5 to 15 becomes 0 to 15.
    node->setCapInsets(Rect(50, -5, 40, 20));
    EXPECT_EQ(node->getCapInsets(), Rect(50, 0, 10, 15));
    // The centre reaches the picture's right and top edges: no right column, no top row.
    EXPECT_EQ(node->getSlices().size(), 4u);
}

TEST(NineSlice, PartOfATextureAndRotatedFrames) {
    auto texture = makeTexture(64, 64);
    // Insets count from the part's own corner, so the last slice starts at (32 + 20, 16 + 20) =
    // (52, 36) in the texture.
    RefPtr<NineSlice> part(NineSlice::createWithTexture(texture.get(), Rect(32, 16, 30, 30), Rect(10, 10, 10, 10)));
    EXPECT_EQ(part->getOriginalSize(), Size(30, 30));
    EXPECT_EQ(part->getSlices().front().source, Rect(32, 16, 10, 10));
    EXPECT_EQ(part->getSlices().back().source, Rect(52, 36, 10, 10));

    // A 30 x 20 picture stored turned clockwise in a 20 x 30 region at (2, 4):
    // the picture's top-left corner lies at the region's top-right.
    RefPtr<engine::SpriteFrame> frame(
        engine::SpriteFrame::create(texture.get(), Rect(2, 4, 30, 20), true, Vec2(), Size(30, 20)));
    RefPtr<NineSlice> turned(NineSlice::createWithSpriteFrame(frame.get(), Rect(10, 5, 10, 10)));
    EXPECT_EQ(turned->getOriginalSize(), Size(30, 20));
    const auto& slices = turned->getSlices();
    ASSERT_EQ(slices.size(), 9u);
    // Picture rows run from right to left in the stored region, so the top 5 rows start at x 2 +
    // 20 - 5 = 17. The rectangle keeps the picture's 10 x 5 size although the stored area is 5
    // wide and 10 high.
    EXPECT_EQ(slices[0].source, Rect(2 + 20 - 5, 4, 10, 5));   // top-left corner, 10 x 5
    EXPECT_EQ(slices[8].source, Rect(2, 4 + 20, 10, 5));       // bottom-right corner

    turned->setAnchorPoint(Vec2(0, 0));
    const auto quads = drawNode(turned.get());
    ASSERT_EQ(quads.size(), 9u);
    // The top-left of the picture shows the texel at the region's top-right.
    EXPECT_FLOAT_EQ(quads[0].uv[0].x, 22 / 64.0f);
    EXPECT_FLOAT_EQ(quads[0].uv[0].y, 4 / 64.0f);
}

TEST(NineSlice, ByNameFromTheTextureCacheOrAnEmptyNode) {
    auto texture = makeTexture(30, 30);
    engine::TextureCache::getInstance()->addTexture("inputbg_test.png", texture.get());
    RefPtr<NineSlice> named(NineSlice::create("inputbg_test.png", Rect(10, 10, 10, 10)));
    // The name is needed only at creation: the slices checked below are made after the key has
    // left the cache.
    engine::TextureCache::getInstance()->removeTextureForKey("inputbg_test.png");
    named->setPreferredSize(Size(150, 30));
    EXPECT_EQ(named->getSlices().size(), 9u);

    engine::LogSilencer quiet;
    engine::LogCapture capture;
    RefPtr<NineSlice> missing(NineSlice::create("no_such_picture.png"));
    // A failed lookup still gives a node, so callers can size and draw it without a null check.
    ASSERT_TRUE(missing);
    missing->setPreferredSize(Size(100, 30));
    EXPECT_TRUE(missing->getSlices().empty());
    EXPECT_TRUE(drawNode(missing.get()).empty());
    EXPECT_TRUE(capture.contains("no_such_picture.png"));

    // The part would reach 20 + 30 = 50 in a 30-wide texture, so no slices are made and a line is
    // logged.
    RefPtr<NineSlice> outside(NineSlice::createWithTexture(texture.get(), Rect(20, 20, 30, 30), Rect()));
    EXPECT_TRUE(outside->getSlices().empty());
    EXPECT_TRUE(capture.contains("outside its texture"));
}

}  // namespace
