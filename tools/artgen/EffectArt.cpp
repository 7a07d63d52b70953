// Effect frames: light on a clear ground. Each effect flares over the first
// frames and fades in the last; bright cores sit in soft glows so that they
// read over any figure and any map.
#include "artgen/EffectArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kCx = 24, kCy = 26;  // the middle of the figure the effect covers

// 1 for the first frames, falling to `last` on the final one.
float fadeOf(float t, float last = 0.35f) { return t < 0.67f ? 1.0f : 1 - (1 - last) * (t - 0.67f) / 0.33f; }

void glow(Canvas& c, float x, float y, float r, Color colour, float strength) {
    c.fill(circle(x, y, r), radial(x, y, r, colour.withAlpha(strength), colour.withAlpha(0)));
}

// Short streaks flying out from a point: the sparks of a hit.
void sparks(Canvas& c, float x, float y, float t, int count, float reach, Color colour, unsigned seed, float opacity) {
    for (int i = 0; i < count; ++i) {
        const float a = 2 * kPi * (i + hash01(i, 1, seed) * 0.7f) / count;
        const float near = reach * (0.25f + 0.75f * t) * (0.6f + 0.4f * hash01(i, 2, seed)), far = near + 3 + 4 * (1 - t);
        c.fill(taper(x + std::cos(a) * near, y + std::sin(a) * near, 0.9f, x + std::cos(a) * far, y + std::sin(a) * far, 0.2f),
               colour, opacity);
    }
}

// A star of sharp rays: the flash of a blow landing.
void flash(Canvas& c, float x, float y, float r, int rays, Color core, Color rim, unsigned seed, float opacity) {
    std::vector<Point> star;
    for (int i = 0; i < rays * 2; ++i) {
        const float a = kPi * i / rays + 0.2f, l = i % 2 ? r * 0.35f : r * (0.75f + 0.25f * hash01(i, 3, seed));
        star.push_back({x + std::cos(a) * l, y + std::sin(a) * l});
    }
    Shape s = polygon(star);
    c.fill(inflate(s, 1.2f), rim, opacity * 0.8f);
    c.fill(s, radial(x, y, r, core, rim.mix(core, 0.4f)), opacity);
}

// A crescent swept from one side of the figure to the other.
void swoosh(Canvas& c, float t, float angle, float radius, float width, Color core, Color edge, float opacity) {
    const float sweep = std::min(1.0f, 0.45f + t * 1.6f) * 3.2f;
    const float start = angle - 1.6f;
    // Thickest in the middle of the sweep, thin at both tips.
    Shape band = subtract(circle(kCx, kCy, radius), circle(kCx - std::cos(angle) * width, kCy - std::sin(angle) * width, radius - 0.5f));
    // Only the part of the crescent the blade has crossed so far: an arc
    // distance, so the leading edge is as soft as the rest.
    Shape reached{[=](float x, float y) {
                      float a = std::atan2(y - kCy, x - kCx) - start;
                      while (a < 0) a += 2 * kPi;
                      while (a > 2 * kPi) a -= 2 * kPi;
                      const float r = std::hypot(x - kCx, y - kCy);
                      return a <= sweep ? -std::min(a, sweep - a) * r : std::min(a - sweep, 2 * kPi - a) * r;
                  },
                  {0, 0, 48, 48}};
    Shape arc = intersect(band, reached);
    c.fill(inflate(arc, 2.5f), edge, opacity * 0.6f);
    c.fill(arc, core, opacity);
    c.fill(inflate(arc, -1.2f), pal::white, opacity);
}

void bolt(Canvas& c, float t, float x, unsigned seed, float opacity) {
    Point p{x, 0};
    for (int i = 0; i < 6; ++i) {
        Point q{x + 12 * (hash01(i, static_cast<int>(t * 3), seed) - 0.5f), p.y + 7.2f};
        c.fill(capsule(p.x, p.y, q.x, q.y, 2.8f), pal::goldLight, 0.45f * opacity);
        c.fill(capsule(p.x, p.y, q.x, q.y, 1.0f), pal::white, opacity);
        if (i == 2) {  // a fork
            const Point e{q.x + 7 * (hash01(i, 9, seed) - 0.5f) * 2, q.y + 8};
            c.fill(capsule(q.x, q.y, e.x, e.y, 0.7f), pal::white, opacity * 0.8f);
        }
        p = q;
    }
    glow(c, p.x, 42, 10, pal::goldLight, 0.8f * opacity);
}

void flame(Canvas& c, float t, float x, float s, unsigned seed, float opacity) {
    const float h = s * (0.7f + 0.5f * std::sin(t * kPi + hash01(0, 1, seed))), wob = 3 * (hash01(static_cast<int>(t * 10), 3, seed) - 0.5f);
    Shape outer = unite(circle(x, 40, s * 0.5f), taper(x, 40, s * 0.5f, x + wob, 40 - h * 1.7f, 0.4f));
    c.fill(inflate(outer, 1.5f), pal::orange, 0.35f * opacity);
    c.fill(outer, vertical(40 - h * 1.7f, pal::goldLight, 42, pal::red), opacity);
    c.fill(unite(circle(x, 40, s * 0.25f), taper(x, 40, s * 0.25f, x + wob * 0.5f, 40 - h, 0.3f)), pal::white, 0.85f * opacity);
}

}  // namespace

