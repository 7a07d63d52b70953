// Bitmap fonts in the text .fnt format: glyph rectangles on page pictures,
// offsets, advances and kerning. BitmapLabel draws with it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct BitmapGlyph {
    uint32_t id = 0;  // Unicode code point
    int x = 0;        // rectangle on the page picture, top-left origin
    int y = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0;  // from the pen position to the rectangle's left edge
    int yOffset = 0;  // from the line's top to the rectangle's top edge
    int xAdvance = 0;
    int page = 0;
};

struct BitmapFontData {
    // A page count or glyph id beyond these is refused.
    static constexpr int kMaxPages = 64;
    static constexpr uint32_t kMaxCodePoint = 0x10FFFF;

    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0;  // size of each page picture
    int scaleH = 0;
    std::vector<std::string> pages;  // picture file names by page id
    std::map<uint32_t, BitmapGlyph> glyphs;
    std::map<std::pair<uint32_t, uint32_t>, int> kernings;

    const BitmapGlyph* glyph(uint32_t id) const;
    int kerning(uint32_t first, uint32_t second) const;
};

// nullopt when "common" or a page is missing, a glyph names a page that does
// not exist, or a number is malformed; error says why. Unknown lines and keys
// are ignored.
std::optional<BitmapFontData> parseBitmapFont(std::string_view text, std::string* error = nullptr);

std::string writeBitmapFont(const BitmapFontData& font);

}  // namespace engine
