// Font faces on SDL_ttf: measuring and rendering in white, read back as coverage.
#include "ttf/TtfFontProvider.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string_view>

#include "engine/Log.h"

namespace engine::ttf {

// SDL_ttf counts starts, so other users of the library (the art generator)
// can start and stop it around us.
struct TtfFontProvider::Library {
    // Does not start the library itself: create() makes a Library only after TTF_Init() succeeded,
    // so each TTF_Quit() matches one start.
    Library() = default;
    ~Library() { TTF_Quit(); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

namespace {

class TtfFace : public FontFace {
public:
    TtfFace(std::shared_ptr<TtfFontProvider::Library> library, TTF_Font* font)
        : library_(std::move(library)), font_(font), lineHeight_(TTF_FontLineSkip(font)) {}
    // The destructor body runs before library_ is released, so the font is closed while SDL_ttf is
    // still started.
    ~TtfFace() override { TTF_CloseFont(font_); }
    TtfFace(const TtfFace&) = delete;
    TtfFace& operator=(const TtfFace&) = delete;

    int measureWidth(std::string_view line) const override {
        if (line.empty()) return 0;
        // A string_view need not end in a null byte, which SDL_ttf's C string needs, hence the
        // copy.
        const std::string text(line);
        int w = 0;
        int h = 0;
        return TTF_SizeUTF8(font_, text.c_str(), &w, &h) == 0 ? w : 0;
    }

    int getLineHeight() const override { return lineHeight_; }

    // An empty line or a failed step returns the coverage as default-constructed. The glyphs are
    // drawn in opaque white, so the alpha of each pixel is its coverage.
    TextCoverage renderLine(std::string_view line) const override {
        TextCoverage out;
        if (line.empty()) return out;
        const std::string text(line);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return out;
        // In RGBA32 the bytes lie in memory as R, G, B, A on every platform, which puts alpha at
        // offset 3.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!surface) return out;
        if (surface->w > 0 && surface->h > 0 && SDL_LockSurface(surface) == 0) {
            out.width = surface->w;
            out.height = surface->h;
            out.coverage.resize(size_t(out.width) * size_t(out.height));
            const auto* src = static_cast<const uint8_t*>(surface->pixels);
            for (int row = 0; row < out.height; ++row) {
                // Rows are stepped by pitch because a surface may pad them, while the output is
                // packed. In a 3 pixel wide row, column 2 reads byte 2 * 4 + 3 = 11.
                const uint8_t* s = src + size_t(row) * size_t(surface->pitch);
                for (int col = 0; col < out.width; ++col)
                    out.coverage[size_t(row) * size_t(out.width) + size_t(col)] = s[size_t(col) * 4 + 3];
            }
            SDL_UnlockSurface(surface);
        }
        SDL_FreeSurface(surface);
        return out;
    }

private:
    std::shared_ptr<TtfFontProvider::Library> library_;  // outlives the font
    TTF_Font* font_;
    int lineHeight_;
};

}  // namespace

std::unique_ptr<TtfFontProvider> TtfFontProvider::create() {
    if (TTF_Init() != 0) {
        log("font library failed to start: ", TTF_GetError());
        return nullptr;
    }
    return std::unique_ptr<TtfFontProvider>(new TtfFontProvider(std::make_shared<Library>()));
}

// Sizes below 1 and fonts that do not open give null without a log line. The face takes over the
// font and shares the library, so it may outlive this provider.
std::unique_ptr<FontFace> TtfFontProvider::open(const std::string& path, int size) {
    if (size < 1) return nullptr;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) return nullptr;
    return std::make_unique<TtfFace>(library_, font);
}

}  // namespace engine::ttf
