// An image-button menu item made from picture names: each name is a texture
// cache key ("btn_empty5030.png") or, failing that, a sprite frame name. An
// empty name means no picture of that kind.
#pragma once

#include <string>

#include "engine/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    MenuItemImage() = default;
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 MenuCallback callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, MenuCallback callback = nullptr);
    bool initWithNames(const std::string& normal, const std::string& selected, const std::string& disabled,
                       MenuCallback callback);
    const char* getClassName() const override { return "MenuItemImage"; }

};

}  // namespace engine
