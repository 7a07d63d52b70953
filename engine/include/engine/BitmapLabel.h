// A text label drawn from a bitmap font (.fnt): one quad per glyph, cut from
// the font's page pictures. With a width the text wraps (at spaces, or
// anywhere in a run without spaces) and lines are aligned inside that width.
// A font that cannot be read gives an empty label and a log line, never null.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/BitmapFontData.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

class BitmapLabel : public Node {
public:
    // Made through create(); reference counted like every node.
    BitmapLabel() = default;
    // Gets a page picture; pageFile is the font's page name joined to the
    // font file's folder. Null when it cannot be had.
    using PageLoader = std::function<RefPtr<Texture>(const std::string& pageFile)>;

    // Without a loader pages come from the texture cache (PNG files of the
    // data folder, cached under their names).
    static BitmapLabel* create(const std::string& text, const std::string& fontFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::Left, PageLoader loader = {});
    bool initWithFont(const std::string& text, const std::string& fontFile, float width, TextHAlignment alignment,
                      PageLoader loader);
    const char* getClassName() const override { return "BitmapLabel"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // 0: no wrapping, the label is as wide as its longest line.
    void setWidth(float width);
    float getWidth() const { return width_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }

    bool hasFont() const { return font_ != nullptr; }
    const std::string& getFontFile() const { return fontFile_; }
    // The lines as laid out, after wrapping.
    const std::vector<std::string>& getLines() const { return lines_; }
    // What the text needs: its widest line (or its widest word, when one was
    // wider than the width and had to be broken) by its lines.
    Size getTextSize() const { return textSize_; }
    size_t getGlyphQuadCount() const { return quads_.size(); }

    // Font descriptions are read once per file; this forgets them.
    static void purgeFontCache();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;


private:
    struct GlyphQuad {
        Texture* texture;  // kept alive by pages_
        Rect source;       // page pixels, y down
        Rect local;        // label space, y up
    };
    void relayout();

    std::string text_;
    std::string fontFile_;
    float width_ = 0;
    TextHAlignment alignment_ = TextHAlignment::Left;
    std::shared_ptr<const BitmapFontData> font_;
    std::vector<RefPtr<Texture>> pages_;
    std::vector<std::string> lines_;
    std::vector<GlyphQuad> quads_;
    Size textSize_;
};

}  // namespace engine
