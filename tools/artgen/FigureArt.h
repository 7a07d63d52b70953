// The generals on the battlefield: one sheet "role%02d" per picture number
// with the 25 frames of each of the three level stages, and the head
// pictures "hd%02d%02d_01.png". The figure shows its troop kind (mount,
// dress), its army's colours, its facing and its pose; the stage shows in the
// armour. Every picture number gets a look of its own: the levy stays plain,
// officers vary in colour, helmet and beard, and heroes carry what their
// profiles and own skills name (a halberd, a crescent blade, twin swords, a
// long beard, an eye patch, white hair, a crown).
#pragma once

#include <vector>

#include "artgen/Picture.h"
#include "artgen/RoleLore.h"

namespace artgen {

enum class Facing { Front, Back, Side };  // Side looks left; right is drawn mirrored

enum class Weapon { Spear, Serpent, Halberd, Glaive, Bow, Fan, Sword, TwinSwords, Staff, Axe, Fork };
enum class Headgear { Band, Cap, Helmet, Crested, Plumes, Horns, ScholarHat, Crown, Turban, Feathers, Bun, Topknot };
enum class Beard { None, Short, Long, Full };

struct FigureLook {
    int kind = 2;   // troop kind 1..9
    int stage = 1;  // 1 below level 10, 2 for 10..29, 3 from 30
    Rank rank = Rank::Officer;
    Weapon weapon = Weapon::Spear;
    Headgear gear = Headgear::Band;
    Beard beard = Beard::None;
    Color tunic = pal::red;
    Color trim = pal::gold;
    Color hair = pal::hair;
    Color skin = pal::skin;
    Color horse = pal::wood;
    Color gearColor = pal::steel;  // helmet, hat or crown
    Color plume = pal::red;        // crest, plumes, tassels
    bool female = false;
    bool eyePatch = false;
    bool bareChest = false;
    bool cape = false;
};

struct Pose {
    Facing facing = Facing::Front;
    float bob = 0;      // pixels down
    float lean = 0;     // pixels left (towards the foe for the side view)
    float swing = 0;    // weapon: -1 raised back, 0 at rest, 1 struck
    bool kneel = false;
    bool guard = false;  // weapon (or shield) held across the body
    float stride = 0;    // -1..1, legs apart
};

class FigureArt {
public:
    static constexpr int kFrameSize = 48;
    static constexpr int kHeadSize = 40;
    static constexpr int kFrames = 25;

    // The look of a picture number whose roles are of the given troop kind.
    static FigureLook lookFor(int pictureNumber, int kind, const RoleLore& lore, int stage);
    // Frame 1..25 of the animation table.
    static Pose poseOf(int frame);
    static Canvas figure(const FigureLook& look, const Pose& pose);
    static Canvas head(const FigureLook& look);

    // "role%02d": all 3 x 25 frames named "%02d%02d_%02d.png".
    static Sheet roleSheet(int pictureNumber, int kind, const RoleLore& lore);
    // hd%02d%02d_01.png for stages 1..3.
    static std::vector<Picture> heads(int pictureNumber, int kind, const RoleLore& lore);
};

}  // namespace artgen
