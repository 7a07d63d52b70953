// The battle effects of the "effectimg" sheet: effect i (1..14) in four
// frames "k%02d_%02d.png" - a cut, a thrust, arrows, fire, a heavy blow,
// thunder, a whirlwind, a flood, a rise and a fall of powers, a heal, a
// stratagem, a champion's blow and a strike from heaven.
#pragma once

#include "artgen/Picture.h"

namespace artgen {

class EffectArt {
public:
    static constexpr int kSize = 48;
    static constexpr int kEffects = 14;
    static constexpr int kFrames = 4;

    static Canvas frame(int effect, int frame);
    static Sheet sheet();
};

}  // namespace artgen
