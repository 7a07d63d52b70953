// Item icons, each on a small round-cornered tile so they read on any panel.
#include "artgen/ItemArt.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Paints item icons from flat geometric shapes, each on a fresh canvas that is returned to the
// caller. Equipment and tools start from the same framed tile and add their parts from back to
// front, so a later shape hides the joints of an earlier one. Ores have no tile and are centred on
// their own smaller canvas. Most coordinates are literal pixels, so changing an icon size means
// redrawing the shapes as well. Nothing is remembered between calls except constant colour tables,
// so equal arguments give equal pictures.
constexpr float kPi = 3.14159265f;

// The clamp keeps the lookup inside the four entries: tier -1 gives steel and tier 7 gives the red
// metal.
Color tierMetal(int tier) {
    static const Color metals[] = {pal::steel, pal::jade.lighter(0.25f), pal::gold, pal::red.lighter(0.15f)};
    return metals[std::clamp(tier, 0, 3)];
}

// The inner line sits 2 px inside the body's edge. With s = 40 the body spans 1.5 to 38.5 and the
// rim path 3.5 to 36.5, so both stay within the canvas.
Canvas tile(int s, Color rim) {
    Canvas c(s, s);
    Shape body = roundRect(1.5f, 1.5f, s - 3.0f, s - 3.0f, 6);
    c.inked(body, radial(s * 0.4f, s * 0.35f, s * 0.8f, pal::navy.lighter(0.3f), pal::navy), 1.0f);
    c.stroke(roundRect(3.5f, 3.5f, s - 7.0f, s - 7.0f, 4), 1.0f, rim, 0.7f);
    return c;
}

}  // namespace

// The tier picks the metal, which also colours the tile's rim, and adds up to three pips growing
// leftwards from x = 33, so tier 2 has pips at 33 and 28. The variant is read for kind 1 only.
Canvas ItemArt::equipment(int kind, int tier, unsigned variant) {
    const Color metal = tierMetal(tier);
    Canvas c = tile(kIconSize, metal);
    const float s = kIconSize;
    switch (kind) {
        case 1: {  // weapons by shape
            // Variants 2 and 3 share a shaft, a point and a red knot. Values without a case, such
            // as 0, 1 or 7, draw the sword.
            switch (variant) {
                case 2:
                case 3:
                    c.inked(capsule(9, 33, 29, 10, 1.3f), pal::woodDark.lighter(0.2f), 0.9f);
                    c.inked(polygon({{26, 10}, {33, 6}, {30, 14}}), metal, 0.8f);
                    if (variant == 3) c.inked(polygon({{25, 13}, {31, 19}, {28, 21}, {23, 16}}), metal, 0.8f);
                    c.fill(circle(24.5f, 15.5f, 1.8f), pal::red);
                    break;
                case 4: {
                    // The rect keeps the part of the ring left of x = 24, which is the bow's
                    // curve. At x = 20 a circle of radius 14 around (28, 20) passes y = 8.5 and
                    // 31.5, so the string from 8 to 32 ends on the wood.
                    Shape arc = intersect(ring(28, 20, 14, 2.2f), rect(0, 0, 24, 40));
                    c.inked(arc, lit(arc.box, pal::wood, 0.3f), 0.9f);
                    c.fill(capsule(20, 8, 20, 32, 0.5f), pal::white);
                    c.inked(capsule(13, 20, 31, 20, 0.7f), metal, 0.6f);
                    c.inked(polygon({{31, 17}, {35, 20}, {31, 23}}), metal, 0.6f);
                    break;
                }
                case 5: {
                    std::vector<Point> fan{{20, 31}};
                    // Angles run from -0.2 pi to -0.8 pi in nine points; they are negative because
                    // y grows downwards. The middle one, i = 4, is at -0.5 pi and lands on (20,
                    // 14), straight above the pivot that starts the polygon.
                    for (int i = 0; i <= 8; ++i) fan.push_back({20 + 15 * std::cos(-kPi * (0.2f + 0.075f * i)), 31 + 17 * std::sin(-kPi * (0.2f + 0.075f * i))});
                    c.inked(polygon(fan), lit({5, 12, 35, 31}, pal::white, 0.2f), 1.0f);
                    c.inked(capsule(20, 31, 20, 36, 1.5f), metal, 0.8f);
                    break;
                }
                case 6:
                    c.inked(capsule(9, 33, 22, 18, 1.3f), pal::woodDark.lighter(0.2f), 0.9f);
                    c.inked(polygon({{20, 19}, {31, 6}, {33, 14}, {25, 23}}), lit({20, 6, 33, 23}, metal, 0.3f), 0.9f);
                    c.fill(circle(21, 21, 1.8f), pal::gold);
                    break;
                default:
                    c.inked(taper(12, 29, 2.6f, 29, 10, 0.8f), lit({10, 8, 30, 30}, metal, 0.3f), 1.0f);
                    c.inked(capsule(9, 25, 16, 32, 1.6f), pal::gold, 0.8f);
                    c.inked(capsule(9, 32, 6, 35, 1.8f), pal::woodDark, 0.8f);
                    break;
            }
            break;
        }
        case 7: {  // helmet
            // Cuts the circle at y = 24.5, while the brim starts at 23. The overlap of 1.5 px
            // leaves no gap between them.
            Shape dome = intersect(circle(s / 2, 24, 12), rect(0, 10, s, 14.5f));
            c.inked(dome, lit(dome.box, metal, 0.3f), 1.0f);
            c.inked(rect(s / 2 - 13, 23, 26, 4), metal.darker(0.2f), 1.0f);
            c.inked(taper(s / 2, 12, 1.5f, s / 2 + 4, 5, 3), pal::red, 0.8f);
            break;
        }
        case 8: {  // armour: a cuirass with shoulder guards
            Shape chest = polygon({{12, 11}, {28, 11}, {30, 32}, {20, 35}, {10, 32}});
            c.inked(chest, lit(chest.box, metal, 0.3f), 1.0f);
            for (float y : {18.0f, 24.0f}) c.fill(rect(12, y, 16, 1.2f), metal.darker(0.3f));
            c.inked(ellipse(10, 13, 4.5f, 3.5f), metal.darker(0.1f), 0.9f);
            c.inked(ellipse(30, 13, 4.5f, 3.5f), metal.darker(0.1f), 0.9f);
            break;
        }
        case 9: {  // shield
            Shape face = polygon({{10, 9}, {30, 9}, {30, 22}, {20, 33}, {10, 22}});
            c.inked(face, lit(face.box, pal::wood, 0.3f), 1.0f);
            // Follows the face's outline about 2.5 px further in, so the wood shows as a border
            // outside the metal line.
            c.stroke(polygon({{12.5f, 11.5f}, {27.5f, 11.5f}, {27.5f, 21}, {20, 30}, {12.5f, 21}}), 1.4f, metal);
            c.inked(circle(20, 19, 3.5f), metal, 0.8f);
            break;
        }
        default: {  // accessory: a jade pendant on a cord
            c.stroke(subtract(ring(20, 15, 8, 1.2f), rect(0, 15, s, 20)), 1.0f, pal::red);
            c.fill(subtract(ring(20, 15, 8, 1.2f), rect(0, 15, s, 20)), pal::red);
            // The hole is subtracted rather than painted, so the tile shows through the disc.
            Shape disc = subtract(circle(20, 25, 8), circle(20, 25, 3));
            c.inked(disc, lit(disc.box, metal.mix(pal::jade, 0.5f), 0.3f), 1.0f);
            break;
        }
    }
    // Tier pips in the corner.
    for (int i = 0; i < std::clamp(tier, 0, 3); ++i) c.inked(circle(33.0f - i * 5, 34, 1.7f), pal::goldLight, 0.6f);
    return c;
}

