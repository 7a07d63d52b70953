// A backend that paints quads into an RGBA image on the CPU: nearest-texel
// sampling and straight-alpha source-over blending, so that copying a picture
// at scale 1 reproduces its pixels exactly. Used to draw sprites into images
// and for headless screenshots.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Backend.h"
#include "engine/Image.h"

namespace engine {

class SoftwareCanvas : public Backend {
public:
    SoftwareCanvas(int width, int height);

    Size getFrameSize() const override { return {float(width_), float(height_)}; }
    void beginFrame(const Color4B& clear) override;
    void drawQuad(const Quad& quad) override;
    void pushClip(const Rect& windowRect) override;
    void popClip() override;
    void endFrame() override {}
    bool readPixels(Image& out) override;
    bool pollEvent(InputEvent&) override { return false; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    struct Box {
        int x0, y0, x1, y1;  // half-open pixel box
    };
    void blend(uint8_t* dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a) const;

    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    std::vector<Box> clips_;
};

}  // namespace engine
