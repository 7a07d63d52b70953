// Rendering glyphs with SDL_ttf and writing them as a BMFont text file.
#include "artgen/FontArt.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/BitmapFontData.h"

namespace artgen {

// Turns a font file into pictures through SDL_ttf: render makes a page of single glyphs with its
// description, line makes one picture of a whole text. render draws and places the characters one
// after another, keeps their cells in memory, and paints the page only when its final height is
// known. Both functions copy the pixels into a Canvas of their own before they free the SDL
// surface. Both return false with a reason in error on failure, and then leave out untouched.
bool FontArt::render(const std::string& ttfPath, BitmapFont& out, std::string& error) {
    // TTF_Quit runs below only if this call started the library, so a caller that already has it
    // running keeps it.
    const bool started = TTF_WasInit() == 0;
    if (started && TTF_Init() != 0) {
        error = std::string("font library: ") + TTF_GetError();
        return false;
    }
    TTF_Font* font = TTF_OpenFont(ttfPath.c_str(), kPixelSize);
    if (font == nullptr) {
        error = "cannot open font " + ttfPath + ": " + TTF_GetError();
        if (started) TTF_Quit();
        return false;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);

    engine::BitmapFontData data;
    // The family name may be null, and a std::string must not be built from a null pointer.
    data.face = TTF_FontFaceFamilyName(font) ? TTF_FontFaceFamilyName(font) : "DejaVu Sans";
    data.size = kPixelSize;
    data.lineHeight = TTF_FontLineSkip(font);
    data.base = TTF_FontAscent(font);
    data.pages.push_back(kPageFile);

    const int pageWidth = 256;
    std::vector<std::pair<engine::BitmapGlyph, Canvas>> glyphs;
    int x = 1, y = 1, rowHeight = 0;
    bool ok = true;
    for (uint16_t ch = 32; ch <= 126 && ok; ++ch) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        // A character without metrics is left out of the font quietly, while a failed rendering
        // further down ends the whole run.
        if (TTF_GlyphMetrics(font, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* rendered = TTF_RenderGlyph_Blended(font, ch, white);
        if (rendered == nullptr) {
            error = std::string("cannot render a glyph: ") + TTF_GetError();
            ok = false;
            break;
        }
        // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any machine, which
        // the p[0] to p[3] reads rely on.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (surface == nullptr) {
            error = "cannot convert a glyph";
            ok = false;
            break;
        }
        Canvas cell(surface->w, surface->h);
        const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
        for (int py = 0; py < surface->h; ++py)
            for (int px = 0; px < surface->w; ++px) {
                const uint8_t* p = pixels + py * surface->pitch + px * 4;
                if (p[3] > 0) cell.setPixel(px, py, Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
            }
        // One clear column must remain at the right: a cell 12 wide fits at x = 243 (243 + 12 + 1
        // = 256), but at x = 244 it opens a new row.
        if (x + cell.width() + 1 > pageWidth) {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        engine::BitmapGlyph g;
        g.id = ch;
        g.x = x;
        g.y = y;
        g.width = surface->w;
        g.height = surface->h;
        g.xOffset = 0;
        g.yOffset = 0;
        g.xAdvance = advance;
        SDL_FreeSurface(surface);
        x += cell.width() + 1;
        rowHeight = std::max(rowHeight, cell.height());
        glyphs.emplace_back(g, std::move(cell));
    }
    // A failed glyph leaves the loop by break, not by return, so that the font is closed on that
    // path too.
    TTF_CloseFont(font);
    if (started) TTF_Quit();
    if (!ok) return false;

    // Doubles from 16 until all rows and a clear last line fit: y = 43 with a row of 24 needs 68,
    // which gives 128.
    int pageHeight = 16;
    while (pageHeight < y + rowHeight + 1) pageHeight *= 2;
    data.scaleW = pageWidth;
    data.scaleH = pageHeight;
    out.page = Canvas(pageWidth, pageHeight);
    for (auto& [g, cell] : glyphs) {
        out.page.draw(cell, g.x, g.y);
        data.glyphs[g.id] = g;
    }
    out.description = engine::writeBitmapFont(data);
    return true;
}

bool FontArt::line(const std::string& ttfPath, const std::string& text, int pixelSize, Canvas& out, std::string& error) {
    const bool started = TTF_WasInit() == 0;
    if (started && TTF_Init() != 0) {
        error = std::string("font library: ") + TTF_GetError();
        return false;
    }
    TTF_Font* font = TTF_OpenFont(ttfPath.c_str(), pixelSize);
    if (font == nullptr) {
        error = "cannot open font " + ttfPath + ": " + TTF_GetError();
        if (started) TTF_Quit();
        return false;
    }
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    // A failure in either step leaves surface null, so one check after the clean-up covers both.
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    TTF_CloseFont(font);
    if (started) TTF_Quit();
    if (surface == nullptr) {
        error = "cannot render the text " + text;
        return false;
    }
    out = Canvas(surface->w, surface->h);
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int py = 0; py < surface->h; ++py)
        for (int px = 0; px < surface->w; ++px) {
            const uint8_t* p = pixels + py * surface->pitch + px * 4;
            if (p[3] > 0) out.setPixel(px, py, Color{1, 1, 1, p[3] / 255.0f});
        }
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace artgen
