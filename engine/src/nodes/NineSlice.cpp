// Nine-slice geometry: cut the picture at the cap insets, keep the corners at
// their size (shrunk only when the target is smaller than the corners), and
// stretch the edges and the centre over the rest.
#include "engine/NineSlice.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

// Splits a picture into up to nine source and target rectangles and draws them as separate quads.
// The factories look up a texture or sprite frame and pass its region to initWithTexture(), which
// checks it against the texture. A new size or new cap insets then lead to relayout(), which
// resolves the insets, places the cuts on both the picture and the node, and refills slices_.
// draw() replays that list, so a node without a usable picture simply has nothing to draw.
NineSlice* NineSlice::create(const std::string& name, const Rect& capInsets) {
    if (Texture* texture = TextureCache::getInstance()->textureForKey(name))
        return createWithTexture(texture, capInsets);
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name))
        return createWithSpriteFrame(frame, capInsets);
    log("nine-slice picture not found: ", name);
    return createWithTexture(nullptr, capInsets);
}

NineSlice* NineSlice::createWithTexture(Texture* texture, const Rect& capInsets) {
    const Rect whole = texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
    return createWithTexture(texture, whole, capInsets);
}

NineSlice* NineSlice::createWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets) {
    return createAutoreleasedWith<NineSlice>(&NineSlice::initWithTexture, texture, rect, false, capInsets);
}

NineSlice* NineSlice::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return createWithTexture(nullptr, capInsets);
    return createAutoreleasedWith<NineSlice>(&NineSlice::initWithTexture, frame->getTexture(), frame->getRect(),
                                             frame->isRotated(), capInsets);
}

bool NineSlice::initWithTexture(Texture* texture, const Rect& rect, bool rotated, const Rect& capInsets) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    texture_ = texture;
    rotated_ = rotated;
    rect_ = texture ? rect : Rect();
    // A rectangle outside the texture would sample beyond its pixels.
    const Size stored = rotated ? Size(rect_.size.height, rect_.size.width) : rect_.size;
    // A rotated region takes up swapped sides in the texture: a 40 by 20 picture covers 20 by 40
    // texels, so the far edges are tested with stored rather than rect_.size.
    if (texture && (rect_.origin.x < 0 || rect_.origin.y < 0 || rect_.size.width < 0 || rect_.size.height < 0 ||
                    rect_.origin.x + stored.width > float(texture->getPixelsWide()) ||
                    rect_.origin.y + stored.height > float(texture->getPixelsHigh()))) {
        log("nine-slice rectangle outside its texture");
        texture_ = nullptr;
        rect_ = Rect();
    }
    requestedInsets_ = capInsets;
    // The base version is called directly because this class's override would run relayout() as
    // well; one run follows once all fields are set.
    Node::setContentSize(rect_.size);
    relayout();
    return true;
}

void NineSlice::setCapInsets(const Rect& capInsets) {
    // The request is kept as given, apart from the resolved insets_, so relayout() can work from
    // the caller's values each time.
    requestedInsets_ = capInsets;
    relayout();
}

void NineSlice::setContentSize(const Size& size) {
    Node::setContentSize(size);
    relayout();
}

void NineSlice::relayout() {
    slices_.clear();
    const float w = rect_.size.width;
    const float h = rect_.size.height;
    const Rect& r = requestedInsets_;
    // Insets without an area mean that none were chosen, and the picture is cut into equal thirds.
    if (r.size.width <= 0 || r.size.height <= 0) {
        insets_ = Rect(w / 3, h / 3, w / 3, h / 3);
    } else {
        // Keep the centre inside the picture.
        const float x0 = std::clamp(r.getMinX(), 0.0f, w);
        const float y0 = std::clamp(r.getMinY(), 0.0f, h);
        // The right and bottom edges are clamped from x0 and y0 upwards, so the centre's size
        // cannot become negative. In a picture 30 wide, an inset from 20 to 45 becomes 20 to 30,
        // leaving no right cap.
        insets_ = Rect(x0, y0, std::clamp(r.getMaxX(), x0, w) - x0, std::clamp(r.getMaxY(), y0, h) - y0);
    }
    if (!texture_ || w <= 0 || h <= 0) return;

    // Picture cuts (y down) and node cuts (y up), three spans each way.
    const float left = insets_.getMinX();
    const float right = w - insets_.getMaxX();
    const float top = insets_.getMinY();
    const float bottom = h - insets_.getMaxY();
    const Size target = getContentSize();
    // Both caps shrink by one factor so that together they just fill the target. Caps of 10 and 10
    // on a target 15 wide give 0.75, so each becomes 7.5 and the middle column has no width left.
    // Each axis is scaled on its own.
    const float shrinkX = left + right > target.width ? target.width / (left + right) : 1.0f;
    const float shrinkY = top + bottom > target.height ? target.height / (top + bottom) : 1.0f;
    const float localLeft = left * shrinkX;
    const float localRight = target.width - right * shrinkX;
    const float localBottom = bottom * shrinkY;
    const float localTop = target.height - top * shrinkY;

    const float pictureX[4] = {0, left, w - right, w};
    const float pictureY[4] = {0, top, h - bottom, h};
    const float nodeX[4] = {0, localLeft, localRight, target.width};
    // Runs from high to low, so that row counts downwards in both the picture and the node; a
    // local height is therefore nodeY[row] minus nodeY[row + 1].
    const float nodeY[4] = {target.height, localTop, localBottom, 0};  // picture row 0 is the top

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect piece(pictureX[col], pictureY[row], pictureX[col + 1] - pictureX[col],
                             pictureY[row + 1] - pictureY[row]);
            const Rect local(nodeX[col], nodeY[row + 1], nodeX[col + 1] - nodeX[col], nodeY[row] - nodeY[row + 1]);
            // Empty spans are normal here, for instance when an inset touches the picture's edge
            // or the caps use up the target.
            if (piece.size.width <= 0 || piece.size.height <= 0 || local.size.width <= 0 || local.size.height <= 0)
                continue;
            Rect source;
            if (!rotated_) {
                source = Rect(rect_.origin.x + piece.origin.x, rect_.origin.y + piece.origin.y, piece.size.width,
                              piece.size.height);
            } else {
                // Stored turned clockwise: picture (u, v) sits at texel (h - v, u) of the region.
                source = Rect(rect_.origin.x + h - piece.getMaxY(), rect_.origin.y + piece.origin.x,
                              piece.size.width, piece.size.height);
            }
            slices_.push_back({source, local});
        }
    }
}

void NineSlice::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    const Color4B color(getColor(), opacity);
    for (const Slice& slice : slices_)
        renderer.drawTexture(texture_.get(), slice.source, rotated_, false, false, slice.local, nodeToWorld, color);
}

}  // namespace engine
