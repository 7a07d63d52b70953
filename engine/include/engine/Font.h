// The narrow interface labels measure and rasterise text through. The core
// names no font library: a module under engine/backend (ttf/) implements it and
// the host installs one provider at start with FontCache::setProvider.
//
// Text given to a face is one line of UTF-8 (no line breaks); sizes are pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The ink of one rendered line: coverage from 0 (none) to 255 (full), one byte
// per pixel, top row first. Empty (0 by 0) when there is nothing to draw.
struct TextCoverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width * height bytes
};

// One font file opened at one size.
class FontFace {
public:
    virtual ~FontFace() = default;

    // Width in pixels of the line as it will be drawn; 0 when empty or when
    // the font cannot lay it out.
    virtual int measureWidth(std::string_view line) const = 0;
    // Distance between the baselines of two lines.
    virtual int getLineHeight() const = 0;
    // The line rendered with its top-left corner at the origin; empty when it
    // cannot be rendered. The label places it and tints it.
    virtual TextCoverage renderLine(std::string_view line) const = 0;
};

// The font library's side: opens font files.
class FontProvider {
public:
    virtual ~FontProvider() = default;

    // Null when the file cannot be opened as a font at that size (size >= 1).
    virtual std::unique_ptr<FontFace> open(const std::string& path, int size) = 0;
};

}  // namespace engine
