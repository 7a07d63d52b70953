// Fonts through SDL_ttf. It needs no window: only TTF_Init.
#include "engine/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

// Opens font faces, measures text with them and draws single lines into an RGBA buffer. open()
// starts the font library when it is first needed and returns null on failure, so a Font made
// there always has a face for measureWidth() and drawLine(). drawLine() renders a line to a
// surface of its own and merges it into the buffer, leaving out pixels beyond the edges.
bool ensureFontLibrary() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        log("font library failed to start: ", TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace

Font* Font::open(const std::string& path, int size) {
    if (size < 1 || !ensureFontLibrary()) return nullptr;
    TTF_Font* handle = TTF_OpenFont(path.c_str(), size);
    if (!handle) return nullptr;
    Font* font = new Font();
    font->font_ = handle;
    font->size_ = size;
    font->lineHeight_ = TTF_FontLineSkip(handle);
    return font;
}

Font::~Font() {
    // Shutting the library down ends the use of its faces, so one is closed only while the library
    // is still running.
    if (font_ && TTF_WasInit()) TTF_CloseFont(static_cast<TTF_Font*>(font_));
}

int Font::measureWidth(std::string_view text) const {
    if (text.empty()) return 0;
    int w = 0;
    int h = 0;
    // A view need not end in a zero byte, which the C function relies on.
    std::string line(text);
    if (TTF_SizeUTF8(static_cast<TTF_Font*>(font_), line.c_str(), &w, &h) != 0) return 0;
    return w;
}

void Font::drawLine(std::string_view text, int x, int y, std::vector<uint8_t>& rgba, int width, int height) const {
    if (text.empty()) return;
    std::string line(text);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font_), line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    // This format puts the bytes in memory as R, G, B, A on any byte order, which is why alpha is
    // read at offset 3 below.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return;
    if (SDL_LockSurface(surface) == 0) {
        const auto* src = static_cast<const uint8_t*>(surface->pixels);
        for (int row = 0; row < surface->h; ++row) {
            const int ty = y + row;
            if (ty < 0 || ty >= height) continue;
            // Rows are pitch bytes apart, which can be more than four times the width.
            const uint8_t* s = src + size_t(row) * size_t(surface->pitch);
            for (int col = 0; col < surface->w; ++col) {
                const int tx = x + col;
                if (tx < 0 || tx >= width) continue;
                uint8_t* d = &rgba[(size_t(ty) * size_t(width) + size_t(tx)) * 4];
                // White text: lines only ever add coverage.
                d[0] = d[1] = d[2] = 255;
                // Taking the larger value keeps the clear parts of this line from wiping out an
                // overlapping line drawn earlier.
                d[3] = std::max(d[3], s[size_t(col) * 4 + 3]);
            }
        }
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
}

}  // namespace engine
