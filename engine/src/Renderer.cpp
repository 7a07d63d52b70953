// Quads from node drawing.
#include "engine/Renderer.h"

#include <utility>

#include "engine/Texture.h"

namespace engine {

// Turns node drawing into quads for a backend. Each draw call maps a rectangle from node space
// through the world transform and root_ into output space, lists its corners as top-left,
// top-right, bottom-right, bottom-left, and ends in drawQuad. Clip rectangles arrive in world
// space and so pass through root_ alone.
Renderer::Renderer(Backend& backend, const AffineTransform& root) : backend_(backend), root_(root) {}

void Renderer::drawTexture(Texture* texture, const Rect& texRect, bool rotated, bool flipX, bool flipY,
                           const Rect& localRect, const AffineTransform& nodeToWorld, const Color4B& color) {
    if (!texture || texture->isEmpty()) return;
    const float tw = float(texture->getPixelsWide());
    const float th = float(texture->getPixelsHigh());
    // Texture coordinates of the picture's corners: top-left, top-right,
    // bottom-right, bottom-left as it should appear.
    Vec2 uv[4];
    const float x0 = texRect.origin.x / tw;
    const float y0 = texRect.origin.y / th;
    if (!rotated) {
        const float x1 = (texRect.origin.x + texRect.size.width) / tw;
        const float y1 = (texRect.origin.y + texRect.size.height) / th;
        uv[0] = {x0, y0};
        uv[1] = {x1, y0};
        uv[2] = {x1, y1};
        uv[3] = {x0, y1};
    } else {
        // Stored turned 90 degrees clockwise: it covers height x width texels and
        // the picture's top-left corner sits at the region's top-right.
        const float x1 = (texRect.origin.x + texRect.size.height) / tw;
        // Width and height swap roles. In a 100 x 100 texture, a 30 x 40 picture stored at (10,
        // 20) gives x1 = (10 + 40) / 100 = 0.5 and y1 = (20 + 30) / 100 = 0.5, so the picture's
        // top edge runs down the region's right side.
        const float y1 = (texRect.origin.y + texRect.size.width) / th;
        uv[0] = {x1, y0};
        uv[1] = {x1, y1};
        uv[2] = {x0, y1};
        uv[3] = {x0, y0};
    }
    // Flips swap corners after the rotation is resolved, so they act on the picture as seen, not
    // as stored.
    if (flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[3], uv[2]);
    }
    if (flipY) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    const AffineTransform toOutput = root_ * nodeToWorld;
    Quad quad;
    quad.texture = texture;
    // Node space has y up, so the top edge is at getMaxY.
    quad.corners[0] = toOutput.apply(Vec2(localRect.getMinX(), localRect.getMaxY()));
    quad.corners[1] = toOutput.apply(Vec2(localRect.getMaxX(), localRect.getMaxY()));
    quad.corners[2] = toOutput.apply(Vec2(localRect.getMaxX(), localRect.getMinY()));
    quad.corners[3] = toOutput.apply(Vec2(localRect.getMinX(), localRect.getMinY()));
    for (int i = 0; i < 4; ++i) quad.uv[i] = uv[i];
    quad.color = color;
    drawQuad(quad);
}

void Renderer::drawSolidRect(const Rect& localRect, const AffineTransform& nodeToWorld, const Color4B& color) {
    const AffineTransform toOutput = root_ * nodeToWorld;
    Quad quad;
    quad.corners[0] = toOutput.apply(Vec2(localRect.getMinX(), localRect.getMaxY()));
    quad.corners[1] = toOutput.apply(Vec2(localRect.getMaxX(), localRect.getMaxY()));
    quad.corners[2] = toOutput.apply(Vec2(localRect.getMaxX(), localRect.getMinY()));
    quad.corners[3] = toOutput.apply(Vec2(localRect.getMinX(), localRect.getMinY()));
    quad.color = color;
    drawQuad(quad);
}

void Renderer::drawQuad(const Quad& quad) {
    // Fully transparent quads are dropped here and do not count in quads_.
    if (quad.color.a == 0) return;
    ++quads_;
    backend_.drawQuad(quad);
}

void Renderer::pushClip(const Rect& worldRect) {
    ++clipDepth_;
    backend_.pushClip(root_.apply(worldRect));
}

void Renderer::popClip() {
    // A pop without a matching push is ignored, so the backend gets no more pops than pushes.
    if (clipDepth_ == 0) return;
    --clipDepth_;
    backend_.popClip();
}

}  // namespace engine
