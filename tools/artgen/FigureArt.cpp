// Drawing a general from parts: legs, body, arms, head, headgear, weapon and,
// for the mounted kinds, the horse. Poses move the hand, weapon and body.
#include "artgen/FigureArt.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;

enum class Weapon { Spear, Halberd, Bow, Fan, Sword, Staff, Axe };

bool mounted(int kind) { return kind == 1 || kind == 8 || kind == 9; }

Weapon weaponOf(int kind) {
    switch (kind) {
        case 1: return Weapon::Spear;
        case 2: return Weapon::Spear;
        case 3: return Weapon::Bow;
        case 4: return Weapon::Fan;
        case 5: return Weapon::Sword;
        case 6: return Weapon::Staff;
        case 8: return Weapon::Halberd;
        case 9: return Weapon::Bow;
        default: return Weapon::Axe;
    }
}

bool robed(int kind) { return kind == 4 || kind == 6; }

struct Hold {
    Point hand;
    float angle;  // 0 points up, positive turns towards the right
};

Hold lerp(const Hold& a, const Hold& b, float t) {
    return {{a.hand.x + (b.hand.x - a.hand.x) * t, a.hand.y + (b.hand.y - a.hand.y) * t},
            a.angle + (b.angle - a.angle) * t};
}

// Where the weapon hand is and how the weapon points, for a facing and pose.
Hold holdFor(const Pose& p, Weapon w) {
    const bool bow = w == Weapon::Bow;
    Hold rest, back, strike, guard;
    if (p.facing == Facing::Side) {
        rest = {{16, 29}, bow ? 0.0f : -0.25f};
        back = {{26, 17}, bow ? 0.0f : 0.7f};
        strike = {{11, 26}, bow ? 0.0f : (w == Weapon::Spear || w == Weapon::Halberd || w == Weapon::Staff ? -1.57f : -2.2f)};
        guard = {{16, 24}, bow ? 0.0f : 0.05f};
    } else {
        const float side = p.facing == Facing::Front ? 1.0f : -1.0f;
        rest = {{24 + side * 8, 30}, bow ? 0.0f : side * 0.12f};
        back = {{24 + side * 5, 14}, bow ? 0.0f : side * -0.7f};
        strike = {{24 + side * 9, 28}, bow ? 0.0f : side * 2.1f};
        guard = {{24 + side * 6, 25}, bow ? 0.0f : side * -1.5f};
    }
    if (p.guard) return guard;
    return p.swing < 0 ? lerp(rest, back, -p.swing) : lerp(rest, strike, p.swing);
}

Point along(Point from, float angle, float length) {
    return {from.x + std::sin(angle) * length, from.y - std::cos(angle) * length};
}