// Numbers outside the range are clamped: 0 draws the coin and 12 draws the eighth ore.
Canvas ItemArt::ore(int number) {
    static const Color gems[] = {pal::gold, pal::stoneLight, Color::rgb(0xC87838), pal::grassLight,
                                 pal::waterLight, pal::purple.lighter(0.2f), pal::red.lighter(0.2f), pal::white};
    const int i = std::clamp(number, 1, kOreKinds) - 1;
    Canvas c(kOreSize, kOreSize);
    const float m = kOreSize / 2.0f;
    if (i == 0) {  // the currency: a holed coin
        Shape coin = subtract(circle(m, m, 12), rect(m - 3, m - 3, 6, 6));
        c.inked(coin, lit(coin.box, pal::gold, 0.35f), 1.2f);
        c.stroke(circle(m, m, 9), 1.0f, pal::goldDark, 0.8f);
        return c;
    }
    // The outline repeats every three ores: numbers 2, 3 and 4 get 5, 6 and 4 points, and number 5
    // has 5 again. Colour and the dots below tell the repeats apart.
    const int facets = 4 + i % 3;
    std::vector<Point> pts;
    for (int k = 0; k < facets * 2; ++k) {
        // Starts at the top and alternates outer and inner corners. Number 4 (i = 3) has eight
        // corners 45 degrees apart, at radii 11 and 8.5, since odd i shrinks both by 1.
        const float a = k * kPi / facets - kPi / 2;
        const float r = (k % 2 == 0 ? 12.0f : 9.5f) - (i % 2) * 1.0f;
        pts.push_back({m + r * std::cos(a), m + 1 + r * std::sin(a)});
    }
    Shape gem = polygon(pts);
    c.inked(gem, lit(gem.box, gems[i], 0.35f), 1.2f);
    c.fill(polygon({{m - 4, m - 4}, {m, m - 8}, {m + 1, m - 2}}), pal::white, 0.7f);
    // Small dots count the rank from number 3 on: number 2 has none and number 8 has six, from x =
    // 8 to x = 23.
    for (int k = 0; k < i - 1; ++k) c.fill(circle(m - 8.0f + k * 3, m + 10, 0.9f), pal::white, 0.8f);
    return c;
}

