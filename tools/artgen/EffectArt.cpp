// Effect frames: each effect grows over the first frames and fades in the last.
#include "artgen/EffectArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;

void slash(Canvas& c, float t, Color core, Color glow) {
    const float len = 10 + 26 * std::min(t * 1.6f, 1.0f), fade = t > 0.7f ? 1 - (t - 0.7f) / 0.3f * 0.7f : 1.0f;
    const float ax = 24 - len * 0.55f, ay = 10 + len * 0.1f, bx = 24 + len * 0.55f, by = 38 - len * 0.1f;
    c.fill(taper(ax, ay, 0.5f, bx, by, 4.5f), glow, 0.55f * fade);
    c.fill(taper(ax, ay, 0.3f, bx, by, 2.0f), core, fade);
}

void burst(Canvas& c, float t, Color core, Color glow, int rays, unsigned seed) {
    const float r = 6 + 16 * t, fade = t > 0.6f ? 1 - (t - 0.6f) / 0.4f * 0.8f : 1.0f;
    c.fill(circle(24, 26, r), radial(24, 26, r, glow.withAlpha(0.7f), glow.withAlpha(0)), fade);
    for (int i = 0; i < rays; ++i) {
        const float a = i * 2 * kPi / rays + hash01(i, 1, seed) * 0.4f;
        const float l = r * (0.7f + 0.5f * hash01(i, 2, seed));
        c.fill(taper(24, 26, 2.2f, 24 + std::cos(a) * l, 26 + std::sin(a) * l, 0.3f), core, fade);
    }
    c.fill(circle(24, 26, 3 + 2 * (1 - t)), pal::white, fade);
}

void flame(Canvas& c, float t, float x, float s, unsigned seed) {
    const float h = s * (0.6f + 0.6f * std::sin(t * kPi)), wob = 2 * (hash01(static_cast<int>(t * 10), 3, seed) - 0.5f);
    Shape outer = unite(circle(x, 40, s * 0.5f), taper(x, 40, s * 0.5f, x + wob, 40 - h * 1.6f, 0.5f));
    c.inked(outer, vertical(40 - h * 1.6f, pal::goldLight, 42, pal::red), 0.8f, pal::redDark);
    c.fill(unite(circle(x, 40, s * 0.25f), taper(x, 40, s * 0.25f, x + wob * 0.5f, 40 - h, 0.3f)), pal::white, 0.8f);
}

void bolt(Canvas& c, float t, unsigned seed) {
    Point p{24 + 8 * (hash01(0, 1, seed) - 0.5f), 0};
    const float fade = t > 0.5f ? 1 - (t - 0.5f) * 1.6f : 1.0f;
    for (int i = 0; i < 6; ++i) {
        Point q{24 + 14 * (hash01(i, static_cast<int>(t * 4), seed) - 0.5f), p.y + 7.5f};
        c.fill(capsule(p.x, p.y, q.x, q.y, 2.6f), pal::goldLight, 0.45f * fade);
        c.fill(capsule(p.x, p.y, q.x, q.y, 1.0f), pal::white, fade);
        p = q;
    }
    c.fill(ellipse(24, 44, 12 * t + 4, 3), pal::goldLight, 0.6f * fade);
}

}  // namespace

