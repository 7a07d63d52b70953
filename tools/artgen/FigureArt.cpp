// Drawing a general from parts: legs, body, arms, head, headgear, weapon and,
// for the mounted kinds, the horse. Poses move the hand, weapon and body.
#include "artgen/FigureArt.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace artgen {
namespace {

// Turns a picture's number, kind, stage and lore into a look, and a frame number into a pose, then
// paints the two together. The figure is layered back to front: whatever is drawn later covers
// what came before, so the order of the calls is part of the picture. The weapon hand is worked
// out first for an unmoved body, then shifted by the body's offset, and arm and weapon both follow
// that one point. Sheets and head pictures use the same look, and variety comes from the number
// through remainders and hashes, with no state carried from one figure to the next.
constexpr float kPi = 3.14159265f;

// Figures of these kinds sit 9.5 higher in the frame, have no standing legs and get a horse under
// them. None of them is also robed.
bool mounted(int kind) { return kind == 1 || kind == 8 || kind == 9; }

Weapon weaponOf(int kind) {
    // The default covers kind 7 and any unlisted value. Kinds outside 1..9 never arrive from
    // lookFor, which has turned them into 2 by then.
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

// The weapons that share the long shaft in drawWeapon. In the side view holdFor levels them for a
// strike instead of swinging them down past the horizontal.
bool polearm(Weapon w) {
    return w == Weapon::Spear || w == Weapon::Serpent || w == Weapon::Halberd || w == Weapon::Glaive ||
           w == Weapon::Staff || w == Weapon::Fork;
}

// Robed kinds wear a lighter cloth and no breastplate. On soldiers and officers the robe also
// changes the headgear.
bool robed(int kind) { return kind == 4 || kind == 6; }

struct Hold {
    // In frame coordinates with y growing downwards. holdFor gives it for an unmoved body; figure
    // adds the body's offset before anything is drawn with it.
    Point hand;
    float angle;  // 0 points up, positive turns towards the right
};

// The angle is blended as a plain number without wrapping, so the weapon turns through the values
// between the two angles, not by the shortest way round.
Hold lerp(const Hold& a, const Hold& b, float t) {
    return {{a.hand.x + (b.hand.x - a.hand.x) * t, a.hand.y + (b.hand.y - a.hand.y) * t},
            a.angle + (b.angle - a.angle) * t};
}

// Where the weapon hand is and how the weapon points, for a facing and pose.
Hold holdFor(const Pose& p, Weapon w) {
    // A bow is held upright, so its angle is 0 in every pose and only the hand moves.
    const bool bow = w == Weapon::Bow;
    Hold rest, back, strike, guard;
    // The side view faces left: a strike carries the hand from x 16 to 11 with a negative angle,
    // while drawing back takes it up behind the head to 26, 17.
    if (p.facing == Facing::Side) {
        rest = {{16, 29}, bow ? 0.0f : -0.25f};
        back = {{26, 17}, bow ? 0.0f : 0.7f};
        // -1.57 is a quarter turn to the left, so a pole lies level and thrusts forwards. Shorter
        // weapons go on to -2.2 and point downwards.
        strike = {{11, 26}, bow ? 0.0f : (polearm(w) ? -1.57f : -2.2f)};
        guard = {{16, 24}, bow ? 0.0f : 0.05f};
    } else {
        // The view from behind mirrors the front about the middle line x = 24, so the resting hand
        // is at 32 from the front and at 16 from the back.
        const float side = p.facing == Facing::Front ? 1.0f : -1.0f;
        rest = {{24 + side * 8, 30}, bow ? 0.0f : side * 0.12f};
        back = {{24 + side * 5, 14}, bow ? 0.0f : side * -0.7f};
        strike = {{24 + side * 9, 28}, bow ? 0.0f : side * 2.1f};
        guard = {{24 + side * 6, 25}, bow ? 0.0f : side * -1.5f};
    }
    // Guard wins over any swing.
    if (p.guard) return guard;
    // The sign picks the target and the size tells how far to go: -1 is fully drawn back, 0 is
    // rest and 1 is the full strike. From the front a swing of 0.2 moves a hand from 32, 30 to
    // 32.2, 29.6.
    return p.swing < 0 ? lerp(rest, back, -p.swing) : lerp(rest, strike, p.swing);
}

// Cosine is subtracted because y grows downwards. From 10, 20 a length of 5 leads to 10, 15 at
// angle 0 and to about 15, 20 at 1.57. A negative length steps backwards.
Point along(Point from, float angle, float length) {
    return {from.x + std::sin(angle) * length, from.y - std::cos(angle) * length};
}

// Expects a hold that already includes the body's offset. Points are found with along from the
// hand, so a head, guard or tassel turns with the weapon; adding 1.57 to the angle steps to the
// right of an upright weapon, subtracting it steps to the left. Only the bow looks at the pose and
// ignores the angle.
void drawWeapon(Canvas& c, Weapon w, const Hold& h, const FigureLook& look, const Pose& pose, float rim) {
    const Color shaft = pal::woodDark.lighter(0.15f);
    // The third stage shows in the metal of any rank, the levy included.
    const Color metal = look.stage >= 3 ? pal::goldLight : pal::steel;
    const Point p = h.hand;
    switch (w) {
        case Weapon::Spear:
        case Weapon::Serpent:
        case Weapon::Halberd:
        case Weapon::Glaive:
        case Weapon::Staff:
        case Weapon::Fork: {
            // The shaft runs from 9 behind the hand to 19 in front of it. The heads below are
            // built on b, the front end, so changing 19 moves them too, except for the tips
            // measured from the hand.
            const Point a = along(p, h.angle, -9), b = along(p, h.angle, 19);
            c.inked(capsule(a.x, a.y, b.x, b.y, 1.1f), shaft, rim);
            if (w == Weapon::Staff) {
                c.inked(ring(b.x, b.y, 2.6f, 1.4f), metal, 0.8f);
                break;
            }
            if (w == Weapon::Fork) {  // a farm fork: three short prongs
                // The two ends of the crosspiece, a quarter turn to either side of the shaft.
                const Point l = along(b, h.angle - 1.57f, 2.6f), r = along(b, h.angle + 1.57f, 2.6f);
                c.inked(capsule(l.x, l.y, r.x, r.y, 0.6f), pal::steelDark, 0.6f);
                for (float off : {-2.6f, 0.0f, 2.6f}) {
                    // Steps sideways along the crosspiece first, then forwards, which keeps the
                    // three prongs parallel.
                    const Point q = along(b, h.angle + 1.57f, off), e = along(q, h.angle, 5);
                    c.inked(capsule(q.x, q.y, e.x, e.y, 0.45f), pal::steelDark, 0.5f);
                }
                break;
            }
            if (w == Weapon::Glaive) {  // a broad crescent blade on the long shaft
                // The tip is 31 from the hand, 12 beyond the end of the shaft.
                const Point base = along(b, h.angle, -3), tip = along(along(p, h.angle, 31), h.angle - 1.57f, 2.5f);
                const Point belly = along(along(b, h.angle, 3), h.angle - 1.57f, 7.0f);
                const Point chin = along(along(b, h.angle, 8), h.angle - 1.57f, 6.0f);
                const Point back = along(along(b, h.angle, 7), h.angle + 1.57f, 1.2f);
                // The points run once round the blade, up the cutting side and down the back.
                // Changing their order would make the outline cross itself.
                c.inked(polygon({base, belly, chin, tip, back, along(base, h.angle + 1.57f, 1.4f)}), metal, 0.8f);
                const Point spike = along(along(b, h.angle, 1), h.angle + 1.57f, 3.5f);
                c.inked(polygon({along(b, h.angle, -1), spike, along(b, h.angle, 3)}), metal.darker(0.1f), 0.6f);
                c.fill(circle(base.x, base.y, 1.7f), look.plume);
                break;
            }
            if (w == Weapon::Serpent) {  // a long wavy blade
                std::vector<Point> blade;
                // One edge is laid from shaft to tip and the other back again, so the outline
                // closes without crossing. Both follow the same zigzag, shifted by 1 to either
                // side, which keeps the blade 2 wide: at i = 0 the edges lie at -2.6 and -0.6, at
                // i = 1 at 0.6 and 2.6.
                for (int i = 0; i <= 4; ++i) blade.push_back(along(along(b, h.angle, i * 2.5f), h.angle + 1.57f, (i % 2 ? 1.6f : -1.6f) - 1.0f));
                blade.push_back(along(b, h.angle, 13));
                for (int i = 4; i >= 0; --i) blade.push_back(along(along(b, h.angle, i * 2.5f), h.angle + 1.57f, (i % 2 ? 1.6f : -1.6f) + 1.0f));
                c.inked(polygon(blade), metal, 0.8f);
                c.fill(circle(b.x, b.y, 1.6f), look.plume);
                break;
            }
            // Only the spear and the halberd get this far, the other long weapons having left the
            // switch. The point stands 7 beyond the shaft, at 26 from the hand.
            const Point tip = along(p, h.angle, 26), l = along(b, h.angle - 1.57f, 2.4f),
                        r = along(b, h.angle + 1.57f, 2.4f);
            c.inked(polygon({l, tip, r}), metal, 0.8f);
            if (w == Weapon::Halberd) {
                // A crescent on each side makes the halberd of a champion.
                const Point q = along(b, h.angle, -2), e = along(q, h.angle + 1.57f, 6);
                c.inked(polygon({q, e, along(e, h.angle, -5), along(q, h.angle, -5)}), metal, 0.8f);
                // Lower ranks keep a single blade, on the right of the shaft when it is upright.
                if (look.rank == Rank::Hero) {
                    const Point e2 = along(q, h.angle - 1.57f, 6);
                    c.inked(polygon({q, e2, along(e2, h.angle, -5), along(q, h.angle, -5)}), metal, 0.8f);
                }
            }
            // A tassel under the head.
            const Point t = along(b, h.angle, -1);
            c.fill(circle(t.x, t.y, 1.6f), look.plume);
            break;
        }
        // Draws one blade even for a pair. figure calls again with Sword for the second, because
        // only it knows where the other hand is.
        case Weapon::TwinSwords:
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
            // The head sits on the left of an upright shaft and widens from 7 at the wood to 10 at
            // the cutting edge.
            const Point q = along(b, h.angle, -1), e = along(q, h.angle - 1.57f, 7);
            c.inked(polygon({along(q, h.angle, 3), along(e, h.angle, 5), along(e, h.angle, -5), along(q, h.angle, -4)}),
                    metal, 0.8f);
            break;
        }
        case Weapon::Fan: {
            const Point tip = along(p, h.angle, 11);
            std::vector<Point> pts{p};
            // Seven points from -0.6 to 0.6 round the weapon's angle, joined to the hand, which is
            // already in the list as the pivot of the fan.
            for (int i = 0; i <= 6; ++i) pts.push_back(along(p, h.angle - 0.6f + i * 0.2f, 11));
            c.inked(polygon(pts), pal::white, rim);
            // Ribs go to every second point and stop at 10, short of the rim at 11, so that they
            // stay inside the outline.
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
            // The side view shoots to the left, while the front and back views shoot to the right.
            const float dir = side ? -1.0f : 1.0f;  // where the bow's belly points
            const float cx = p.x, cy = p.y - 6;
            Shape arc = intersect(ring(cx - dir * 7, cy, 10, 1.8f),
                                  side ? rect(cx - 12, cy - 14, 9.5f, 28) : rect(cx + 2.5f, cy - 14, 12, 28));
            c.inked(arc, shaft.lighter(0.1f), 0.8f);
            // Only a negative swing draws the string, by up to 7 at -1. At rest and after the shot
            // pull is 0 and the string is straight.
            const float pull = pose.swing < 0 ? -pose.swing * 7 : 0;
            const Point top = {cx - dir * 7 + dir * 6.8f, cy - 7.3f}, bottom = {cx - dir * 7 + dir * 6.8f, cy + 7.3f};
            // The middle of the string moves away from the belly, so the two halves drawn below
            // bend into a V.
            const Point nock = {top.x - dir * pull, cy};
            c.fill(capsule(top.x, top.y, nock.x, nock.y, 0.35f), pal::white);
            c.fill(capsule(nock.x, nock.y, bottom.x, bottom.y, 0.35f), pal::white);
            // While the string is drawn, the arrow starts at the nock and moves back with it.
            if (pull > 0) c.inked(capsule(nock.x, cy, nock.x + dir * 16, cy, 0.6f), metal, 0.5f);
            // An arrow already in flight. Of the poses made by poseOf, swings of 1 and 0.7 show
            // it; 0.2 and 0.1 do not.
            if (pose.swing > 0.5f) c.inked(capsule(cx + dir * 10, cy - 1, cx + dir * 22, cy - 1, 0.6f), metal, 0.5f);
            break;
        }
    }
}

// Paints the animal before its rider. In the front view the head is left out here, since it has to
// cover the rider and is drawn at the end by drawHorseHeadFront. The offsets are half of the
// rider's, so the horse moves less than the man on it.
void drawHorse(Canvas& c, const FigureLook& look, const Pose& pose, float dx, float dy) {
    const Color coat = look.horse;
    const bool barded = look.kind == 8;
    const float gallop = pose.stride;
    if (pose.facing == Facing::Side) {
        for (int i = 0; i < 4; ++i) {
            // The first two legs are the forelegs, at 16 and 19, and the others the hind legs, at
            // 33 and 36, because the horse looks left.
            const float hx = dx + (i < 2 ? 16.0f : 33.0f) + (i % 2) * 3;
            // The legs of each pair swing in opposite directions and a negative stride swaps them,
            // which makes frames 5 and 6 a walk: a stride of 0.4 moves the hooves by 1.2 either
            // way. The odd legs are darker, as on the far side.
            const float sw = (i % 2 == 0 ? 1.0f : -1.0f) * gallop * 3;
            c.inked(capsule(hx, dy + 36, hx + sw, dy + 45, 1.6f), coat.darker(i % 2 ? 0.25f : 0.1f), 0.9f);
        }
        c.inked(capsule(dx + 38, dy + 31, dx + 43, dy + 40, 1.8f), look.hair, 0.8f);
        Shape body = ellipse(dx + 26, dy + 34, 13.5f, 6.5f);
        c.inked(body, lit(body.box, coat, 0.25f), 1.0f);
        // Shrinking the body by 1 keeps the cloth inside the outline, and the rectangle limits it
        // to the lower part.
        if (barded) c.fill(intersect(inflate(body, -1), rect(dx + 12, dy + 33, 30, 10)), look.tunic.darker(0.1f));
        // The neck is shaded over the body's box, not its own, to make the two read as one coat.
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
        // Only one leg is lifted, and only by a stride. poseOf gives none outside the side view,
        // so both hooves stay level in its frames.
        c.inked(capsule(hx, dy + 36, hx, dy + 45 - (i == 0 ? gallop : 0.0f), 1.8f), coat.darker(0.15f), 0.9f);
    }
    Shape chest = ellipse(dx + 24, dy + 34, front ? 8.0f : 9.5f, 7.5f);
    c.inked(chest, lit(chest.box, coat, 0.25f), 1.0f);
    if (barded) c.fill(intersect(inflate(chest, -1), rect(dx + 14, dy + 34, 20, 10)), look.tunic.darker(0.1f));
    // The tail hangs over the hindquarters, so it comes after the body and shows only from behind.
    if (!front) c.inked(capsule(dx + 24, dy + 33, dx + 24, dy + 43, 1.7f), look.hair, 0.8f);
}

// Must be called after the rider and the weapon, as the head stands in front of both. It needs the
// same offsets as drawHorse or it would come away from the chest.
void drawHorseHeadFront(Canvas& c, const FigureLook& look, float dx, float dy) {
    Shape headShape = ellipse(dx + 24, dy + 30, 3.8f, 6.5f);
    c.inked(headShape, lit(headShape.box, look.horse, 0.2f), 1.0f);
    c.fill(circle(dx + 21.6f, dy + 27.5f, 0.8f), pal::ink);
    c.fill(circle(dx + 26.4f, dy + 27.5f, 0.8f), pal::ink);
    c.inked(polygon({{dx + 20.5f, dy + 24}, {dx + 21.5f, dy + 19.5f}, {dx + 23, dy + 23.5f}}), look.horse, 0.7f);
    c.inked(polygon({{dx + 27.5f, dy + 24}, {dx + 26.5f, dy + 19.5f}, {dx + 25, dy + 23.5f}}), look.horse, 0.7f);
    c.fill(rect(dx + 21, dy + 33, 6, 1.2f), look.trim);
}

// Sizes are multiples of the head's radius, so the same beard fits the small figure and the large
// head picture.
void drawBeard(Canvas& c, const FigureLook& look, Facing facing, float hx, float hy, float r) {
    if (look.beard == Beard::None || facing == Facing::Back) return;
    // In profile the chin lies to the left of the head's centre.
    const float bx = facing == Facing::Side ? hx - r * 0.3f : hx;
    const Color hair = look.hair;
    switch (look.beard) {
        case Beard::Short:
            c.inked(polygon({{bx - r * 0.55f, hy + r * 0.45f}, {bx + r * 0.55f, hy + r * 0.45f}, {bx, hy + r * 1.2f}}), hair, 0.6f);
            break;
        case Beard::Long:  // down to the chest, in two locks
            // The locks end 2.3 radii below the head's centre. With a radius of 6.2 that is about
            // 14, which reaches the chest.
            c.inked(polygon({{bx - r * 0.6f, hy + r * 0.4f}, {bx + r * 0.6f, hy + r * 0.4f}, {bx + r * 0.25f, hy + r * 2.3f},
                             {bx, hy + r * 2.0f}, {bx - r * 0.25f, hy + r * 2.3f}}),
                    hair, 0.7f);
            break;
        case Beard::Full:  // bristling round the jaw
            // The circle is clipped to the part below the eyes and joined to a blunt chin before
            // inking, so that no outline runs between the two pieces.
            c.inked(unite(intersect(circle(bx, hy + r * 0.2f, r * 1.02f), rect(bx - r * 1.1f, hy + r * 0.25f, r * 2.2f, r)),
                          polygon({{bx - r * 0.9f, hy + r * 0.6f}, {bx - r * 0.2f, hy + r * 1.5f}, {bx + r * 0.2f, hy + r * 1.5f},
                                   {bx + r * 0.9f, hy + r * 0.6f}})),
                    hair, 0.7f);
            c.fill(ellipse(bx, hy + r * 0.55f, r * 0.35f, r * 0.12f), pal::redDark);  // the mouth shows
            break;
        case Beard::None: break;
    }
}

// What sits on the head: for the levy and officers it tells the stage, for a
// hero it is his own and the stage shows in its metal.
void drawGear(Canvas& c, const FigureLook& look, Facing facing, float hx, float hy, float r) {
    // Everything is measured from the head's centre and radius, which lets figure and head share
    // it. It runs last in drawHead, so the gear hides the hair under it.
    const Color g = look.gearColor;
    // Moves crests and buns to the right in profile, towards the back of a head that looks left.
    // From the front and back they stay centred.
    const float side = facing == Facing::Side ? 1.0f : 0.0f;
    // The common base of four kinds of gear. It has to be called before their ornaments, which
    // overlap it. The clip ends 0.35 radii above the centre, leaving the eyes free just below the
    // centre.
    auto helmet = [&] {
        Shape helm = intersect(circle(hx, hy - r * 0.1f, r * 1.08f), rect(hx - r * 1.2f, hy - r * 1.3f, r * 2.4f, r * 0.95f));
        c.inked(helm, lit(helm.box, g, 0.3f), 0.9f);
        c.fill(rect(hx - r * 1.15f, hy - r * 0.42f, r * 2.3f, r * 0.22f), g.darker(0.25f));
    };
    switch (look.gear) {
        case Headgear::Band:
            c.fill(intersect(ring(hx, hy, r - 0.2f, r * 0.9f), rect(hx - r - 1, hy - r * 0.55f, 2 * r + 2, r * 0.35f)), g);
            // The loose end of the band hangs at the back, so the front view leaves it out.
            if (facing != Facing::Front) c.fill(taper(hx + r * 0.7f, hy - r * 0.35f, r * 0.15f, hx + r * 1.4f, hy + r * 0.2f, r * 0.08f), g);
            break;
        case Headgear::Cap: {
            Shape cap = intersect(circle(hx, hy - r * 0.05f, r * 1.05f), rect(hx - r * 1.2f, hy - r * 1.2f, r * 2.4f, r * 0.75f));
            c.inked(cap, lit(cap.box, g, 0.2f), 0.8f);
            break;
        }
        case Headgear::Helmet: helmet(); break;
        case Headgear::Crested:
            helmet();
            c.inked(taper(hx, hy - r * 1.1f, r * 0.22f, hx + side * r * 0.9f, hy - r * 2.0f, r * 0.45f), look.plume, 0.8f);
            break;
        case Headgear::Plumes:  // two long pheasant feathers sweeping back
            helmet();
            for (float s : {-1.0f, 1.0f}) {
                // In profile both feathers sweep to the same point behind the head; in the other
                // views they part to left and right.
                const float ax = hx + s * r * 0.35f, tx = hx + (facing == Facing::Side ? r * 2.2f : s * r * 1.9f);
                c.inked(taper(ax, hy - r * 1.05f, r * 0.16f, tx, hy - r * 2.3f, r * 0.06f), look.plume, 0.6f);
            }
            c.fill(circle(hx, hy - r * 1.05f, r * 0.2f), pal::goldLight);
            break;
        case Headgear::Horns:
            helmet();
            for (float s : {-1.0f, 1.0f}) {
                // In profile only the horn on the left, above the brow, is drawn.
                if (facing == Facing::Side && s > 0) continue;
                c.inked(taper(hx + s * r * 0.6f, hy - r * 0.9f, r * 0.2f, hx + s * r * 1.2f, hy - r * 1.9f, r * 0.05f), look.plume, 0.6f);
            }
            break;
        case Headgear::ScholarHat: {
            Shape cap = roundRect(hx - r * 0.75f, hy - r * 1.55f, r * 1.5f, r * 0.85f, r * 0.2f);
            c.inked(cap, g, 0.8f);
            c.fill(rect(hx - r * 1.05f, hy - r * 0.8f, r * 2.1f, r * 0.28f), look.trim);
            break;
        }
        case Headgear::Crown: {  // a lord's flat-topped crown with hanging beads
            c.inked(roundRect(hx - r * 0.6f, hy - r * 1.45f, r * 1.2f, r * 0.75f, r * 0.15f), g, 0.8f);
            c.inked(rect(hx - r * 1.25f, hy - r * 1.75f, r * 2.5f, r * 0.3f), g.darker(0.2f), 0.7f);
            for (float s : {-1.0f, 1.0f}) c.fill(capsule(hx + s * r * 1.1f, hy - r * 1.45f, hx + s * r * 1.1f, hy - r * 0.9f, r * 0.08f), pal::red);
            c.fill(circle(hx, hy - r * 1.1f, r * 0.18f), pal::red);
            break;
        }
        case Headgear::Turban: {
            Shape wrap = intersect(circle(hx, hy - r * 0.15f, r * 1.1f), rect(hx - r * 1.2f, hy - r * 1.35f, r * 2.4f, r * 0.95f));
            c.inked(wrap, lit(wrap.box, g, 0.25f), 0.8f);
            c.fill(rect(hx - r * 1.1f, hy - r * 0.75f, r * 2.2f, r * 0.12f), g.darker(0.25f));
            if (facing != Facing::Front) c.inked(taper(hx + r * 0.8f, hy - r * 0.55f, r * 0.2f, hx + r * 1.5f, hy + r * 0.4f, r * 0.12f), g, 0.6f);
            break;
        }
        case Headgear::Feathers:  // a fan of feathers over a band
            for (int i = -2; i <= 2; ++i) {
                // Five feathers from -0.76 to 0.76 radians, upright in the middle. The colours
                // alternate: -1 % 2 is -1 in C++, which still counts as true, so both odd feathers
                // take the plume colour.
                const float a = i * 0.38f;
                c.inked(taper(hx + std::sin(a) * r * 0.8f, hy - r * 0.8f, r * 0.2f, hx + std::sin(a) * r * 1.9f,
                              hy - r * 0.8f - std::cos(a) * r * 1.3f, r * 0.1f),
                        i % 2 ? look.plume : look.trim, 0.5f);
            }
            // Drawn after the feathers so that it covers their roots.
            c.fill(intersect(ring(hx, hy, r - 0.2f, r * 0.9f), rect(hx - r - 1, hy - r * 0.7f, 2 * r + 2, r * 0.35f)), g);
            break;
        case Headgear::Bun:  // gathered hair with a pin
            c.inked(circle(hx + side * r * 0.5f, hy - r * 1.05f, r * 0.55f), look.hair, 0.8f);
            c.inked(capsule(hx - r * 0.9f + side * r * 0.5f, hy - r * 1.25f, hx + r * 0.9f + side * r * 0.5f, hy - r * 0.95f, r * 0.12f),
                    g, 0.5f);
            c.fill(circle(hx + r * 0.9f + side * r * 0.5f, hy - r * 0.95f, r * 0.22f), look.plume);
            break;
        case Headgear::Topknot:  // a sage's knot and a small crown of jade
            c.inked(circle(hx, hy - r * 1.1f, r * 0.45f), look.hair, 0.8f);
            c.inked(roundRect(hx - r * 0.35f, hy - r * 1.45f, r * 0.7f, r * 0.4f, r * 0.1f), g, 0.6f);
            c.fill(capsule(hx - r * 0.8f, hy - r * 1.2f, hx + r * 0.8f, hy - r * 1.2f, r * 0.07f), look.trim);
            break;
    }
}

// Builds the head in layers: hair behind, face, hair on top, eyes, patch, beard and last the gear.
// From the back there is no face, so only hair and gear are drawn.
void drawHead(Canvas& c, const FigureLook& look, Facing facing, float hx, float hy, float r) {
    if (facing == Facing::Back) {
        c.inked(circle(hx, hy, r), look.hair, 1.0f);
        if (look.female) c.fill(roundRect(hx - r * 0.8f, hy, r * 1.6f, r * 1.4f, r * 0.5f), look.hair);
    } else {
        if (look.female) {  // hair falls to the shoulders behind the face
            const float bx = facing == Facing::Side ? hx + r * 0.35f : hx;
            c.inked(roundRect(bx - r * 1.05f, hy - r * 0.6f, r * 2.1f, r * 1.9f, r * 0.6f), look.hair, 0.8f);
        }
        // The face is a full disc and the hair is laid over it below, clipped to the same circle
        // so that it cannot spill past the outline.
        c.inked(circle(hx, hy, r), lit(circle(hx, hy, r).box, look.skin, 0.15f), 1.0f);
        // Hair at the back of the head.
        if (facing == Facing::Side)
            c.fill(intersect(circle(hx, hy, r), rect(hx + r * 0.15f, hy - r, r, 2 * r)), look.hair);
        // The hairline lies 0.45 radii above the centre, clear of the eyes.
        c.fill(intersect(circle(hx, hy, r), rect(hx - r, hy - r, 2 * r, r * 0.55f)), look.hair);
        // Negative in profile, where the single eye looks left. From the front it is half the
        // distance between the two eyes.
        const float ex = facing == Facing::Side ? -r * 0.45f : r * 0.38f;
        const float ey = hy + r * 0.05f;
        if (facing == Facing::Side) {
            c.fill(circle(hx + ex, ey, r * 0.13f), pal::ink);
        } else {
            c.fill(circle(hx - ex, ey, r * 0.13f), pal::ink);
            c.fill(circle(hx + ex, ey, r * 0.13f), pal::ink);
            if (look.female) c.fill(ellipse(hx, hy + r * 0.55f, r * 0.18f, r * 0.09f), pal::red);
        }
        if (look.eyePatch) {  // over the left eye, with its strap
            c.fill(capsule(hx - r, hy - r * 0.35f, hx + r, ey + r * 0.05f, r * 0.07f), pal::ink);
            // Twice the radius of the eye and drawn after it, so the eye is fully covered. In the
            // front view this is the eye on the right of the picture, in profile the only one.
            c.fill(circle(hx + ex, ey, r * 0.26f), pal::ink);
        }
        drawBeard(c, look, facing, hx, hy, r);
    }
    drawGear(c, look, facing, hx, hy, r);
}

}  // namespace

