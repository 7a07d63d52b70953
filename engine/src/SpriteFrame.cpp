// Sprite frames.
#include "engine/SpriteFrame.h"

namespace engine {

// Bundles a texture, a rectangle in it, a rotation flag and the trimming data; this short form
// describes an untrimmed picture, with no offset and the rectangle's size as original size.
SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    SpriteFrame* frame = new SpriteFrame();
    frame->init(texture, rect, rotated, offset, originalSize);
    // The caller gets an autoreleased frame and must retain it to keep it.
    frame->autorelease();
    return frame;
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

}  // namespace engine