Canvas EffectArt::frame(int effect, int f) {
    Canvas c(kSize, kSize);
    const float t = (std::clamp(f, 1, kFrames) - 1) / 3.0f;
    const float fade = fadeOf(t);
    const unsigned seed = static_cast<unsigned>(effect * 31 + f);
    switch (effect) {
        case 1:  // a cut: a white crescent and the sparks where it bites
            swoosh(c, t, -0.6f, 19, 6, pal::white, pal::sky, fade);
            if (t > 0.2f) sparks(c, kCx + 8, kCy + 6, t, 7, 12, pal::goldLight, seed, fade);
            break;
        case 2: {  // a thrust: a streak from the left ending in a burst at the point
            const float x = 6 + 22 * std::min(1.0f, t * 1.5f);
            c.fill(taper(x - 22, kCy, 0.4f, x + 6, kCy, 3.4f), pal::sky, 0.55f * fade);
            c.fill(taper(x - 16, kCy, 0.2f, x + 6, kCy, 1.6f), pal::white, fade);
            for (int i = -1; i <= 1; i += 2) c.fill(capsule(x - 18, kCy + i * 7, x - 4, kCy + i * 5, 0.5f), pal::white, 0.6f * fade);
            if (t > 0.3f) flash(c, x + 8, kCy, 9 + 4 * t, 5, pal::white, pal::sky, seed, fade);
            break;
        }
        case 3: {  // arrows: three shafts flying in, sparks where they strike
            for (int i = 0; i < 3; ++i) {
                const float k = std::min(1.0f, t * 1.6f + i * 0.15f), x = 2 + 26 * k + i * 2, y = 14 + i * 8 + 2 * (1 - k);
                c.fill(capsule(x - 14, y, x - 2, y, 1.8f), pal::white, 0.3f * fade);
                c.inked(capsule(x - 11, y, x, y, 0.5f), pal::woodDark, 0.4f);
                c.fill(polygon({{x, y - 2}, {x + 4, y}, {x, y + 2}}), pal::steel);
                c.fill(polygon({{x - 11, y}, {x - 13, y - 2.5f}, {x - 9, y}}), pal::white);
            }
            if (t > 0.4f) sparks(c, 32, kCy, t, 6, 10, pal::goldLight, seed, fade);
            break;
        }
        case 4:  // fire: flames leaping round the figure
            glow(c, kCx, 34, 22, pal::orange, 0.6f * fade);
            for (int i = 0; i < 3; ++i) flame(c, t + i * 0.2f, 12.0f + i * 12, 9.0f + (i == 1 ? 4 : 0), seed + i, fade);
            sparks(c, kCx, 22, t, 5, 16, pal::goldLight, seed, 0.8f * fade);
            break;
        case 5: {  // a heavy blow: a flash, a shock ring and dust
            glow(c, kCx, kCy, 18, pal::goldLight, 0.7f * fade);
            flash(c, kCx, kCy, 10 + 8 * std::min(1.0f, t * 2), 6, pal::white, pal::gold, seed, fade);
            c.fill(ring(kCx, kCy, 8 + 14 * t, 2.2f * (1 - t) + 0.6f), pal::white, 0.8f * fade);
            c.fill(ellipse(kCx, 44, 8 + 12 * t, 2.5f), pal::earth, 0.5f * fade);
            break;
        }
        case 6:  // thunder: a bolt from above
            bolt(c, t, kCx, seed, fade);
            if (t > 0.2f) flash(c, kCx, 38, 8, 6, pal::white, pal::goldLight, seed, fade);
            break;
        case 7: {  // a whirlwind of blades
            for (int i = 0; i < 3; ++i) {
                const float r = 9 + i * 5, a0 = t * 5 + i * 2.1f;
                Shape band = subtract(circle(kCx, kCy, r), circle(kCx + std::cos(a0) * 3, kCy + std::sin(a0) * 3, r - 0.4f));
                c.fill(inflate(band, 1.2f), pal::sky, 0.4f * fade);
                c.fill(band, pal::white, 0.9f * fade);
            }
            sparks(c, kCx, kCy, t, 8, 18, pal::skyLight, seed, 0.8f * fade);
            break;
        }
        case 8: {  // a flood: a wave breaking over the figure, no wider than the figure
            const float top = 40 - 26 * std::sin(std::min(t, 0.8f) / 0.8f * kPi * 0.5f);
            Shape crest{[top](float x, float y) { return top + 3 * std::sin(x / 3.5f) - y; }, {0, top - 4, 48, 48}};
            // Clear water: the crest is foam, the body lets the figure show through.
            Shape body = intersect(crest, ellipse(kCx, 40, 22, 22));
            c.fill(subtract(body, moved(body, 0, 3)), pal::white, 0.75f * fade);
            c.fill(body, vertical(top, pal::waterLight.withAlpha(0.7f), 48, pal::water.withAlpha(0.15f)), fade);
            for (int i = 0; i < 5; ++i) c.fill(circle(6.0f + i * 9, top - 1 + 2 * std::sin(i * 1.7f + t * 4), 1.8f), pal::white, 0.9f * fade);
            break;
        }
        case 9: {  // a rise of one's own powers: a golden aura and rising arrows
            glow(c, kCx, kCy + 4, 20, pal::gold, 0.55f * fade);
            c.fill(ring(kCx, 44 - 4 * t, 10 + 8 * t, 1.5f), pal::goldLight, 0.8f * fade);
            for (int i = 0; i < 3; ++i) {
                const float x = 12.0f + i * 12, y = 40 - 30 * std::fmod(t + i * 0.3f, 1.0f);
                c.fill(polygon({{x - 3.5f, y + 2}, {x, y - 3}, {x + 3.5f, y + 2}}), pal::goldLight, fade);
                c.fill(rect(x - 1.2f, y + 2, 2.4f, 5), pal::goldLight, fade);
            }
            break;
        }
        case 10: {  // a foe weakened: a dark swirl and falling arrows
            for (int i = 0; i < 2; ++i) {
                const float a0 = t * 4 + i * kPi;
                Shape band = subtract(circle(kCx, kCy, 14 - i * 4), circle(kCx + std::cos(a0) * 3, kCy + std::sin(a0) * 3, 13.6f - i * 4));
                c.fill(band, pal::purple.lighter(0.3f), 0.85f * fade);
            }
            glow(c, kCx, kCy, 18, pal::purple, 0.45f * fade);
            for (int i = 0; i < 3; ++i) {
                const float x = 12.0f + i * 12, y = 8 + 30 * std::fmod(t + i * 0.3f, 1.0f);
                c.fill(polygon({{x - 3.5f, y - 2}, {x, y + 3}, {x + 3.5f, y - 2}}), pal::purple.lighter(0.5f), fade);
                c.fill(rect(x - 1.2f, y - 7, 2.4f, 5), pal::purple.lighter(0.5f), fade);
            }
            break;
        }
        case 11: {  // a heal: green light and rising crosses
            glow(c, kCx, 28, 20, pal::grassLight, 0.6f * fade);
            for (int i = 0; i < 6; ++i) {
                const float x = 10 + 28 * hash01(i, 1, 11), y = 44 - 36 * std::fmod(t + hash01(i, 2, 11), 1.0f);
                c.fill(unite(rect(x - 0.9f, y - 3, 1.8f, 6), rect(x - 3, y - 0.9f, 6, 1.8f)), pal::white, fade);
            }
            break;
        }
        case 12: {  // a stratagem: a turning ring of signs
            glow(c, kCx, kCy, 20, pal::sky, 0.4f * fade);
            c.fill(ring(kCx, kCy, 16, 1.2f), pal::skyLight, fade);
            c.fill(ring(kCx, kCy, 11, 0.8f), pal::skyLight, 0.8f * fade);
            for (int i = 0; i < 8; ++i) {
                const float a = i * kPi / 4 + t * 1.5f;
                const float x = kCx + std::cos(a) * 13.5f, y = kCy + std::sin(a) * 13.5f;
                for (int bar = -1; bar <= 1; ++bar) {
                    const float ox = std::cos(a) * bar * 1.3f, oy = std::sin(a) * bar * 1.3f;
                    const float tx = -std::sin(a) * 2.2f, ty = std::cos(a) * 2.2f;
                    c.fill(capsule(x + ox - tx, y + oy - ty, x + ox + tx, y + oy + ty, 0.35f), pal::white, fade);
                }
            }
            break;
        }
        case 13: {  // a champion's blow: a red-gold crescent, a flash and a shock ring
            swoosh(c, t, -0.8f, 21, 8, pal::goldLight, pal::orange, fade);
            if (t > 0.2f) {
                flash(c, kCx + 4, kCy + 4, 12, 7, pal::white, pal::orange, seed, fade);
                c.fill(ring(kCx + 4, kCy + 4, 6 + 14 * t, 1.6f), pal::goldLight, 0.8f * fade);
                sparks(c, kCx + 4, kCy + 4, t, 9, 16, pal::gold, seed, fade);
            }
            break;
        }
        case 14: {  // heaven's strike: stars falling in, bursting on the figure
            for (int i = 0; i < 3; ++i) {
                const float k = std::min(1.0f, t * 1.4f + i * 0.2f);
                const float x = 40 - 22 * k - i * 4, y = -4 + 30 * k + i * 3;
                c.fill(taper(x + 12, y - 12, 0.3f, x, y, 2.6f), pal::goldLight, 0.6f * fade);
                c.fill(circle(x, y, 2.2f), pal::white, fade);
            }
            if (t > 0.3f) {
                glow(c, kCx, kCy + 4, 20, pal::goldLight, 0.8f * fade);
                flash(c, kCx, kCy + 4, 14, 8, pal::white, pal::gold, seed, fade);
            }
            break;
        }
        default:
            flash(c, kCx, kCy, 12, 6, pal::white, pal::gold, seed, fade);
            break;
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
