// Backgrounds: full-screen scenes, panels for layers and the province maps.
#include "artgen/BackgroundArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "artgen/InterfaceArt.h"

namespace artgen {
namespace {

// Paints the scenes, panels and maps by laying shapes on a canvas from back to front, so the order
// of the calls is the order of depth. pictures() is the way in for the whole set: it fills in a
// few landscape styles, has the scene and panel functions draw them, and names each result by
// number. The title scene is a landscape with the logo and a frame painted over it, and the
// parchment scenes are a panel with a faint second canvas on top. Nothing is kept between calls;
// variation comes from the seeds handed in.
constexpr float kPi = 3.14159265f;

// A ridge line: the ground below a noisy skyline, closed at the bottom.
Shape ridge(int w, int h, float base, float amplitude, float scale, unsigned seed) {
    // Two more than the width: the lookup below reads top[i + 1] with i as high as w, so index w +
    // 1 must exist.
    std::vector<float> top(static_cast<size_t>(w) + 2);
    // y grows downwards, so subtracting the noise raises the skyline above base. A larger scale
    // stretches the hills sideways.
    for (int x = 0; x <= w + 1; ++x) top[x] = base - amplitude * fractalNoise(x / scale, 0.5f, seed, 4);
    // The heights are moved into the function object, so the shape stays usable after this call
    // returns.
    return {[top = std::move(top), w](float x, float y) {
                // Samples left or right of the picture use the end segments instead of indexing
                // outside the heights.
                const int i = std::clamp(static_cast<int>(x), 0, w);
                const float slope = top[i + 1] - top[i];
                const float t = top[i] + slope * (x - i);
                // Negative below the skyline, which is the inside. Dividing by the slope's length
                // turns the vertical gap into the distance across the line, so steep flanks get
                // the same one-pixel edge: 2 pixels below a slope of 1 gives -1.41, not -2.
                return (t - y) / std::sqrt(1 + slope * slope);
            },
            {0, base - amplitude, static_cast<float>(w), static_cast<float>(h)}};
}

// (x, y) is the foot of the trunk. The trunk ends at 0.9 s and the crown, painted after it, covers
// 0.55 s to 1.65 s, which hides the trunk's upper end.
void tree(Canvas& c, float x, float y, float s, Color leaf) {
    c.inked(capsule(x, y, x, y - s * 0.9f, s * 0.14f), pal::woodDark, 0.8f);
    c.inked(circle(x, y - s * 1.1f, s * 0.55f), lit(circle(x, y - s * 1.1f, s * 0.55f).box, leaf, 0.25f), 0.9f);
}

// A walled keep with two towers and curved roofs.
void castle(Canvas& c, float cx, float ground, float s) {
    // All the large measures are multiples of s, counted up from ground. The hall's roof reaches
    // 2.55 s, and the flags reach 2.8 s to either side of cx.
    const Color wall = pal::stoneLight, roof = pal::redDark;
    Shape walls = rect(cx - s * 2.2f, ground - s * 0.9f, s * 4.4f, s * 0.9f);
    c.inked(walls, lit(walls.box, wall, 0.15f), 1.0f);
    for (int i = 0; i < 11; ++i) {
        const float x = cx - s * 2.2f + i * s * 0.44f;
        // Each tooth runs from 1.05 s down to 0.87 s, a little below the wall's top at 0.9 s, so
        // no gap opens between them.
        c.inked(rect(x, ground - s * 1.05f, s * 0.24f, s * 0.18f), wall, 0.8f);
    }
    c.inked(roundRect(cx - s * 0.35f, ground - s * 0.6f, s * 0.7f, s * 0.6f, s * 0.3f), pal::woodDark, 0.8f);
    // The step of 2 skips 0, leaving -1 and 1: the same tower mirrored about cx.
    for (int side = -1; side <= 1; side += 2) {
        const float tx = cx + side * s * 1.7f;
        // The tower stands on the wall, not on the ground: its top at 1.7 s less its height of 0.8
        // s is the wall's 0.9 s.
        Shape tower = rect(tx - s * 0.35f, ground - s * 1.7f, s * 0.7f, s * 0.8f);
        c.inked(tower, lit(tower.box, wall, 0.15f), 1.0f);
        Shape cap = polygon({{tx - s * 0.6f, ground - s * 1.68f},
                             {tx - s * 0.3f, ground - s * 2.0f},
                             {tx + s * 0.3f, ground - s * 2.0f},
                             {tx + s * 0.6f, ground - s * 1.68f}});
        c.inked(cap, lit(cap.box, roof, 0.2f), 1.0f);
    }
    // The hall on top, two storeys.
    for (int storey = 0; storey < 2; ++storey) {
        // The lower storey is 1.5 s wide with its foot at 1.05 s, the upper 1.05 s wide with its
        // foot at 1.8 s, which is exactly where the lower roof ends.
        const float bw = s * (1.5f - storey * 0.45f), by = ground - s * (1.05f + storey * 0.75f);
        Shape body = rect(cx - bw / 2, by - s * 0.45f, bw, s * 0.45f);
        c.inked(body, lit(body.box, pal::paper, 0.15f), 1.0f);
        Shape cap = polygon({{cx - bw * 0.85f, by - s * 0.42f},
                             {cx - bw * 0.45f, by - s * 0.75f},
                             {cx + bw * 0.45f, by - s * 0.75f},
                             {cx + bw * 0.85f, by - s * 0.42f}});
        c.inked(cap, lit(cap.box, roof, 0.2f), 1.0f);
    }
    // Banners.
    for (int side = -1; side <= 1; side += 2) {
        const float fx = cx + side * s * 2.2f;
        c.inked(capsule(fx, ground - s * 0.9f, fx, ground - s * 2.1f, 0.8f), pal::woodDark, 0.5f);
        // Multiplying by side makes both flags fly outwards.
        c.inked(polygon({{fx, ground - s * 2.1f}, {fx + side * s * 0.6f, ground - s * 1.95f}, {fx, ground - s * 1.75f}}),
                pal::red, 0.8f);
    }
}

Canvas parchmentScene(int w, int h, unsigned seed, bool keep) {
    Canvas c = InterfaceArt::parchmentPanel(w, h, pal::woodDark.lighter(0.1f), seed);
    // An ink-wash watermark: mountains and, for the home base, the keep.
    Canvas wash(w, h);
    // Painted at full strength on a canvas of its own and laid down once at the end. Faint shapes
    // painted straight onto the parchment would show through each other where they overlap.
    wash.fill(ridge(w, h, h * 0.72f, h * 0.3f, 60, seed), solid(pal::inkSoft));
    wash.fill(ridge(w, h, h * 0.86f, h * 0.18f, 35, seed + 9), solid(pal::ink));
    if (keep) castle(wash, w * 0.5f, h * 0.8f, h * 0.12f);
    // Keeps the wash 8 pixels away from the edges, so that it does not run over the panel's
    // border.
    wash.clip(roundRect(8, 8, w - 16.0f, h - 16.0f, 6));
    c.draw(wash, 0, 0, keep ? 0.12f : 0.09f);
    return c;
}

// Dark panel on the left, parchment inset on the right: bright text on the
// left, coloured text on the right.
Canvas splitPanel(int w, int h, unsigned seed) {
    Canvas c = InterfaceArt::lacquerPanel(w, h, pal::navy, seed);
    // For 480 x 320 the inset spans x 240 to 468 and y 26 to 306.
    Shape inset = roundRect(w * 0.5f, 26, w * 0.5f - 12, h - 40.0f, 6);
    c.inked(inset, grained(vertical(26, pal::paper, static_cast<float>(h), pal::paperMid), 0.05f, 6, seed + 1), 1.0f,
            pal::goldDark);
    return c;
}

// The coverage of a mask grown by r pixels, as a white picture padded by `pad`.
Canvas grown(const Canvas& mask, float r, int pad) {
    // pad must be at least the reach below, or the grown rim is cut off at the canvas edge.
    Canvas out(mask.width() + 2 * pad, mask.height() + 2 * pad);
    const int reach = static_cast<int>(std::ceil(r));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            float best = 0;
            // Coverage cannot exceed 1, so the search ends once a row has reached it.
            for (int dy = -reach; dy <= reach && best < 1; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                    if (d > r + 0.5f) continue;
                    // Full weight up to r - 0.5, fading to none at r + 0.5: with r = 2.5 a pixel 2
                    // away counts fully and one 2.5 away counts half.
                    const float edge = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
                    // The strongest neighbour wins; a sum would thicken the soft edges. Reads in
                    // the padding fall outside the mask and come back transparent.
                    best = std::max(best, mask.at(x - pad + dx, y - pad + dy).a * edge);
                }
            if (best > 0) out.setPixel(x, y, Color{1, 1, 1, best});
        }
    return out;
}

// A white mask recoloured by a paint, keeping its coverage.
Canvas tinted(const Canvas& mask, const Paint& paint) {
    Canvas out(mask.width(), mask.height());
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            // The paint is sampled in the mask's own coordinates, so gradients for the logo start
            // at 0 and not at the logo's place in the scene.
            const float a = mask.at(x, y).a;
            if (a > 0) out.setPixel(x, y, paint(x + 0.5f, y + 0.5f).withAlpha(a));
        }
    return out;
}

