// The battle effects of the "effectimg" sheet: effect i (1..14) in four
// frames "k%02d_%02d.png" - strikes, elemental strikes, a heal, a rally and
// four great stratagems (fire, thunder, flood, rockfall).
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
