// Bitmap-font labels: size from the glyph metrics, kerning, line breaks,
// wrapping, alignment, one quad per glyph, and a missing font.
#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "engine/BitmapLabel.h"
#include "engine/LayoutCheck.h"
#include "engine/Log.h"

namespace {

using engine::BitmapLabel;
using engine::RefPtr;
using engine::Texture;
using engine::TextHAlignment;
using engine::Vec2;
using formats_test::drawNode;

// Line height 16; "A" advances 10 (kerned -2 before "B"), "B" 12, space 5,
// U+4F60 16. The page picture is 64 x 64.
constexpr const char* kFont =
    "info face=\"test\" size=16\n"
    "common lineHeight=16 base=13 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"test.png\"\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
    "char id=65 x=0 y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0\n"
    "char id=66 x=8 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=12 page=0\n"
    "char id=20320 x=0 y=16 width=16 height=16 xoffset=0 yoffset=0 xadvance=16 page=0\n"
    "char id=90 x=60 y=60 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n"
    "kerning first=65 second=66 amount=-2\n";

// Writes a small font into a scratch data folder, builds labels from it through make(), and lets
// the tests read back lines, sizes and drawn quads. The page picture comes from a loader function
// instead of a file, so the .fnt text is the only font file a normal label needs. The font cache
// is purged before and after each test, since the tests share one font path and each has its own
// texture.
class BitmapLabelTest : public testing::Test {
protected:
    void SetUp() override {
        BitmapLabel::purgeFontCache();
        folder_.write("fonts/test.fnt", kFont);
    }
    void TearDown() override { BitmapLabel::purgeFontCache(); }

    // A width of 0 means no wrapping. The loader notes the name it is asked for and returns the
    // same 64 by 64 texture whatever the name, so a quad's texture can be compared with page_ by
    // pointer.
    RefPtr<BitmapLabel> make(const std::string& text, float width = 0,
                             TextHAlignment alignment = TextHAlignment::Left) {
        return RefPtr<BitmapLabel>(BitmapLabel::create(text, "fonts/test.fnt", width, alignment,
                                                       [this](const std::string& name) -> RefPtr<Texture> {
                                                           asked_.push_back(name);
                                                           return page_;
                                                       }));
    }

    formats_test::ScratchDataFolder folder_{"bitmaplabel"};
    RefPtr<Texture> page_ = formats_test::makeTexture(64, 64);
    std::vector<std::string> asked_;
};

TEST_F(BitmapLabelTest, SizeComesFromAdvancesKerningAndLineHeight) {
    auto label = make("AB");
    ASSERT_TRUE(label->hasFont());
    // The description says just "test.png"; the name asked for has the folder of the .fnt in
    // front. It is asked for once.
    EXPECT_EQ(asked_, std::vector<std::string>{"fonts/test.png"});
    EXPECT_EQ(label->getContentSize(), engine::Size(10 - 2 + 12, 16));

    // The final line break opens a third, empty line: 3 x 16 = 48 high. The width is that of the
    // widest line.
    label->setString("A\nAB\n");
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"A", "AB", ""}));
    EXPECT_EQ(label->getContentSize(), engine::Size(20, 48));

    label->setString("");
    // Empty text has no height either, unlike an empty line within a text.
    EXPECT_EQ(label->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(label->getGlyphQuadCount(), 0u);
}

TEST_F(BitmapLabelTest, OneQuadPerVisibleGlyphAtItsMetrics) {
    auto label = make("A B");
    // With the anchor at the lower left, the corners come out as plain glyph positions inside the
    // label.
    label->setAnchorPoint(Vec2(0, 0));
    label->setColor(engine::Color3B(255, 0, 0));
    const auto quads = drawNode(label.get());
    ASSERT_EQ(quads.size(), 2u);  // the space has no picture

    // "A": pen 0, xoffset 1, top = 16 - yoffset 2, 12 high.
    EXPECT_EQ(quads[0].corners[3], Vec2(1, 2));
    // Corner 1 is opposite corner 3: 1 + 8 = 9 across and 2 + 12 = 14 up.
    EXPECT_EQ(quads[0].corners[1], Vec2(9, 14));
    EXPECT_EQ(quads[0].texture, page_.get());
    EXPECT_FLOAT_EQ(quads[0].uv[2].x, 8 / 64.0f);
    EXPECT_FLOAT_EQ(quads[0].uv[2].y, 12 / 64.0f);
    EXPECT_EQ(quads[0].color, engine::Color4B(255, 0, 0, 255));
    // "B" after the space: no kerning across it, pen 15.
    EXPECT_EQ(quads[1].corners[3], Vec2(15, 2));
    // B's picture starts at x = 8 on the page, just right of A's.
    EXPECT_FLOAT_EQ(quads[1].uv[0].x, 8 / 64.0f);

    // Kerned: "B" right after "A" starts at 10 - 2.
    label->setString("AB");
    const auto kerned = drawNode(label.get());
    ASSERT_EQ(kerned.size(), 2u);
    EXPECT_EQ(kerned[1].corners[3], Vec2(8, 2));
}