namespace {

// Chooses an entry by hashing the number. The salt differs between features, so that two pictures
// with the same hair need not share a horse. The list's length comes from its type, so entries can
// be added freely, but that changes the picks of existing pictures. The final remainder keeps the
// index valid even if the product reaches N.
template <typename T, size_t N>
const T& pick(const T (&list)[N], unsigned n, int salt) {
    return list[static_cast<size_t>(hash01(static_cast<int>(n), salt, 0x5eed) * N) % N];
}

// The colours each army dresses in; the levy wears undyed cloth.
Color armyColour(int party, unsigned n) {
    static const Color levy[] = {pal::earthDark, pal::stoneDark, Color::rgb(0x7A6A50), Color::rgb(0x6A7060)};
    static const Color shu[] = {pal::grassDark, pal::jade, pal::jadeDark, Color::rgb(0x5E8F3A), Color::rgb(0x3F7F4F)};
    static const Color wei[] = {pal::blue, pal::blueDark, Color::rgb(0x3C4A66), Color::rgb(0x4A6A9A), Color::rgb(0x2F5F8F)};
    static const Color wu[] = {pal::red, pal::redDark, Color::rgb(0xC0502A), Color::rgb(0xA8343C)};
    static const Color lords[] = {pal::purple, pal::goldDark, Color::rgb(0xA04870), Color::rgb(0x6A4A8A), pal::wood};
    static const Color turbans[] = {pal::goldDark, Color::rgb(0xB08A30)};
    static const Color south[] = {pal::orange, pal::earthDark, Color::rgb(0x9A5A2A)};
    static const Color legends[] = {Color::rgb(0xE8E2D4), pal::gold, pal::purple, Color::rgb(0x2F7FA0), pal::redDark};
    static const Color jin[] = {Color::rgb(0x2F6F70), Color::rgb(0x3C4A66)};
    switch (party) {
        // Taken by remainder, so neighbouring numbers differ. The 4 must match the length of the
        // list.
        case 0: return levy[n % 4];
        case 1: return pick(shu, n, 1);
        case 2: return pick(wei, n, 1);
        case 3: return pick(wu, n, 1);
        case 5: return pick(turbans, n, 1);
        case 6: return pick(south, n, 1);
        case 7: return pick(legends, n, 1);
        case 8: return pick(jin, n, 1);
        default: return pick(lords, n, 1);
    }
}

// The first match wins, so the order ranks the phrases: lore that names both a halberd and a sword
// gives the halberd. When nothing matches, the usual weapon of the kind stays, except for kind 7.
Weapon heroWeapon(const RoleLore& lore, Weapon usual, int kind) {
    if (lore.says("twin swords") || lore.says("two blades")) return Weapon::TwinSwords;
    if (lore.says("crescent blade")) return Weapon::Glaive;
    if (lore.says("halberd")) return Weapon::Halberd;
    if (lore.says("serpent")) return Weapon::Serpent;
    if (lore.says("spear") || lore.says("spearman")) return Weapon::Spear;
    if (lore.says("archer") || lore.says("archers")) return Weapon::Bow;
    if (lore.says("sword") || lore.says("swordsman")) return Weapon::Sword;
    // A lord of the militia carries a sword, not a farm tool.
    if (kind == 7) return Weapon::Sword;
    return usual;
}

bool isLord(const RoleLore& lore) {
    return lore.says("emperor") || lore.says("emperors") || lore.says("lord") || lore.says("king") || lore.says("ruler");
}

// Weighs the words of one list against the other, because a text may speak of both a woman and a
// man. A tie, or lore with none of these words, gives false.
bool isFemale(const RoleLore& lore) {
    int she = 0, he = 0;
    for (const char* w : {"she", "her", "herself", "daughter", "wife", "queen", "sister", "lady", "goddess", "beauty"}) she += lore.says(w);
    for (const char* w : {"he", "his", "him", "himself", "son", "man", "brother"}) he += lore.says(w);
    return she > he;
}

}  // namespace

