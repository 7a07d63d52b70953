// Buttons, frames, panels and marks of the common interface sheet. Buttons
// carry no captions (labels do that); a few carry a small icon.
#include "artgen/InterfaceArt.h"

#include <cmath>
#include <functional>
#include <string>

namespace artgen {
namespace {

// Draws the common interface pictures from shapes and colours and returns them as a list of named
// canvases. InterfaceArt::pictures is the catalogue: it fixes names, sizes and colours, and hands
// the drawing to addFamily for ordinary buttons or to a function of its own for cards, slots,
// marks and panels. Each drawing function starts a new Canvas and paints from back to front, so
// the order of its calls decides what covers what. The icon functions are the exception and paint
// on a finished button face. Nothing is kept between calls.
constexpr float kPi = 3.14159265f;

// Icons are drawn by a function over the finished face, moved down by one
// pixel when pressed and greyed when disabled.
using Icon = std::function<void(Canvas&, float dy, bool disabled)>;

Color iconInk(bool disabled) { return disabled ? pal::stoneLight : pal::white; }

// The suffix goes between stem and extension: "btn7630" gives btn7630.png, btn7630p.png and
// btn7630d.png. The icon is drawn after the face, or the face would cover it. An empty icon has to
// be tested for, since calling an empty std::function throws.
void addFamily(std::vector<Picture>& out, const std::string& stem, int w, int h, const ButtonStyle& style,
               const Icon& icon = nullptr) {
    const struct {
        const char* suffix;
        ButtonState state;
    } forms[] = {{"", ButtonState::Normal}, {"p", ButtonState::Pressed}, {"d", ButtonState::Disabled}};
    for (const auto& form : forms) {
        Canvas c = InterfaceArt::button(w, h, style, form.state);
        if (icon) icon(c, form.state == ButtonState::Pressed ? 1.0f : 0.0f, form.state == ButtonState::Disabled);
        out.push_back({stem + form.suffix + ".png", std::move(c)});
    }
}

void arrowIcon(Canvas& c, float dy, bool disabled, bool right) {
    const float cx = c.width() / 2.0f, cy = c.height() / 2.0f + dy, s = c.height() * 0.28f;
    // The sign mirrors the triangle about the centre. On a 44 x 30 button s is 8.4, so the right
    // arrow has its tip at x = 30.4 and its back edge near 15.3.
    const float dir = right ? 1.0f : -1.0f;
    Shape tri = polygon({{cx - dir * s * 0.8f, cy - s}, {cx + dir * s, cy}, {cx - dir * s * 0.8f, cy + s}});
    c.inked(tri, lit(tri.box, disabled ? pal::stoneLight : pal::goldLight, 0.15f), 1.0f);
}

void speakerIcon(Canvas& c, float dy, bool disabled, bool on) {
    // Measured from the right edge, not the centre, so the rest of the face stays free: on a
    // button 76 wide x is 56, and the icon starts at 49.
    const float x = c.width() - 20.0f, cy = c.height() / 2.0f + dy;
    const Color ink = iconInk(disabled);
    c.fill(polygon({{x - 7, cy - 3}, {x - 3, cy - 3}, {x + 2, cy - 8}, {x + 2, cy + 8}, {x - 3, cy + 3}, {x - 7, cy + 3}}),
           ink);
    if (on) {
        // The rectangle ends at x + 2, the centre of the ring, and so cuts away its left half.
        // What stays is a sound wave on the open side of the speaker. The next line does the same
        // with a larger ring, which needs the taller rectangle.
        c.fill(subtract(ring(x + 2, cy, 6, 1.6f), rect(x - 10, cy - 10, 12, 20)), ink);
        c.fill(subtract(ring(x + 2, cy, 10, 1.6f), rect(x - 10, cy - 14, 12, 28)), ink);
    } else {
        c.fill(capsule(x + 6, cy - 5, x + 13, cy + 5, 1.2f), pal::red.lighter(0.2f));
        c.fill(capsule(x + 13, cy - 5, x + 6, cy + 5, 1.2f), pal::red.lighter(0.2f));
    }
}

void sparkIcon(Canvas& c, float dy, bool disabled, bool on) {
    const float x = c.width() - 17.0f, cy = c.height() / 2.0f + dy;
    const Color ink = iconInk(disabled);
    std::vector<Point> star;
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees from straight up, with long and short radii in turn, make a star of
        // four points. Point 0 lies at (x, cy - 8) and point 1 at about (x + 2.1, cy - 2.1).
        const float a = i * kPi / 4 - kPi / 2, r = (i % 2 == 0) ? 8.0f : 3.0f;
        star.push_back({x + r * std::cos(a), cy + r * std::sin(a)});
    }
    c.fill(polygon(star), on ? ink : ink.withAlpha(0.55f));
    if (!on) {
        c.fill(capsule(x - 7, cy - 7, x + 7, cy + 7, 1.2f), pal::red.lighter(0.2f));
    }
}

void emblem(Canvas& c, float cx, float cy, float s, Color color, float opacity) {
    // Two crossed blades: the mark of a battle.
    c.fill(capsule(cx - s, cy - s, cx + s, cy + s, s * 0.12f), color, opacity);
    c.fill(capsule(cx + s, cy - s, cx - s, cy + s, s * 0.12f), color, opacity);
    // The guards of the two blades: each short bar is centred 0.725 s out along the lower half of
    // a blade and stands square to it. All lengths follow s, so the emblem scales as a whole.
    c.fill(capsule(cx - s * 0.9f, cy + s * 0.55f, cx - s * 0.55f, cy + s * 0.9f, s * 0.16f), color, opacity);
    c.fill(capsule(cx + s * 0.9f, cy + s * 0.55f, cx + s * 0.55f, cy + s * 0.9f, s * 0.16f), color, opacity);
}

Canvas stageCard(int w, int h, ButtonState st) {
    Canvas c(w, h);
    const bool pressed = st == ButtonState::Pressed, disabled = st == ButtonState::Disabled;
    const float dy = pressed ? 1.0f : 0.0f;
    Color paper = disabled ? pal::stoneLight : pal::paper;
    Color band = disabled ? pal::stoneDark : pal::red;
    if (pressed) {
        paper = paper.darker(0.1f);
        band = band.darker(0.15f);
    }
    // dy is added to the top and taken off the height, so a pressed card sinks at the top while
    // its lower edge stays put. With h = 100 the body runs from 1.5 to 98.5, pressed from 2.5 to
    // 98.5.
    Shape body = roundRect(1.5f, 1.5f + dy, w - 3.0f, h - 3.0f - dy, 7);
    c.inked(body, grained(lit(body.box, paper, 0.12f), 0.05f, 6, 17), 1.2f);
    // Cutting a rounded shape with a plain rectangle gives the band round upper corners and a
    // straight lower edge, on which the thin line below is laid.
    Shape top = intersect(roundRect(2.5f, 2.5f + dy, w - 5.0f, h - 5.0f - dy, 6), rect(0, 0, w, 18 + dy));
    c.fill(top, vertical(2, band.lighter(0.15f), 18, band.darker(0.1f)));
    c.fill(rect(3, 18 + dy, w - 6.0f, 1.2f), disabled ? pal::stone : pal::gold);
    // Drawn faintly, as a watermark, and 8 below the middle to allow for the band. On an 88 x 100
    // card it spans about y = 37 to 79.
    emblem(c, w / 2.0f, h / 2.0f + 8 + dy, w * 0.24f, disabled ? pal::stoneDark : pal::redDark, 0.16f);
    c.stroke(roundRect(4.5f, 4.5f + dy, w - 9.0f, h - 9.0f - dy, 5), 1.0f, disabled ? pal::stone : pal::goldDark,
             0.6f);
    if (disabled) {
        // A small lock: the stage is not open yet.
        const float lx = w - 16.0f, ly = h - 18.0f;
        // The ring must come first: the body starts at ly - 3 and covers its lower half, which
        // leaves the shackle. dy is not needed here, because a disabled card is never pressed.
        c.inked(ring(lx, ly - 4, 4, 2), pal::stoneDark, 0.8f);
        c.inked(roundRect(lx - 6, ly - 3, 12, 9, 2), pal::stoneDark, 0.8f);
    }
    return c;
}

Canvas slotButton(int w, int h, ButtonState st) {
    Canvas c(w, h);
    const float dy = st == ButtonState::Pressed ? 1.0f : 0.0f;
    const bool disabled = st == ButtonState::Disabled;
    Color face = disabled ? pal::stoneDark : pal::navy.lighter(0.08f);
    // A pressed slot turns lighter, where the ordinary buttons and the stage cards turn darker.
    if (dy > 0) face = face.lighter(0.12f);
    Shape body = roundRect(1.5f, 1.5f + dy, w - 3.0f, h - 3.0f - dy, 8);
    c.inked(body, lit(body.box, face, 0.18f), 1.2f);
    c.stroke(roundRect(3.5f, 3.5f + dy, w - 7.0f, h - 7.0f - dy, 6), 1.2f, disabled ? pal::stone : pal::gold, 0.9f);
    // The well where the head picture stands.
    Shape well = roundRect(w / 2.0f - 22, 8 + dy, 44, 44, 6);
    c.fill(well, radial(w / 2.0f, 30 + dy, 30, face.darker(0.35f), face.darker(0.15f)));
    c.stroke(well, 1.0f, disabled ? pal::stone : pal::goldDark, 0.8f);
    return c;
}

// The dot alone tells chosen from not chosen. The state only shifts the disc by half a pixel and
// darkens the dot when pressed; Disabled draws the same as Normal.
Canvas radioButton(int s, bool dot, ButtonState st) {
    Canvas c(s, s);
    const float r = s / 2.0f - 2;
    const float cx = s / 2.0f, cy = s / 2.0f + (st == ButtonState::Pressed ? 0.5f : 0.0f);
    Shape disc = circle(cx, cy, r);
    // The light centre sits up and to the left of the disc's own centre, which makes the flat disc
    // look domed.
    c.inked(disc, radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.6f, pal::white, pal::paperDark), 1.2f);
    c.stroke(circle(cx, cy, r - 2.5f), 1.0f, pal::goldDark, 0.7f);
    if (dot) {
        const Color core = st == ButtonState::Pressed ? pal::redDark : pal::red;
        Shape d = circle(cx, cy, r * 0.5f);
        c.fill(d, radial(cx - 2, cy - 2, r * 0.7f, core.lighter(0.35f), core));
    }
    return c;
}

