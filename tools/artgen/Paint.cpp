// Paints and the noise they use.
#include "artgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {

// Builds colour functions that are evaluated point by point. Arguments are captured by value, so a
// paint stays usable after the call that made it. The gradients mix two colours by a clamped
// fraction, and grained() wraps another paint and shifts its brightness by fractal noise. That
// noise sums octaves of lattice noise whose corner values come from an integer hash, with no state
// kept between calls.
Paint solid(Color c) {
    return [c](float, float) { return c; };
}

Paint vertical(float y0, Color c0, float y1, Color c1) {
    return [=](float, float y) { return c0.mix(c1, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Paint horizontal(float x0, Color c0, float x1, Color c1) {
    return [=](float x, float) { return c0.mix(c1, std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f)); };
}

Paint radial(float cx, float cy, float r, Color inner, Color outer) {
    return [=](float x, float y) { return inner.mix(outer, std::clamp(std::hypot(x - cx, y - cy) / r, 0.0f, 1.0f)); };
}

Paint lit(const Box& box, Color base, float amount) {
    const float w = std::max(box.width(), 1.0f), h = std::max(box.height(), 1.0f);
    return [=](float x, float y) {
        const float u = (x - box.x0) / w, v = (y - box.y0) / h;
        const float t = std::clamp(0.35f * u + 0.65f * v, 0.0f, 1.0f);
        // The turning point 0.4 lies a little before the centre of the box, where t is 0.5: with
        // amount 0.22 the centre is already darkened by 0.22 * 0.1 / 0.6, about 0.037.
        return t < 0.4f ? base.lighter(amount * (0.4f - t) / 0.4f) : base.darker(amount * (t - 0.4f) / 0.6f);
    };
}

Paint grained(Paint base, float amount, float scale, unsigned seed) {
    return [=](float x, float y) {
        const Color c = base(x, y);
        const float n = fractalNoise(x / scale, y / scale, seed, 3) - 0.5f;
        return n > 0 ? c.lighter(n * amount * 2) : c.darker(-n * amount * 2);
    };
}

float hash01(int a, int b, unsigned seed) {
    uint32_t h = static_cast<uint32_t>(a) * 0x8DA6B343u ^ static_cast<uint32_t>(b) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so both 0 and 1 can be reached.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float noise(float x, float y, unsigned seed) {
    // Floor, unlike a plain cast, rounds down below zero: -0.25 falls in cell -1 with tx 0.75, so
    // cells stay one unit wide across the origin.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float fractalNoise(float x, float y, unsigned seed, int octaves) {
    float sum = 0, weight = 0, amp = 1, freq = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += noise(x * freq, y * freq, seed + static_cast<unsigned>(i) * 101u) * amp;
        weight += amp;
        amp *= 0.5f;
        freq *= 2.0f;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75, and dividing by that keeps the result in 0..1. At
    // least one octave is needed, or this is 0 / 0.
    return sum / weight;
}

}  // namespace artgen