void drawWeapon(Canvas& c, Weapon w, const Hold& h, const FigureLook& look, const Pose& pose, float rim) {
    const Color shaft = pal::woodDark.lighter(0.15f);
    const Color metal = look.stage >= 3 ? pal::goldLight : pal::steel;
    const Point p = h.hand;
    switch (w) {
        case Weapon::Spear:
        case Weapon::Halberd:
        case Weapon::Staff: {
            const Point a = along(p, h.angle, -9), b = along(p, h.angle, 19);
            c.inked(capsule(a.x, a.y, b.x, b.y, 1.1f), shaft, rim);
            if (w == Weapon::Staff) {
                c.inked(ring(b.x, b.y, 2.6f, 1.4f), metal, 0.8f);
                break;
            }
            const Point tip = along(p, h.angle, 26), l = along(b, h.angle - 1.57f, 2.4f),
                        r = along(b, h.angle + 1.57f, 2.4f);
            c.inked(polygon({l, tip, r}), metal, 0.8f);
            if (w == Weapon::Halberd) {
                const Point q = along(b, h.angle, -2), e = along(q, h.angle + 1.57f, 6);
                c.inked(polygon({q, e, along(e, h.angle, -5), along(q, h.angle, -5)}), metal, 0.8f);
            }
            // A tassel under the head, in the army colour.
            const Point t = along(b, h.angle, -1);
            c.fill(circle(t.x, t.y, 1.6f), look.tunic.lighter(0.2f));
            break;
        }
        case Weapon::Sword: {
            const Point b = along(p, h.angle, 15);
            c.inked(taper(p.x, p.y, 1.4f, b.x, b.y, 0.6f), metal, rim);
            const Point g1 = along(p, h.angle - 1.57f, 3), g2 = along(p, h.angle + 1.57f, 3);
            c.inked(capsule(g1.x, g1.y, g2.x, g2.y, 0.9f), pal::gold, 0.6f);
            break;
        }
        case Weapon::Axe: {
            const Point a = along(p, h.angle, -6), b = along(p, h.angle, 17);
            c.inked(capsule(a.x, a.y, b.x, b.y, 1.2f), shaft, rim);
            const Point q = along(b, h.angle, -1), e = along(q, h.angle - 1.57f, 7);
            c.inked(polygon({along(q, h.angle, 3), along(e, h.angle, 5), along(e, h.angle, -5), along(q, h.angle, -4)}),
                    metal, 0.8f);
            break;
        }
        case Weapon::Fan: {
            const Point tip = along(p, h.angle, 11);
            std::vector<Point> pts{p};
            for (int i = 0; i <= 6; ++i) pts.push_back(along(p, h.angle - 0.6f + i * 0.2f, 11));
            c.inked(polygon(pts), pal::white, rim);
            for (int i = 0; i <= 6; i += 2) {
                const Point q = along(p, h.angle - 0.6f + i * 0.2f, 10);
                c.fill(capsule(p.x, p.y, q.x, q.y, 0.35f), pal::inkSoft, 0.6f);
            }
            c.fill(circle(tip.x, tip.y, 0.1f), pal::ink);
            break;
        }
        case Weapon::Bow: {
            // Held upright in the hand; drawn, the string comes back with an arrow.
            const bool side = pose.facing == Facing::Side;
            const float dir = side ? -1.0f : 1.0f;  // where the bow's belly points
            const float cx = p.x, cy = p.y - 6;
            Shape arc = intersect(ring(cx - dir * 7, cy, 10, 1.8f),
                                  side ? rect(cx - 12, cy - 14, 9.5f, 28) : rect(cx + 2.5f, cy - 14, 12, 28));
            c.inked(arc, shaft.lighter(0.1f), 0.8f);
            const float pull = pose.swing < 0 ? -pose.swing * 7 : 0;
            const Point top = {cx - dir * 7 + dir * 6.8f, cy - 7.3f}, bottom = {cx - dir * 7 + dir * 6.8f, cy + 7.3f};
            const Point nock = {top.x - dir * pull, cy};
            c.fill(capsule(top.x, top.y, nock.x, nock.y, 0.35f), pal::white);
            c.fill(capsule(nock.x, nock.y, bottom.x, bottom.y, 0.35f), pal::white);
            if (pull > 0) c.inked(capsule(nock.x, cy, nock.x + dir * 16, cy, 0.6f), metal, 0.5f);
            if (pose.swing > 0.5f) c.inked(capsule(cx + dir * 10, cy - 1, cx + dir * 22, cy - 1, 0.6f), metal, 0.5f);
            break;
        }
    }
}

