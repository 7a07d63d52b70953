// Geometry helpers: rectangle tests and affine transform algebra.
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Compares points and sizes within a tolerance, tests and combines rectangles, and builds, joins
// and inverts affine transforms. Rectangles include their minimum edges but not their maximum
// ones, so two that share an edge do not overlap and no point lies in both. A transform takes x to
// a*x + c*y + tx and y to b*x + d*y + ty.
float Vec2::length() const { return std::sqrt(x * x + y * y); }

// Each axis is compared on its own, and a difference of exactly epsilon still counts as equal.
bool Vec2::fuzzyEquals(const Vec2& o, float epsilon) const {
    return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
}

bool Size::fuzzyEquals(const Size& o, float epsilon) const {
    return std::fabs(width - o.width) <= epsilon && std::fabs(height - o.height) <= epsilon;
}

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x < getMaxX() && p.y >= getMinY() && p.y < getMaxY();
}

bool Rect::intersectsRect(const Rect& o) const {
    return getMinX() < o.getMaxX() && o.getMinX() < getMaxX() && getMinY() < o.getMaxY() &&
           o.getMinY() < getMaxY();
}

Rect Rect::intersection(const Rect& o) const {
    if (!intersectsRect(o)) return {};
    // (0, 0, 4, 4) and (2, 1, 4, 4) give the corners (2, 1) and (4, 4), so the result is (2, 1, 2,
    // 3).
    float x0 = std::max(getMinX(), o.getMinX());
    float y0 = std::max(getMinY(), o.getMinY());
    float x1 = std::min(getMaxX(), o.getMaxX());
    float y1 = std::min(getMaxY(), o.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

// An empty rectangle still counts by its position: one of zero size at the origin joined with (5,
// 5, 1, 1) gives (0, 0, 6, 6).
Rect Rect::unionWith(const Rect& o) const {
    float x0 = std::min(getMinX(), o.getMinX());
    float y0 = std::min(getMinY(), o.getMinY());
    float x1 = std::max(getMaxX(), o.getMaxX());
    float y1 = std::max(getMaxY(), o.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::translation(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

AffineTransform AffineTransform::scaling(float sx, float sy) {
    AffineTransform t;
    t.a = sx;
    t.d = sy;
    return t;
}

// Under rotation any corner can become the outermost, so all four are mapped and their bounding
// box is returned. A quarter turn (a = 0, b = 1, c = -1, d = 0) takes (0, 0, 2, 1) to (-1, 0, 1,
// 2).
Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::inverse() const {
    double det = double(a) * d - double(b) * c;
    // A transform that flattens the plane has no inverse; the caller gets a default transform and
    // no error.
    if (det == 0) return {};
    double inv = 1.0 / det;
    AffineTransform r;
    r.a = float(d * inv);
    r.b = float(-b * inv);
    r.c = float(-c * inv);
    r.d = float(a * inv);
    // The offset is undone in the inverted axes: scale 2 with tx = 6 has det 4, and (0 - 2 * 6) /
    // 4 gives -3.
    r.tx = float((double(c) * ty - double(d) * tx) * inv);
    r.ty = float((double(b) * tx - double(a) * ty) * inv);
    return r;
}

// The right-hand transform acts first. translation(10, 0) * scaling(2, 2) takes x = 3 to 16, and
// the other order takes it to 26.
AffineTransform operator*(const AffineTransform& o, const AffineTransform& i) {
    AffineTransform r;
    r.a = o.a * i.a + o.c * i.b;
    r.b = o.b * i.a + o.d * i.b;
    r.c = o.a * i.c + o.c * i.d;
    r.d = o.b * i.c + o.d * i.d;
    r.tx = o.a * i.tx + o.c * i.ty + o.tx;
    r.ty = o.b * i.tx + o.d * i.ty + o.ty;
    return r;
}

}  // namespace engine
