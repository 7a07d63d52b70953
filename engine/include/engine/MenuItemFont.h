// A text menu item that makes its own label in a system font.
#pragma once

#include <string>

#include "engine/MenuItemLabel.h"

namespace engine {

// Builds a text item from a string, font name and size rather than a ready label node; press,
// disable and text-change behaviour is inherited from the base, which works on its label child.
class MenuItemFont : public MenuItemLabel {
public:
    MenuItemFont() = default;
    static MenuItemFont* create(const std::string& text, MenuCallback callback = nullptr);
    static MenuItemFont* create(const std::string& text, const std::string& fontName, float fontSize,
                                MenuCallback callback = nullptr);
    // Unlike in the create forms, the callback has no default here, so pass nullptr for none.
    bool initWithText(const std::string& text, const std::string& fontName, float fontSize,
                      MenuCallback callback);
    const char* getClassName() const override { return "MenuItemFont"; }

    // Static: the default font name and size are set without an item and belong to no single one.
    static void setDefaultFontName(const std::string& name);
    static const std::string& getDefaultFontName();
    static void setDefaultFontSize(float size);
    static float getDefaultFontSize();

};

}  // namespace engine