Canvas infoFrame(int w, int h, Color face, Color rim) {
    Canvas c(w, h);
    Shape body = roundRect(1.5f, 1.5f, w - 3.0f, h - 3.0f, 6);
    c.inked(body, vertical(0, face.lighter(0.12f), static_cast<float>(h), face.darker(0.22f)), 1.2f);
    c.stroke(roundRect(3.5f, 3.5f, w - 7.0f, h - 7.0f, 4), 1.0f, rim, 0.9f);
    // The sheen lies over the upper 35 percent and is painted last, so it brightens the rim line
    // there as well as the face.
    c.fill(roundRect(4, 4, w - 8.0f, h * 0.35f, 3), solid(pal::white), 0.08f);
    return c;
}

Canvas inputBackground(int w, int h) {
    Canvas c(w, h);
    Shape body = roundRect(1.5f, 1.5f, w - 3.0f, h - 3.0f, 5);
    // The shade is held to the top 8 pixels and deepened by the dark strip below, so the field
    // looks sunk into its panel, the reverse of a button's gloss.
    c.inked(body, vertical(0, pal::paperMid, 8, pal::white), 1.0f, pal::inkSoft);
    c.fill(intersect(roundRect(2.5f, 2.5f, w - 5.0f, h - 5.0f, 4), rect(0, 0, w, 5)), solid(pal::ink), 0.12f);
    return c;
}

