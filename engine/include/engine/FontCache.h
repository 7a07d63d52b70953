// Finds font files and keeps them open by size, through the installed font
// provider. A font name is looked up in the data folder (as given, then with
// ".ttf"), then among the system fonts, then the fallback font is used.
// Measuring works without a window; without a provider every font is missing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Font.h"

namespace engine {

class FontCache {
public:
    static FontCache* getInstance();
    ~FontCache();

    // Installs the font library; closes every font the previous one opened and
    // hands that one back. Null leaves no provider (fonts are then missing).
    std::unique_ptr<FontProvider> setProvider(std::unique_ptr<FontProvider> provider);
    bool hasProvider() const { return provider_ != nullptr; }

    // The font for a name and a size in points; null (with a log line once per
    // name, or once while no provider is installed) when neither the name nor
    // the fallback can be opened.
    FontFace* fontFor(std::string_view name, int size);
    // The file a name resolves to; empty when none.
    std::string resolvePath(std::string_view name) const;

    // The font used when a name is not found; empty for none.
    void setFallbackFontPath(std::string path);
    const std::string& getFallbackFontPath() const { return fallback_; }
    // Closes every open font.
    void clear();

    static const char* defaultFallbackFontPath();

private:
    FontCache();
    std::unique_ptr<FontProvider> provider_;
    std::string fallback_;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> fonts_;
    std::map<std::string, bool, std::less<>> reported_;
    bool reportedNoProvider_ = false;
};

}  // namespace engine
