// Bitmap font descriptions: the text .fnt format, its failures and the writer.
#include <gtest/gtest.h>

#include "engine/BitmapFontData.h"

namespace {

using engine::parseBitmapFont;

// A complete description that the tests parse and compare field by field, write out and parse
// again, or cut short to make a broken one. It has CRLF line ends, uneven runs of spaces, quoted
// values containing spaces, a negative offset and a glyph on the second page, so a reader has to
// cope with these together. The kerning pair joins A (65) and V (86) in that order.
constexpr const char* kFont =
    "info face=\"Kai Ti\" size=20 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=22 base=18 scaleW=256 scaleH=128 pages=2 packed=0\r\n"
    "page id=0 file=\"kaiti20_0.png\"\r\n"
    "page id=1 file=\"kaiti20 1.png\"\r\n"
    "chars count=3\r\n"
    "char id=65   x=2  y=3  width=12 height=14 xoffset=0  yoffset=4 xadvance=13 page=0 chnl=15\r\n"
    "char id=86 x=20 y=3 width=12 height=14 xoffset=-1 yoffset=4 xadvance=12 page=0 chnl=15\r\n"
    "char id=20320 x=0 y=0 width=20 height=20 xoffset=0 yoffset=1 xadvance=21 page=1 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=86 amount=-2\r\n";

TEST(BitmapFontData, ReadsTheTextFormat) {
    std::string error;
    const auto font = parseBitmapFont(kFont, &error);
    // Has to stop the test on failure, since the checks below dereference the result.
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->face, "Kai Ti");
    EXPECT_EQ(font->size, 20);
    EXPECT_EQ(font->lineHeight, 22);
    EXPECT_EQ(font->base, 18);
    EXPECT_EQ(font->scaleW, 256);
    EXPECT_EQ(font->scaleH, 128);
    ASSERT_EQ(font->pages.size(), 2u);
    EXPECT_EQ(font->pages[1], "kaiti20 1.png");
    EXPECT_EQ(font->glyphs.size(), 3u);

    // Glyphs are looked up by code point, here 65. A code point that the font lacks gives null, as
    // 'B' does below.
    const auto* a = font->glyph('A');
    ASSERT_TRUE(a);
    EXPECT_EQ(a->x, 2);
    EXPECT_EQ(a->y, 3);
    EXPECT_EQ(a->width, 12);
    EXPECT_EQ(a->height, 14);
    EXPECT_EQ(a->yOffset, 4);
    EXPECT_EQ(a->xAdvance, 13);
    EXPECT_EQ(font->glyph('V')->xOffset, -1);
    EXPECT_EQ(font->glyph(20320)->page, 1);
    EXPECT_EQ(font->glyph('B'), nullptr);
    EXPECT_EQ(font->kerning('A', 'V'), -2);
    // Kerning belongs to an ordered pair, so the reverse pair, which is not listed, gives 0.
    EXPECT_EQ(font->kerning('V', 'A'), 0);
}

TEST(BitmapFontData, BrokenDescriptionsAreRefused) {
    const std::string common = "common lineHeight=22 base=18 scaleW=256 scaleH=128 pages=1\n";
    const std::string page = "page id=0 file=\"f.png\"\n";
    // Most cases put one broken line after valid ones. The zero-byte case passes its length, 24,
    // because a plain literal would end at that byte. The page gap declares three pages but leaves
    // id 1 without a file. Code point 1114112 is 0x110000, one past the last in Unicode. The
    // truncated text stops at 150 characters, inside the common line, so it has no page.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"garbage", "\x01\x02 binary \xff"},
        {"no common", page + "char id=65 x=0 y=0 width=1 height=1 xadvance=1\n"},
        {"no page", common},
        {"page without file", common + "page id=0\n"},
        {"page with empty file", common + "page id=0 file=\"\"\n"},
        {"page file with a zero byte", common + std::string("page id=0 file=\"f\0.png\"\n", 24)},
        {"page id too large", common + "page id=9999 file=\"f.png\"\n"},
        {"more pages than declared", common + page + "page id=1 file=\"g.png\"\n"},
        {"page gap", "common lineHeight=22 pages=3\npage id=0 file=\"a.png\"\npage id=2 file=\"c.png\"\n"},
        {"zero line height", "common lineHeight=0\n" + page},
        {"line height text", "common lineHeight=big\n" + page},
        {"glyph on missing page", common + page + "char id=65 x=0 y=0 width=1 height=1 xadvance=1 page=1\n"},
        {"glyph without advance", common + page + "char id=65 x=0 y=0 width=1 height=1\n"},
        {"glyph huge", common + page + "char id=65 x=0 y=0 width=99999999 height=1 xadvance=1\n"},
        {"glyph negative width", common + page + "char id=65 x=0 y=0 width=-4 height=1 xadvance=1\n"},
        {"glyph id beyond unicode", common + page + "char id=1114112 x=0 y=0 width=1 height=1 xadvance=1\n"},
        {"number overflow", common + page + "char id=65 x=99999999999999999999 y=0 width=1 height=1 xadvance=1\n"},
        {"kerning without amount", common + page + "kerning first=65 second=86\n"},
        {"truncated", std::string(kFont).substr(0, 150)},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Fresh in each round, so a message from an earlier case cannot satisfy the check that a
        // refusal gives a reason.
        std::string error;
        EXPECT_FALSE(parseBitmapFont(text, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(BitmapFontData, WriterOutputReadsBackTheSameFont) {
    const auto font = parseBitmapFont(kFont);
    ASSERT_TRUE(font);
    std::string error;
    // The writer is checked through the parser and not against fixed text, so its spacing and line
    // order are free to differ from kFont.
    const auto back = parseBitmapFont(engine::writeBitmapFont(*font), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->face, font->face);
    EXPECT_EQ(back->lineHeight, font->lineHeight);
    EXPECT_EQ(back->base, font->base);
    EXPECT_EQ(back->pages, font->pages);
    EXPECT_EQ(back->kernings, font->kernings);
    // With equal counts, finding each id of the first font in the second proves that both hold the
    // same ids.
    ASSERT_EQ(back->glyphs.size(), font->glyphs.size());
    for (const auto& [id, g] : font->glyphs) {
        const auto* b = back->glyph(id);
        ASSERT_TRUE(b);
        // Compares the eight metrics as one tuple of references, without copying them.
        EXPECT_EQ(std::tie(b->x, b->y, b->width, b->height, b->xOffset, b->yOffset, b->xAdvance, b->page),
                  std::tie(g.x, g.y, g.width, g.height, g.xOffset, g.yOffset, g.xAdvance, g.page));
    }
}

}  // namespace
