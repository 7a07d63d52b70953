// Colours of the art generator: straight RGBA in 0..1, and the small palette
// every generated picture draws from, so the pack keeps one look.
#pragma once

#include <algorithm>
#include <cstdint>

namespace artgen {

// Keeps a colour as four floats and derives other colours from it by straight-line mixing,
// returning new values and leaving the original alone. The lighter, darker and greyed forms pass
// through mix with a target that has their own alpha, so opacity stays put. The palette below is
// built from hex constants at compile time.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    // Reads 0xRRGGBB; bits above the lowest 24 are masked off, so alpha can come only from the
    // second argument. For 0xB8322E the channels are 184, 50 and 46, giving about 0.72, 0.20 and
    // 0.18.
    static constexpr Color rgb(uint32_t hex, float alpha = 1.0f) {
        return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha};
    }
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // t = 0 gives this colour, t = 1 the other.
    Color mix(const Color& o, float t) const {
        // Alpha is mixed like the other channels. t is not clamped, so a value outside 0..1 runs
        // past either colour and can leave the 0..1 range.
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Color lighter(float t) const { return mix({1, 1, 1, a}, t); }
    Color darker(float t) const { return mix({0, 0, 0, a}, t); }
    // Towards its own grey: used for the disabled forms of buttons.
    Color greyed(float t) const {
        // The weights add up to 1, so white, black and greys keep their value. Pure red gives y =
        // 0.3.
        const float y = 0.3f * r + 0.59f * g + 0.11f * b;
        return mix({y, y, y, a}, t);
    }
};

// The palette: ink outlines, parchment, lacquer, gold, jade and the land.
namespace pal {
// Inline, so sources including this header share one object for each constant.
inline constexpr Color ink = Color::rgb(0x2B2233);
inline constexpr Color inkSoft = Color::rgb(0x4A3F52);
inline constexpr Color paper = Color::rgb(0xF3E6C4);
inline constexpr Color paperMid = Color::rgb(0xE4CF9E);
inline constexpr Color paperDark = Color::rgb(0xC2A471);
inline constexpr Color wood = Color::rgb(0x8A5A36);
inline constexpr Color woodDark = Color::rgb(0x5C3A22);
inline constexpr Color red = Color::rgb(0xB8322E);
inline constexpr Color redDark = Color::rgb(0x7A1E1E);
inline constexpr Color gold = Color::rgb(0xE0B040);
inline constexpr Color goldLight = Color::rgb(0xF7DC84);
inline constexpr Color goldDark = Color::rgb(0x9C7420);
inline constexpr Color jade = Color::rgb(0x3A9A8A);
inline constexpr Color jadeDark = Color::rgb(0x22675C);
inline constexpr Color blue = Color::rgb(0x3D6FB0);
inline constexpr Color blueDark = Color::rgb(0x25436F);
inline constexpr Color navy = Color::rgb(0x1F2A44);
inline constexpr Color sky = Color::rgb(0x9CC8E8);
inline constexpr Color skyLight = Color::rgb(0xD8ECF6);
inline constexpr Color grass = Color::rgb(0x7CB454);
inline constexpr Color grassDark = Color::rgb(0x4F8A3A);
inline constexpr Color grassLight = Color::rgb(0xA6D26C);
inline constexpr Color water = Color::rgb(0x4A90C8);
inline constexpr Color waterLight = Color::rgb(0x8CC4E8);
inline constexpr Color stone = Color::rgb(0x9A948A);
inline constexpr Color stoneDark = Color::rgb(0x6B665F);
inline constexpr Color stoneLight = Color::rgb(0xC8C2B6);
inline constexpr Color skin = Color::rgb(0xF0C8A0);
inline constexpr Color skinShade = Color::rgb(0xD49E78);
inline constexpr Color hair = Color::rgb(0x2E2420);
inline constexpr Color steel = Color::rgb(0xB8C4CC);
inline constexpr Color steelDark = Color::rgb(0x6E7C88);
inline constexpr Color white = Color::rgb(0xFFFAF0);
inline constexpr Color orange = Color::rgb(0xE07A2E);
inline constexpr Color purple = Color::rgb(0x7A4E9A);
inline constexpr Color earth = Color::rgb(0xB89463);
inline constexpr Color earthDark = Color::rgb(0x8C6B44);
}  // namespace pal

}  // namespace artgen