// Works in layers, with later ones overwriting earlier ones. Fields common to all come first;
// soldiers then return with theirs, officers get gear by stage, and heroes start from the
// officer's result and replace parts of it by what the lore says. A new rule therefore has to
// stand after the defaults it changes and before the return of the rank it is meant for.
FigureLook FigureArt::lookFor(int n, int kind, const RoleLore& lore, int stage) {
    static const Color hairs[] = {pal::hair, Color::rgb(0x5A3A24), pal::hair, Color::rgb(0x3A2A20)};
    static const Color horses[] = {pal::wood, pal::woodDark, pal::stoneLight, Color::rgb(0x3A3030), pal::earth};
    static const Color plumes[] = {pal::red, pal::gold, pal::white, pal::purple, pal::jade, pal::orange};
    static const Color metals[] = {pal::steel, pal::steelDark, Color::rgb(0xA88A5A), pal::stoneLight};
    FigureLook look;
    // An unknown kind becomes 2, a spearman on foot.
    look.kind = (kind >= 1 && kind <= 9) ? kind : 2;
    // Clamped so that the tests on look.stage below meet only 1, 2 or 3.
    look.stage = std::clamp(stage, 1, 3);
    look.rank = lore.rank;
    const unsigned u = static_cast<unsigned>(n < 0 ? -n : n);
    const bool hero = lore.rank == Rank::Hero, soldier = lore.rank == Rank::Soldier;
    const bool robes = robed(look.kind);

    // A touch of the number in the shade keeps pictures of one army apart.
    look.tunic = armyColour(lore.party < 0 ? 4 : lore.party, u).mix(pal::white, (u % 5) * 0.04f);
    look.hair = pick(hairs, u, 2);
    look.horse = pick(horses, u, 3);
    look.plume = soldier ? look.tunic.lighter(0.2f) : pick(plumes, u, 4);
    // Party 6 has one fixed skin colour. Elsewhere a hash below 0.3 gives the darker of two
    // shades.
    look.skin = lore.party == 6 ? Color::rgb(0xC89068) : (hash01(static_cast<int>(u), 5, 7) < 0.3f ? Color::rgb(0xE8BC90) : pal::skin);
    look.trim = stage >= 3 ? pal::gold : (soldier ? pal::paperDark : (u % 2 ? pal::goldLight : pal::steel));
    look.weapon = weaponOf(look.kind);
    // Heroes have this decided again below, where stage 2 is enough.
    look.cape = !soldier && look.stage >= 3;

    // The levy: a cloth cap, then plain iron; a farm fork for the militia.
    if (soldier) {
        look.gearColor = look.stage == 1 ? look.tunic.darker(0.2f) : pal::steelDark;
        // At the first stage riders wear a band and men on foot a cap; later stages make no such
        // difference.
        look.gear = look.stage == 1 ? (mounted(look.kind) ? Headgear::Band : Headgear::Cap)
                                    : (look.stage == 2 ? Headgear::Helmet : Headgear::Crested);
        look.beard = u % 3 == 0 ? Beard::Short : Beard::None;
        if (look.kind == 7) look.weapon = Weapon::Fork;
        // Replaces the gear chosen above at every stage but keeps its colour.
        if (robes) look.gear = Headgear::ScholarHat;
        return look;
    }

    // Officers: the stage in the helmet, the picture in its metal, crest and beard.
    static const Beard beards[] = {Beard::None, Beard::Short, Beard::Full, Beard::Long, Beard::None};
    // None stands in the list twice, which gives it two of the five places.
    look.beard = pick(beards, u, 6);
    look.gearColor = look.stage >= 3 ? pal::gold : pick(metals, u, 7);
    // At the third stage every third number has horns and the rest a crest.
    look.gear = look.stage == 1 ? Headgear::Band : (look.stage == 2 ? Headgear::Helmet : (u % 3 == 0 ? Headgear::Horns : Headgear::Crested));
    // Cloth, so it takes the plume's colour instead of the metal set above.
    if (look.gear == Headgear::Band) look.gearColor = look.plume;
    if (robes) {
        look.gear = Headgear::ScholarHat;
        look.gearColor = look.stage >= 2 ? pal::ink.lighter(0.2f) : look.tunic.darker(0.3f);
    }
    // Comes after the robes, so a robed officer of this party wears the turban and not the hat.
    // The same goes for the feathers of party 6.
    if (lore.party == 5) {
        look.gear = Headgear::Turban;
        look.gearColor = Color::rgb(0xE8C040);
    }
    if (lore.party == 6) {
        look.gear = Headgear::Feathers;
        look.gearColor = pal::redDark;
    }
    // Odd numbers of kind 7 trade the axe for a sword, even ones keep it.
    if (look.kind == 7 && look.weapon == Weapon::Axe && u % 2) look.weapon = Weapon::Sword;
    if (!hero) return look;

    // A hero: what the tables say of him, the same at every stage.
    look.cape = look.stage >= 2 || lore.signature;
    look.trim = look.stage >= 2 ? pal::gold : pal::goldLight;
    // Starts from the weapon chosen so far, so lore without any weapon leaves it as it is, apart
    // from kind 7.
    look.weapon = heroWeapon(lore, look.weapon, look.kind);
    look.female = isFemale(lore);
    const bool aged = lore.says("aged") || lore.says("old") || lore.says("oldest") || lore.says("seventy");
    const bool young = lore.says("young") || lore.says("youth");
    if (aged) look.hair = Color::rgb(0xDAD6CC);
    // The first match decides: a beard named in the lore beats age, and age beats youth. Only a
    // signature hero the hash left bare gets a short one added.
    if (lore.says("a beard")) look.beard = Beard::Long;
    else if (aged) look.beard = Beard::Long;
    else if (young || look.female) look.beard = Beard::None;
    else if (lore.signature && look.beard == Beard::None) look.beard = Beard::Short;
    // Needed after the chain, whose first two branches can give a long beard without asking about
    // this.
    if (look.female) look.beard = Beard::None;
    look.eyePatch = lore.says("eye");
    look.bareChest = lore.says("stripped");
    // Replaces the army's colour. It has to come after the tunic was set from the party.
    if (lore.says("white robed") || lore.says("white robes")) look.tunic = Color::rgb(0xE8E4DA);
    if (lore.says("red hare")) look.horse = Color::rgb(0xA8442A);
    // Tested after the red one, so lore that mentions both ends with the white horse.
    if (lore.says("white horse") || lore.says("white robed riders")) look.horse = Color::rgb(0xEEEAE0);

    const Color metal = look.stage >= 3 ? pal::gold : (look.stage == 2 ? pal::steel : pal::steelDark.lighter(0.2f));
    // The default for heroes. The branches below change it where the gear is of cloth, feathers,
    // jade or gold, and the helmets at the end keep it.
    look.gearColor = metal;
    // One choice from top to bottom, so the order settles conflicts: a woman who is also a ruler
    // wears the bun and not the crown, and a sorcerer in robes the topknot and not the band.
    if (lore.says("turbans") || lore.party == 5) {
        look.gear = Headgear::Turban;
        look.gearColor = Color::rgb(0xE8C040);
    } else if (lore.party == 6) {
        look.gear = Headgear::Feathers;
        look.gearColor = look.stage >= 3 ? pal::gold : pal::redDark;
    } else if (lore.says("taoist") || lore.says("sorcerer") || lore.says("physician") || lore.says("immortal")) {
        look.gear = Headgear::Topknot;
        look.gearColor = pal::jade;
    } else if (look.female) {
        look.gear = Headgear::Bun;
        look.gearColor = pal::gold;
    } else if (isLord(lore)) {
        look.gear = Headgear::Crown;
        look.gearColor = look.stage >= 2 ? pal::gold : pal::goldDark;
    } else if (robes) {
        // A silk kerchief, not the scholar's hat of the officers he would
        // otherwise be taken for.
        look.gear = Headgear::Band;
        look.gearColor = look.plume;
        // Women have been dealt with further up, so this cannot undo their missing beard.
        if (look.beard == Beard::None && !young) look.beard = Beard::Short;
    } else if (lore.signature) {
        // Shapes a crest-topped helmet of an officer does not have.
        static const Headgear champion[] = {Headgear::Plumes, Headgear::Horns, Headgear::Feathers};
        // Consecutive numbers get different shapes.
        look.gear = champion[u % 3];
    } else {
        // By the number itself, so that neighbouring pictures never share one.
        static const Headgear warrior[] = {Headgear::Crested, Headgear::Horns, Headgear::Plumes};
        look.gear = warrior[u % 3];
    }
    // Runs after the whole choice to override it. The colour is left alone, so the band takes the
    // one meant for the gear it replaces.
    if (look.bareChest && look.gear != Headgear::Turban) look.gear = Headgear::Band;
    return look;
}

