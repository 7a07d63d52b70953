// Bitmap-font labels: UTF-8 text to glyphs, greedy line wrapping, alignment,
// and one quad per visible glyph.
#include "engine/BitmapLabel.h"

#include <algorithm>
#include <map>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

// Turns a string into positioned glyph quads that draw() replays. Parsed fonts are shared through
// a cache keyed by file name, while each label holds its own references to the page textures.
// Initialisation and the text, width and alignment setters lead to relayout(), which decodes the
// text, breaks it into lines, measures them and rebuilds lines_, quads_ and both sizes from
// scratch. Since draw() reads nothing but quads_ and the colour, a change to the text, width or
// alignment shows only after relayout() has run.
std::map<std::string, std::shared_ptr<const BitmapFontData>, std::less<>>& fontCache() {
    static std::map<std::string, std::shared_ptr<const BitmapFontData>, std::less<>> cache;
    return cache;
}

// Only a successful parse enters the cache, so a file that was missing or malformed is tried again
// by the next label. The null returned on failure makes relayout() produce an empty label.
std::shared_ptr<const BitmapFontData> loadFont(const std::string& fontFile) {
    auto& cache = fontCache();
    if (auto it = cache.find(fontFile); it != cache.end()) return it->second;
    std::string text;
    if (!FileSystem::getInstance()->readTextFile(fontFile, text)) {
        log("bitmap font ", fontFile, " cannot be read");
        return nullptr;
    }
    std::string error;
    std::optional<BitmapFontData> font = parseBitmapFont(text, &error);
    if (!font) {
        log("bitmap font ", fontFile, ": ", error);
        return nullptr;
    }
    auto shared = std::make_shared<const BitmapFontData>(std::move(*font));
    cache.emplace(fontFile, shared);
    return shared;
}

RefPtr<Texture> loadCachedPage(const std::string& pageFile) {
    return RefPtr<Texture>(TextureCache::getInstance()->addImageFromFile(pageFile));
}

struct Char {
    uint32_t code;
    size_t offset;  // bytes into the text
    size_t length;
};

// Malformed sequences become U+FFFD, one per bad byte, so nothing is lost silently.
std::vector<Char> decodeUtf8(const std::string& s) {
    std::vector<Char> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = uint8_t(s[i]);
        int extra = 0;
        uint32_t code = 0;
        // Smallest code point that needs this many bytes; a lower result is an overlong form. C0
        // 80 decodes to 0, below 0x80, and is rejected.
        uint32_t least = 0;
        if (b0 < 0x80) {
            code = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, code = b0 & 0x1F, least = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, code = b0 & 0x0F, least = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, code = b0 & 0x07, least = 0x10000;
        } else {
            extra = -1;
        }
        // The last continuation byte must lie inside the string, so a sequence cut off at the end
        // fails here before the loop can read past it. For C3 A9 the loop gives (0x03 << 6) | 0x29
        // = 0xE9.
        bool ok = extra >= 0 && i + size_t(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = uint8_t(s[i + size_t(k)]);
            if ((b & 0xC0) != 0x80) ok = false;
            code = (code << 6) | (b & 0x3F);
        }
        if (ok && (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) ok = false;
        if (ok) {
            out.push_back({code, i, size_t(extra) + 1});
            i += size_t(extra) + 1;
        } else {
            // Length 1 keeps offset and length on the original byte, so lines_ still copies the
            // text unchanged.
            out.push_back({0xFFFD, i, 1});
            ++i;
        }
    }
    return out;
}

}  // namespace

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fontFile, float width,
                                 TextHAlignment alignment, PageLoader loader) {
    return createAutoreleasedWith<BitmapLabel>(&BitmapLabel::initWithFont, text, fontFile, width, alignment,
                                               std::move(loader));
}

bool BitmapLabel::initWithFont(const std::string& text, const std::string& fontFile, float width,
                               TextHAlignment alignment, PageLoader loader) {
    text_ = text;
    fontFile_ = fontFile;
    width_ = std::max(width, 0.0f);
    alignment_ = alignment;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    font_ = loadFont(fontFile);
    if (font_) {
        if (!loader) loader = loadCachedPage;
        const size_t slash = fontFile.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : fontFile.substr(0, slash + 1);
        for (const std::string& page : font_->pages) {
            RefPtr<Texture> texture = loader(folder + page);
            if (!texture || texture->isEmpty()) {
                log("bitmap font ", fontFile, ": page ", folder + page, " cannot be loaded");
                texture = nullptr;
            }
            // A failed page still takes its slot as null, because glyphs index pages_ by page
            // number and skipping one would shift the later pages.
            pages_.push_back(texture);
        }
    }
    relayout();
    return true;  // an empty label when the font is missing
}

void BitmapLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void BitmapLabel::setWidth(float width) {
    width_ = std::max(width, 0.0f);
    relayout();
}

void BitmapLabel::setAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    relayout();
}

// Existing labels keep their font through their own shared pointer; only later loads parse the
// file again.
void BitmapLabel::purgeFontCache() { fontCache().clear(); }

