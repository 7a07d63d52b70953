// Distance functions of the basic shapes and their combinations.
#include "artgen/Shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace artgen {

// Builds shapes as a distance closure paired with a box that encloses its inside. The basic shapes
// compute both from their measurements, while the combinations move their operands' closures into
// a new one and derive the new box from the old ones. Evaluating a combined shape therefore calls
// down through its parts at each point. A change to a distance formula must keep the box in step
// with it.
Box Box::joined(const Box& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

Shape circle(float cx, float cy, float r) {
    return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, {cx - r, cy - r, cx + r, cy + r}};
}

Shape ellipse(float cx, float cy, float rx, float ry) {
    // Scaled circle distance: exact on the axes, close enough elsewhere for
    // shapes this small.
    const float k = std::min(rx, ry);
    return {[=](float x, float y) {
                const float u = (x - cx) / rx, v = (y - cy) / ry;
                // The smaller radius turns the relative distance back into pixels. With rx 10 and
                // ry 5, a point 2 below the rim gives 0.4 * 5 = 2, but one 2 to the right gives
                // 0.2 * 5 = 1, so values along the longer axis come out smaller. Both radii must
                // be non-zero.
                return (std::sqrt(u * u + v * v) - 1.0f) * k;
            },
            {cx - rx, cy - ry, cx + rx, cy + ry}};
}

Shape roundRect(float x, float y, float w, float h, float radius) {
    const float hx = w / 2, hy = h / 2, cx = x + hx, cy = y + hy;
    // A radius beyond half the shorter side is cut down: 40 x 10 with radius 8 uses 5, which gives
    // fully round ends.
    const float r = std::min({radius, hx, hy});
    return {[=](float px, float py) {
                const float qx = std::abs(px - cx) - hx + r, qy = std::abs(py - cy) - hy + r;
                const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                // Past a corner centre on both axes, hypot measures to that centre; elsewhere the
                // larger of qx and qy decides. The min term supplies the negative depth inside:
                // the middle of a sharp 20 x 10 rectangle has qx -10 and qy -5, so the result is
                // -5.
                return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
            },
            {x, y, x + w, y + h}};
}

Shape rect(float x, float y, float w, float h) { return roundRect(x, y, w, h, 0); }

Shape capsule(float ax, float ay, float bx, float by, float r) { return taper(ax, ay, r, bx, by, r); }

Shape taper(float ax, float ay, float ra, float bx, float by, float rb) {
    const float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    Box box{std::min(ax - ra, bx - rb), std::min(ay - ra, by - rb), std::max(ax + ra, bx + rb),
            std::max(ay + ra, by + rb)};
    return {[=](float x, float y) {
                const float px = x - ax, py = y - ay;
                // t is the nearest place on the axis, held between the two ends. When the ends
                // coincide it stays 0, which leaves a circle of radius ra.
                const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
                // The radius is blended at the same t: from radius 4 at (0,0) to radius 2 at
                // (10,0), the point (5,6) has t 0.5 and radius 3, so it lies 3 outside.
                return std::hypot(px - dx * t, py - dy * t) - (ra + (rb - ra) * t);
            },
            box};
}

Shape polygon(std::vector<Point> pts) {
    // Needs at least one point, since the box starts from the first.
    Box box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const Point& p : pts) box = box.joined({p.x, p.y, p.x, p.y});
    return {[pts = std::move(pts)](float x, float y) {
                float best = 1e9f;
                bool inside = false;
                // j starts at the last point, so the outline closes itself without a repeated
                // first point.
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const Point a = pts[j], b = pts[i];
                    const float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
                    const float len2 = ex * ex + ey * ey;
                    const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
                    best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
                    // Even-odd test: each edge crossed to the right of the point flips the state,
                    // so areas covered twice count as outside. Comparing with > on both ends
                    // counts a shared corner once and skips level edges, so ey is never zero in
                    // the division.
                    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) inside = !inside;
                }
                return inside ? -best : best;
            },
            box};
}

Shape ring(float cx, float cy, float r, float width) {
    // The width is centred on r: radius 10 and width 4 cover 8 to 12 from the centre.
    const float h = width / 2;
    return {[=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - h; },
            {cx - r - h, cy - r - h, cx + r + h, cy + r + h}};
}

Shape unite(Shape a, Shape b) {
    Box box = a.box.joined(b.box);
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](float x, float y) { return std::min(a(x, y), b(x, y)); },
            box};
}

Shape subtract(Shape a, Shape b) {
    Box box = a.box;
    // Negating b swaps its inside and outside: 3 deep in a and 1 deep in b gives max(-3, 1) = 1,
    // outside. Cutting can only remove area, so a's box still encloses the result.
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](float x, float y) { return std::max(a(x, y), -b(x, y)); },
            box};
}

Shape intersect(Shape a, Shape b) {
    // Boxes that don't overlap leave x0 > x1 or y0 > y1 here, so the width or height can be
    // negative.
    Box box{std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0), std::min(a.box.x1, b.box.x1),
            std::min(a.box.y1, b.box.y1)};
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](float x, float y) { return std::max(a(x, y), b(x, y)); },
            box};
}

Shape inflate(Shape s, float d) {
    // Shrinking keeps the old box, which is larger than needed but still encloses the shape.
    Box box = s.box.grown(std::max(d, 0.0f));
    return {[f = std::move(s.sdf), d](float x, float y) { return f(x, y) - d; }, box};
}

Shape moved(Shape s, float dx, float dy) {
    Box box{s.box.x0 + dx, s.box.y0 + dy, s.box.x1 + dx, s.box.y1 + dy};
    return {[f = std::move(s.sdf), dx, dy](float x, float y) { return f(x - dx, y - dy); }, box};
}

Shape mirroredX(Shape s, float axis) {
    // Mirroring swaps left and right, so the old x1 gives the new x0: around axis 50, a box from
    // 10 to 30 becomes 70 to 90.
    Box box{2 * axis - s.box.x1, s.box.y0, 2 * axis - s.box.x0, s.box.y1};
    return {[f = std::move(s.sdf), axis](float x, float y) { return f(2 * axis - x, y); }, box};
}

}  // namespace artgen
