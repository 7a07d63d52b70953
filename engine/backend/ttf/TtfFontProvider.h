// The font provider on SDL_ttf, shared by every backend (it needs no window,
// only the font library). The host installs it once at start:
//   if (auto fonts = engine::ttf::TtfFontProvider::create())
//       engine::FontCache::getInstance()->setProvider(std::move(fonts));
#pragma once

#include <memory>
#include <string>

#include "engine/Font.h"

namespace engine::ttf {

class TtfFontProvider : public FontProvider {
public:
    // Null (with a log line) when the font library cannot start.
    static std::unique_ptr<TtfFontProvider> create();

    std::unique_ptr<FontFace> open(const std::string& path, int size) override;

    // The library stays started while the provider or any face it opened lives.
    struct Library;

private:
    explicit TtfFontProvider(std::shared_ptr<Library> library) : library_(std::move(library)) {}
    std::shared_ptr<Library> library_;
};

}  // namespace engine::ttf
