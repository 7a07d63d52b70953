// A button of three standalone pictures, cached on first use.
#include "game/ui/PictureButton.h"

#include "engine/MenuItemImage.h"
#include "game/core/VxFunc.h"

// Puts the named pictures into the shared texture cache before the item is built from the same
// names; an empty name, as for no disabled picture, is skipped.
engine::MenuItemImage* pictureButton(const std::string& normal, const std::string& pressed,
                                     const std::string& disabled, engine::MenuCallback callback) {
    for (const std::string* name : {&normal, &pressed, &disabled})
        if (!name->empty()) VxFunc::addToSharedTextureCacheVX1(*name);
    return engine::MenuItemImage::create(normal, pressed, disabled, std::move(callback));
}