void drawHorse(Canvas& c, const FigureLook& look, const Pose& pose, float dx, float dy) {
    const Color coat = look.horse;
    const bool barded = look.kind == 8;
    const float gallop = pose.stride;
    if (pose.facing == Facing::Side) {
        for (int i = 0; i < 4; ++i) {
            const float hx = dx + (i < 2 ? 16.0f : 33.0f) + (i % 2) * 3;
            const float sw = (i % 2 == 0 ? 1.0f : -1.0f) * gallop * 3;
            c.inked(capsule(hx, dy + 36, hx + sw, dy + 45, 1.6f), coat.darker(i % 2 ? 0.25f : 0.1f), 0.9f);
        }
        c.inked(capsule(dx + 38, dy + 31, dx + 43, dy + 40, 1.8f), look.hair, 0.8f);
        Shape body = ellipse(dx + 26, dy + 34, 13.5f, 6.5f);
        c.inked(body, lit(body.box, coat, 0.25f), 1.0f);
        if (barded) c.fill(intersect(inflate(body, -1), rect(dx + 12, dy + 33, 30, 10)), look.tunic.darker(0.1f));
        c.inked(taper(dx + 16, dy + 32, 4.2f, dx + 11, dy + 22, 2.6f), lit(body.box, coat, 0.2f), 1.0f);
        Shape headShape = unite(ellipse(dx + 8, dy + 22, 5.2f, 3.0f), circle(dx + 11.5f, dy + 20.5f, 3));
        c.inked(headShape, lit(headShape.box, coat, 0.2f), 1.0f);
        c.fill(circle(dx + 8.5f, dy + 21, 0.8f), pal::ink);
        c.inked(capsule(dx + 12, dy + 18, dx + 17, dy + 27, 1.3f), look.hair, 0.6f);  // mane
        c.fill(capsule(dx + 20, dy + 29, dx + 30, dy + 29, 1.1f), look.trim);          // saddle cloth edge
        return;
    }
    const bool front = pose.facing == Facing::Front;
    for (int i = 0; i < 2; ++i) {
        const float hx = dx + 24 + (i == 0 ? -4.5f : 4.5f);
        c.inked(capsule(hx, dy + 36, hx, dy + 45 - (i == 0 ? gallop : 0.0f), 1.8f), coat.darker(0.15f), 0.9f);
    }
    Shape chest = ellipse(dx + 24, dy + 34, front ? 8.0f : 9.5f, 7.5f);
    c.inked(chest, lit(chest.box, coat, 0.25f), 1.0f);
    if (barded) c.fill(intersect(inflate(chest, -1), rect(dx + 14, dy + 34, 20, 10)), look.tunic.darker(0.1f));
    if (!front) c.inked(capsule(dx + 24, dy + 33, dx + 24, dy + 43, 1.7f), look.hair, 0.8f);
}

void drawHorseHeadFront(Canvas& c, const FigureLook& look, float dx, float dy) {
    Shape headShape = ellipse(dx + 24, dy + 30, 3.8f, 6.5f);
    c.inked(headShape, lit(headShape.box, look.horse, 0.2f), 1.0f);
    c.fill(circle(dx + 21.6f, dy + 27.5f, 0.8f), pal::ink);
    c.fill(circle(dx + 26.4f, dy + 27.5f, 0.8f), pal::ink);
    c.inked(polygon({{dx + 20.5f, dy + 24}, {dx + 21.5f, dy + 19.5f}, {dx + 23, dy + 23.5f}}), look.horse, 0.7f);
    c.inked(polygon({{dx + 27.5f, dy + 24}, {dx + 26.5f, dy + 19.5f}, {dx + 25, dy + 23.5f}}), look.horse, 0.7f);
    c.fill(rect(dx + 21, dy + 33, 6, 1.2f), look.trim);
}

void drawHead(Canvas& c, const FigureLook& look, Facing facing, float hx, float hy, float r) {
    const Color metal = look.stage >= 3 ? pal::gold : pal::steel;
    const bool hat = look.kind == 4 || look.kind == 6;
    if (facing == Facing::Back) {
        c.inked(circle(hx, hy, r), look.hair, 1.0f);
    } else {
        c.inked(circle(hx, hy, r), lit(circle(hx, hy, r).box, pal::skin, 0.15f), 1.0f);
        // Hair at the back of the head.
        if (facing == Facing::Side)
            c.fill(intersect(circle(hx, hy, r), rect(hx + r * 0.15f, hy - r, r, 2 * r)), look.hair);
        c.fill(intersect(circle(hx, hy, r), rect(hx - r, hy - r, 2 * r, r * 0.55f)), look.hair);
        const float ex = facing == Facing::Side ? -r * 0.45f : r * 0.38f;
        if (facing == Facing::Side) {
            c.fill(circle(hx + ex, hy + r * 0.05f, r * 0.13f), pal::ink);
        } else {
            c.fill(circle(hx - ex, hy + r * 0.05f, r * 0.13f), pal::ink);
            c.fill(circle(hx + ex, hy + r * 0.05f, r * 0.13f), pal::ink);
        }
        if (look.beard) {
            const float bx = facing == Facing::Side ? hx - r * 0.3f : hx;
            c.inked(polygon({{bx - r * 0.55f, hy + r * 0.45f}, {bx + r * 0.55f, hy + r * 0.45f}, {bx, hy + r * 1.5f}}),
                    look.hair, 0.7f);
        }
    }
    // Headgear tells the stage: a band, a helmet, a crested helmet.
    if (hat) {
        Shape cap = roundRect(hx - r * 0.75f, hy - r * 1.55f, r * 1.5f, r * 0.85f, r * 0.2f);
        c.inked(cap, look.stage >= 2 ? pal::ink.lighter(0.2f) : look.tunic.darker(0.3f), 0.8f);
        c.fill(rect(hx - r * 1.05f, hy - r * 0.8f, r * 2.1f, r * 0.28f), look.stage >= 3 ? pal::gold : pal::inkSoft);
        return;
    }
    if (look.stage == 1) {
        c.fill(intersect(ring(hx, hy, r - 0.2f, r * 0.9f), rect(hx - r - 1, hy - r * 0.55f, 2 * r + 2, r * 0.35f)),
               look.tunic.lighter(0.15f));
        return;
    }
    Shape helm = intersect(circle(hx, hy - r * 0.1f, r * 1.08f), rect(hx - r * 1.2f, hy - r * 1.3f, r * 2.4f, r * 0.95f));
    c.inked(helm, lit(helm.box, metal, 0.3f), 0.9f);
    c.fill(rect(hx - r * 1.15f, hy - r * 0.42f, r * 2.3f, r * 0.22f), metal.darker(0.25f));
    if (look.stage >= 3) {
        c.inked(taper(hx, hy - r * 1.1f, r * 0.22f, hx + (facing == Facing::Side ? r * 0.9f : 0.0f), hy - r * 2.0f, r * 0.45f),
                pal::red, 0.8f);
    }
}

}  // namespace

