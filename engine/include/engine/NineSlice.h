// A nine-slice sprite: a picture cut by its cap insets into corners, edges and
// a centre, so that it can be stretched to any size with unscaled corners.
// Bad input (no picture, an unknown name) gives an empty node and a log line.
#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace engine {

class NineSlice : public Node {
public:
    // Made through create(); reference counted like every node.
    NineSlice() = default;
    // By name: the texture cache key first, then the sprite-frame cache.
    // Cap insets are the centre rectangle in picture pixels (origin top-left,
    // y down); an empty rectangle means the middle third each way.
    static NineSlice* create(const std::string& name, const Rect& capInsets = Rect());
    static NineSlice* createWithTexture(Texture* texture, const Rect& capInsets = Rect());
    // A part of a texture (texture pixels, y down) as the picture.
    static NineSlice* createWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets);
    // The frame's rectangle is the picture (trimming is not undone).
    static NineSlice* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated, const Rect& capInsets);
    const char* getClassName() const override { return "NineSlice"; }

    void setCapInsets(const Rect& capInsets);
    // The insets in use (the default ones when none were given).
    const Rect& getCapInsets() const { return insets_; }
    // The size the picture is stretched to; the same as the content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    // The picture's own size.
    const Size& getOriginalSize() const { return rect_.size; }

    // One drawn slice: where it comes from and where it goes.
    struct Slice {
        Rect source;  // texture pixels, y down; unrotated size for a rotated frame
        Rect local;   // node space, y up
    };
    const std::vector<Slice>& getSlices() const { return slices_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;


private:
    void relayout();

    RefPtr<Texture> texture_;
    Rect rect_;  // the picture in the texture
    bool rotated_ = false;
    Rect requestedInsets_;
    Rect insets_;
    std::vector<Slice> slices_;
};

}  // namespace engine
