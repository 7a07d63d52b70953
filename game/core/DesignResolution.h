// The design resolution fitted to a device frame: the 480 × 320 base area
// stretched by the aspect ratio, so that under the no-border policy the visible
// area is exactly 320 high on wide screens and 480 wide on narrow ones.
#pragma once

namespace game {

struct DesignSize {
    float width;
    float height;
};

constexpr float kBaseDesignWidth = 480.0f;
constexpr float kBaseDesignHeight = 320.0f;

DesignSize fitDesignResolution(float frameWidth, float frameHeight);

}  // namespace game