FigureLook FigureArt::lookFor(int n, int kind, int stage) {
    static const Color tunics[] = {pal::red,     pal::blue,         pal::jade,   pal::purple,
                                   pal::orange,  pal::grassDark,    pal::redDark, Color::rgb(0x3C4A66),
                                   pal::goldDark, Color::rgb(0x2F7FA0), pal::woodDark, Color::rgb(0xA04870)};
    static const Color hairs[] = {pal::hair, Color::rgb(0x5A3A24), Color::rgb(0x8A8478), pal::hair};
    static const Color horses[] = {pal::wood, pal::woodDark, pal::stoneLight, Color::rgb(0x3A3030), pal::earth};
    FigureLook look;
    look.kind = (kind >= 1 && kind <= 9) ? kind : 2;
    look.stage = std::clamp(stage, 1, 3);
    const unsigned u = static_cast<unsigned>(n < 0 ? -n : n);
    look.tunic = tunics[(u * 7) % 12];
    look.trim = stage >= 3 ? pal::gold : (u % 2 ? pal::goldLight : pal::steel);
    look.hair = hairs[(u / 3) % 4];
    look.horse = horses[(u * 3) % 5];
    look.beard = u % 3 == 0;
    return look;
}

Pose FigureArt::poseOf(int frame) {
    Pose p;
    switch (frame) {
        case 1: return p;
        case 2: p.bob = 1; return p;
        case 3: p.facing = Facing::Back; return p;
        case 4: p.facing = Facing::Back; p.bob = 1; return p;
        case 5: p.facing = Facing::Side; p.stride = 0.4f; return p;
        case 6: p.facing = Facing::Side; p.stride = -0.4f; p.bob = 1; return p;
        case 7: p.kneel = true; return p;
        case 8: p.kneel = true; p.bob = 1; return p;
        case 9: p.guard = true; p.bob = -1; return p;
        case 10: p.facing = Facing::Back; p.guard = true; p.bob = -1; return p;
        case 11: p.facing = Facing::Side; p.guard = true; p.lean = -2; return p;
        case 12: p.swing = 0.2f; p.bob = 1; return p;
        case 13: p.swing = -1; p.bob = -1; return p;
        default: break;
    }
    if (frame >= 14 && frame <= 25) {
        const int step = (frame - 14) % 4;
        p.facing = frame < 18 ? Facing::Front : (frame < 22 ? Facing::Back : Facing::Side);
        static const float swings[4] = {-1.0f, 1.0f, 0.7f, 0.1f};
        static const float bobs[4] = {-1, 1, 1, 0};
        static const float leans[4] = {-1, 4, 3, 1};
        p.swing = swings[step];
        p.bob = bobs[step];
        if (p.facing == Facing::Side) {
            p.lean = leans[step];
            p.stride = step == 1 ? 1.0f : (step == 2 ? 0.7f : 0.3f);
        }
    }
    return p;
}

