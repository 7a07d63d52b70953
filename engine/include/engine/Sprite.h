// A node that shows a rectangle of a texture: a whole cached picture, a part of
// one, or a sprite frame. Bad input (no texture, an unknown name) gives an
// empty sprite and a log line, never null.
#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace engine {

class Sprite : public Node {
public:
    Sprite() = default;
    static Sprite* create();
    // By name: the texture cache key first, then the sprite-frame cache.
    static Sprite* create(const std::string& name);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    const char* getClassName() const override { return "Sprite"; }

    // Shows the whole texture.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    // The part of the texture shown; the content size becomes its size.
    void setTextureRect(const Rect& rect, bool rotated = false);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    void setDisplayFrame(SpriteFrame* frame);
    // A new frame describing what the sprite shows now.
    SpriteFrame* getDisplayFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    // Where the trimmed picture sits inside the content (for trimmed frames).
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;

private:
    void updateOffsetPosition();

    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;  // the frame last shown, if any
    Rect rect_;
    bool rotated_ = false;
    bool flipX_ = false;
    bool flipY_ = false;
    Vec2 unflippedOffset_;  // frame offset, y up
    Vec2 offsetPosition_;
};

}  // namespace engine
