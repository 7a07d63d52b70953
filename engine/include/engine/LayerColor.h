// A layer filled with one colour (for example a dimmed backdrop behind a dialog).
#pragma once

#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    LayerColor() = default;
    // Covers the whole design area unless a size is given.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, const Size& size);
    bool initWithColor(const Color4B& color, const Size& size);
    const char* getClassName() const override { return "LayerColor"; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;

};

}  // namespace engine
