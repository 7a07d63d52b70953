// Any bytes as a text bitmap font: a parsed font keeps its limits, every glyph
// sits on a page it has, and what it writes reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/BitmapFontData.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto font = engine::parseBitmapFont(text, &error);
    if (!font) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(!font->pages.empty());
    FUZZ_CHECK(font->pages.size() <= static_cast<size_t>(engine::BitmapFontData::kMaxPages));
    for (const auto& [id, glyph] : font->glyphs) {
        FUZZ_CHECK(id == glyph.id);
        FUZZ_CHECK(id <= engine::BitmapFontData::kMaxCodePoint);
        FUZZ_CHECK(glyph.page >= 0 && static_cast<size_t>(glyph.page) < font->pages.size());
        FUZZ_CHECK(font->glyph(id) == &glyph);
    }
    const auto again = engine::parseBitmapFont(engine::writeBitmapFont(*font));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->pages == font->pages);
    FUZZ_CHECK(again->glyphs.size() == font->glyphs.size());
    FUZZ_CHECK(again->kernings == font->kernings);
    for (const auto& [id, glyph] : font->glyphs) {
        const engine::BitmapGlyph* read = again->glyph(id);
        FUZZ_CHECK(read && read->x == glyph.x && read->width == glyph.width && read->page == glyph.page &&
                   read->xAdvance == glyph.xAdvance);
    }
    return 0;
}