// The game's name as a logo: gold letters rimmed in lacquer and gold over a
// swallow-tailed red ribbon, centred on (cx, cy).
void paintLogo(Canvas& c, const Canvas& name, float cx, float cy) {
    // An empty mask leaves the scene without letters and without ribbon.
    if (name.width() == 0) return;
    // One more than the 5 pixels that the wider rim of 4.5 reaches.
    const int pad = 6;
    const float lw = static_cast<float>(name.width()), lh = static_cast<float>(name.height());
    // Top-left corner of the padded layers. The name itself has no padding and is drawn pad
    // further in.
    const float x0 = cx - lw / 2 - pad, y0 = cy - lh / 2 - pad;

    // The ribbon behind the lower half of the letters.
    const float rw = lw / 2 + 34, ry = cy + lh * 0.18f, rh = lh * 0.42f;
    // Six points: the middle one at each end lies 12 pixels inwards and cuts the swallow tail.
    Shape ribbon = polygon({{cx - rw, ry - rh / 2}, {cx + rw, ry - rh / 2}, {cx + rw - 12, ry}, {cx + rw, ry + rh / 2},
                            {cx - rw, ry + rh / 2}, {cx - rw + 12, ry}});
    c.fill(moved(ribbon, 2, 3), pal::ink, 0.35f);
    c.inked(ribbon, vertical(ry - rh / 2, pal::red, ry + rh / 2, pal::redDark), 1.0f);
    c.fill(rect(cx - rw + 14, ry - rh / 2 + 2, 2 * rw - 28, 1.2f), pal::gold, 0.9f);
    c.fill(rect(cx - rw + 14, ry + rh / 2 - 3.2f, 2 * rw - 28, 1.2f), pal::gold, 0.9f);

    // The two radii differ by 2, which is the width of gold left showing around the dark inner
    // rim.
    const Canvas outer = grown(name, 4.5f, pad), inner = grown(name, 2.5f, pad);
    // Shadow, gold, lacquer, letters: each layer covers the middle of the one before. All of them
    // cut the same x0 and y0 to whole pixels, so the rims stay centred on the letters.
    c.draw(tinted(outer, solid(pal::ink)), static_cast<int>(x0) + 2, static_cast<int>(y0) + 3, 0.45f);
    c.draw(tinted(outer, vertical(0, pal::goldLight, lh + 2 * pad, pal::goldDark)), static_cast<int>(x0), static_cast<int>(y0));
    c.draw(tinted(inner, solid(pal::redDark.darker(0.35f))), static_cast<int>(x0), static_cast<int>(y0));
    c.draw(tinted(name, vertical(0, pal::white, lh, pal::gold.mix(pal::orange, 0.45f))), static_cast<int>(x0) + pad,
           static_cast<int>(y0) + pad);
}

