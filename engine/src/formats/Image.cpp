// PNG decoding and encoding with libpng, from and to memory.
// libpng reports errors by longjmp, so every libpng call sits in a function
// that owns no object with a destructor; buffers live in the caller's frame.
#include "engine/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

// Converts a PNG in memory to RGBA8 pixels and back through libpng. The I/O callbacks find their
// PngSource or output vector through libpng's io pointer. An error in any of them, or in libpng
// itself, jumps back to the setjmp in decodeRgba or encodeRgba, which returns false; the calling
// Image method then destroys the libpng structs. An Image takes over its size and pixels only
// after a full decode or a passed size check, so a failed load leaves it empty.
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

// Quiet failures: the caller reports them, libpng must not print.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // offset never passes size, so the subtraction cannot wrap, whereas offset + length could
    // overflow.
    if (length > source->size - source->offset) png_error(png, "truncated");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

void writeToVector(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// Reads the whole picture as RGBA8 into *pixels; rows is scratch space.
bool decodeRgba(png_structp png, png_infop info, PngSource* source, std::vector<uint8_t>* pixels,
                std::vector<png_bytep>* rows, int* outWidth, int* outHeight) {
    // This must come before the other libpng calls here: pngError jumps to this point, where
    // setjmp then returns non-zero.
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_read_fn(png, source, readFromMemory);
    // Set before the header is read, so an oversized side already fails inside png_read_info.
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The product is taken in 64 bits because two 32-bit sides can overflow, and it is checked
    // before any pixel memory is requested.
    if (width == 0 || height == 0 || int64_t{width} * height > Image::kMaxPixels) return false;

    const int colorType = png_get_color_type(png, info);
    // From here to the filler, each kind of PNG is steered to four 8-bit channels. Samples of 16
    // bits are scaled down, palette and gray become RGB, and transparency from a tRNS chunk
    // becomes alpha.
    if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Only pictures with neither an alpha channel nor tRNS need a made-up alpha, which is fully
    // opaque.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the requested conversions to info, so the row size read below is that of the
    // converted rows.
    png_read_update_info(png, info);

    const size_t stride = size_t{width} * 4;
    // A last guard for the row pointers: 100 pixels must give 400 bytes, or libpng would write
    // rows of another length than the buffer has.
    if (png_get_rowbytes(png, info) != stride) return false;
    pixels->assign(stride * height, 0);
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = pixels->data() + stride * y;
    png_read_image(png, rows->data());
    // Reading on to the end of the file makes a picture cut off after its pixel data fail too.
    png_read_end(png, nullptr);

    *outWidth = static_cast<int>(width);
    *outHeight = static_cast<int>(height);
    return true;
}

bool encodeRgba(png_structp png, png_infop info, int width, int height, std::vector<png_bytep>* rows,
                std::vector<uint8_t>* out) {
    // As in decodeRgba, an error in any call below ends up here.
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_write_fn(png, out, writeToVector, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows->data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

void Image::clear() {
    width_ = 0;
    height_ = 0;
    pixels_.clear();
}

bool Image::initWithPngData(const uint8_t* data, size_t size) {
    clear();
    // The size test comes first because the signature check reads 8 bytes.
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }

    PngSource source{data, size, 0};
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    int width = 0;
    int height = 0;
    const bool ok = decodeRgba(png, info, &source, &pixels, &rows, &width, &height);
    // Runs after success and failure alike, before ok is looked at, so neither path leaks the
    // structs.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return false;

    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    return true;
}

bool Image::initWithRgba(int w, int h, std::vector<uint8_t> rgba) {
    clear();
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || int64_t{w} * h > kMaxPixels) return false;
    // The buffer must match exactly: 2 by 3 pixels need 24 bytes. Rows are tightly packed, which
    // encodePng relies on.
    if (rgba.size() != size_t(w) * size_t(h) * 4) return false;
    width_ = w;
    height_ = h;
    pixels_ = std::move(rgba);
    return true;
}

std::vector<uint8_t> Image::encodePng() const {
    if (empty()) return {};

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }

    // libpng wants non-const row pointers but only reads through them.
    std::vector<png_bytep> rows(static_cast<size_t>(height_));
    auto* base = const_cast<uint8_t*>(pixels_.data());
    for (int y = 0; y < height_; ++y) rows[size_t(y)] = base + size_t(y) * size_t(width_) * 4;

    std::vector<uint8_t> out;
    const bool ok = encodeRgba(png, info, width_, height_, &rows, &out);
    png_destroy_write_struct(&png, &info);
    // After an error out may hold the start of a file, so an empty vector is returned instead.
    if (!ok) return {};
    return out;
}

bool Image::savePng(const std::string& path) const {
    const std::vector<uint8_t> bytes = encodePng();
    if (bytes.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing here brings out write errors that buffering would hide until the file closes. The
    // target was truncated on opening, so a failure can leave it incomplete.
    return bool(file.flush());
}

}  // namespace engine