Canvas banner(int w, int h) {
    Canvas c(w, h);
    const float m = h * 0.45f;
    // Ribbon ends behind, then the scroll body.
    for (int side = 0; side < 2; ++side) {
        const float x0 = side == 0 ? 1.5f : w - m - 1.5f;
        const float tip = side == 0 ? 1.5f : w - 1.5f, inner = side == 0 ? x0 + m : x0;
        // The point moved 6 inwards cuts the notch of the ribbon end. With h = 34 the left notch
        // reaches x = 7.5 and the scroll body begins at about 9.2, so the notch stays in view
        // while the body hides the ribbon's inner edge. A larger notch would run under the body.
        Shape end = polygon({{inner, h * 0.25f}, {tip, h * 0.25f}, {tip + (side == 0 ? 6.0f : -6.0f), h * 0.6f},
                             {tip, h - 1.5f}, {inner, h - 1.5f}});
        c.inked(end, pal::redDark, 1.0f);
    }
    Shape body = roundRect(m * 0.6f, 1.5f, w - m * 1.2f, h - 6.0f, 4);
    c.inked(body, grained(vertical(0, pal::paper, static_cast<float>(h), pal::paperMid), 0.05f, 5, 23), 1.2f);
    c.stroke(roundRect(m * 0.6f + 3, 4.5f, w - m * 1.2f - 6, h - 12.0f, 3), 1.0f, pal::goldDark, 0.7f);
    return c;
}