Canvas titleScene(int w, int h, const Canvas& name) {
    Landscape style;
    style.seed = 61;
    style.castle = true;
    style.river = true;
    style.skyTop = Color::rgb(0x6FA0D0);
    style.skyBottom = Color::rgb(0xF6E2B8);
    style.sunX = 0.13f;  // clear of the name and of the version line at the right
    style.sunY = 0.3f;
    Canvas c = BackgroundArt::landscape(w, h, style);
    // The name in the sky, above the castle and well above the buttons at the foot.
    paintLogo(c, name, w / 2.0f, h * 0.19f);
    // A frame of lacquer and gold keeps the title screen of a piece with the rest.
    c.stroke(rect(2, 2, w - 4.0f, h - 4.0f), 4, pal::redDark);
    c.stroke(rect(5, 5, w - 10.0f, h - 10.0f), 1.5f, pal::gold);
    return c;
}

}  // namespace

Canvas BackgroundArt::landscape(int w, int h, const Landscape& s) {
    Canvas c(w, h);
    c.wash(vertical(0, s.skyTop, h * 0.65f, s.skyBottom));
    // Sun (or a low red sun at dusk) with a soft glow.
    const float sx = w * s.sunX, sy = h * (s.dusk ? 0.42f : s.sunY);
    // The glow reaches alpha 0 at the circle's own radius, so no rim shows against the sky. The
    // disc goes over it.
    c.fill(circle(sx, sy, h * 0.16f), radial(sx, sy, h * 0.16f, pal::goldLight.withAlpha(0.5f), pal::goldLight.withAlpha(0)));
    c.fill(circle(sx, sy, h * 0.055f), s.dusk ? pal::orange : pal::white);
    for (int i = 0; i < 4; ++i) {
        // The second argument tells the series apart, so a cloud's place, height and size vary
        // independently under one seed.
        const float cx = w * hash01(i, 1, s.seed), cy = h * (0.1f + 0.2f * hash01(i, 2, s.seed));
        const float r = h * (0.04f + 0.03f * hash01(i, 3, s.seed));
        // Three overlapping puffs at -1.3 r, 0 and 1.3 r, the middle one raised by 0.4 r.
        for (int k = 0; k < 3; ++k)
            c.fill(ellipse(cx + (k - 1) * r * 1.3f, cy + (k == 1 ? -r * 0.4f : 0.0f), r * 1.4f, r * 0.8f),
                   pal::white, 0.55f);
    }
    // Depth comes from colour: this ridge fades towards the sky, the next mixes far and near, and
    // the front hills use near alone and have an inked rim.
    c.fill(ridge(w, h, h * 0.55f, h * 0.28f, 70, s.seed), vertical(h * 0.25f, s.far, h * 0.6f, s.far.mix(s.skyBottom, 0.6f)));
    c.fill(ridge(w, h, h * 0.66f, h * 0.16f, 50, s.seed + 3),
           vertical(h * 0.5f, s.far.mix(s.near, 0.45f), h * 0.75f, s.far.mix(s.near, 0.7f)));
    Shape hills = ridge(w, h, h * 0.8f, h * 0.12f, 40, s.seed + 7);
    c.inked(hills, grained(vertical(h * 0.68f, s.near.lighter(0.1f), static_cast<float>(h), s.near.darker(0.25f)), 0.08f, 8, s.seed),
            1.0f, s.near.darker(0.55f));
    if (s.castle) castle(c, w * 0.36f, h * 0.76f, h * 0.085f);
    if (s.river) {
        std::vector<Point> left, right;
        // Runs past h so that the river's closing edge lies below the picture: at 320 high the
        // last points are at y = 321.
        for (int y = static_cast<int>(h * 0.78f); y <= h + 2; y += 3) {
            const float t = (y - h * 0.78f) / (h * 0.22f);
            const float mid = w * (0.62f + 0.12f * std::sin(t * kPi * 1.3f + 0.5f));
            // Half the width grows from about 4 pixels at the far end to about 47 at the foot of a
            // 480-wide scene.
            const float half = 4 + t * w * 0.09f;
            left.push_back({mid - half, static_cast<float>(y)});
            right.push_back({mid + half, static_cast<float>(y)});
        }
        std::vector<Point> band(left.begin(), left.end());
        // The right bank is added backwards, so the outline goes down one side and up the other.
        // In forward order its edges would cross.
        band.insert(band.end(), right.rbegin(), right.rend());
        Shape water = polygon(band);
        c.inked(water, vertical(h * 0.78f, pal::waterLight, static_cast<float>(h), pal::water), 1.0f, pal::blueDark);
    }
    for (int i = 0; i < 9; ++i) {
        const float x = w * hash01(i, 5, s.seed);
        const float y = h * (0.82f + 0.14f * hash01(i, 6, s.seed));
        // Keeps trees out of the water, x 254 to 370 in a 480-wide scene, so river scenes may show
        // fewer than nine.
        if (s.river && std::abs(x - w * 0.65f) < w * 0.12f) continue;
        tree(c, x, y, h * 0.05f, (i % 2 ? s.near.darker(0.2f) : s.near.mix(pal::jade, 0.4f)));
    }
    // Laid on after everything else so that castle, river and trees take the evening tint too,
    // strongest at the foot.
    if (s.dusk) c.fill(rect(0, 0, w, h), vertical(0, pal::orange.withAlpha(0.0f), h, pal::redDark.withAlpha(0.25f)));
    return c;
}

