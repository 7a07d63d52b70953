// A solid-colour layer.
#include "engine/LayerColor.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

// Fills the layer's content rectangle with one colour. The given colour is split on the way in:
// red, green and blue become the node's colour, alpha its opacity.
LayerColor* LayerColor::create(const Color4B& color) {
    return create(color, Director::getInstance()->getWinSize());
}

LayerColor* LayerColor::create(const Color4B& color, const Size& size) {
    return createAutoreleasedWith<LayerColor>(&LayerColor::initWithColor, color, size);
}

bool LayerColor::initWithColor(const Color4B& color, const Size& size) {
    Layer::init();
    // Must follow Layer::init, which sets the content size to the window's.
    setContentSize(size);
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    const Size& size = getContentSize();
    // Alpha is the opacity passed in, not the node's own getOpacity().
    renderer.drawSolidRect(Rect(0, 0, size.width, size.height), nodeToWorld, Color4B(getColor(), opacity));
}

}  // namespace engine
