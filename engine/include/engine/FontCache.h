// Finds font files and keeps them open by size. A font name is looked up in
// the data folder (as given, then with ".ttf"), then among the system fonts,
// then the fallback font is used. Measuring works without a window.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Font;

class FontCache {
public:
    static FontCache* getInstance();
    ~FontCache();

    // The font for a name and a size in points; null (with a log line once per
    // name) when neither the name nor the fallback can be opened.
    Font* fontFor(std::string_view name, int size);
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
    std::string fallback_;
    std::map<std::pair<std::string, int>, Font*> fonts_;
    std::map<std::string, bool, std::less<>> reported_;
};

}  // namespace engine
