// System-font labels: layout on change, rasterising when drawn.
#include "engine/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/FontCache.h"
#include "engine/Image.h"

namespace engine {
namespace {

// Wrapping units: a run of ASCII non-space characters, one space, or one
// non-ASCII character (the game's texts break between any two of those).
std::vector<std::string> wrapUnits(std::string_view text) {
    std::vector<std::string> units;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // The length comes from the first byte alone; a stray continuation byte becomes a unit
            // of its own.
            size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            // A character cut off at the end of the text must not reach past it.
            len = std::min(len, text.size() - i);
            units.emplace_back(text.substr(i, len));
            i += len;
        } else if (c == ' ' || c == '\t') {
            units.emplace_back(text.substr(i, 1));
            ++i;
        } else {
            size_t j = i;
            while (j < text.size() && static_cast<unsigned char>(text[j]) < 0x80 && text[j] != ' ' && text[j] != '\t')
                ++j;
            units.emplace_back(text.substr(i, j - i));
            i = j;
        }
    }
    return units;
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

bool isSpace(const std::string& unit) { return unit == " " || unit == "\t"; }

// brokenWidth grows to the width of any word that had to be broken.
void wrapParagraph(const FontFace& font, std::string_view paragraph, float maxWidth, std::vector<std::string>& out,
                   int& brokenWidth) {
    std::string line;
    bool firstLine = true;
    auto fits = [&](const std::string& s) { return float(font.measureWidth(s)) <= maxWidth; };
    auto flush = [&] {
        // Trailing blanks go before the line is measured, so they do not shift centred or
        // right-aligned text.
        out.push_back(trimRight(line));
        line.clear();
        firstLine = false;
    };
    // With room for five equally wide characters, "ab cdef" grows to "ab ", which fits, but "ab
    // cdef" does not: "ab" is flushed and "cdef" starts the next line.
    for (const std::string& unit : wrapUnits(paragraph)) {
        if (!line.empty()) {
            // The whole candidate is measured instead of adding up unit widths, since neighbouring
            // characters can affect each other's spacing.
            std::string candidate = line + unit;
            if (fits(candidate)) {
                line = std::move(candidate);
                continue;
            }
            flush();
        }
        if (isSpace(unit) && !firstLine) continue;  // no leading blanks on wrapped lines
        // A unit that cannot be split is accepted even if it is too wide; otherwise it would never
        // find a line.
        if (fits(unit) || unit.size() == 1 || static_cast<unsigned char>(unit[0]) >= 0x80) {
            line = unit;
            continue;
        }
        // An ASCII word wider than the line: break it between characters.
        brokenWidth = std::max(brokenWidth, font.measureWidth(unit));
        // line is empty here. The first character is taken whatever its width, so each piece holds
        // at least one, and the last piece stays in line for the following units to join.
        for (char ch : unit) {
            std::string next = line + ch;
            if (!line.empty() && !fits(next)) {
                flush();
                line = std::string(1, ch);
            } else {
                line = std::move(next);
            }
        }
    }
    // An empty paragraph also adds a line, which keeps blank lines in the text.
    out.push_back(trimRight(line));
}

// Lays one rendered line into the RGBA buffer with its top-left corner at
// (x, y), dropping what falls outside. White text: lines only ever add coverage.
void paintLine(const TextCoverage& line, int x, int y, std::vector<uint8_t>& rgba, int width, int height) {
    // The loops below index coverage by width and height, so its size has to match exactly.
    if (line.width <= 0 || line.height <= 0 || line.coverage.size() != size_t(line.width) * size_t(line.height))
        return;
    const int x0 = std::max(0, x);
    // Added in 64 bits so that a large x cannot overflow. With x = -3, drawing starts at column 0
    // and reads the line from its fourth pixel.
    const int x1 = int(std::min<int64_t>(width, int64_t(x) + line.width));
    const int y0 = std::max(0, y);
    const int y1 = int(std::min<int64_t>(height, int64_t(y) + line.height));
    for (int ty = y0; ty < y1; ++ty) {
        const uint8_t* src = &line.coverage[size_t(ty - y) * size_t(line.width)];
        for (int tx = x0; tx < x1; ++tx) {
            uint8_t* d = &rgba[(size_t(ty) * size_t(width) + size_t(tx)) * 4];
            d[0] = d[1] = d[2] = 255;
            d[3] = std::max(d[3], src[tx - x]);
        }
    }
}

}  // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    // An empty size means no wrapping and no height limit, so the label takes the size of its
    // text.
    return create(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createAutoreleasedWith<Label>(&Label::initWithText, text, fontName, fontSize, dimensions, hAlignment,
                                         vAlignment);
}

bool Label::initWithText(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Sprite::init();
    text_ = text;
    fontName_ = fontName;
    baseFontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs neither a layout nor a new texture.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    relayout();
}

void Label::setFontSize(float size) {
    if (size == baseFontSize_) return;
    baseFontSize_ = size;
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    relayout();
}

// A minimum of 0 or less turns shrinking off.
void Label::setShrinkToFit(float minimumSize) {
    if (minimumSize == shrinkMinimum_) return;
    shrinkMinimum_ = minimumSize;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    // Alignment moves lines within an unchanged box, so the picture is redone but not the layout.
    textureDirty_ = true;
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    textureDirty_ = true;
}

