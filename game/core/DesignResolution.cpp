// r = max(sx, sy) / min(sx, sy) with sx = fw / 480 and sy = fh / 320.
#include "game/core/DesignResolution.h"

#include <algorithm>

namespace game {

DesignSize fitDesignResolution(float frameWidth, float frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) return {kBaseDesignWidth, kBaseDesignHeight};
    const float sx = frameWidth / kBaseDesignWidth;
    const float sy = frameHeight / kBaseDesignHeight;
    const float r = std::max(sx, sy) / std::min(sx, sy);
    return {kBaseDesignWidth * r, kBaseDesignHeight * r};
}

}  // namespace game