// Maps a frame number to a pose: 1 to 6 walk in the three facings, 7 and 8 kneel, 9 to 11 guard,
// 12 and 13 are single swings and 14 to 25 attack. The second frame of each walking or kneeling
// pair sits one lower, since a positive bob moves the body down. Any other number gives the
// resting front pose.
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
        // Three runs of four frames: front from 14, back from 18 and side from 22. The steps are
        // drawing back, striking, following through and settling. Frame 23 is step 1 of the side
        // run, so it has swing 1, bob 1, lean 4 and stride 1.
        const int step = (frame - 14) % 4;
        p.facing = frame < 18 ? Facing::Front : (frame < 22 ? Facing::Back : Facing::Side);
        static const float swings[4] = {-1.0f, 1.0f, 0.7f, 0.1f};
        static const float bobs[4] = {-1, 1, 1, 0};
        static const float leans[4] = {-1, 4, 3, 1};
        p.swing = swings[step];
        p.bob = bobs[step];
        // A lean moves the whole body sideways, which reads as a lunge only in profile, so the
        // other facings keep 0.
        if (p.facing == Facing::Side) {
            p.lean = leans[step];
            p.stride = step == 1 ? 1.0f : (step == 2 ? 0.7f : 0.3f);
        }
    }
    return p;
}