Canvas EffectArt::frame(int effect, int f) {
    Canvas c(kSize, kSize);
    const float t = (std::clamp(f, 1, kFrames) - 1) / 3.0f;
    const unsigned seed = static_cast<unsigned>(effect * 31 + f);
    switch (effect) {
        case 1: slash(c, t, pal::white, pal::sky); break;
        case 2: {  // a thrust: a spear-point streak from the left
            const float x = 4 + 30 * t, fade = t > 0.7f ? 0.4f : 1.0f;
            c.fill(taper(x - 18, 26, 0.4f, x + 8, 26, 3.2f), pal::sky, 0.6f * fade);
            c.fill(polygon({{x + 4, 22}, {x + 14, 26}, {x + 4, 30}}), pal::white, fade);
            break;
        }
        case 3: burst(c, t, pal::goldLight, pal::orange, 8, seed); break;
        case 4: {  // arrows raining in
            for (int i = 0; i < 4; ++i) {
                const float x = 10 + i * 9 + 4 * t, y = -6 + 40 * t + i * 3;
                c.inked(capsule(x - 6, y - 8, x, y, 0.8f), pal::woodDark, 0.5f);
                c.fill(polygon({{x - 1.5f, y - 2.5f}, {x + 2, y + 2}, {x + 1.5f, y - 2}}), pal::steel);
            }
            break;
        }
        case 5: slash(c, t, pal::goldLight, pal::orange); break;
        case 6: {  // frost
            burst(c, t, pal::white, pal::waterLight, 6, seed);
            for (int i = 0; i < 3; ++i) c.inked(polygon({{14.0f + i * 10, 44}, {17.0f + i * 10, 44 - 14 * t - 4}, {20.0f + i * 10, 44}}), pal::skyLight, 0.7f, pal::blue);
            break;
        }
        case 7: bolt(c, t, seed); break;
        case 8: {  // a gust
            for (int i = 0; i < 3; ++i) c.fill(subtract(ring(24 + 6 * t, 26, 8.0f + i * 5 + 6 * t, 1.8f), rect(0, 26, 48, 30)), pal::skyLight, 0.85f - t * 0.5f);
            break;
        }
        case 9: {  // a heal: rising green motes
            c.fill(circle(24, 28, 18), radial(24, 28, 18, pal::grassLight.withAlpha(0.5f), pal::grassLight.withAlpha(0)), 1 - t * 0.6f);
            for (int i = 0; i < 7; ++i) {
                const float x = 10 + 28 * hash01(i, 1, 9), y = 44 - 36 * std::fmod(t + hash01(i, 2, 9), 1.0f);
                c.fill(unite(rect(x - 0.8f, y - 3, 1.6f, 6), rect(x - 3, y - 0.8f, 6, 1.6f)), pal::white);
            }
            break;
        }
        case 10: {  // a rally: a gold ring rising
            for (int i = 0; i < 2; ++i) c.fill(ring(24, 40 - 24 * t - i * 8, 14 - i * 3, 2.2f), pal::gold, 0.9f - t * 0.4f);
            c.fill(circle(24, 26, 20), radial(24, 26, 20, pal::goldLight.withAlpha(0.4f), pal::goldLight.withAlpha(0)));
            break;
        }
        case 11:  // fire
            for (int i = 0; i < 3; ++i) flame(c, t + i * 0.2f, 12.0f + i * 12, 9.0f + (i == 1 ? 3 : 0), seed + i);
            break;
        case 12:  // thunder
            bolt(c, t, seed);
            bolt(c, t, seed + 7);
            break;
        case 13: {  // flood
            const float top = 44 - 30 * std::sin(t * kPi * 0.8f);
            Shape wave{[top](float x, float y) { return (top + 3 * std::sin(x / 4.0f) - y); }, {0, top - 4, 48, 48}};
            c.inked(intersect(wave, rect(0, 0, 48, 47)), vertical(top, pal::waterLight, 48, pal::water), 0.8f, pal::blueDark);
            for (int i = 0; i < 4; ++i) c.fill(circle(6.0f + i * 12, top + 2 * std::sin(i * 1.7f), 2.2f), pal::white, 0.9f);
            break;
        }
        case 14: {  // rockfall
            for (int i = 0; i < 4; ++i) {
                const float x = 8 + i * 11 + 4 * hash01(i, 1, 14), y = -8 + 48 * std::min(1.0f, t * 1.2f + i * 0.12f);
                Shape rock = polygon({{x - 5, y}, {x - 2, y - 5}, {x + 4, y - 4}, {x + 5, y + 2}, {x, y + 5}});
                c.inked(rock, lit(rock.box, pal::stone, 0.3f), 0.9f);
            }
            c.fill(ellipse(24, 44, 18 * t + 2, 3), pal::earth, 0.6f);
            break;
        }
        default: burst(c, t, pal::white, pal::gold, 6, seed); break;
    }
    return c;
}

Sheet EffectArt::sheet() {
    Sheet s{"effectimg", {}};
    for (int e = 1; e <= kEffects; ++e)
        for (int f = 1; f <= kFrames; ++f) {
            char name[32];
            std::snprintf(name, sizeof name, "k%02d_%02d.png", e, f);
            s.frames.push_back({name, frame(e, f)});
        }
    return s;
}

}  // namespace artgen