Canvas pointer(int w, int h, Color color) {
    Canvas c(w, h);
    // Points left, at the role it stands beside.
    Shape arrow = polygon({{2, h / 2.0f}, {w - 3.0f, 3}, {w - 8.0f, h / 2.0f}, {w - 3.0f, h - 3.0f}});
    c.inked(arrow, lit(arrow.box, color, 0.3f), 1.2f);
    return c;
}

Canvas targetMark(int s, int pips, Color color) {
    Canvas c(s, s);
    // The 4 pixels leave room for the ticks, which run 3 beyond the ring: with s = 32, r is 12 and
    // a tick ends 15 from the centre, out of 16.
    const float cx = s / 2.0f, cy = s / 2.0f, r = s / 2.0f - 4;
    // The wider dark ring goes under the coloured one and shows as its edge, so the mark stands
    // out on any ground.
    c.fill(ring(cx, cy, r, 3.5f), pal::ink);
    c.fill(ring(cx, cy, r, 2.0f), color);
    for (int i = 0; i < 4; ++i) {
        const float a = i * kPi / 2;
        const float ax = cx + std::cos(a) * (r - 5), ay = cy + std::sin(a) * (r - 5);
        const float bx = cx + std::cos(a) * (r + 3), by = cy + std::sin(a) * (r + 3);
        c.inked(capsule(ax, ay, bx, by, 1.2f), color, 0.8f);
    }
    // The pips tell the divisor: one, two or four.
    for (int i = 0; i < pips; ++i) {
        // A single pip sits in the centre. Several are spread evenly from 45 degrees on, which
        // keeps them clear of the ticks at the quarter turns: two lie at 45 and 225 degrees, four
        // at 45, 135, 225 and 315.
        const float a = pips == 1 ? 0.0f : (i * 2 * kPi / pips + kPi / 4);
        const float px = cx + (pips == 1 ? 0.0f : std::cos(a) * r * 0.42f);
        const float py = cy + (pips == 1 ? 0.0f : std::sin(a) * r * 0.42f);
        c.inked(circle(px, py, 2.6f), color.lighter(0.3f), 0.9f);
    }
    return c;
}

Canvas checkMark(int s) {
    Canvas c(s, s);
    // The two strokes share the point (0.42 s, 0.76 s) and are united before inking, so the
    // outline runs around the whole tick and not across the joint.
    Shape tick = unite(capsule(s * 0.18f, s * 0.52f, s * 0.42f, s * 0.76f, s * 0.09f),
                       capsule(s * 0.42f, s * 0.76f, s * 0.84f, s * 0.2f, s * 0.09f));
    c.inked(tick, lit(tick.box, pal::red, 0.25f), 1.5f);
    return c;
}

}  // namespace

