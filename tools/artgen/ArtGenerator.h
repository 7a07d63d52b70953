// Everything the pack holds besides the tables, generated from a few inputs:
// which role pictures exist (and their troop kinds), the item pictures of the
// catalogue, the sound numbers and the label font. The same inputs give the
// same bytes on every run.
#pragma once

#include <string>
#include <vector>

#include "artgen/Picture.h"
#include "artgen/RoleLore.h"

namespace artgen {

struct RolePicture {
    int number = 0;
    int kind = 2;  // troop kind of the roles drawn with it
};

struct ItemPicture {
    std::string name;  // frame name in its sheet, "w001.png"
    int kind = 0;      // equipment kind (1, 7, 8, 9, other); tools ignore it
    int tier = 0;      // 0..3: steel, jade, gold, red
    int shape = 0;     // weapons: 1 sword, 2 spear, 3 halberd, 4 bow, 5 fan, 6 broad blade
    std::string label;  // the item's name: tools are drawn by what they are called
};

struct ArtInputs {
    std::vector<RolePicture> rolePictures;
    TableRows roles;   // the roles table (row 0 its header): what the figures read
    TableRows skills;  // the skills table, for the heroes' own skills
    std::string title;  // the game's name, painted on the title picture
    std::vector<ItemPicture> equipment;
    std::vector<ItemPicture> tools;
    std::vector<int> soundNumbers;  // ef%02d.mp3 for each
    std::string fontPath;           // the label font (a .ttf)
    std::string fontName;           // its name in the pack, environment text 0
    std::string workDir;            // scratch space for the encoder
    bool sounds = true;             // false skips sound generation (previews)
};

struct GeneratedFile {
    std::string name;
    std::vector<uint8_t> bytes;
    bool picture = false;  // a PNG to be shipped scrambled under the .vxk name
    std::vector<std::string> frames;  // for a sheet picture: the frame names it holds
};

class ArtGenerator {
public:
    // Frames of each sheet, as named pictures (before packing).
    static std::vector<Sheet> sheets(const ArtInputs& inputs);
    // Pictures shipped as files of their own (backgrounds and the interface
    // pieces, which dialogs and panels also load by name); `title` is the
    // game's name as a white mask.
    static std::vector<Picture> standalonePictures(const Canvas& title);

    // Every generated file. Fails (empty, with a reason) when the font or the
    // encoder cannot be used, or the game has no name for its title.
    static std::vector<GeneratedFile> generate(const ArtInputs& inputs, std::string& error);
};

}  // namespace artgen
