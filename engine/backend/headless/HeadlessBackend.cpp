// The headless backend, written as the template every backend follows.
#include "headless/HeadlessBackend.h"

#include "SoftwareCanvas.h"

namespace engine {

HeadlessBackend::HeadlessBackend(Size frameSize, bool paintFrames) : frameSize_(frameSize), paint_(paintFrames) {}

HeadlessBackend::~HeadlessBackend() = default;

// A frame starts: a real backend clears its render target to the colour and
// resets its clip. Here: count, and clear the canvas when painting.
void HeadlessBackend::beginFrame(const Color4B& clear) {
    quads_ = 0;
    clipDepth_ = 0;
    if (paint_) {
        const int w = int(frameSize_.width);
        const int h = int(frameSize_.height);
        if (!canvas_ || canvas_->width() != w || canvas_->height() != h) canvas_ = std::make_unique<SoftwareCanvas>(w, h);
        canvas_->beginFrame(clear);
    }
}

// One quad: a real backend uploads quad.texture when its backend handle is
// missing or older than Texture::getVersion(), then draws two triangles with
// the corner colours and straight-alpha blending, nearest sampling when the
// texture asks for it, and a solid fill when there is no texture.
void HeadlessBackend::drawQuad(const Quad& quad) {
    ++quads_;
    if (paint_ && canvas_) canvas_->drawQuad(quad);
}

// Clipping: a real backend intersects the rectangle with the current clip,
// pushes it and sets it as the scissor; popClip restores the previous one.
void HeadlessBackend::pushClip(const Rect& windowRect) {
    ++clipDepth_;
    if (paint_ && canvas_) canvas_->pushClip(windowRect);
}

void HeadlessBackend::popClip() {
    if (clipDepth_ > 0) --clipDepth_;
    if (paint_ && canvas_) canvas_->popClip();
}

// A frame ends: a real backend presents it (swaps buffers, or writes the
// offscreen picture). Here: keep the painted frame for readPixels.
void HeadlessBackend::endFrame() {
    ++frames_;
    lastFrameQuads_ = quads_;
    if (paint_ && canvas_) canvas_->readPixels(lastFrame_);
}

// Screenshots: the last finished frame, top row first.
bool HeadlessBackend::readPixels(Image& out) {
    if (!paint_ || lastFrame_.empty()) return false;
    out = lastFrame_;
    return true;
}

// Input: a real backend translates its window system's events (mouse or
// fingers in window pixels, Escape/Backspace as Back, F1 as the menu key, text
// input, resizes, minimise/restore, close). Here: what pushEvent queued.
bool HeadlessBackend::pollEvent(InputEvent& event) {
    if (events_.empty()) return false;
    event = std::move(events_.front());
    events_.pop_front();
    return true;
}

}  // namespace engine