Point BackgroundArt::provinceAt(int n) {
    // Province n uses entry n - 1 of both tables: province 1 reads 56 and 40 and lands at (56,
    // 50). The tables must keep the same order.
    static const int xs[13] = {56, 93, 90, 79, 75, 87, 76, 57, 62, 87, 35, 33, 50};
    static const int ys[13] = {40, 30, 45, 38, 49, 14, 26, 22, 64, 65, 30, 64, 82};
    // An unknown number gives a point well off the picture rather than an error.
    if (n < 1 || n > 13) return {-100, -100};
    // The scene places a mark at (x, 100 - y) from the bottom-left of the
    // 110-high picture: y + 10 pixels from its top.
    return {static_cast<float>(xs[n - 1]), static_cast<float>(ys[n - 1] + 10)};
}

Canvas BackgroundArt::provinceMap(int scale) {
    // The map is laid out in units of 120 x 110 and multiplied by k, so both sizes show the same
    // land.
    const int w = 120 * scale, h = 110 * scale;
    const float k = static_cast<float>(scale);
    Canvas c(w, h);
    Shape frame = roundRect(1, 1, w - 2.0f, h - 2.0f, 6 * k);
    c.inked(frame, grained(solid(pal::waterLight.mix(pal::paper, 0.35f)), 0.05f, 6 * k, 5), 1.0f, pal::woodDark);
    // The land: a blob around the provinces, edged by noise.
    Shape land{[k](float x, float y) {
                   // Back to map units before the noise is read; otherwise the coast would differ
                   // between scales.
                   const float u = x / k, v = y / k;
                   const float d = std::hypot((u - 64) / 46, (v - 52) / 44) - 1.0f;
                   // d is 0 on an ellipse of radii 46 and 44, and the noise pushes that edge in or
                   // out. The factor turns the ratio into something near pixels, which the
                   // anti-aliasing expects.
                   return (d + 0.32f * (fractalNoise(u / 14, v / 14, 77, 3) - 0.5f)) * 30 * k;
               },
               {2, 2, w - 2.0f, h - 2.0f}};
    // Holds the coast 4 units off the border, wherever the noise would carry it.
    Shape inside = intersect(land, roundRect(4 * k, 4 * k, w - 8 * k, h - 8 * k, 4 * k));
    c.inked(inside, grained(lit(inside.box, pal::grassLight.mix(pal::paper, 0.35f), 0.15f), 0.06f, 5 * k, 9), 1.0f,
            pal::grassDark.darker(0.3f));
    // Two great rivers from the west to the sea.
    for (int r = 0; r < 2; ++r) {
        std::vector<Point> pts;
        for (int i = 0; i <= 12; ++i) {
            const float u = 14 + i * 8.5f;
            const float v = (r == 0 ? 40 : 72) + 6 * std::sin(i * 0.9f + r);
            pts.push_back({u * k, v * k});
        }
        // Starts at 1 because each piece joins a point to the one before it. The pieces widen
        // eastwards, from 1.08 to 1.96 units, and are cut at the coast.
        for (size_t i = 1; i < pts.size(); ++i)
            c.fill(intersect(capsule(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, (1.0f + i * 0.08f) * k), inside),
                   pal::water);
    }
    // Hills as little ink marks.
    for (int i = 0; i < 14; ++i) {
        const float u = 25 + 80 * hash01(i, 1, 3), v = 15 + 80 * hash01(i, 2, 3);
        // Skips marks less than 3 units inside the coast, since a mark reaches 3 units to each
        // side.
        if (land.distance(u * k, v * k) > -3 * k) continue;
        c.fill(polygon({{(u - 3) * k, (v + 2) * k}, {u * k, (v - 2) * k}, {(u + 3) * k, (v + 2) * k}}), pal::grassDark, 0.5f);
    }
    for (int n = 1; n <= 13; ++n) {
        // Places come in pixels of the small map, hence the factor k below.
        const Point p = provinceAt(n);
        c.inked(circle(p.x * k, p.y * k, 1.8f * k), pal::red, 0.8f);
    }
    return c;
}

