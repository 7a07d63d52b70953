// Rasterising shapes by their distance functions, and compositing canvases.
#include "artgen/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Image.h"

namespace artgen {

// Turns shapes into pixels: a shape gives its signed distance at a pixel's centre, and that
// becomes coverage. stroke and inked wrap the distance function and hand over to fill, which, like
// wash, ends in blend. Pixels are stored premultiplied, so fromRgba and setPixel multiply by alpha
// on the way in, and at and rgba divide by it on the way out. A new canvas starts fully
// transparent.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Color{0, 0, 0, 0}) {}

Canvas Canvas::fromRgba(int width, int height, const std::vector<uint8_t>& rgba) {
    Canvas c(width, height);
    // Data of the wrong length gives a transparent canvas of the requested size.
    if (rgba.size() != c.pixels_.size() * 4) return c;
    for (size_t i = 0; i < c.pixels_.size(); ++i) {
        const float a = rgba[i * 4 + 3] / 255.0f;
        c.pixels_[i] = {rgba[i * 4] / 255.0f * a, rgba[i * 4 + 1] / 255.0f * a, rgba[i * 4 + 2] / 255.0f * a, a};
    }
    return c;
}

void Canvas::blend(int x, int y, Color c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0) return;
    // No bounds check here: callers must pass a pixel inside the canvas, as the loops in fill and
    // wash do.
    Color& d = pixels_[static_cast<size_t>(y) * width_ + x];
    const float k = 1 - a;
    // The new colour is straight, so it is multiplied by a here; the old one already is. White at
    // half coverage over opaque black gives 0.5 grey with alpha 1.
    d = {c.r * a + d.r * k, c.g * a + d.g * k, c.b * a + d.b * k, a + d.a * k};
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity) {
    // One pixel of margin for the soft edge, then cut to the canvas. A box wholly outside leaves
    // an empty range and nothing is painted.
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.box.x0 - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.box.y0 - 1)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(shape.box.x1 + 1)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(shape.box.y1 + 1)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // A centre exactly on the edge gets 0.5, one half a pixel inside gets 1, one half a
            // pixel outside gets 0.
            const float coverage = std::clamp(0.5f - shape.distance(px, py), 0.0f, 1.0f);
            if (coverage > 0) blend(x, y, paint(px, py), coverage * opacity);
        }
    }
}

void Canvas::stroke(const Shape& shape, float width, Color color, float opacity) {
    const float h = width / 2;
    // Measures from the edge instead of the inside: with width 4, distances from -2 to 2 count as
    // inside.
    Shape band{[&shape, h](float x, float y) { return std::abs(shape.distance(x, y)) - h; }, shape.box.grown(h)};
    fill(band, color, opacity);
}

void Canvas::inked(const Shape& shape, const Paint& paint, float rim, Color ink) {
    if (rim > 0) {
        // The ink is a whole larger shape beneath, not a ring, so a see-through paint lets it
        // show.
        Shape outer{[&shape, rim](float x, float y) { return shape.distance(x, y) - rim; }, shape.box.grown(rim)};
        fill(outer, ink);
    }
    fill(shape, paint);
}

void Canvas::clip(const Shape& shape) {
    // Visits the whole canvas, not just the shape's box, because what lies outside has to be
    // cleared.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const float coverage = std::clamp(0.5f - shape.distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            Color& c = pixels_[static_cast<size_t>(y) * width_ + x];
            c = {c.r * coverage, c.g * coverage, c.b * coverage, c.a * coverage};
        }
}

void Canvas::wash(const Paint& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) blend(x, y, paint(x + 0.5f, y + 0.5f), 1.0f);
}

void Canvas::draw(const Canvas& src, int x, int y, float opacity) {
    for (int sy = 0; sy < src.height_; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < src.width_; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= width_) continue;
            const Color s = src.pixels_[static_cast<size_t>(sy) * src.width_ + sx];
            const float a = s.a * opacity;
            if (a <= 0) continue;
            Color& d = pixels_[static_cast<size_t>(dy) * width_ + dx];
            const float k = 1 - a;
            // The source is premultiplied already, so its colour is scaled by opacity alone; using
            // a would apply its alpha twice.
            d = {s.r * opacity + d.r * k, s.g * opacity + d.g * k, s.b * opacity + d.b * k, a + d.a * k};
        }
    }
}

Canvas Canvas::flippedX() const {
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.pixels_[static_cast<size_t>(y) * width_ + x] = pixels_[static_cast<size_t>(y) * width_ + (width_ - 1 - x)];
    return out;
}

Canvas Canvas::cropped(int x, int y, int w, int h) const {
    // Parts of the rectangle that lie outside the source stay transparent.
    Canvas out(w, h);
    for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx)
            if (x + sx >= 0 && x + sx < width_ && y + sy >= 0 && y + sy < height_)
                out.pixels_[static_cast<size_t>(sy) * w + sx] =
                    pixels_[static_cast<size_t>(y + sy) * width_ + (x + sx)];
    return out;
}

Canvas Canvas::scaled(int w, int h) const {
    Canvas out(w, h);
    const float fx = static_cast<float>(width_) / w, fy = static_cast<float>(height_) / h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Whole source columns, at least one, so enlarging repeats pixels. From 10 to 4 wide,
            // x = 0 averages columns 0 and 1, x = 1 columns 2 to 4.
            const int sx0 = static_cast<int>(x * fx), sx1 = std::max(sx0 + 1, static_cast<int>((x + 1) * fx));
            const int sy0 = static_cast<int>(y * fy), sy1 = std::max(sy0 + 1, static_cast<int>((y + 1) * fy));
            Color sum{0, 0, 0, 0};
            int n = 0;
            for (int sy = sy0; sy < std::min(sy1, height_); ++sy)
                for (int sx = sx0; sx < std::min(sx1, width_); ++sx, ++n) {
                    const Color& c = pixels_[static_cast<size_t>(sy) * width_ + sx];
                    // Summing premultiplied values keeps transparent pixels from darkening the
                    // edges.
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            if (n > 0) out.pixels_[static_cast<size_t>(y) * w + x] = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        }
    }
    return out;
}

void Canvas::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

Color Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const Color& c = pixels_[static_cast<size_t>(y) * width_ + x];
    // Avoids a division by zero below.
    if (c.a <= 0) return {0, 0, 0, 0};
    return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

std::vector<uint8_t> Canvas::rgba() const {
    std::vector<uint8_t> out(pixels_.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Color& c = pixels_[i];
        const uint8_t a = byte(c.a);
        if (a == 0) continue;  // fully transparent pixels stay 0,0,0,0 so they compress well
        out[i * 4 + 0] = byte(c.r / c.a);
        out[i * 4 + 1] = byte(c.g / c.a);
        out[i * 4 + 2] = byte(c.b / c.a);
        out[i * 4 + 3] = a;
    }
    return out;
}

std::vector<uint8_t> Canvas::png() const {
    engine::Image image;
    // A failure shows as an empty result.
    if (!image.initWithRgba(width_, height_, rgba())) return {};
    return image.encodePng();
}

}  // namespace artgen
