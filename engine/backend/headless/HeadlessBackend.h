// The headless backend: no window, frames stepped by the caller. It is also
// the template of a backend: every method says what a real one must do.
// It counts what it is asked to draw (for tests) and, when asked to, paints
// the frames into an image on the CPU so that screenshots work without a window.
// Labels reach it as textures drawn by the font provider (ttf/), as under SDL.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "engine/Backend.h"
#include "engine/Image.h"

namespace engine {

class SoftwareCanvas;

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Size frameSize = {960, 640}, bool paintFrames = false);
    ~HeadlessBackend() override;

    Size getFrameSize() const override { return frameSize_; }
    void setFrameSize(Size size) { frameSize_ = size; }

    void beginFrame(const Color4B& clear) override;
    void drawQuad(const Quad& quad) override;
    void pushClip(const Rect& windowRect) override;
    void popClip() override;
    void endFrame() override;
    bool readPixels(Image& out) override;
    bool pollEvent(InputEvent& event) override;

    // Queues an event for pollEvent (what a window system would deliver).
    void pushEvent(InputEvent event) { events_.push_back(std::move(event)); }

    // Painting switched on or off between frames (a screenshot paints only its own frame).
    void setPaintFrames(bool paint) { paint_ = paint; }

    size_t getFrameCount() const { return frames_; }
    // Quads of the frame being drawn, or of the last one once it has ended.
    size_t getQuadCount() const { return quads_; }
    size_t getLastFrameQuadCount() const { return lastFrameQuads_; }
    int getClipDepth() const { return clipDepth_; }

private:
    Size frameSize_;
    bool paint_;
    std::unique_ptr<SoftwareCanvas> canvas_;
    Image lastFrame_;
    std::deque<InputEvent> events_;
    size_t frames_ = 0;
    size_t quads_ = 0;
    size_t lastFrameQuads_ = 0;
    int clipDepth_ = 0;
};

}  // namespace engine
