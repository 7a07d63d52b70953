// How a shape is coloured: a colour per point. Flat colours, gradients, the
// soft top-left light of the pack's style, and deterministic noise for texture.
#pragma once

#include <functional>

#include "artgen/Color.h"
#include "artgen/Shape.h"

namespace artgen {

using Paint = std::function<Color(float x, float y)>;

Paint solid(Color c);
// From c0 at y0 to c1 at y1 (clamped outside).
Paint vertical(float y0, Color c0, float y1, Color c1);
Paint horizontal(float x0, Color c0, float x1, Color c1);
Paint radial(float cx, float cy, float r, Color inner, Color outer);
// The house shading: lighter towards the top-left of the box, darker towards
// the bottom-right, by about `amount`.
Paint lit(const Box& box, Color base, float amount = 0.22f);
// The base paint with grain: brightness varies by up to `amount`.
Paint grained(Paint base, float amount, float scale, unsigned seed);

// Smooth value noise in 0..1 and its fractal sum, the same for the same
// arguments on every run.
float noise(float x, float y, unsigned seed);
float fractalNoise(float x, float y, unsigned seed, int octaves = 4);
// A hash in 0..1 for integer arguments (placement of details).
float hash01(int a, int b, unsigned seed);

}  // namespace artgen