Canvas FigureArt::figure(const FigureLook& look, const Pose& pose) {
    Canvas c(kFrameSize, kFrameSize);
    const bool horse = mounted(look.kind);
    const Weapon weapon = weaponOf(look.kind);
    const float dx = -pose.lean, dy = pose.bob + (pose.kneel ? 6.0f : 0.0f) + (horse ? -11.0f : 0.0f);
    const Facing f = pose.facing;
    const Color tunic = look.tunic, cloth = robed(look.kind) ? tunic.lighter(0.25f) : tunic;
    const Color armour = look.stage >= 3 ? pal::gold : pal::steel;
    const Hold hold = holdFor(pose, weapon);
    Hold held = {{hold.hand.x + dx, hold.hand.y + dy}, hold.angle};

    // Soft shadow on the ground.
    c.fill(ellipse(24 - pose.lean * 0.5f, 45.5f, horse ? 16.0f : 9.0f, 2.2f), pal::ink, 0.25f);

    if (horse) drawHorse(c, look, pose, dx * 0.5f, pose.bob * 0.5f);

    // Behind the body: cape, and the weapon when the back is turned.
    if (look.stage >= 3 && f != Facing::Back) {
        const float sx = f == Facing::Side ? 3.0f : 0.0f;
        c.inked(polygon({{dx + 18 + sx, dy + 21}, {dx + 30 + sx, dy + 21}, {dx + 33 + sx * 1.5f, dy + 38}, {dx + 15 + sx * 2, dy + 38}}),
                pal::red.darker(0.2f), 0.9f);
    }
    if (f == Facing::Back) drawWeapon(c, weapon, held, look, pose, 0.9f);

    // Legs (hidden on a horse, folded when kneeling).
    if (!horse) {
        const Color trousers = pal::ink.lighter(0.25f);
        if (pose.kneel) {
            c.inked(capsule(dx + 20, dy + 33, dx + 15, dy + 39, 2.2f), trousers, 0.9f);
            c.inked(capsule(dx + 28, dy + 33, dx + 31, dy + 39, 2.2f), trousers, 0.9f);
        } else if (f == Facing::Side) {
            const float s = pose.stride * 3.5f;
            c.inked(capsule(dx + 24, dy + 33, dx + 21 - s, 44.5f, 2.1f), trousers.darker(0.2f), 0.9f);
            c.inked(capsule(dx + 24, dy + 33, dx + 26 + s, 44.5f, 2.1f), trousers, 0.9f);
        } else {
            c.inked(capsule(dx + 21, dy + 33, dx + 20 - pose.stride, 44.5f, 2.2f), trousers, 0.9f);
            c.inked(capsule(dx + 27, dy + 33, dx + 28 + pose.stride, 44.5f, 2.2f), trousers, 0.9f);
        }
    } else if (f == Facing::Side) {
        c.inked(capsule(dx + 25, dy + 31, dx + 22, dy + 38, 2.0f), pal::ink.lighter(0.25f), 0.9f);
    }

    // Body: a robe for the scholars and monks, a tunic with armour for the rest.
    const float bw = f == Facing::Side ? 10.0f : 13.0f, bx = dx + 24 - bw / 2 + (f == Facing::Side ? 0.5f : 0.0f);
    Shape body = robed(look.kind) && !horse
                     ? polygon({{bx + 1, dy + 20}, {bx + bw - 1, dy + 20}, {bx + bw + 2, dy + 38}, {bx - 2, dy + 38}})
                     : roundRect(bx, dy + 19.5f, bw, 15, 4);
    c.inked(body, lit(body.box, cloth, 0.25f), 1.0f);
    if (!robed(look.kind) && look.stage >= 2 && f != Facing::Back) {
        Shape plate = roundRect(bx + 2, dy + 21, bw - 4, 8, 2.5f);
        c.inked(plate, lit(plate.box, armour, 0.3f), 0.7f, pal::inkSoft);
    }
    c.fill(rect(bx + 0.5f, dy + 29.5f, bw - 1, 1.6f), look.trim);
    if (look.stage >= 3 && f == Facing::Back) c.inked(roundRect(bx - 1, dy + 20, bw + 2, 17, 3), pal::red.darker(0.2f), 0.9f);

    // The shield of the swordsmen.
    const bool shield = look.kind == 5;
    if (shield && f == Facing::Back) c.inked(circle(dx + 18, dy + 27, 5.5f), lit({dx + 13, dy + 22, dx + 23, dy + 32}, pal::wood, 0.3f), 0.9f);

    // Arms: the free arm hangs, the weapon arm reaches the hand.
    const Color sleeve = cloth.darker(0.08f);
    if (f == Facing::Side) {
        c.inked(capsule(dx + 25, dy + 22, held.hand.x, held.hand.y, 1.9f), sleeve, 0.9f);
        c.inked(circle(held.hand.x, held.hand.y, 1.7f), pal::skin, 0.7f);
    } else {
        const float side = f == Facing::Front ? 1.0f : -1.0f;
        const Point shoulder = {dx + 24 + side * 6, dy + 22};
        const Point free = {dx + 24 - side * 6.5f, dy + 22};
        const Point freeHand = weapon == Weapon::Bow ? Point{free.x - side * 2, free.y + 6} : Point{free.x - side * 1.5f, free.y + 9};
        c.inked(capsule(free.x, free.y, freeHand.x, freeHand.y, 1.9f), sleeve, 0.9f);
        c.inked(circle(freeHand.x, freeHand.y, 1.7f), pal::skin, 0.7f);
        c.inked(capsule(shoulder.x, shoulder.y, held.hand.x, held.hand.y, 1.9f), sleeve, 0.9f);
        c.inked(circle(held.hand.x, held.hand.y, 1.7f), pal::skin, 0.7f);
        if (weapon == Weapon::Bow) held = {freeHand, 0};
    }

    // Head, then what is held in front.
    const float hx = dx + (f == Facing::Side ? 23.0f : 24.0f), hy = dy + 13.5f + (pose.kneel ? 1.0f : 0.0f);
    drawHead(c, look, f, hx, hy, 6.2f);
    if (f != Facing::Back) drawWeapon(c, weapon, held, look, pose, 0.9f);
    if (shield && f != Facing::Back) {
        const float sx = f == Facing::Side ? dx + 17.0f : dx + 17.5f, sy = dy + (pose.guard ? 24.0f : 28.0f);
        Shape s = circle(sx, sy, 5.5f);
        c.inked(s, lit(s.box, pal::wood, 0.3f), 0.9f);
        c.fill(ring(sx, sy, 3.5f, 1.2f), look.trim);
        c.fill(circle(sx, sy, 1.2f), armour);
    }
    if (horse && f == Facing::Front) drawHorseHeadFront(c, look, dx * 0.5f, pose.bob * 0.5f);
    return c;
}

