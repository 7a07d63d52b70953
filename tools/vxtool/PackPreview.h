// vxtool pack preview: four screens composed from a built pack's own files
// (a duel on a battle map, the stage list, a dialog over the home base, the
// team selection with heads and item icons) into one PNG, to look at the art
// as a player would see it.
#pragma once

#include <string>

namespace vxtool {

class PackPreview {
public:
    static int preview(const std::string& packDir, const std::string& pngPath, int mapNumber);
};

}  // namespace vxtool
