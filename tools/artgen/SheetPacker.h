// Packs the frames of a sprite sheet into one picture and writes the sheet's
// property list: a "frames" dictionary with frame, offset, rotated and
// sourceSize for every frame name, and the sheet's metadata.
#pragma once

#include <string>

#include "artgen/Picture.h"
#include "engine/PropertyList.h"

namespace artgen {

struct PackedSheet {
    Canvas picture;
    engine::PlistValue description;
};

class SheetPacker {
public:
    // Frames keep the order given; shelves are filled by height so the result
    // depends only on the frames. Two pixels separate frames so that no
    // filtering bleeds one into another.
    static PackedSheet pack(const Sheet& sheet);
};

}  // namespace artgen