void BitmapLabel::relayout() {
    lines_.clear();
    quads_.clear();
    if (!font_) {
        textSize_ = Size();
        setContentSize(Size());
        return;
    }
    const BitmapFontData& font = *font_;
    const std::vector<Char> chars = decodeUtf8(text_);

    // Pen advance of chars[i] after chars[i - 1] on the same line.
    auto advance = [&](size_t lineStart, size_t i) {
        const BitmapGlyph* g = font.glyph(chars[i].code);
        if (!g) return 0.0f;
        // The first character of a line gets no kerning, since its predecessor sits on another
        // line. The quad loop below follows the same rule, or alignment would use widths that
        // differ from the drawn text.
        const int kern = i > lineStart ? font.kerning(chars[i - 1].code, chars[i].code) : 0;
        return float(g->xAdvance + kern);
    };
    auto measure = [&](size_t begin, size_t end) {
        float pen = 0;
        for (size_t i = begin; i < end; ++i) pen += advance(begin, i);
        return pen;
    };

    struct Line {
        size_t begin, end;
    };
    std::vector<Line> lines;
    size_t start = 0;
    float pen = 0;
    size_t lastSpace = SIZE_MAX;
    float brokenWidth = 0;
    auto isWordChar = [&](size_t i) { return chars[i].code > ' ' && chars[i].code < 0x80; };
    // Runs one step past the last character, so the final line is closed by the same branch as a
    // newline.
    for (size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i].code == '\n') {
            size_t end = i;
            if (end > start && chars[end - 1].code == '\r') --end;
            lines.push_back({start, end});
            start = i + 1;
            pen = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float next = pen + advance(start, i);
        // A glyph that comes first on its line stays there even if it alone is wider than width_;
        // without i > start the same index would break again and again. A line exactly width_ wide
        // still fits.
        if (width_ > 0 && i > start && next > width_) {
            if (chars[i].code == ' ') {
                // The space that overflows ends the line and is dropped.
                lines.push_back({start, i});
                start = i + 1;
                pen = 0;
                lastSpace = SIZE_MAX;
                continue;
            }
            // With width 50 and glyphs 10 wide, "abc def" overflows at 'e' (60). The line ends
            // before the space at index 3, start becomes 4, and the pen restarts at 20 for "de".
            if (lastSpace != SIZE_MAX) {
                lines.push_back({start, lastSpace});
                start = lastSpace + 1;
            } else {
                // Broken inside a run without spaces: between two ASCII
                // letters that is a word cut in two.
                if (isWordChar(i - 1) && isWordChar(i)) {
                    // Widens to the whole word, even over parts already placed on earlier lines.
                    // At width 50 with 10-wide glyphs, "abcdefg" breaks before 'f' and brokenWidth
                    // becomes 70.
                    size_t b = i - 1, e = i;
                    while (b > 0 && isWordChar(b - 1)) --b;
                    while (e < chars.size() && isWordChar(e)) ++e;
                    brokenWidth = std::max(brokenWidth, measure(b, e));
                }
                lines.push_back({start, i});
                start = i;
            }
            lastSpace = SIZE_MAX;
            pen = measure(start, i) + advance(start, i);
        } else {
            pen = next;
        }
        if (chars[i].code == ' ') lastSpace = i;
    }
    // The loop gives empty text one empty line, which would leave the label a line high.
    if (text_.empty()) lines.clear();

    std::vector<float> widths;
    float widest = 0;
    for (const Line& line : lines) {
        widths.push_back(measure(line.begin, line.end));
        widest = std::max(widest, widths.back());
    }
    const float lineHeight = float(font.lineHeight);
    const Size size(width_ > 0 ? width_ : widest, lineHeight * float(lines.size()));
    // The content size keeps the requested width, while textSize_ reports what the text needs: at
    // least the widest line and any word that had to be cut. A caller can compare the two to see
    // that a word did not fit.
    textSize_ = Size(std::max(widest, brokenWidth), size.height);
    setContentSize(size);

    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        // An empty line has no last character to take an end from, so both byte positions coincide
        // and the substring is empty, also after a final newline.
        const size_t endByte = line.end > line.begin ? chars[line.end - 1].offset + chars[line.end - 1].length
                                                     : (line.begin < chars.size() ? chars[line.begin].offset : 0);
        const size_t beginByte = line.begin < chars.size() ? chars[line.begin].offset : endByte;
        lines_.push_back(text_.substr(beginByte, endByte - beginByte));

        float x = 0;
        if (alignment_ == TextHAlignment::Center) x = (size.width - widths[n]) / 2;
        if (alignment_ == TextHAlignment::Right) x = size.width - widths[n];
        const float top = size.height - lineHeight * float(n);
        for (size_t i = line.begin; i < line.end; ++i) {
            const BitmapGlyph* g = font.glyph(chars[i].code);
            if (!g) continue;
            if (i > line.begin) x += float(font.kerning(chars[i - 1].code, chars[i].code));
            Texture* page = pages_[size_t(g->page)].get();
            // A glyph is drawn only if its rectangle fits the loaded page. One that is left out,
            // such as a space without pixels, still advances the pen below.
            if (page && g->width > 0 && g->height > 0 && g->x + g->width <= page->getPixelsWide() &&
                g->y + g->height <= page->getPixelsHigh()) {
                const float left = x + float(g->xOffset);
                // Font offsets count down from the line's top, while node coordinates grow
                // upwards, hence the subtraction.
                const float glyphTop = top - float(g->yOffset);
                quads_.push_back({page, Rect(float(g->x), float(g->y), float(g->width), float(g->height)),
                                  Rect(left, glyphTop - float(g->height), float(g->width), float(g->height))});
            }
            x += float(g->xAdvance);
        }
    }
}

// The quads carry raw texture pointers, which stay valid because pages_ holds the references.
void BitmapLabel::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    const Color4B color(getColor(), opacity);
    for (const GlyphQuad& quad : quads_)
        renderer.drawTexture(quad.texture, quad.source, false, false, false, quad.local, nodeToWorld, color);
}

}  // namespace engine