TEST_F(BitmapLabelTest, WrapsAtSpacesOrAnywhereInRunsWithoutThem) {
    auto label = make("AB AB", 25);
    // "AB AB" needs 20 + 5 + 20 = 45, so it breaks at the space, which belongs to neither line.
    // The content size takes the set width of 25, not the 20 in use.
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"AB", "AB"}));
    EXPECT_EQ(label->getContentSize(), engine::Size(25, 32));

    label->setString("\xE4\xBD\xA0\xE4\xBD\xA0\xE4\xBD\xA0");  // three U+4F60
    label->setWidth(40);
    // Two characters take 32 of the 40, and a third would need 48. There is no space to break at,
    // so the break falls between characters.
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"\xE4\xBD\xA0\xE4\xBD\xA0", "\xE4\xBD\xA0"}));

    // A glyph wider than the width still gets a line of its own.
    label->setString("BB");
    label->setWidth(5);
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"B", "B"}));

    // Wrapping is off again, so the 70 wide text stays on one line.
    label->setWidth(0);
    label->setString("AB AB AB");
    EXPECT_EQ(label->getLines().size(), 1u);
}

TEST_F(BitmapLabelTest, AWordCutInTwoNeedsMoreThanTheWidth) {
    // "ABBA" is 10 - 2 + 12 + 12 + 10 = 42 wide: cut in a width of 30.
    auto label = make("AB ABBA", 30);
    // The first AB takes a line. Of ABBA, "ABB" would already be 32 wide, so it is cut into AB and
    // BA.
    EXPECT_EQ(label->getLines().size(), 3u);
    // The lines as drawn fit in 30, but the text size reports the 42 of the uncut word. That is
    // how the layout check can see an overflow.
    EXPECT_EQ(label->getTextSize(), engine::Size(42, 48));
    const auto faults = engine::checkLayout(*label, engine::Rect(-100, -100, 400, 400));
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].kind, engine::LayoutFault::Kind::Overflow);

    // Text that breaks at its spaces fits; so do characters that break anywhere.
    label->setString("AB AB");
    EXPECT_EQ(label->getTextSize(), engine::Size(20, 32));
    label->setString("\xE4\xBD\xA0\xE4\xBD\xA0\xE4\xBD\xA0");
    // Two characters would need 32, over the width of 30, so each gets a line. Such breaks do not
    // count as cutting a word, and the size stays at 16.
    EXPECT_EQ(label->getTextSize(), engine::Size(16, 48));
    // The bounds leave ample room around the label, so the text's fit in its own width is what
    // decides.
    EXPECT_TRUE(engine::checkLayout(*label, engine::Rect(-100, -100, 400, 400)).empty());
}

TEST_F(BitmapLabelTest, AlignmentPlacesEachLineInsideTheWidth) {
    // A advances 10 in a width of 30, leaving 20 to share out: 0, 10 or 20 before the line, plus
    // the glyph's xoffset of 1.
    const std::vector<std::pair<TextHAlignment, float>> cases = {
        {TextHAlignment::Left, 1}, {TextHAlignment::Center, (30 - 10) / 2.0f + 1}, {TextHAlignment::Right, 30 - 10 + 1}};
    for (const auto& [alignment, left] : cases) {
        auto label = make("A", 30, alignment);
        label->setAnchorPoint(Vec2(0, 0));
        const auto quads = drawNode(label.get());
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_FLOAT_EQ(quads[0].corners[3].x, left);
    }
}

TEST_F(BitmapLabelTest, UnknownGlyphsBadBytesAndOffPageGlyphsDrawNothing) {
    // "?" has no glyph, 0xFF is not UTF-8, "Z" lies partly outside the page.
    auto label = make("A?\xFFZ");
    // Z starts at 60 and is 8 wide, which would reach 68 on a page of 64, so A alone gives a quad.
    EXPECT_EQ(label->getGlyphQuadCount(), 1u);
    EXPECT_EQ(label->getContentSize().width, 10 + 8);  // Z still advances
    // The stored text keeps the bytes that could not be drawn.
    EXPECT_EQ(label->getString(), "A?\xFFZ");
}

TEST_F(BitmapLabelTest, MissingFontGivesAnEmptyLabelAndALogLine) {
    engine::LogSilencer quiet;
    engine::LogCapture capture;
    folder_.write("fonts/bad.fnt", "common lineHeight=16\n");  // no page
    for (const char* font : {"fonts/none.fnt", "fonts/bad.fnt"}) {
        SCOPED_TRACE(font);
        // A failed font still gives a label object. Text and width can be set on it, and drawing
        // it yields no quads.
        RefPtr<BitmapLabel> label(BitmapLabel::create("AB", font));
        ASSERT_TRUE(label);
        EXPECT_FALSE(label->hasFont());
        EXPECT_EQ(label->getContentSize(), engine::Size());
        label->setString("more");
        label->setWidth(10);
        EXPECT_TRUE(drawNode(label.get()).empty());
        // The capture spans both rounds, but the file names differ, so the first line cannot
        // satisfy the second check.
        EXPECT_TRUE(capture.contains(font));
    }
}

}  // namespace