// Paints one frame. Much of the order depends on the facing: the weapon comes before the body from
// behind and after the head otherwise, and the cape the other way round.
Canvas FigureArt::figure(const FigureLook& look, const Pose& pose) {
    Canvas c(kFrameSize, kFrameSize);
    const bool horse = mounted(look.kind);
    const Weapon weapon = look.weapon;
    // A positive lean goes to the left, the way the side view looks. Kneeling lowers the body by 6
    // and a horse raises it by 9.5: a rider in frame 13, with bob -1, has dy = -10.5.
    const float dx = -pose.lean, dy = pose.bob + (pose.kneel ? 6.0f : 0.0f) + (horse ? -9.5f : 0.0f);
    const Facing f = pose.facing;
    const Color tunic = look.tunic, cloth = robed(look.kind) ? tunic.lighter(0.25f) : tunic;
    const Color armour = look.stage >= 3 && look.rank != Rank::Soldier ? pal::gold : pal::steel;
    const Hold hold = holdFor(pose, weapon);
    // The only place where the hand gets the body's offset. Arms and weapons use held from here
    // on, and adding dx or dy again would pull them off the body.
    Hold held = {{hold.hand.x + dx, hold.hand.y + dy}, hold.angle};

    // Soft shadow on the ground.
    c.fill(ellipse(24 - pose.lean * 0.5f, 45.5f, horse ? 16.0f : 9.0f, 2.2f), pal::ink, 0.25f);

    // Before the rider, whose body and leg have to cover it.
    if (horse) drawHorse(c, look, pose, dx * 0.5f, pose.bob * 0.5f);

    // Behind the body: cape, and the weapon when the back is turned.
    const Color capeColour = look.rank == Rank::Hero ? look.plume.mix(look.tunic, 0.35f).darker(0.2f) : pal::red.darker(0.2f);
    if (look.cape && f != Facing::Back) {
        const float sx = f == Facing::Side ? 3.0f : 0.0f;
        c.inked(polygon({{dx + 18 + sx, dy + 21}, {dx + 30 + sx, dy + 21}, {dx + 33 + sx * 1.5f, dy + 38}, {dx + 15 + sx * 2, dy + 38}}),
                capeColour, 0.9f);
    }
    if (f == Facing::Back) drawWeapon(c, weapon, held, look, pose, 0.9f);

    // Legs (hidden on a horse, folded when kneeling).
    if (!horse) {
        const Color trousers = pal::ink.lighter(0.25f);
        // Here the feet move with the body, while the standing legs below end at a fixed 44.5.
        // That plants the feet, and a bob only stretches or shortens the legs.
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
        // A rider shows one leg against the horse's flank; from the front and back he has none.
        c.inked(capsule(dx + 25, dy + 31, dx + 22, dy + 38, 2.0f), pal::ink.lighter(0.25f), 0.9f);
    }

    // Body: a robe for the scholars and monks, a tunic with armour for the rest.
    const float bw = f == Facing::Side ? 10.0f : 13.0f, bx = dx + 24 - bw / 2 + (f == Facing::Side ? 0.5f : 0.0f);
    // The robe widens by 2 on each side at the hem and reaches dy + 38, over the tops of the legs,
    // which is why the legs come first.
    Shape body = robed(look.kind) && !horse
                     ? polygon({{bx + 1, dy + 20}, {bx + bw - 1, dy + 20}, {bx + bw + 2, dy + 38}, {bx - 2, dy + 38}})
                     : roundRect(bx, dy + 19.5f, bw, 15, 4);
    c.inked(body, lit(body.box, look.bareChest ? look.skin : cloth, 0.25f), 1.0f);
    if (look.bareChest) {  // stripped to the waist: a sash and the belt
        // With the body painted in skin, this sash is where the army's colour remains.
        c.fill(capsule(bx + 1, dy + 21, bx + bw - 1, dy + 28, 1.0f), cloth);
    } else if (!robed(look.kind) && look.stage >= 2 && f != Facing::Back) {
        Shape plate = roundRect(bx + 2, dy + 21, bw - 4, 8, 2.5f);
        c.inked(plate, lit(plate.box, armour, 0.3f), 0.7f, pal::inkSoft);
    }
    c.fill(rect(bx + 0.5f, dy + 29.5f, bw - 1, 1.6f), look.trim);
    // From behind the cape lies over the body and belt, so it waits until both are painted.
    if (look.cape && f == Facing::Back) c.inked(roundRect(bx - 1, dy + 20, bw + 2, 17, 3), capeColour, 0.9f);

    // The shield of the swordsmen.
    const bool shield = look.kind == 5;
    if (shield && f == Facing::Back) c.inked(circle(dx + 18, dy + 27, 5.5f), lit({dx + 13, dy + 22, dx + 23, dy + 32}, pal::wood, 0.3f), 0.9f);

    // Arms: the free arm hangs, the weapon arm reaches the hand.
    const Color sleeve = cloth.darker(0.08f);
    if (f == Facing::Side) {
        // Drawn before the arm and the first sword, a little lower and turned by 0.5, so that it
        // shows behind them.
        if (weapon == Weapon::TwinSwords) drawWeapon(c, Weapon::Sword, {{held.hand.x + 3, held.hand.y + 2}, held.angle + 0.5f}, look, pose, 0.9f);
        c.inked(capsule(dx + 25, dy + 22, held.hand.x, held.hand.y, 1.9f), sleeve, 0.9f);
        c.inked(circle(held.hand.x, held.hand.y, 1.7f), look.skin, 0.7f);
    } else {
        // Mirrors both arms in the back view with the same sign holdFor uses. The two must agree,
        // or the arm would cross the body to reach the hand.
        const float side = f == Facing::Front ? 1.0f : -1.0f;
        const Point shoulder = {dx + 24 + side * 6, dy + 22};
        const Point free = {dx + 24 - side * 6.5f, dy + 22};
        const Point freeHand = weapon == Weapon::Bow ? Point{free.x - side * 2, free.y + 6} : Point{free.x - side * 1.5f, free.y + 9};
        c.inked(capsule(free.x, free.y, freeHand.x, freeHand.y, 1.9f), sleeve, 0.9f);
        c.inked(circle(freeHand.x, freeHand.y, 1.7f), look.skin, 0.7f);
        c.inked(capsule(shoulder.x, shoulder.y, held.hand.x, held.hand.y, 1.9f), sleeve, 0.9f);
        c.inked(circle(held.hand.x, held.hand.y, 1.7f), look.skin, 0.7f);
        // From the front the bow belongs in the free hand while the other one draws. This has to
        // follow the weapon arm, which still needed the old point; the later call to drawWeapon
        // then uses the new one.
        if (weapon == Weapon::Bow) held = {freeHand, 0};
        // The second of a pair of swords, held low in the free hand.
        if (weapon == Weapon::TwinSwords && f == Facing::Front) drawWeapon(c, Weapon::Sword, {freeHand, -side * 2.4f}, look, pose, 0.9f);
    }

    // Head, then what is held in front.
    const float hx = dx + (f == Facing::Side ? 23.0f : 24.0f), hy = dy + 13.5f + (pose.kneel ? 1.0f : 0.0f);
    drawHead(c, look, f, hx, hy, 6.2f);
    // After the head, so that a raised weapon passes in front of the face. The back view has
    // already drawn its own.
    if (f != Facing::Back) drawWeapon(c, weapon, held, look, pose, 0.9f);
    if (shield && f != Facing::Back) {
        // Guarding lifts the shield by 4. Drawn last on the body, it covers the arm and whatever
        // of the weapon crosses it.
        const float sx = f == Facing::Side ? dx + 17.0f : dx + 17.5f, sy = dy + (pose.guard ? 24.0f : 28.0f);
        Shape s = circle(sx, sy, 5.5f);
        c.inked(s, lit(s.box, pal::wood, 0.3f), 0.9f);
        c.fill(ring(sx, sy, 3.5f, 1.2f), look.trim);
        c.fill(circle(sx, sy, 1.2f), armour);
    }
    if (horse && f == Facing::Front) drawHorseHeadFront(c, look, dx * 0.5f, pose.bob * 0.5f);
    return c;
}