Canvas FigureArt::head(const FigureLook& look) {
    Canvas c(kHeadSize, kHeadSize);
    const float cx = kHeadSize / 2.0f;
    Shape shoulders = roundRect(cx - 15, 28, 30, 16, 7);
    c.inked(shoulders, lit(shoulders.box, robed(look.kind) ? look.tunic.lighter(0.25f) : look.tunic, 0.25f), 1.0f);
    if (!robed(look.kind) && look.stage >= 2) {
        c.inked(roundRect(cx - 12, 31, 24, 8, 3), lit({cx - 12, 31, cx + 12, 39}, look.stage >= 3 ? pal::gold : pal::steel, 0.3f),
                0.7f, pal::inkSoft);
    }
    c.fill(rect(cx - 14, 37, 28, 1.6f), look.trim);
    drawHead(c, look, Facing::Front, cx, 19, 10.5f);
    return c;
}

Sheet FigureArt::roleSheet(int n, int kind) {
    char sheetName[16];
    std::snprintf(sheetName, sizeof sheetName, "role%02d", n);
    Sheet sheet{sheetName, {}};
    for (int stage = 1; stage <= 3; ++stage) {
        const FigureLook look = lookFor(n, kind, stage);
        for (int frame = 1; frame <= kFrames; ++frame) {
            char name[32];
            std::snprintf(name, sizeof name, "%02d%02d_%02d.png", n, stage, frame);
            sheet.frames.push_back({name, figure(look, poseOf(frame))});
        }
    }
    return sheet;
}

std::vector<Picture> FigureArt::heads(int n, int kind) {
    std::vector<Picture> out;
    for (int stage = 1; stage <= 3; ++stage) {
        char name[32];
        std::snprintf(name, sizeof name, "hd%02d%02d_01.png", n, stage);
        out.push_back({name, head(lookFor(n, kind, stage))});
    }
    return out;
}

}  // namespace artgen
