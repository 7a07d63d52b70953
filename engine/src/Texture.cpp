// CPU-side textures.
#include "engine/Texture.h"

namespace engine {

// Holds RGBA pixels in memory, with a version number that goes up when the pixels are set or the
// filter changes, so that a user of the texture can notice it.
Texture* Texture::create() { return createAutoreleased<Texture>(); }

Texture* Texture::createWithImage(const Image& image) {
    Texture* texture = create();
    texture->initWithImage(image);
    return texture;
}

bool Texture::initWithImage(const Image& image) {
    if (image.empty() || image.width() <= 0 || image.height() <= 0) {
        initWithRgba(0, 0, {});
        return false;
    }
    return initWithRgba(image.width(), image.height(), image.pixels());
}

bool Texture::initWithRgba(int width, int height, std::vector<uint8_t> rgba) {
    // The version rises even when the data is refused, since the old pixels are dropped then too.
    ++version_;
    // A 2 x 3 picture needs exactly 24 bytes; any other length empties the texture.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        width_ = height_ = 0;
        pixels_.clear();
        // Emptying a texture on purpose, with zero sizes and no data, counts as success.
        return width == 0 && height == 0 && rgba.empty();
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    return true;
}

Color4B Texture::pixelAt(int x, int y) const {
    // Outside the picture the result is transparent black.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Image Texture::toImage() const {
    Image image;
    if (!isEmpty()) image.initWithRgba(width_, height_, pixels_);
    return image;
}

void Texture::setNearestNeighbour(bool on) {
    if (nearest_ == on) return;
    nearest_ = on;
    ++version_;
}

}  // namespace engine