// A front portrait from the same look, so it matches the figures of its stage. It has its own
// shoulders, but passes a radius of 9.5 to drawHead where figure passes 6.2, and face, hair and
// gear grow with it.
Canvas FigureArt::head(const FigureLook& look) {
    Canvas c(kHeadSize, kHeadSize);
    const float cx = kHeadSize / 2.0f;
    // First, so that only the edges show round the shoulders, which are narrower by 2 on each
    // side.
    if (look.cape) c.inked(roundRect(cx - 17, 27, 34, 18, 6), look.plume.mix(look.tunic, 0.35f).darker(0.2f), 1.0f);
    Shape shoulders = roundRect(cx - 15, 29, 30, 16, 7);
    const Color cloth = look.bareChest ? look.skin : (robed(look.kind) ? look.tunic.lighter(0.25f) : look.tunic);
    c.inked(shoulders, lit(shoulders.box, cloth, 0.25f), 1.0f);
    if (look.bareChest) {
        c.fill(capsule(cx - 12, 31, cx + 10, 39, 1.6f), look.tunic);
    } else if (!robed(look.kind) && look.stage >= 2) {
        c.inked(roundRect(cx - 12, 32, 24, 8, 3), lit({cx - 12, 32, cx + 12, 40}, look.stage >= 3 ? pal::gold : pal::steel, 0.3f),
                0.7f, pal::inkSoft);
    }
    c.fill(rect(cx - 14, 38, 28, 1.6f), look.trim);
    drawHead(c, look, Facing::Front, cx, 20.5f, 9.5f);
    return c;
}