// Builds a button in layers: lip, face, gloss or shadow, then the trim line. The radius comes from
// the style and is not scaled to the size, so small buttons need a small one in their style.
Canvas InterfaceArt::button(int w, int h, const ButtonStyle& style, ButtonState state) {
    Canvas c(w, h);
    const bool pressed = state == ButtonState::Pressed, disabled = state == ButtonState::Disabled;
    Color face = style.face, trim = style.trim;
    if (pressed) face = face.darker(0.18f);
    if (disabled) {
        face = face.greyed(0.85f).lighter(0.1f);
        trim = trim.greyed(0.9f);
    }
    const float top = pressed ? 2.5f : 1.5f;
    // The lip under the face shows the button standing up; pressed, it sinks.
    if (!pressed) c.fill(roundRect(1.5f, 3.0f, w - 3.0f, h - 3.5f, style.radius), face.darker(0.45f));
    Shape body = roundRect(1.5f, top, w - 3.0f, h - top - (pressed ? 1.5f : 3.0f), style.radius);
    c.inked(body, vertical(top, face.lighter(0.18f), h - 3.0f, face.darker(0.12f)), 1.0f);
    if (!pressed && !disabled) {
        // Clipped to the body so that the highlight cannot spill over the rounded corners. Only
        // the normal state gets it: a pressed or greyed button must not shine.
        Shape gloss = intersect(roundRect(3, top + 1.5f, w - 6.0f, (h - 4.0f) * 0.42f, style.radius - 1),
                                body);
        c.fill(gloss, vertical(top, pal::white.withAlpha(0.35f), top + h * 0.42f, pal::white.withAlpha(0.05f)));
    }
    if (pressed) c.fill(intersect(body, rect(0, 0, w, top + 3)), solid(pal::ink), 0.25f);
    // Below this size the inner line would crowd the face, so it is left out. At 30 x 18 it still
    // encloses 22 x 8.5. The lower bound of 1 keeps the inner radius positive for styles with a
    // small radius.
    if (w >= 30 && h >= 18) {
        c.stroke(roundRect(4, top + 2.5f, w - 8.0f, h - top - (pressed ? 1.5f : 3.0f) - 5.0f,
                           std::max(style.radius - 2.5f, 1.0f)),
                 1.0f, trim, disabled ? 0.5f : 0.75f);
    }
    return c;
}

// The frame is the strip of the outer shape that the sheet, set in by 7, leaves uncovered; the
// gold line at 4.2 runs inside that strip. Both w and h must be well above 14, or nothing is left
// for the sheet. The seed goes to the sheet's grain alone.
Canvas InterfaceArt::parchmentPanel(int w, int h, Color frame, unsigned seed) {
    Canvas c(w, h);
    Shape outer = roundRect(1.5f, 1.5f, w - 3.0f, h - 3.0f, 10);
    c.inked(outer, lit(outer.box, frame, 0.2f), 1.2f);
    Shape inner = roundRect(7, 7, w - 14.0f, h - 14.0f, 6);
    // The light sits up and to the left and reaches past the far corner: on a 320 x 150 panel its
    // radius is 256, and that corner is about 215 away.
    c.inked(inner, grained(radial(w * 0.4f, h * 0.35f, std::max(w, h) * 0.8f, pal::paper, pal::paperMid), 0.06f, 7, seed),
            1.0f, frame.darker(0.4f));
    c.stroke(roundRect(4.2f, 4.2f, w - 8.4f, h - 8.4f, 8), 1.0f, pal::gold, 0.8f);
    // Corner studs.
    for (float x : {9.0f, w - 9.0f})
        for (float y : {9.0f, h - 9.0f}) c.inked(circle(x, y, 2.4f), pal::gold, 0.8f);
    return c;
}

// Unlike the parchment panel this is one grained surface without an inner sheet, framed by two
// gold lines only. The inner line takes 15 off each side, so w and h must be larger than that.
Canvas InterfaceArt::lacquerPanel(int w, int h, Color face, unsigned seed) {
    Canvas c(w, h);
    Shape outer = roundRect(1.5f, 1.5f, w - 3.0f, h - 3.0f, 10);
    c.inked(outer, grained(vertical(0, face.lighter(0.1f), static_cast<float>(h), face.darker(0.2f)), 0.04f, 9, seed),
            1.2f);
    c.stroke(roundRect(4.5f, 4.5f, w - 9.0f, h - 9.0f, 8), 1.5f, pal::gold, 0.9f);
    c.stroke(roundRect(7.5f, 7.5f, w - 15.0f, h - 15.0f, 6), 1.0f, pal::goldDark, 0.6f);
    return c;
}

