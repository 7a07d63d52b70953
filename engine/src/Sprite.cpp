// Sprites: a texture rectangle placed in the node's content.
#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

// Draws a rectangle of a texture inside a content box that may be larger, as when a sheet stores
// pictures with their borders trimmed. The factories and setters end up in the three-argument
// setTextureRect, which sets the content size and has updateOffsetPosition place the rectangle;
// draw uses that stored place. The offset is kept unflipped, so flips can be switched on and off
// without losing it.
Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& name) {
    // Textures win over frames of the same name. If neither exists, the result is an empty sprite
    // rather than null.
    if (Texture* texture = TextureCache::getInstance()->textureForKey(name)) return createWithTexture(texture);
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name))
        return createWithSpriteFrame(frame);
    log("picture not found: ", name);
    return create();
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* sprite = create();
    sprite->initWithTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    Sprite* sprite = create();
    sprite->initWithTexture(texture, rect);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->initWithSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!frame) log("sprite frame not found: ", name);
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    // A null texture still resets the sprite: its size becomes zero, draw skips it and the result
    // is false.
    if (!texture) return initWithTexture(nullptr, Rect());
    return initWithTexture(texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    texture_ = texture;
    frame_.reset();
    // The offset of an earlier frame must be cleared before setTextureRect, which computes the
    // position from it.
    unflippedOffset_ = Vec2();
    setTextureRect(rect, rotated, rect.size);
    return texture != nullptr;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return initWithTexture(nullptr, Rect());
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture* texture) { initWithTexture(texture); }

void Sprite::setTextureRect(const Rect& rect, bool rotated) { setTextureRect(rect, rotated, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    setContentSize(untrimmedSize);
    updateOffsetPosition();
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    // Unlike initWithSpriteFrame, a null here leaves the current picture in place.
    if (!frame) return;
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->getTexture();
    // This has to precede setTextureRect, which uses the offset at once.
    unflippedOffset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    frame_ = frame;
}

SpriteFrame* Sprite::getDisplayFrame() const {
    if (!texture_) return nullptr;
    // A new frame is built from the current values on each call, so later changes to the rectangle
    // are included, and its pointer differs from the one passed to setDisplayFrame.
    return SpriteFrame::create(texture_.get(), rect_, rotated_, unflippedOffset_, getContentSize());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // The comparison is by value, not by pointer; offset and original size are not compared.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_;
}

void Sprite::setFlipX(bool flip) {
    flipX_ = flip;
    updateOffsetPosition();
}

void Sprite::setFlipY(bool flip) {
    flipY_ = flip;
    updateOffsetPosition();
}

void Sprite::updateOffsetPosition() {
    Vec2 offset = unflippedOffset_;
    if (flipX_) offset.x = -offset.x;
    if (flipY_) offset.y = -offset.y;
    const Size& content = getContentSize();
    // The rectangle is centred in the content, then shifted. Content width 100, rectangle width 60
    // and offset 10 give 10 + 20 = 30; with flipX_ it is -10 + 20 = 10.
    offsetPosition_ = Vec2(offset.x + (content.width - rect_.size.width) / 2,
                           offset.y + (content.height - rect_.size.height) / 2);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    if (!texture_ || texture_->isEmpty() || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    renderer.drawTexture(texture_.get(), rect_, rotated_, flipX_, flipY_, Rect(offsetPosition_, rect_.size),
                         nodeToWorld, Color4B(getColor(), opacity));
}

}  // namespace engine
