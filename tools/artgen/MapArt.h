// The tile maps: "m00.vxt" (the landscape behind the menu scenes) and the
// battle maps "m01.vxt" ... "m07.vxt" (fields, river crossings, a siege, a
// forest, a riverside, a mountain pass, a courtyard), all on one generated
// tileset of 24-pixel tiles that ships as the plain picture "mtiles.png".
#pragma once

#include <string>
#include <vector>

#include "artgen/Canvas.h"
#include "engine/TmxMap.h"

namespace artgen {

class MapArt {
public:
    static constexpr int kTile = 24;
    // 26 x 17 tiles cover the widest visible area (about 569 x 320 design
    // units, or 480 x 360) with the map placed 24 units below the bottom.
    static constexpr int kWidth = 26;
    static constexpr int kHeight = 17;
    static constexpr int kBattleMaps = 7;
    static constexpr const char* kTilesetName = "mtiles.png";

    static Canvas tileset();
    // Map 0 is the menu landscape, 1..7 the battle maps.
    static engine::TmxMap map(int number);
    // The map drawn out with the tileset (for previews).
    static Canvas render(const engine::TmxMap& map, const Canvas& tiles);
};

}  // namespace artgen
