// The bitmap font "kaiti20.fnt": ASCII 32..126 rendered at 20 pixels from the
// label font into one white page picture "kaiti20.png" (labels tint it).
#pragma once

#include <string>

#include "artgen/Canvas.h"

namespace artgen {

struct BitmapFont {
    std::string description;  // the .fnt text
    Canvas page;
};

class FontArt {
public:
    static constexpr const char* kFontFile = "kaiti20.fnt";
    static constexpr const char* kPageFile = "kaiti20.png";
    static constexpr int kPixelSize = 20;

    // False with a reason when the font file cannot be opened or rendered.
    static bool render(const std::string& ttfPath, BitmapFont& out, std::string& error);
    // A line of text in the font's bold form, white on clear, at the pixel
    // size; for pictures that carry words (the title's name).
    static bool line(const std::string& ttfPath, const std::string& text, int pixelSize, Canvas& out, std::string& error);
};

}  // namespace artgen
