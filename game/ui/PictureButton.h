// The one way to make a button from standalone pictures: the normal, pressed
// and (optional) disabled pictures are read into the texture cache on first
// use, so a screen needs no loading step of its own for them.
#pragma once

#include <string>

#include "engine/MenuItem.h"

namespace engine {
class MenuItemImage;
}  // namespace engine

engine::MenuItemImage* pictureButton(const std::string& normal, const std::string& pressed,
                                     const std::string& disabled, engine::MenuCallback callback);