void Label::relayout() {
    // From the size asked for down by whole points, while shrinking is on
    // and the text does not fit its dimensions.
    fontSize_ = baseFontSize_;
    layoutText();
    auto fits = [this] {
        return (dimensions_.width <= 0 || textSize_.width <= dimensions_.width) &&
               (dimensions_.height <= 0 || textSize_.height <= dimensions_.height);
    };
    // From 20 with a minimum of 17.5, sizes 19 and 18 are tried and 17 is not. The loop then stops
    // even if the text still does not fit.
    while (shrinkMinimum_ > 0 && hasFont_ && !fits() && fontSize_ - 1 >= shrinkMinimum_) {
        fontSize_ -= 1;
        layoutText();
    }
}

void Label::layoutText() {
    lines_.clear();
    lineWidths_.clear();
    textureDirty_ = true;
    // The face is looked up on each use and not kept in a member, because the cache may destroy it
    // in between.
    FontFace* font = FontCache::getInstance()->fontFor(fontName_, int(std::lround(fontSize_)));
    hasFont_ = font != nullptr;
    // Without a font the label has no lines and no size, and shrinking stops because hasFont_ is
    // false.
    if (!font) {
        lineHeight_ = 0;
        textSize_ = Size();
        setContentSize(Size());
        return;
    }
    lineHeight_ = font->getLineHeight();
    int brokenWidth = 0;
    size_t start = 0;
    for (;;) {
        size_t end = text_.find('\n', start);
        std::string_view paragraph = std::string_view(text_).substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Handles text with CR LF line ends, whose '\r' would otherwise be drawn and measured.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (dimensions_.width > 0)
            wrapParagraph(*font, paragraph, dimensions_.width, lines_, brokenWidth);
        else
            lines_.emplace_back(paragraph);
        // The test comes after the paragraph is added, so "a\n" gives two lines, the second one
        // empty.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    int widest = 0;
    for (const std::string& line : lines_) {
        lineWidths_.push_back(font->measureWidth(line));
        widest = std::max(widest, lineWidths_.back());
    }
    const float textHeight = float(lines_.size() * size_t(lineHeight_));
    // A broken word counts with its full width. At a width of 100, a word of 130 makes textSize_
    // 130 wide, so relayout() tries smaller sizes before it settles for a broken word.
    textSize_ = Size(float(std::max(widest, brokenWidth)), text_.empty() ? 0 : textHeight);
    // A side set in dimensions_ is used as given; otherwise the text decides.
    const float w = dimensions_.width > 0 ? dimensions_.width : float(widest);
    const float h = dimensions_.height > 0 ? dimensions_.height : textHeight;
    setContentSize(Size(w, h));
}

void Label::rasterise() {
    // Cleared first, so a label that cannot be drawn is not tried again on every frame, only after
    // the next change.
    textureDirty_ = false;
    // Rounded as in layoutText(), so the face matches the stored line widths.
    FontFace* font = hasFont_ ? FontCache::getInstance()->fontFor(fontName_, int(std::lround(fontSize_))) : nullptr;
    const Size content = getContentSize();
    // Rounded up so that a fraction of a pixel is not cut off the text.
    const int tw = std::min(int(std::ceil(content.width)), Image::kMaxSide);
    const int th = std::min(int(std::ceil(content.height)), Image::kMaxSide);
    // The product is taken in 64 bits to avoid overflow. A label over the limit gets no texture
    // but keeps its size.
    if (!font || tw <= 0 || th <= 0 || int64_t(tw) * th > Image::kMaxPixels) {
        setTexture(nullptr);
        setContentSize(content);
        return;
    }
    std::vector<uint8_t> rgba(size_t(tw) * size_t(th) * 4, 0);
    const int blockHeight = int(lines_.size()) * lineHeight_;
    int y = 0;
    // A block of 60 in a height of 100 starts at 20. In a height of 40 it starts at -10, and
    // paintLine() drops what sticks out on both sides.
    if (vAlignment_ == TextVAlignment::Center)
        y = (th - blockHeight) / 2;
    else if (vAlignment_ == TextVAlignment::Bottom)
        y = th - blockHeight;
    for (size_t i = 0; i < lines_.size(); ++i, y += lineHeight_) {
        int x = 0;
        if (hAlignment_ == TextHAlignment::Center)
            x = (tw - lineWidths_[i]) / 2;
        else if (hAlignment_ == TextHAlignment::Right)
            x = tw - lineWidths_[i];
        paintLine(font->renderLine(lines_[i]), x, y, rgba, tw, th);
    }
    Texture* texture = Texture::create();
    texture->initWithRgba(tw, th, std::move(rgba));
    setTexture(texture);
    // The layout's size is passed on, so rounding up to whole pixels does not enlarge the node.
    setTextureRect(Rect(0, 0, float(tw), float(th)), false, content);
}

Texture* Label::getTextureForDrawing() {
    // Rendering waits until the texture is asked for, so several changes in a row cost one
    // rasterise().
    if (textureDirty_) rasterise();
    return getTexture();
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    // Called for its effect: the texture has to be up to date before Sprite::draw() runs.
    getTextureForDrawing();
    Sprite::draw(renderer, nodeToWorld, opacity);
}

}  // namespace engine
