// CPU painting of quads.
#include "SoftwareCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Texture.h"

namespace engine {

// Paints quads into a straight-alpha RGBA buffer, four bytes per pixel, row by row. beginFrame
// fills the buffer and empties the clip stack; drawQuad then limits each quad to the buffer and
// the top clip, and hands every covered pixel to blend. Each clip is intersected with the one
// below when pushed, so the top entry alone describes the whole nesting.
SoftwareCanvas::SoftwareCanvas(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(size_t(width_) * size_t(height_) * 4, 0) {}

void SoftwareCanvas::beginFrame(const Color4B& clear) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = clear.r;
        pixels_[i + 1] = clear.g;
        pixels_[i + 2] = clear.b;
        pixels_[i + 3] = clear.a;
    }
    clips_.clear();
}

void SoftwareCanvas::pushClip(const Rect& r) {
    // Edges are rounded outwards to whole pixels: 1.2 to 3.5 becomes the half-open range 1 to 4.
    Box box{int(std::floor(r.getMinX())), int(std::floor(r.getMinY())), int(std::ceil(r.getMaxX())),
            int(std::ceil(r.getMaxY()))};
    if (!clips_.empty()) {
        const Box& c = clips_.back();
        // Clips that don't overlap give a box with x0 >= x1 or y0 >= y1, for which drawQuad paints
        // nothing.
        box = {std::max(box.x0, c.x0), std::max(box.y0, c.y0), std::min(box.x1, c.x1), std::min(box.y1, c.y1)};
    }
    clips_.push_back(box);
}

void SoftwareCanvas::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

bool SoftwareCanvas::readPixels(Image& out) { return out.initWithRgba(width_, height_, pixels_); }

void SoftwareCanvas::blend(uint8_t* dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a) const {
    if (a == 0) return;
    // An opaque source, or a fully transparent destination, needs no mixing, and the source is
    // copied.
    if (a == 255 || dst[3] == 0) {
        dst[0] = r;
        dst[1] = g;
        dst[2] = b;
        dst[3] = a;
        return;
    }
    // Straight alpha "over": outA = sa + da(1 - sa); outC = (sc sa + dc da (1 - sa)) / outA.
    const float sa = a / 255.0f;
    const float da = dst[3] / 255.0f;
    // As a is above 0 here, oa is too, and mix can divide by it. Source 200 at alpha 128 over an
    // opaque 100 gives 150.
    const float oa = sa + da * (1 - sa);
    auto mix = [&](uint8_t s, uint8_t d) {
        return uint8_t(std::lround((s * sa + d * da * (1 - sa)) / oa));
    };
    dst[0] = mix(r, dst[0]);
    dst[1] = mix(g, dst[1]);
    dst[2] = mix(b, dst[2]);
    dst[3] = uint8_t(std::lround(oa * 255));
}

void SoftwareCanvas::drawQuad(const Quad& q) {
    if (width_ == 0 || height_ == 0 || q.color.a == 0) return;
    // The quad is a parallelogram: origin corner 0, edges towards 1 and 3.
    const double ox = q.corners[0].x, oy = q.corners[0].y;
    const double ux = q.corners[1].x - ox, uy = q.corners[1].y - oy;
    const double vx = q.corners[3].x - ox, vy = q.corners[3].y - oy;
    const double det = ux * vy - uy * vx;
    // Edges that are parallel or have no length enclose no area, and det is a divisor below.
    if (std::fabs(det) < 1e-12) return;

    double minX = ox, maxX = ox, minY = oy, maxY = oy;
    for (const Vec2& c : q.corners) {
        minX = std::min(minX, double(c.x));
        maxX = std::max(maxX, double(c.x));
        minY = std::min(minY, double(c.y));
        maxY = std::max(maxY, double(c.y));
    }
    Box box{std::max(0, int(std::floor(minX))), std::max(0, int(std::floor(minY))),
            std::min(width_, int(std::ceil(maxX))), std::min(height_, int(std::ceil(maxY)))};
    if (!clips_.empty()) {
        const Box& c = clips_.back();
        box = {std::max(box.x0, c.x0), std::max(box.y0, c.y0), std::min(box.x1, c.x1), std::min(box.y1, c.y1)};
    }
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return;

    const Texture* tex = q.texture;
    const bool textured = tex && !tex->isEmpty();
    // A null texture means a flat colour, but a texture without pixels draws nothing.
    if (tex && !textured) return;
    const int tw = textured ? tex->getPixelsWide() : 0;
    const int th = textured ? tex->getPixelsHigh() : 0;
    const double u0 = q.uv[0].x, v0 = q.uv[0].y;
    const double du_a = q.uv[1].x - u0, dv_a = q.uv[1].y - v0;
    const double du_b = q.uv[3].x - u0, dv_b = q.uv[3].y - v0;
    const uint8_t* texels = textured ? tex->getPixels().data() : nullptr;

    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            // Coverage is tested at the pixel's centre. Solving p = a * u + b * v gives its place
            // along the two edges: with u = (4, 0), v = (0, 2) and origin 0, pixel (1, 1) has a =
            // 0.375 and b = 0.75.
            const double px = x + 0.5 - ox, py = y + 0.5 - oy;
            const double a = (px * vy - py * vx) / det;
            const double b = (ux * py - uy * px) / det;
            // The upper bounds are excluded, so a centre lying on the edge where one quad ends and
            // the next begins isn't painted by both.
            if (a < 0 || a >= 1 || b < 0 || b >= 1) continue;
            uint8_t* dst = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
            if (!textured) {
                blend(dst, q.color.r, q.color.g, q.color.b, q.color.a);
                continue;
            }
            const double u = u0 + a * du_a + b * du_b;
            const double v = v0 + a * dv_a + b * dv_b;
            // A coordinate of 1 would give index tw, one past the last texel, so it is clamped to
            // tw - 1.
            const int tx = std::clamp(int(std::floor(u * tw)), 0, tw - 1);
            const int ty = std::clamp(int(std::floor(v * th)), 0, th - 1);
            const uint8_t* s = &texels[(size_t(ty) * size_t(tw) + size_t(tx)) * 4];
            // Adding 127 rounds the division to nearest, and a factor of 255 leaves the channel
            // unchanged.
            auto mod = [](uint8_t c, uint8_t m) { return uint8_t((unsigned(c) * m + 127) / 255); };
            blend(dst, mod(s[0], q.color.r), mod(s[1], q.color.g), mod(s[2], q.color.b), mod(s[3], q.color.a));
        }
    }
}

}  // namespace engine