std::vector<Picture> InterfaceArt::pictures() {
    std::vector<Picture> out;
    // These styles name only the face colour and take trim and radius from ButtonStyle; families
    // that need others spell out all three below.
    const ButtonStyle red{pal::red}, blue{pal::blue}, jade{pal::jade}, wood{pal::wood}, navy{pal::navy.lighter(0.1f)};
    const ButtonStyle green{pal::grassDark.mix(pal::jade, 0.3f)};

    addFamily(out, "btn_10045", 100, 45, {pal::red, pal::goldLight, 9});
    addFamily(out, "btn7630", 76, 30, red);
    addFamily(out, "btn_4030", 40, 30, jade);
    addFamily(out, "btn_7644", 76, 44, wood);
    addFamily(out, "btn5432", 54, 32, red);
    addFamily(out, "btn5535", 55, 35, navy);
    addFamily(out, "btn_empty4828", 48, 28, blue);
    addFamily(out, "btn_empty5030", 50, 30, blue);
    addFamily(out, "btn_empty9090", 90, 90, {pal::navy.lighter(0.1f), pal::gold, 10});
    addFamily(out, "btn6036g", 60, 36, green);
    addFamily(out, "btn7220", 72, 20, {pal::wood, pal::goldLight, 4});
    addFamily(out, "btn4040blue", 40, 40, blue);
    addFamily(out, "btnother", 88, 60, {pal::woodDark.lighter(0.1f), pal::goldLight, 7});
    addFamily(out, "btntool", 110, 50, {pal::jadeDark, pal::goldLight, 7});
    // The icon functions take one argument more than Icon passes, so each lambda fixes the
    // direction or the on and off state.
    addFamily(out, "btnnext", 44, 30, wood, [](Canvas& c, float dy, bool d) { arrowIcon(c, dy, d, true); });
    addFamily(out, "btnpre", 44, 30, wood, [](Canvas& c, float dy, bool d) { arrowIcon(c, dy, d, false); });
    addFamily(out, "btnsoundon", 76, 44, wood, [](Canvas& c, float dy, bool d) { speakerIcon(c, dy, d, true); });
    addFamily(out, "btnsoundoff", 76, 44, wood, [](Canvas& c, float dy, bool d) { speakerIcon(c, dy, d, false); });
    addFamily(out, "btneffon", 76, 44, wood, [](Canvas& c, float dy, bool d) { sparkIcon(c, dy, d, true); });
    addFamily(out, "btneffoff", 76, 44, wood, [](Canvas& c, float dy, bool d) { sparkIcon(c, dy, d, false); });

    // Five in a row, 3 apart, 14 from either side of the stage list's frame.
    out.push_back({"btnbattle.png", stageCard(88, 100, ButtonState::Normal)});
    out.push_back({"btnbattlep.png", stageCard(88, 100, ButtonState::Pressed)});
    out.push_back({"btnbattled.png", stageCard(88, 100, ButtonState::Disabled)});
    out.push_back({"btn_select.png", slotButton(90, 90, ButtonState::Normal)});
    out.push_back({"btn_selectp.png", slotButton(90, 90, ButtonState::Pressed)});
    out.push_back({"btn_selectd.png", slotButton(90, 90, ButtonState::Disabled)});
    // Radio buttons of the tactics: the plain name is the chosen look.
    out.push_back({"btn_circle.png", radioButton(26, true, ButtonState::Normal)});
    out.push_back({"btn_circlep.png", radioButton(26, true, ButtonState::Pressed)});
    // The "d" picture is the empty ring in its normal colours, not a greyed button: here the
    // disabled look stands for a choice not taken.
    out.push_back({"btn_circled.png", radioButton(26, false, ButtonState::Normal)});

    out.push_back({"frame6050b.png", infoFrame(60, 50, pal::blueDark, pal::sky)});
    out.push_back({"frame6050o.png", infoFrame(60, 50, pal::orange.darker(0.25f), pal::goldLight)});
    out.push_back({"frame6050h.png", infoFrame(60, 50, pal::stoneDark, pal::stoneLight)});

    out.push_back({"popback.png", parchmentPanel(320, 150, pal::wood, 3)});
    out.push_back({"popbackbig.png", parchmentPanel(420, 250, pal::wood, 5)});
    out.push_back({"popbacksmall.png", parchmentPanel(260, 120, pal::wood, 7)});
    out.push_back({"inputbg.png", inputBackground(40, 30)});
    out.push_back({"skillname.png", banner(220, 34)});
    out.push_back({"pointframe.png", pointer(22, 24, pal::red)});
    out.push_back({"pointframe_b.png", pointer(22, 24, pal::blue.lighter(0.1f))});
    // The number in the name is the pip count passed on, and the plain name stands for one.
    out.push_back({"targetmark.png", targetMark(32, 1, pal::red.lighter(0.1f))});
    out.push_back({"targetmark_2.png", targetMark(32, 2, pal::orange)});
    out.push_back({"targetmark_4.png", targetMark(32, 4, pal::gold)});
    out.push_back({"duihao.png", checkMark(32)});
    return out;
}

}  // namespace artgen
