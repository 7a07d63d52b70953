// Scene backgrounds and layer pictures "mg001.png" ... "mg022.png" (and the
// language forms of those that would hold text): landscapes in soft colour,
// parchment scenes with an ink-wash watermark, lacquer panels, province maps.
#pragma once

#include <vector>

#include "artgen/Picture.h"

namespace artgen {

struct Landscape {
    unsigned seed = 1;
    Color skyTop = pal::sky.darker(0.1f);
    Color skyBottom = pal::skyLight;
    Color far = Color::rgb(0x8FA3B8);
    Color near = pal::grass;
    bool castle = false;
    bool river = false;
    bool dusk = false;
    float sunX = 0.72f, sunY = 0.22f;  // the sun's place, as parts of the width and height
};

class BackgroundArt {
public:
    // `title` is the game's name as a white mask (FontArt::line), painted as
    // the logo of the title picture.
    static std::vector<Picture> pictures(const Canvas& title);

    static Canvas landscape(int w, int h, const Landscape& style);
    // The province map; `scale` 1 is the small map (120 x 110).
    static Canvas provinceMap(int scale);
    // Where province n (1..13) stands on the small map, in picture pixels
    // from the top-left; the scene's labels use the same places.
    static Point provinceAt(int n);
};

}  // namespace artgen
