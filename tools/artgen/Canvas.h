// A small raster: an RGBA picture that shapes are painted into, anti-aliased,
// with outlines in the house ink. Every generated picture is drawn here.
#pragma once

#include <cstdint>
#include <vector>

#include "artgen/Color.h"
#include "artgen/Paint.h"
#include "artgen/Shape.h"

namespace artgen {

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    // From RGBA8 bytes, top row first (w * h * 4 of them).
    static Canvas fromRgba(int width, int height, const std::vector<uint8_t>& rgba);

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints the inside of the shape (edges anti-aliased over one pixel).
    void fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    void fill(const Shape& shape, Color color, float opacity = 1.0f) { fill(shape, solid(color), opacity); }
    // Paints a band of the given width centred on the shape's edge.
    void stroke(const Shape& shape, float width, Color color, float opacity = 1.0f);
    // The house way of drawing a part: an ink rim, then the paint inside it.
    void inked(const Shape& shape, const Paint& paint, float rim = 1.0f, Color ink = pal::ink);
    void inked(const Shape& shape, Color color, float rim = 1.0f, Color ink = pal::ink) {
        inked(shape, lit(shape.box, color), rim, ink);
    }
    // Keeps only what lies inside the shape (alpha times coverage).
    void clip(const Shape& shape);
    // Paints every pixel.
    void wash(const Paint& paint);

    // Composites another canvas with its top-left at (x, y).
    void draw(const Canvas& src, int x, int y, float opacity = 1.0f);
    Canvas flippedX() const;
    Canvas cropped(int x, int y, int w, int h) const;
    // A copy scaled by an integer-free factor with box filtering (downsizing).
    Canvas scaled(int w, int h) const;
    // Each colour remapped (used for disabled and pressed forms).
    template <typename F>
    Canvas mapped(F f) const {
        Canvas out = *this;
        for (Color& c : out.pixels_) {
            if (c.a <= 0) continue;
            Color s{c.r / c.a, c.g / c.a, c.b / c.a, c.a};
            s = f(s);
            c = {s.r * s.a, s.g * s.a, s.b * s.a, s.a};
        }
        return out;
    }

    // Replaces one pixel (straight alpha); outside the canvas nothing happens.
    void setPixel(int x, int y, Color c);
    // Straight-alpha colour of a pixel (transparent outside).
    Color at(int x, int y) const;
    // RGBA8, top row first, for the engine's Image.
    std::vector<uint8_t> rgba() const;
    std::vector<uint8_t> png() const;

private:
    void blend(int x, int y, Color c, float coverage);

    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;  // premultiplied
};

}  // namespace artgen
