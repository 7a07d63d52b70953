// Shapes as signed distance functions (negative inside, in pixels) with a
// bounding box, so the canvas can draw them anti-aliased and outlined alike.
#pragma once

#include <functional>
#include <vector>

namespace artgen {

struct Point {
    float x = 0, y = 0;
};

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Box grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    Box joined(const Box& o) const;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

struct Shape {
    std::function<float(float, float)> sdf;
    Box box;

    float distance(float x, float y) const { return sdf(x, y); }
};

// Coordinates run right and down from the top-left corner of the canvas.
Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape rect(float x, float y, float w, float h);
Shape roundRect(float x, float y, float w, float h, float radius);
// A line with round ends; taper() lets the radius change along it.
Shape capsule(float ax, float ay, float bx, float by, float r);
Shape taper(float ax, float ay, float ra, float bx, float by, float rb);
Shape polygon(std::vector<Point> points);
Shape ring(float cx, float cy, float r, float width);

Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
// Grows (d > 0) or shrinks the shape by d pixels.
Shape inflate(Shape s, float d);
Shape moved(Shape s, float dx, float dy);
// Mirrors around the vertical line x = axis.
Shape mirroredX(Shape s, float axis);

}  // namespace artgen
