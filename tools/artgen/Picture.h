// What the generator hands to the pack builder: named pictures, and sprite
// sheets made of named frames.
#pragma once

#include <string>
#include <vector>

#include "artgen/Canvas.h"

namespace artgen {

struct Picture {
    std::string name;  // "btn_10045.png"
    Canvas canvas;
};

struct Sheet {
    std::string name;  // "vxp01": stored as vxp01.vxp and vxp01.png
    std::vector<Picture> frames;
};

}  // namespace artgen