// Holds the stages one after another, each with its full run of frames. For n = 7 the sheet is
// role07, and stage 2, frame 13 is 0702_13.png. The look depends on the stage alone, so it is made
// once and shared by that stage's frames.
Sheet FigureArt::roleSheet(int n, int kind, const RoleLore& lore) {
    char sheetName[16];
    std::snprintf(sheetName, sizeof sheetName, "role%02d", n);
    Sheet sheet{sheetName, {}};
    for (int stage = 1; stage <= 3; ++stage) {
        const FigureLook look = lookFor(n, kind, lore, stage);
        for (int frame = 1; frame <= kFrames; ++frame) {
            char name[32];
            std::snprintf(name, sizeof name, "%02d%02d_%02d.png", n, stage, frame);
            sheet.frames.push_back({name, figure(look, poseOf(frame))});
        }
    }
    return sheet;
}

// One picture for each stage, in order. Number 7 at stage 2 is hd0702_01.png; the ending 01 is
// fixed because a head has a single frame.
std::vector<Picture> FigureArt::heads(int n, int kind, const RoleLore& lore) {
    std::vector<Picture> out;
    for (int stage = 1; stage <= 3; ++stage) {
        char name[32];
        std::snprintf(name, sizeof name, "hd%02d%02d_01.png", n, stage);
        out.push_back({name, head(lookFor(n, kind, lore, stage))});
    }
    return out;
}

}  // namespace artgen