// Matching is case-sensitive and finds a word anywhere in the name, even inside a longer word. A
// name without a match, or an empty one, becomes a token.
ItemArt::ToolForm ItemArt::toolForm(const std::string& name) {
    const struct {
        const char* word;
        ToolForm form;
    } words[] = {{"Book", ToolForm::Book},     {"Manual", ToolForm::Book},   {"Annals", ToolForm::Book},
                 {"Tale", ToolForm::Book},     {"Scroll", ToolForm::Scroll}, {"Edict", ToolForm::Scroll},
                 {"Tonic", ToolForm::Potion},  {"Potion", ToolForm::Potion}, {"Elixir", ToolForm::Potion},
                 {"Seal", ToolForm::Seal},     {"Banner", ToolForm::Banner}, {"Flag", ToolForm::Banner},
                 {"Cart", ToolForm::Cart},     {"Charm", ToolForm::Token},   {"Drill", ToolForm::Scroll}};
    // The table's order decides, not the order of words in the name: "Scroll and Book" is a book
    // because that entry is tested first.
    for (const auto& w : words)
        if (name.find(w.word) != std::string::npos) return w.form;
    return ToolForm::Token;
}

// The colour repeats after five variants, so 7 looks like 2. Seal and Cart never use the tint, so
// all their variants look the same.
Canvas ItemArt::tool(ToolForm form, unsigned variant) {
    Canvas c = tile(kIconSize, pal::goldLight);
    static const Color tints[] = {pal::red, pal::blue.lighter(0.2f), pal::grassLight, pal::purple.lighter(0.2f), pal::gold};
    const Color tint = tints[variant % 5];
    switch (form) {
        case ToolForm::Potion: {
            Shape flask = unite(circle(20, 25, 9), rect(17, 9, 6, 10));
            c.inked(flask, pal::skyLight, 1.0f);
            // The liquid is a circle 1.5 px smaller than the flask, cut off above y = 24. That
            // leaves a glass wall around it and an empty space above its surface.
            c.fill(intersect(circle(20, 25, 7.5f), rect(0, 24, 40, 16)), tint);
            c.inked(rect(16, 7, 8, 4), pal::wood, 0.8f);
            break;
        }
        case ToolForm::Scroll: {
            c.inked(rect(11, 12, 18, 16), pal::paper, 1.0f);
            // The rollers lie on the sheet's top and bottom edges, y = 12 and 28, and must come
            // after the paper to cover them.
            c.inked(capsule(9, 12, 31, 12, 2.5f), pal::wood, 0.8f);
            c.inked(capsule(9, 28, 31, 28, 2.5f), pal::wood, 0.8f);
            for (float y : {17.0f, 21.0f, 25.0f}) c.fill(rect(14, y, 12, 1), pal::inkSoft);
            c.fill(circle(26, 25, 2), tint);
            break;
        }
        case ToolForm::Book: {
            c.inked(roundRect(11, 9, 18, 23, 2), tint.darker(0.2f), 1.0f);
            c.fill(rect(14, 12, 12, 6), pal::paper);
            for (float y : {13.5f, 16.0f}) c.fill(rect(15, y, 10, 0.8f), pal::inkSoft);
            c.fill(rect(12, 29, 16, 2), pal::paper);
            break;
        }
        case ToolForm::Seal: {
            c.inked(roundRect(13, 8, 14, 12, 3), pal::jade, 1.0f);
            c.inked(roundRect(10, 19, 20, 12, 2), lit({10, 19, 30, 31}, pal::red, 0.3f), 1.0f);
            c.fill(rect(14, 23, 12, 4), pal::goldLight, 0.8f);
            break;
        }
        case ToolForm::Banner: {
            c.inked(capsule(13, 34, 13, 7, 1.2f), pal::woodDark, 0.8f);
            // The corner at (27, 16) lies further left than the two tips at x = 31, which cuts the
            // notch into the flag's free end.
            Shape flag = polygon({{14, 8}, {31, 10}, {27, 16}, {31, 23}, {14, 22}});
            c.inked(flag, lit(flag.box, tint, 0.3f), 1.0f);
            c.fill(circle(21, 15, 2.5f), pal::goldLight);
            break;
        }
        case ToolForm::Cart: {
            c.inked(roundRect(8, 13, 24, 11, 2), lit({8, 13, 32, 24}, pal::wood, 0.3f), 1.0f);
            // The load is centred 1 px above the cart's upper edge and painted after the body, so
            // it seems to bulge over the side.
            for (float x : {12.0f, 20.0f, 27.0f}) c.fill(ellipse(x, 12, 3.5f, 2.5f), pal::goldLight);
            for (float x : {13.0f, 27.0f}) {
                c.inked(circle(x, 28, 4.5f), pal::woodDark, 0.8f);
                c.fill(circle(x, 28, 1.3f), pal::goldLight);
            }
            break;
        }
        default: {  // a token or charm
            Shape token = roundRect(12, 8, 16, 25, 7);
            c.inked(token, lit(token.box, pal::gold, 0.3f), 1.0f);
            c.fill(ring(20, 20, 4.5f, 1.5f), tint.darker(0.2f));
            c.fill(circle(20, 11, 1.5f), pal::ink);
            break;
        }
    }
    return c;
}

}  // namespace artgen
