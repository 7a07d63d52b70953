// A texture is a picture on the CPU side: RGBA8 pixels, top row first.
// Renderers that upload it to a GPU keep their copy in the backend handle and
// re-upload when the version changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"

namespace engine {

// What a backend keeps for an uploaded texture; freed with the texture.
class TextureHandle {
public:
    virtual ~TextureHandle() = default;
};

class Texture : public Ref {
public:
    // An empty (0 x 0) texture: what bad input turns into.
    static Texture* create();
    // Never null: an empty texture when the image is empty.
    static Texture* createWithImage(const Image& image);

    bool init() { return true; }
    // False for an empty image (the texture is then empty).
    bool initWithImage(const Image& image);
    bool initWithRgba(int width, int height, std::vector<uint8_t> rgba);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    // RGBA of one texel; transparent black outside.
    Color4B pixelAt(int x, int y) const;
    // A copy of the pixels as an image value.
    Image toImage() const;

    // Nearest-neighbour sampling (tile maps): no smoothing when scaled.
    void setNearestNeighbour(bool on);
    bool isNearestNeighbour() const { return nearest_; }

    // Bumped by every change of pixels or sampling.
    uint64_t getVersion() const { return version_; }

    TextureHandle* getBackendHandle() const { return handle_.get(); }
    void setBackendHandle(std::unique_ptr<TextureHandle> handle) { handle_ = std::move(handle); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    bool nearest_ = false;
    uint64_t version_ = 1;
    std::unique_ptr<TextureHandle> handle_;
};

}  // namespace engine
