// One font file opened at one size: measures and rasterises UTF-8 text
// (white, with alpha) for labels. Owned by the FontCache.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font {
public:
    // Null when the file cannot be opened as a font.
    static Font* open(const std::string& path, int size);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Width in pixels of one line of text.
    int measureWidth(std::string_view text) const;
    // Distance between the baselines of two lines.
    int getLineHeight() const { return lineHeight_; }
    int getSize() const { return size_; }

    // Draws one line in white into an RGBA buffer of the given width and
    // height, its top-left corner at (x, y); pixels outside are dropped.
    void drawLine(std::string_view text, int x, int y, std::vector<uint8_t>& rgba, int width, int height) const;

private:
    Font() = default;
    void* font_ = nullptr;  // the font library's handle
    int size_ = 0;
    int lineHeight_ = 0;
};

}  // namespace engine
