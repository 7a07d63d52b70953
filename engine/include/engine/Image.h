// A decoded picture in memory: RGBA, 8 bits per channel, top row first.
// A plain value; textures are made from it and sprites are drawn into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    // Largest picture we accept on either side, and in total, so that a
    // hostile header cannot make us allocate gigabytes.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t{1} << 26;

    // Decodes a PNG of any colour type (palette, grey, grey+alpha, RGB, RGBA,
    // 16-bit, tRNS) into RGBA8. On bad data returns false and leaves the image empty.
    bool initWithPngData(const uint8_t* data, size_t size);
    // Takes w*h*4 bytes of RGBA; false when the size does not match.
    bool initWithRgba(int w, int h, std::vector<uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }

    // RGBA8 PNG bytes; empty for an empty image or on failure.
    std::vector<uint8_t> encodePng() const;
    bool savePng(const std::string& path) const;

private:
    void clear();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
