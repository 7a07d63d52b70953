// Drawing nodes into an image on the CPU.
#include "engine/RenderTexture.h"

#include "SoftwareCanvas.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine {

// Draws nodes into a canvas in memory and hands the result out as an image or texture. init must
// succeed before the other methods are used, since they read canvas_ unchecked. Successive draw
// calls add to the same picture until clear starts it over. spriteToImage runs the whole sequence
// for one sprite.
RenderTexture::RenderTexture() = default;
RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleased<RenderTexture>(width, height);
}

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide ||
        int64_t(width) * height > Image::kMaxPixels)
        return false;
    canvas_ = std::make_unique<SoftwareCanvas>(width, height);
    canvas_->beginFrame({0, 0, 0, 0});
    return true;
}

void RenderTexture::clear(const Color4B& color) { canvas_->beginFrame(color); }

void RenderTexture::draw(Node* node) {
    if (!node) return;
    // Design space has y up; the image has its top row first.
    AffineTransform root{1, 0, 0, -1, 0, float(canvas_->height())};
    // root maps y to height - y: in a canvas 100 high, y = 0 goes to 100 and y = 100 to 0. The
    // node's ancestors take no part.
    Renderer renderer(*canvas_, root);
    node->visit(renderer, AffineTransform::identity(), 255);
}

Image RenderTexture::toImage() const {
    Image image;
    canvas_->readPixels(image);
    return image;
}

Texture* RenderTexture::toTexture() const { return Texture::createWithImage(toImage()); }

int RenderTexture::getWidth() const { return canvas_->width(); }
int RenderTexture::getHeight() const { return canvas_->height(); }

Image RenderTexture::spriteToImage(Sprite* sprite) {
    if (!sprite) return {};
    const Size size = sprite->getContentSize();
    // Rounds to the nearest pixel: 10.4 gives 10 and 10.5 gives 11. A side that rounds to 0 is
    // refused by init, and the result is an empty image.
    const int w = int(size.width + 0.5f);
    const int h = int(size.height + 0.5f);
    RefPtr<RenderTexture> target(create(w, h));
    if (!target) return {};
    RefPtr<Sprite> keep(sprite);
    const Vec2 anchor = sprite->getAnchorPoint();
    const Vec2 position = sprite->getPosition();
    // Moved to the origin so that the sprite starts at the canvas corner; put back after drawing.
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(Vec2(0, 0));
    target->draw(sprite);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    return target->toImage();
}

}  // namespace engine
