// Image-button items from picture names.
#include "engine/MenuItemImage.h"

#include "engine/Sprite.h"

namespace engine {

// Builds a menu item from picture names for its normal, selected and disabled looks. Both create
// forms lead to initWithNames, which turns the names into sprites and passes them with the
// callback to initWithNodes.
MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, MenuCallback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuCallback callback) {
    return createAutoreleasedWith<MenuItemImage>(&MenuItemImage::initWithNames, normal, selected, disabled,
                                                 std::move(callback));
}

bool MenuItemImage::initWithNames(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, MenuCallback callback) {
    // An empty name gives a null node instead of a sprite; the create without a disabled picture
    // relies on this.
    auto picture = [](const std::string& name) -> Node* { return name.empty() ? nullptr : Sprite::create(name); };
    return initWithNodes(picture(normal), picture(selected), picture(disabled), std::move(callback));
}

}  // namespace engine
