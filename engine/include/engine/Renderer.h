// Turns node drawing into quads for a backend. Nodes work in design space; the
// renderer maps design space to output pixels (the window, or an image for
// RenderTexture) with its root transform and keeps the clip stack.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Backend.h"
#include "engine/Geometry.h"

namespace engine {

class Texture;

class Renderer {
public:
    // root maps design space to output pixels (y down).
    Renderer(Backend& backend, const AffineTransform& root);

    // Draws texRect (texture pixels, y down; for a rotated sheet frame the
    // unrotated size, stored turned 90 degrees clockwise) onto localRect of a
    // node whose transform to design space is nodeToWorld.
    void drawTexture(Texture* texture, const Rect& texRect, bool rotated, bool flipX, bool flipY,
                     const Rect& localRect, const AffineTransform& nodeToWorld, const Color4B& color);
    void drawSolidRect(const Rect& localRect, const AffineTransform& nodeToWorld, const Color4B& color);
    // A quad whose corners are already in output pixels.
    void drawQuad(const Quad& quad);

    // Clip to a rectangle in design space.
    void pushClip(const Rect& worldRect);
    void popClip();

    const AffineTransform& getRootTransform() const { return root_; }
    size_t getQuadCount() const { return quads_; }

private:
    Backend& backend_;
    AffineTransform root_;
    size_t quads_ = 0;
    int clipDepth_ = 0;
};

}  // namespace engine
