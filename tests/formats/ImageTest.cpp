// PNG decoding and encoding: every colour type arrives as RGBA8, bad bytes
// fail quietly, and oversized headers are refused before any allocation.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Image.h"

namespace {

using engine::Image;
using Bytes = std::vector<uint8_t>;

// A PNG in any colour type, written with libpng directly so that the decoder
// is checked against inputs it did not produce itself.
struct PngSpec {
    int width;
    // Must be above zero, because makePng divides the packed bytes by it to find the length of a
    // row.
    int height;
    int colorType;
    // Bits per sample: at 1, eight grey pixels share a byte; at 16, a sample takes two bytes, high
    // byte first.
    int bitDepth;
    Bytes rows;  // packed rows as libpng expects them
    std::vector<png_color> palette;
    // Alpha for the first palette entries; it may be shorter than the palette.
    Bytes paletteAlpha;
    // The key below is written only when this is set.
    bool colourKey = false;
    png_color_16 key{};
    bool interlaced = false;
};

// libpng hands over its output piece by piece. The io pointer is the Bytes object given to
// png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Returns false when libpng reports an error, which it does by jumping back to the setjmp below.
// Such a jump skips destructors, so the row pointers are built by the caller and no C++ object
// that needs cleaning up is created here.
bool writePng(const PngSpec& spec, Bytes& out, std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Gives zero on the first pass and non-zero when libpng jumps back. It has to come before the
    // write calls that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    // Palette alpha and the colour key go into the same kind of chunk, tRNS, so a spec sets at
    // most one of them.
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    if (spec.colourKey) png_set_tRNS(png, info, nullptr, 0, &spec.key);
    png_write_info(png, info);
    // Takes the full rows once, in normal order; for an interlaced picture libpng picks out the
    // pixels of each pass itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Takes the spec by value because libpng wants writable row pointers. They point into this copy,
// which lives until the writing is done.
Bytes makePng(PngSpec spec) {
    // Bytes per packed row: a 5 by 3 RGBA picture has 60 bytes, so 20 in a row.
    const size_t stride = spec.rows.size() / size_t(spec.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < spec.height; ++y) rows.push_back(spec.rows.data() + stride * size_t(y));
    Bytes out;
    EXPECT_TRUE(writePng(spec, out, rows));
    return out;
}

// Each channel follows its own rule, so swapped channels or rows show up. Pixel (1, 0) is 40, 0,
// 255, 245. Values wrap at 256: at x = 7, red is 280 and is stored as 24.
Bytes checkerRgba(int w, int h) {
    Bytes rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {uint8_t(x * 40), uint8_t(y * 70), uint8_t((x + y) % 2 ? 255 : 0),
                                     uint8_t(255 - x * 10)});
    return rgba;
}

TEST(Image, EncodeThenDecodeGivesThePixels) {
    Image image;
    ASSERT_TRUE(image.initWithRgba(5, 3, checkerRgba(5, 3)));
    const Bytes png = image.encodePng();
    ASSERT_FALSE(png.empty());

    Image decoded;
    ASSERT_TRUE(decoded.initWithPngData(png.data(), png.size()));
    EXPECT_EQ(decoded.width(), 5);
    EXPECT_EQ(decoded.height(), 3);
    // Alpha differs from column to column, so equality also shows that colours are not multiplied
    // by alpha on the way.
    EXPECT_EQ(decoded.pixels(), checkerRgba(5, 3));
}

TEST(Image, InitWithRgbaRejectsWrongSizes) {
    Image image;
    // Four pixels need 16 bytes, and this is one short.
    EXPECT_FALSE(image.initWithRgba(2, 2, Bytes(15)));
    EXPECT_FALSE(image.initWithRgba(0, 2, Bytes{}));
    // The product of the two negative sides matches the 16 bytes, so the signs have to be checked
    // separately.
    EXPECT_FALSE(image.initWithRgba(-1, -4, Bytes(16)));
    // The buffer has the right size for these sides, which leaves the side limit as the reason to
    // refuse.
    EXPECT_FALSE(image.initWithRgba(Image::kMaxSide + 1, 1, Bytes(size_t(Image::kMaxSide + 1) * 4)));
    EXPECT_TRUE(image.empty());
    EXPECT_TRUE(image.encodePng().empty());
}

struct ColourCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    PngSpec spec;
    Bytes expected;  // RGBA8 of every pixel
};
// googletest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class ImageColourTypes : public testing::TestWithParam<ColourCase> {};

TEST_P(ImageColourTypes, DecodeToRgba8) {
    const Bytes png = makePng(GetParam().spec);
    Image image;
    ASSERT_TRUE(image.initWithPngData(png.data(), png.size()));
    EXPECT_EQ(image.width(), GetParam().spec.width);
    EXPECT_EQ(image.height(), GetParam().spec.height);
    EXPECT_EQ(image.pixels(), GetParam().expected);
}