std::vector<Picture> BackgroundArt::pictures(const Canvas& title) {
    std::vector<Picture> out;
    auto add = [&](int n, Canvas canvas, bool languageForms = false) {
        char name[16];
        std::snprintf(name, sizeof name, "mg%03d.png", n);
        if (languageForms) {
            // The texts are the same in every language, so every form shows the same picture.
            out.push_back({std::string("r") + name, canvas});
            out.push_back({std::string("f") + name, canvas});
        }
        // Must come last: it moves the canvas away, and the language forms above still need to
        // copy it.
        out.push_back({name, std::move(canvas)});
    };
    // Each style sets only what differs from the defaults in Landscape.
    Landscape dusk;
    dusk.seed = 31;
    dusk.dusk = true;
    dusk.skyTop = Color::rgb(0x5A5A8C);
    dusk.skyBottom = Color::rgb(0xF0B070);
    dusk.far = Color::rgb(0x6E6A8A);
    dusk.near = pal::grassDark;
    Landscape river;
    river.seed = 43;
    river.river = true;
    Landscape city;
    city.seed = 53;
    city.castle = true;
    Landscape autumn;
    autumn.seed = 71;
    autumn.near = Color::rgb(0xC09040);
    autumn.river = true;

    // The duel's profile panel: four lines inside its frame.
    add(1, InterfaceArt::lacquerPanel(150, 88, pal::navy, 11));
    add(2, splitPanel(480, 320, 12));
    add(3, BackgroundArt::landscape(480, 320, dusk));
    add(4, BackgroundArt::landscape(480, 320, city));
    add(5, parchmentScene(480, 320, 15, false));
    // The flag yields three files: rmg006.png, fmg006.png and mg006.png.
    add(6, titleScene(480, 320, title), true);
    add(7, BackgroundArt::landscape(480, 320, river));
    add(8, BackgroundArt::landscape(480, 320, autumn));
    add(9, parchmentScene(480, 320, 19, true));
    add(10, InterfaceArt::lacquerPanel(480, 320, pal::redDark.darker(0.2f), 20));
    add(11, InterfaceArt::lacquerPanel(470, 170, pal::navy, 21));
    add(12, InterfaceArt::parchmentPanel(480, 320, pal::wood, 22));
    add(13, parchmentScene(480, 320, 23, true), true);
    add(14, parchmentScene(480, 320, 24, false));
    add(15, BackgroundArt::provinceMap(2));
    add(16, InterfaceArt::parchmentPanel(480, 186, pal::wood, 26));
    add(17, InterfaceArt::lacquerPanel(300, 200, pal::navy, 27));
    add(18, InterfaceArt::parchmentPanel(300, 200, pal::wood, 28));
    add(19, BackgroundArt::provinceMap(1));
    add(20, InterfaceArt::lacquerPanel(280, 250, pal::navy, 30));
    add(21, BackgroundArt::landscape(480, 320, Landscape{}));
    add(22, splitPanel(480, 320, 32));
    return out;
}

}  // namespace artgen
