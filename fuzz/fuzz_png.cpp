// Any bytes as a PNG: a decoded picture stays within the size limits with four
// bytes a pixel, a refused one is left empty, and what it encodes decodes to
// the same pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Image.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image image;
    if (!image.initWithPngData(data, size)) {
        FUZZ_CHECK(image.empty() && image.width() == 0 && image.height() == 0);
        return 0;
    }
    FUZZ_CHECK(image.width() > 0 && image.width() <= engine::Image::kMaxSide);
    FUZZ_CHECK(image.height() > 0 && image.height() <= engine::Image::kMaxSide);
    FUZZ_CHECK(int64_t{image.width()} * image.height() <= engine::Image::kMaxPixels);
    FUZZ_CHECK(image.pixels().size() == static_cast<size_t>(image.width()) * image.height() * 4);
    // Small pictures only: the round trip is about the decoder, not speed.
    if (image.pixels().size() > (size_t{1} << 20)) return 0;
    const std::vector<uint8_t> png = image.encodePng();
    FUZZ_CHECK(!png.empty());
    engine::Image again;
    FUZZ_CHECK(again.initWithPngData(png.data(), png.size()));
    FUZZ_CHECK(again.width() == image.width() && again.height() == image.height());
    FUZZ_CHECK(again.pixels() == image.pixels());
    return 0;
}