PngSpec palette() {
    // The row holds palette indices, giving opaque blue, red with alpha 128 and green with alpha
    // 0.
    PngSpec s{3, 1, PNG_COLOR_TYPE_PALETTE, 8, {2, 0, 1}, {}, {}, false, {}, false};
    s.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    s.paletteAlpha = {128, 0};  // entry 2 has no alpha: opaque
    return s;
}

PngSpec colourKeyed() {
    PngSpec s{2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 1, 2, 3}, {}, {}, true, {}, false};
    // The key equals the second pixel, which must come out with alpha 0 and its colour kept; the
    // first pixel stays opaque.
    s.key.red = 1;
    s.key.green = 2;
    s.key.blue = 3;
    return s;
}

PngSpec interlacedRgba() {
    PngSpec s{5, 3, PNG_COLOR_TYPE_RGBA, 8, checkerRgba(5, 3), {}, {}, false, {}, true};
    return s;
}

// Grey is copied into three channels, 1-bit samples stretch to 0 or 255, and 16-bit samples shrink
// to 8, so 0x8080 becomes 128. Types without alpha come out opaque. The last argument names each
// test after its case.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, ImageColourTypes,
    testing::Values(
        ColourCase{"grey8", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 200}, {}, {}, false, {}, false},
                   {0, 0, 0, 255, 200, 200, 200, 255}},
        // 1-bit grey: bits 1,0,1 packed in one byte.
        ColourCase{"grey1", {3, 1, PNG_COLOR_TYPE_GRAY, 1, {0b10100000}, {}, {}, false, {}, false},
                   {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        ColourCase{"greyAlpha", {1, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {90, 10, 30, 250}, {}, {}, false, {}, false},
                   {90, 90, 90, 10, 30, 30, 30, 250}},
        ColourCase{"paletteWithAlpha", palette(), {0, 0, 255, 255, 255, 0, 0, 128, 0, 255, 0, 0}},
        ColourCase{"rgbColourKey", colourKeyed(), {10, 20, 30, 255, 1, 2, 3, 0}},
        // 16-bit RGB, big-endian samples: 0xFFFF, 0x8080, 0x0000.
        ColourCase{"rgb16", {1, 1, PNG_COLOR_TYPE_RGB, 16, {0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00}, {}, {}, false, {},
                             false},
                   {255, 128, 0, 255}},
        ColourCase{"interlaced", interlacedRgba(), checkerRgba(5, 3)}),
    [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// Rewrites the IHDR size of a valid PNG, with a correct CRC, so that only the
// size limit can refuse it.
Bytes withHeaderSize(Bytes png, uint32_t width, uint32_t height) {
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    };
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width is at 16
    // and the height at 20. The 13 data bytes end at 29, where the CRC starts; it is computed
    // last, over the new sizes.
    put(16, width);
    put(20, height);
    put(29, uint32_t(crc32(0, png.data() + 12, 17)));  // over "IHDR" and its 13 bytes
    return png;
}

TEST(Image, BadBytesFailWithoutAnImage) {
    Image source;
    ASSERT_TRUE(source.initWithRgba(8, 8, checkerRgba(8, 8)));
    const Bytes good = source.encodePng();

    Bytes flipped = good;
    flipped[good.size() / 2] ^= 0x5A;  // damages the compressed data or its CRC
    const Bytes garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};

    // The last 12 bytes of a PNG are the IEND chunk: length, type and CRC without data. Cutting at
    // 20 leaves the width but no height. A picture of 16000 by 16000 would take about a gigabyte
    // as RGBA.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"garbage", garbage},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"truncated header", Bytes(good.begin(), good.begin() + 20)},
        {"truncated data", Bytes(good.begin(), good.begin() + long(good.size() / 2))},
        {"no end chunk", Bytes(good.begin(), good.end() - 12)},
        {"damaged", flipped},
        {"huge", withHeaderSize(good, 100000, 100000)},
        {"too many pixels", withHeaderSize(good, 16000, 16000)},
        {"zero width", withHeaderSize(good, 0, 8)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Image image;
        // Starts from a valid picture, to show that a failed load drops the old one instead of
        // keeping it.
        ASSERT_TRUE(image.initWithRgba(1, 1, Bytes(4, 7)));
        EXPECT_FALSE(image.initWithPngData(bytes.data(), bytes.size()));
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(image.width(), 0);
    }
    Image image;
    EXPECT_FALSE(image.initWithPngData(nullptr, 100));
}

TEST(Image, SavePngWritesADecodableFile) {
    Image image;
    ASSERT_TRUE(image.initWithRgba(4, 4, checkerRgba(4, 4)));
    const auto path = std::filesystem::temp_directory_path() / "ov_formats_image_test.png";
    ASSERT_TRUE(image.savePng(path.string()));

    std::ifstream file(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Removed before the decoding checks, so a failure there leaves no file behind.
    std::filesystem::remove(path);
    Image loaded;
    ASSERT_TRUE(loaded.initWithPngData(bytes.data(), bytes.size()));
    EXPECT_EQ(loaded.pixels(), image.pixels());

    EXPECT_FALSE(image.savePng("/nonexistent-folder/x.png"));
}

}  // namespace
