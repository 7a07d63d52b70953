// One picture of a sprite sheet: a rectangle of a texture, possibly stored
// turned 90 degrees clockwise, trimmed from a larger original.
#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    SpriteFrame() = default;
    // The rectangle in texture pixels (y down); untrimmed, not rotated.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    // rect has the size of the trimmed picture as shown (when rotated it covers
    // height x width pixels of the texture); offset moves the trimmed picture's
    // centre from the original's centre (y up); originalSize is the untrimmed size.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
