// A text label in a system font (a font file), drawn as its own texture.
//
// Without dimensions the content size is the size of the text (the widest
// line by the number of lines times the line height). With dimensions the text
// wraps to their width (at spaces, and between any two non-ASCII characters)
// and is placed inside them by the alignments; a zero height grows with the
// text. Line feeds always break lines. Measuring happens on every change; the
// texture is rasterised only when it is needed and something changed. The
// colour tints the white text, so changing it costs nothing.
// A font that cannot be found gives an empty (zero-size) label and a log line.
#pragma once

#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Sprite {
public:
    Label() = default;
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment,
                         TextVAlignment vAlignment = TextVAlignment::Top);
    bool initWithText(const std::string& text, const std::string& fontName, float fontSize,
                      const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    const char* getClassName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // The lines as laid out (after wrapping).
    const std::vector<std::string>& getLines() const { return lines_; }
    // What the text needs: its widest line (or its widest word, when one was
    // wider than the dimensions and had to be broken) by its lines. Larger
    // than the content size when the text does not fit its box.
    Size getTextSize() const { return textSize_; }
    // False when the font could not be found.
    bool hasFont() const { return hasFont_; }

    // With a minimum above 0, every layout steps the font size down from the
    // one asked for by whole points (not below the minimum) until the text
    // fits the dimensions: a data text of any length keeps to its box without
    // cutting a word. getFontSize() tells the size in use.
    void setShrinkToFit(float minimumSize);

    // Rasterises now if something changed (drawing does this by itself).
    Texture* getTextureForDrawing();
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;

private:
    void relayout();
    void layoutText();
    void rasterise();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;      // in use
    float baseFontSize_ = 12;  // asked for
    float shrinkMinimum_ = 0;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    std::vector<std::string> lines_;
    std::vector<int> lineWidths_;
    int lineHeight_ = 0;
    Size textSize_;
    bool hasFont_ = false;
    bool textureDirty_ = true;
};

}  // namespace engine
