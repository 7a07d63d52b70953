// Text menu items with their own label.
#include "engine/MenuItemFont.h"

#include "engine/FontCache.h"

namespace engine {
namespace {

// Builds menu items that show a Label made from a string, a font name and a size. The short create
// fills in shared defaults kept in two function-local statics; both forms end in initWithText,
// which hands the label to initWithLabel.
std::string& defaultFontName() {
    // Looked up once, on first use, even if that use is the setter, which then overwrites it.
    static std::string name = FontCache::defaultFallbackFontPath();
    return name;
}

// Read at the moment of create, so a new default leaves existing items as they are.
float& defaultFontSize() {
    static float size = 32;
    return size;
}

}  // namespace

MenuItemFont* MenuItemFont::create(const std::string& text, MenuCallback callback) {
    return create(text, defaultFontName(), defaultFontSize(), std::move(callback));
}

MenuItemFont* MenuItemFont::create(const std::string& text, const std::string& fontName, float fontSize,
                                   MenuCallback callback) {
    return createAutoreleasedWith<MenuItemFont>(&MenuItemFont::initWithText, text, fontName, fontSize,
                                                std::move(callback));
}

bool MenuItemFont::initWithText(const std::string& text, const std::string& fontName, float fontSize,
                                MenuCallback callback) {
    return initWithLabel(Label::create(text, fontName, fontSize), std::move(callback));
}

void MenuItemFont::setDefaultFontName(const std::string& name) { defaultFontName() = name; }
const std::string& MenuItemFont::getDefaultFontName() { return defaultFontName(); }
void MenuItemFont::setDefaultFontSize(float size) { defaultFontSize() = size; }
float MenuItemFont::getDefaultFontSize() { return defaultFontSize(); }

}  // namespace engine
